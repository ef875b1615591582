#pragma once

#include "encoding/iconvconverter.h"
#include "encoding/textencoding.h"

#include <QByteArray>
#include <QString>

#include <functional>

// One encoding of a page over the system's converter, with what the page
// layer adds to it: bytes that do not decode are kept as placeholders and
// written back unchanged, and a character may be written under a code that
// the file chose in place of the converter's.
class CharsetCodec {
public:
    explicit CharsetCodec(TextEncoding encoding);

    // The thread's codec for the encoding. The system loads a converter's
    // tables when the first one opens and drops them when the last one
    // closes, so keeping one open saves that on every page.
    static CharsetCodec& forEncoding(TextEncoding encoding);

    TextEncoding encoding() const { return m_encoding; }
    // Bytes per code unit: 2 for UTF-16, otherwise 1.
    int unitSize() const;
    // ISO-2022-JP: what a byte means depends on the escapes before it.
    bool isStateful() const { return m_encoding == TextEncoding::Iso2022Jp; }
    // The byte order mark of the encoding, empty when it has none.
    static QByteArray byteOrderMark(TextEncoding encoding);

    struct Decoding {
        QString text;
        qsizetype rawBytes = 0;
    };
    // The text of the bytes. A byte that does not decode becomes its
    // placeholder (rawByteCharacter), in UTF-16 both bytes of a unit, in
    // ISO-2022-JP the ESC of an escape that the converter does not know.
    Decoding decode(QByteArrayView bytes);
    // Goes on decoding from position, where a decoding that stopped at the
    // first byte that does not decode left off.
    void decodeFrom(QByteArrayView bytes, qsizetype position, Decoding& into);

    struct EncodeOptions {
        // Asked for each character; a code it gives is written in place of
        // the converter's.
        std::function<QByteArray(char32_t)> codeFor;
        // ISO-2022-JP: characters that only JIS X 0213 holds may be written.
        // Browsers read no JIS X 0213, so they are only written into a page
        // that already used it.
        bool jisX0213 = true;
    };
    // Appends the form of the text; placeholders become their bytes. Returns
    // the index of the first character that has no form, or -1. A character
    // whose form reads back as another one has no form either (CP932 and
    // EUC-JP write the yen sign as the backslash's byte), but for the wave
    // dash family that Japanese Windows writes under its own codes on
    // purpose; in ISO-2022-JP neither has ESC, which would read as an escape.
    qsizetype encode(QStringView text, QByteArray& appendTo, const EncodeOptions& options);
    qsizetype encode(QStringView text, QByteArray& appendTo) { return encode(text, appendTo, {}); }

    IconvConverter& converter() { return m_converter; }

private:
    qsizetype encodeRun(QStringView run, QByteArray& appendTo, const EncodeOptions& options);
    qsizetype convertRun(QStringView run, QByteArray& appendTo, const EncodeOptions& options);
    // The index of the first character of the run that its form reads back as
    // another one (the wave dash family excepted), -1 when none does.
    qsizetype firstChangedCharacter(QStringView run, QByteArrayView form);
    bool isKnownEscape(QByteArrayView bytes, qsizetype i);
    // ISO-2022-JP: the character as a JIS X 0208 code in its escapes, when
    // EUC-JP gives it one of the standard rows; empty otherwise.
    static QByteArray jisX0208Form(QStringView character);

    TextEncoding m_encoding;
    IconvConverter m_converter;
};

// A placeholder is a lone low surrogate; the same unit after a high surrogate
// is half of a real character.
inline bool isRawByteAt(QStringView text, qsizetype i) {
    return isRawByte(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
}
