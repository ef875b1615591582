#include "encoding/textcodec.h"

#include "encoding/charsetcodec.h"
#include "encoding/charsetdetection.h"
#include "encoding/charsetfilecodes.h"

#include <optional>
#include <vector>

namespace {

// CR LF, LF alone and CR alone all become "\n". The style is that of the
// first line end; mixed tells whether any other followed.
QString toTextBoxLineEnds(const QString& text, LineEnd* style, bool* mixed) {
    QString result;
    result.reserve(text.size());
    std::optional<LineEnd> first;
    *mixed = false;
    const auto note = [&](LineEnd found) {
        if (!first)
            first = found;
        else if (*first != found)
            *mixed = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                note(LineEnd::CrLf);
                ++i;
            } else {
                note(LineEnd::Cr);
            }
            result += u'\n';
        } else {
            if (c == u'\n')
                note(LineEnd::Lf);
            result += c;
        }
    }
    *style = first.value_or(LineEnd::CrLf);
    return result;
}

QString lineEndText(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QStringLiteral("\r\n");
    case LineEnd::Lf:
        return QStringLiteral("\n");
    case LineEnd::Cr:
        return QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

DecodedText binary() {
    DecodedText result;
    result.isBinary = true;
    return result;
}

// The decoded page in the document's form, with what its file wrote in its
// own way recorded.
DecodedText finish(const QByteArray& bytes, qsizetype bomLength, CharsetCodec& codec,
                   const CharsetCodec::Decoding& decoding) {
    if (codec.unitSize() == 2 && decoding.text.contains(QChar(0)))
        return binary();
    DecodedText result;
    result.format.encoding = codec.encoding();
    result.format.bom = bomLength > 0;
    result.hasRawBytes = decoding.rawBytes > 0;
    bool plainForm = false;
    result.format.fileCodes =
        recordFileCodes(codec, decoding.text, QByteArrayView(bytes).sliced(bomLength), &plainForm);
    result.text = toTextBoxLineEnds(decoding.text, &result.format.lineEnd, &result.mixedLineEnds);
    // The converter's form of the text with the file's own line ends is the
    // file: so is the saved page when its line ends were all alike.
    if (result.mixedLineEnds)
        result.roundTrips = false;
    else if (plainForm && !result.format.fileCodes)
        result.roundTrips = true;
    else
        result.roundTrips = encodeText(result.text, result.format).bytes == bytes;
    return result;
}

// The page decoded in the encodings that detection tries, each one once. A
// decoding stops at the first byte that does not decode, which is all that
// asking whether the page is valid needs, and goes on from there only when
// the page is taken in that encoding.
class Candidates {
public:
    explicit Candidates(const QByteArray& bytes)
        : m_bytes(bytes) {}

    bool isValid(TextEncoding encoding) { return decoded(encoding).valid; }

    DecodedText take(TextEncoding encoding) {
        Candidate& candidate = decoded(encoding);
        if (candidate.stop >= 0) {
            candidate.codec->decodeFrom(m_bytes, candidate.stop, candidate.decoding);
            candidate.stop = -1;
        }
        return finish(m_bytes, 0, *candidate.codec, candidate.decoding);
    }

private:
    struct Candidate {
        CharsetCodec* codec;
        CharsetCodec::Decoding decoding;
        qsizetype stop = -1; // where decoding stopped, -1 at the end
        bool valid = false;
    };

    Candidate& decoded(TextEncoding encoding) {
        for (Candidate& candidate : m_candidates) {
            if (candidate.codec->encoding() == encoding)
                return candidate;
        }
        // Detection is laid out so that no page is converted more than twice.
        Q_ASSERT(m_candidates.size() < 2);
        Candidate candidate{&CharsetCodec::forEncoding(encoding), {}};
        candidate.decoding.text.reserve(m_bytes.size());
        candidate.stop = candidate.codec->converter().decode(m_bytes, candidate.decoding.text);
        // The ISO-2022-JP converter lets an escape that it does not know
        // through as a character.
        candidate.valid = candidate.stop < 0 && !(encoding == TextEncoding::Iso2022Jp &&
                                                  candidate.decoding.text.contains(u'\x1B'));
        m_candidates.push_back(std::move(candidate));
        return m_candidates.back();
    }

    const QByteArray& m_bytes;
    std::vector<Candidate> m_candidates;
};

// The detection's questions answered in full: a validity by converting the
// page (each encoding once, see Candidates), the rest by reading its bytes.
class ConvertingProbe final : public EncodingProbe {
public:
    explicit ConvertingProbe(const QByteArray& bytes)
        : m_bytes(bytes)
        , m_candidates(bytes) {}

    std::optional<bool> holdsNul() override { return m_bytes.contains('\0'); }
    std::optional<bool> holdsEscape() override { return m_bytes.contains('\x1B'); }
    std::optional<Utf8Verdict> utf8() override {
        if (!m_utf8)
            m_utf8 = profileUtf8(m_bytes).verdict();
        return m_utf8;
    }
    std::optional<bool> decodes(TextEncoding encoding) override {
        return m_candidates.isValid(encoding);
    }

    DecodedText take(TextEncoding encoding) { return m_candidates.take(encoding); }

private:
    const QByteArray& m_bytes;
    Candidates m_candidates;
    std::optional<Utf8Verdict> m_utf8;
};

void setError(EncodedText& result, const QString& text, qsizetype position) {
    result.errorPosition = position;
    const bool pair = text[position].isHighSurrogate() && position + 1 < text.size() &&
                      text[position + 1].isLowSurrogate();
    result.unencodable = text.mid(position, pair ? 2 : 1);
    result.bytes.clear();
}

} // namespace

DecodedText decodeText(const QByteArray& bytes) {
    ConvertingProbe probe(bytes);
    // This form answers every question, so the rules always come to an end.
    const Detection found = *detectEncoding(bytes, probe);
    if (found.notText)
        return binary();
    if (found.byteOrderMark)
        return decodeTextAs(bytes, found.encoding);
    return probe.take(found.encoding);
}

DecodedText decodeTextAs(const QByteArray& bytes, TextEncoding encoding) {
    CharsetCodec& codec = CharsetCodec::forEncoding(encoding);
    const QByteArray bom = CharsetCodec::byteOrderMark(encoding);
    const qsizetype bomLength = !bom.isEmpty() && bytes.startsWith(bom) ? bom.size() : 0;
    if (codec.unitSize() == 1 && bytes.contains('\0'))
        return binary();
    return finish(bytes, bomLength, codec, codec.decode(QByteArrayView(bytes).sliced(bomLength)));
}

TextEncoding chosenEncoding(QByteArrayView bytes, TextEncoding choice) {
    if (choice == TextEncoding::Utf16Le && byteOrderMarkEncoding(bytes) == TextEncoding::Utf16Be)
        return TextEncoding::Utf16Be;
    return choice;
}

EncodedText encodeText(const QString& text, const TextFormat& format) {
    EncodedText result;
    CharsetCodec& codec = CharsetCodec::forEncoding(format.encoding);
    const FileCodes* codes = format.fileCodes && format.fileCodes->encoding == format.encoding
                                 ? format.fileCodes.get()
                                 : nullptr;
    if (format.bom)
        result.bytes = CharsetCodec::byteOrderMark(format.encoding);
    const QString lineEnd = lineEndText(format.lineEnd);

    if (codes && !codes->lines.empty()) {
        if (const qsizetype stop = encodeWithFileCodes(codec, *codes, text, lineEnd, result.bytes);
            stop >= 0)
            setError(result, text, stop);
        return result;
    }

    QString withLineEnds = text;
    if (format.lineEnd != LineEnd::Lf)
        withLineEnds.replace(u'\n', lineEnd);
    CharsetCodec::EncodeOptions options;
    options.jisX0213 = codes && codes->jisX0213;
    if (qsizetype stop = codec.encode(withLineEnds, result.bytes, options); stop >= 0) {
        // Report the place in the caller's text: with CR LF every "\n"
        // before it took an extra CR.
        if (format.lineEnd == LineEnd::CrLf)
            stop -= QStringView(withLineEnds).first(stop).count(u'\n');
        setError(result, text, stop);
    }
    return result;
}

QString withFinalLineEnd(const QString& text) {
    return text.endsWith(u'\n') ? text : text + u'\n';
}

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Cp932:
        return QStringLiteral("Shift_JIS");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::EucJp:
        return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp:
        return QStringLiteral("ISO-2022-JP");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    }
    return QString();
}

QList<TextEncoding> textEncodings() {
    return {TextEncoding::Cp932, TextEncoding::EucJp,   TextEncoding::Iso2022Jp,
            TextEncoding::Utf8,  TextEncoding::Utf16Le, TextEncoding::Utf16Be};
}

QString lineEndName(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QStringLiteral("CRLF");
    case LineEnd::Lf:
        return QStringLiteral("LF");
    case LineEnd::Cr:
        return QStringLiteral("CR");
    }
    return QString();
}

QString formatLabel(const TextFormat& format, bool mixedLineEnds) {
    QString label = encodingName(format.encoding);
    if (format.bom)
        label += QStringLiteral(" BOM");
    return label + QStringLiteral("  ") +
           (mixedLineEnds ? QStringLiteral("混在") : lineEndName(format.lineEnd));
}

QString codePointName(const QString& character) {
    // A lone surrogate is named as itself, not as the replacement character
    // a conversion would make of it.
    char32_t point = character.isEmpty() ? 0 : character.front().unicode();
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        point = QChar::surrogateToUcs4(character[0], character[1]);
    return QStringLiteral("U+") + QString::number(point, 16).toUpper().rightJustified(4, u'0');
}
