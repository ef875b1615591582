#pragma once

#include "encoding/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class CharsetCodec;

// How a file wrote what the converter would write otherwise, so that saving
// gives the file back as it was. Japanese files differ from the converter in
// two ways: a character that CP932 or EUC-JP holds under two codes (the NEC
// and IBM characters, such as 0xED40 and 0xFA5C for the same kanji) stands
// under whichever code the author's tools chose, and an ISO-2022-JP file may
// switch character sets where the converter would not.
//
// Saving keeps every code the user left alone:
// - a line of the page whose text is still a line of the file is written as
//   that line was, so moving lines or typing in one line changes no byte of
//   any other;
// - in the lines the user edited or typed, a character with two codes takes
//   the codes that the file's lines which are gone had for it, in their
//   order, as long as the edits kept the number of such characters; so
//   typing around a character keeps its code;
// - otherwise, a character with two codes takes the code the file used first
//   for it, and one the file never wrote under another code takes the
//   converter's.
struct FileCodes {
    struct Line {
        QString text;
        // The line's bytes when they are not the converter's form of its
        // text, empty when they are.
        QByteArray bytes;
        // Each character in the line that has two codes in the file, with the
        // code the line wrote it under, in order.
        QList<std::pair<char32_t, QByteArray>> codes;
    };

    TextEncoding encoding = TextEncoding::Cp932;
    // The file's lines that hold a character with two codes or whose bytes
    // are not the converter's form, in the file's order, and where each text
    // stands among them.
    std::vector<Line> lines;
    QHash<QString, QList<qsizetype>> linesByText;
    // The characters the file wrote under a code other than the converter's
    // somewhere, each with the code of its first occurrence.
    QHash<char32_t, QByteArray> firstCodes;
    // ISO-2022-JP: the file used JIS X 0213.
    bool jisX0213 = false;

    bool isEmpty() const { return lines.empty() && firstCodes.isEmpty() && !jisX0213; }
};

// What a file's body (its bytes without the byte order mark) wrote otherwise
// than the converter: null when nothing. fileText is the body's text, with
// the file's own line ends. plainForm tells whether the converter gives back
// the body as it is.
std::shared_ptr<const FileCodes> recordFileCodes(CharsetCodec& codec, QStringView fileText,
                                                 QByteArrayView body, bool* plainForm = nullptr);

// Appends the text ("\n" line ends) in the file's form, lineEnd between its
// lines, keeping the file's codes as FileCodes describes. Returns the index
// of the first character the encoding cannot hold, or -1.
qsizetype encodeWithFileCodes(CharsetCodec& codec, const FileCodes& codes, QStringView text,
                              QStringView lineEnd, QByteArray& appendTo);
