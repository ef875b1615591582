#pragma once

#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QString>

#include <optional>

// The numbers of the object editor's samples. Twips unless pixels are named.
namespace ObjectSample {

inline constexpr int GridLeft = 300;
inline constexpr int GridRight = 2600;
inline constexpr int GridHeight = 1200;

// The table grid under the sample heading whose bottom is top: the frame
// (left, right, top, bottom), then a line under each row, then a line between
// columns. A rows or columns text longer than two characters, or a count
// below 1 or from 100 up, draws no lines of its own; without row lines there
// are no column lines either.
QList<QLine> tableGridLines(int top, const QString& rowsText, const QString& columnsText);

// Clears the image and draws the lines (in twips) in black, one pixel wide.
void paintTableGrid(QImage& image, const QColor& background, const QList<QLine>& lines);

// The rule bar's height: the size in pixels plus 3. Nothing for a size that
// is not a whole number, is negative, or is absurdly high; the bar then keeps
// its height.
std::optional<int> ruleBarHeightPixels(const QString& sizeText);

// The rule bar's width for the width value, by its unit: a share of the page
// width less 560 for "標準" and "%", 80 twips a pixel for "ﾋﾟｸｾﾙ", nothing for
// another unit.
std::optional<int> ruleBarWidth(const QString& unit, const QString& valueText, int pageWidth);

// The rule bar's left edge for the alignment: 230 for "左", centred on the
// strip for "中央", 330 short of the strip's right edge for "右"; nothing for
// another text.
std::optional<int> ruleBarLeft(const QString& alignment, int stripWidth, int barWidth);

} // namespace ObjectSample
