#pragma once

#include <QByteArray>
#include <QString>

// How a document's file is written: its encoding, whether it begins with a
// UTF-8 byte order mark, and its line ends. A document keeps this from the
// moment it is opened and saves in the same form.
enum class TextEncoding { Cp932, Utf8 };
enum class LineEnd { CrLf, Lf };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Cp932;
    bool bom = false;
    LineEnd lineEnd = LineEnd::CrLf;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct DecodedText {
    // The bytes hold a NUL: not a text page. Nothing else is filled in.
    bool isBinary = false;
    // Line ends are "\n", as the text box holds them.
    QString text;
    TextFormat format;
    // Some bytes are valid in neither encoding. Each one is kept as a
    // placeholder character (see IsRawByte) that is written back as
    // the very same byte, so the user can be asked before anything is saved.
    bool hasRawBytes = false;
    // False when saving the text unchanged, in this format, would not give
    // back the same bytes: line ends of more than one kind, or a character
    // that CP932 writes under another code than the file used.
    bool roundTrips = true;
};

struct EncodedText {
    QByteArray bytes;
    // Index in the text of the first character the encoding cannot hold,
    // -1 when every one was written. Nothing is ever written in its place.
    qsizetype errorPosition = -1;
    QString unencodable; // that character (a surrogate pair stays whole)

    bool ok() const { return errorPosition < 0; }
};

// Bytes of a file to the text of a document and back.
//
// Opening: a UTF-8 byte order mark, or bytes that are valid UTF-8 and hold
// non-ASCII bytes, mean UTF-8; anything else is CP932. The line-end style is
// LF when the file ends its lines with LF alone, otherwise CR LF (also for a
// file without any line end).
DecodedText DecodeText(const QByteArray& bytes);

// The text ("\n" line ends) in the file's form. Placeholders of raw bytes are
// written as those bytes.
EncodedText EncodeText(const QString& text, const TextFormat& format);

// A saved file ends with a line end: the text gets "\n" unless it already ends
// with one (an empty text gets one too).
QString WithFinalLineEnd(const QString& text);

// The encoding's usual name, for messages: "Shift_JIS" or "UTF-8".
QString EncodingName(TextEncoding encoding);

// The placeholder that stands for an undecodable byte (0x80 to 0xFF), and the
// test for one. Placeholders are lone low surrogates (U+DC80 to U+DCFF), which
// no valid byte of either encoding decodes to.
QChar RawByteCharacter(uchar byte);
bool IsRawByte(QChar character);
