#pragma once

#include "encoding/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct FileCodes;

// How a document's file is written: its encoding, whether it begins with a
// byte order mark, and its line ends. A document keeps this from the moment
// it is opened and saves in the same form.
enum class LineEnd { CrLf, Lf, Cr };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Cp932;
    // UTF-8 and UTF-16 only.
    bool bom = false;
    LineEnd lineEnd = LineEnd::CrLf;
    // What the opened file wrote otherwise than plain conversion would (see
    // FileCodes): the codes it chose for characters that have two, the
    // escapes of its lines. Saving writes those again. Null for a new page
    // and for files that hold nothing of the kind; kept, never changed, so
    // copying a format costs nothing.
    std::shared_ptr<const FileCodes> fileCodes;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct DecodedText {
    // The bytes hold a NUL (in UTF-16: the character U+0000): not a text
    // page. Nothing else is filled in.
    bool isBinary = false;
    // Line ends are "\n", as the text box holds them.
    QString text;
    TextFormat format;
    // Some bytes are not valid in the encoding. Each one is kept as a
    // placeholder character (see isRawByte) that is written back as the very
    // same byte, so the user can be asked before anything is saved.
    bool hasRawBytes = false;
    // The file ends its lines in more than one way. It is saved with the
    // style of its first line end (format.lineEnd).
    bool mixedLineEnds = false;
    // False when saving the text unchanged, in this format, would not give
    // back the same bytes: mixed line ends, or an ISO-2022-JP line whose
    // escapes reach into the next one.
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
// Opening finds the encoding by the rules of detectEncoding
// (charsetdetection.h), whose order is, in short: a byte order mark; the
// charset the page declares, when the bytes are valid in it; UTF-8, when the
// bytes look like it (a few stray bytes are kept as placeholders);
// ISO-2022-JP, for 7-bit bytes with escapes that decode; CP932 or EUC-JP,
// whichever the bytes read more like Japanese in; CP932 for anything else.
// The page is converted at most twice. quickEncoding (quickdetection.h)
// follows the same rules without converting.
//
// The line-end style is that of the first line end (CR LF for a file without
// any).
DecodedText decodeText(const QByteArray& bytes);

// The bytes in the given encoding, for reopening a page in the encoding the
// user chooses. A byte order mark of that encoding is taken off and noted.
DecodedText decodeTextAs(const QByteArray& bytes, TextEncoding encoding);

// The encoding in which to reopen the bytes when the user chooses one: the
// choice itself, but UTF-16, which menus offer once (as UTF-16LE), is read in
// the byte order its byte order mark gives.
TextEncoding chosenEncoding(QByteArrayView bytes, TextEncoding choice);

// The text ("\n" line ends) in the file's form. Placeholders of raw bytes are
// written as those bytes; lines of the opened file keep their bytes (see
// FileCodes).
EncodedText encodeText(const QString& text, const TextFormat& format);

// A saved file ends with a line end: the text gets "\n" unless it already ends
// with one (an empty text gets one too).
QString withFinalLineEnd(const QString& text);

// "U+1F600" for a character, a surrogate pair taken whole.
QString codePointName(const QString& character);

// The encoding's usual name, for messages and charset declarations:
// "Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "UTF-16LE", "UTF-16BE".
QString encodingName(TextEncoding encoding);

// Every encoding a page can be opened or saved in, in the order menus show
// them.
QList<TextEncoding> textEncodings();

// The codes a file chose (TextFormat::fileCodes) as bytes that this program
// reads back in a later run, for copies of a document kept on disk; the
// layout is fixed. Empty for none.
QByteArray serializeFileCodes(const std::shared_ptr<const FileCodes>& codes);
// The codes those bytes hold: null for empty bytes; nothing when they are
// damaged.
std::optional<std::shared_ptr<const FileCodes>> parseFileCodes(const QByteArray& bytes);

// "CRLF", "LF" or "CR".
QString lineEndName(LineEnd lineEnd);

// The format for the status bar: the encoding, " BOM" when the file has one,
// two spaces and the line ends, "混在" for those when the file mixed them:
// "Shift_JIS  CRLF", "UTF-8 BOM  LF", "EUC-JP  混在".
QString formatLabel(const TextFormat& format, bool mixedLineEnds = false);
