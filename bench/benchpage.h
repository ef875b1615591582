#pragma once

#include <QString>

// The Japanese page the benchmarks work on: one line of text repeated.
namespace BenchPage {

inline const QString Line = QStringLiteral("<P>日本語の本文です。ここにﾃｷｽﾄを書きます。</P>\n");

// CP932 bytes of the text: two for every character but ASCII and half-width
// katakana.
inline int cp932Bytes(const QString& text) {
    int bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return bytes;
}

// As many whole lines as a CP932 file with CR LF line ends of `bytes` holds.
inline QString page(int bytes) {
    const int lineBytes = cp932Bytes(Line) + 1; // the file's CR LF
    QString text;
    for (int size = 0; size + lineBytes <= bytes; size += lineBytes)
        text += Line;
    return text;
}

} // namespace BenchPage
