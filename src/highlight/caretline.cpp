/*
 * Converts between typed line numbers, document positions and the 1-based line and column shown in
 * the status bar. parseLineNumber takes ASCII or full-width digits and clamps to the document.
 * lineStartPosition maps a line to its block's first position. caretLineColumn counts a surrogate
 * pair as one column.
 */
#include "highlight/caretline.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

std::optional<int> parseLineNumber(const QString& typed, int lineCount) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : text) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'０' && c <= u'９')
            digit = c.unicode() - u'０';
        else
            return std::nullopt;
        // Past any document's end already; keep counting without overflow.
        number = std::min<qint64>(number * 10 + digit, std::numeric_limits<int>::max());
    }
    if (number == 0)
        return std::nullopt;
    return int(std::min<qint64>(number, std::max(lineCount, 1)));
}

int lineStartPosition(const QTextDocument& document, int line) {
    QTextBlock block = document.findBlockByNumber(line - 1);
    // A line past the end falls back to the last block's start.
    if (!block.isValid())
        block = document.lastBlock();
    return block.position();
}

LineColumn caretLineColumn(const QString& lineText, int lineIndex, int positionInLine) {
    const int end = std::min<int>(positionInLine, int(lineText.size()));
    int characters = 0;
    for (int i = 0; i < end; ++i) {
        // A pair before the caret counts once: "a" plus an emoji, caret at 3, gives column 3. A
        // lone high surrogate counts alone.
        if (lineText[i].isHighSurrogate() && i + 1 < end && lineText[i + 1].isLowSurrogate())
            ++i;
        ++characters;
    }
    return {lineIndex + 1, characters + 1};
}

LineColumn caretLineColumn(const QTextCursor& cursor) {
    const QTextBlock block = cursor.block();
    return caretLineColumn(block.text(), block.blockNumber(), cursor.positionInBlock());
}

QString lineColumnText(const LineColumn& where) {
    return QStringLiteral("%1 行 : %2 桁").arg(where.line).arg(where.column);
}
