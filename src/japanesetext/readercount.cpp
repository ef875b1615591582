/*
 * Counts the characters a reader sees and formats the counts and the tooltip. A count over part of
 * the page still splits the whole page with splitPageText, so markup is judged in context; each
 * run is then clipped to the part. Numbers are grouped with English-locale commas.
 */
#include "japanesetext/readercount.h"

#include "japanesetext/pagetext.h"

#include <QLocale>

#include <algorithm>

namespace {

int countText(QStringView text, int from, int to) {
    int count = 0;
    for (int i = from; i < to; ++i) {
        const QChar c = text[i];
        // Line ends never count, so "\r\n" adds nothing.
        if (c == u'\n' || c == u'\r')
            continue;
        // The second half of a pair was counted with the first; a low
        // surrogate at the part's start still counts, as half a character
        // is something the reader sees as one.
        if (c.isLowSurrogate() && i > from && text[i - 1].isHighSurrogate())
            continue;
        ++count;
    }
    return count;
}

QString grouped(qint64 number) {
    return QLocale(QLocale::English).toString(number);
}

} // namespace

int readerCharacterCount(QStringView text) {
    return readerCharacterCount(text, 0, int(text.size()));
}

int readerCharacterCount(QStringView text, int from, int to) {
    // Bounds out of range are clamped and to is kept no smaller than from, so a reversed or empty
    // range counts 0.
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, from, int(text.size()));
    if (from == to)
        return 0;
    int count = 0;
    for (const PageRun& run : splitPageText(text)) {
        if (run.end() <= from)
            continue;
        if (run.start >= to)
            break;
        switch (run.kind) {
        case PageRunKind::Markup:
            break;
        case PageRunKind::Reference:
            // A part that starts inside "&amp;" overlaps the reference but does not count it.
            if (run.start >= from)
                ++count;
            break;
        case PageRunKind::Text:
            count += countText(text, std::max(run.start, from), std::min(run.end(), to));
            break;
        }
    }
    return count;
}

QString characterCountText(int pageCount, int selectionCount) {
    const QString page = QStringLiteral("本文 %1 字").arg(grouped(pageCount));
    if (selectionCount < 0)
        return page;
    return QStringLiteral("選択 %1 字 / ").arg(grouped(selectionCount)) + page;
}

QString characterCountToolTip(const QString& text, const TextFormat& format) {
    // Lines are newlines plus one, so empty text is 1 line and a trailing newline adds an empty
    // last line.
    const qint64 lines = text.count(u'\n') + 1;
    const EncodedText encoded = encodeText(withFinalLineEnd(text), format);
    QString tip =
        QStringLiteral("%1 行 / %2 バイト (%3)")
            .arg(grouped(lines), grouped(encoded.bytes.size()), encodingName(format.encoding));
    // When the text cannot be saved in the encoding, the offending character is named on a second
    // line.
    if (!encoded.ok())
        tip += QStringLiteral("\n「%1」はこの文字コードで保存できません").arg(encoded.unencodable);
    return tip;
}
