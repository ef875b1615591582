#include "objecteditor/objectsample.h"

#include "common/leadingnumber.h"
#include "common/twips.h"
#include "objecteditor/objecteditortexts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ObjectSample {

namespace {

// A count from a rows or columns text, or 0 when it draws no lines.
int gridCount(const QString& text) {
    if (text.size() > 2)
        return 0;
    const qint64 count = RoundHalfEven(LeadingNumber(text));
    return count <= 0 || count >= 100 ? 0 : int(count);
}

} // namespace

QList<QLine> tableGridLines(int top, const QString& rowsText, const QString& columnsText) {
    const int bottom = top + GridHeight;
    QList<QLine> lines{
        {GridLeft, top, GridLeft, bottom},
        {GridRight, top, GridRight, bottom},
        {GridLeft, top, GridRight, top},
        {GridLeft, bottom, GridRight, bottom},
    };
    const int rows = gridCount(rowsText);
    if (rows == 0)
        return lines;
    const int rowStep = int(RoundHalfEven(double(GridHeight) / rows));
    for (int k = 1; k <= rows; ++k)
        lines.append({GridLeft, top + k * rowStep, GridRight, top + k * rowStep});
    const int columns = gridCount(columnsText);
    if (columns == 0)
        return lines;
    const int columnStep = int(RoundHalfEven(double(GridRight - GridLeft) / columns));
    for (int k = 1; k < columns; ++k)
        lines.append({GridLeft + k * columnStep, top, GridLeft + k * columnStep, bottom});
    return lines;
}

void paintTableGrid(QImage& image, const QColor& background, const QList<QLine>& lines) {
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    for (const QLine& line : lines) {
        painter.drawLine(Twips::toPixelsX(line.x1()), Twips::toPixelsY(line.y1()),
                         Twips::toPixelsX(line.x2()), Twips::toPixelsY(line.y2()));
    }
}

std::optional<int> ruleBarHeightPixels(const QString& sizeText) {
    const std::optional<double> size = wholeNumber(sizeText);
    // A negative thickness is no rule, whatever n + 3 would give.
    if (!size || *size != std::floor(*size) || *size < 0)
        return std::nullopt;
    // Beyond this a bar is no sample any more, and the pixel count overflows.
    constexpr double Tallest = 32767;
    const double height = *size + 3;
    if (height > Tallest)
        return std::nullopt;
    return int(height);
}

std::optional<int> ruleBarWidth(const QString& unit, const QString& valueText, int pageWidth) {
    const double value = LeadingNumber(valueText);
    double width = 0;
    switch (ObjectTexts::unitOf(unit)) {
    case ObjectTexts::Unit::Standard:
    case ObjectTexts::Unit::Percent:
        width = (pageWidth - 560) * value / 100;
        break;
    case ObjectTexts::Unit::Pixels:
        width = 80 * value;
        break;
    case ObjectTexts::Unit::Other:
        return std::nullopt;
    }
    // Bounded before it becomes a whole number, so that no value is too
    // large for one; the width value rule keeps real values far inside.
    return int(RoundHalfEven(std::clamp(width, 0.0, 1000000.0)));
}

std::optional<int> ruleBarLeft(const QString& alignment, int stripWidth, int barWidth) {
    if (alignment == ObjectTexts::Left)
        return 230;
    if (alignment == ObjectTexts::Center)
        return int(RoundHalfEven((stripWidth - barWidth) / 2.0));
    if (alignment == ObjectTexts::Right)
        return stripWidth - barWidth - 330;
    return std::nullopt;
}

} // namespace ObjectSample
