/*
 * Keeps a picture box's persistent image and rebuilds it whenever the inner size or the device
 * pixel ratio changes, redrawing the old image onto the new one at its logical size.
 * fillSurfacePixel sets one logical pixel by filling every device pixel it covers.
 */
#include "dialogs/picturesurface.h"

#include <QPainter>

#include <cmath>

PictureSurface::PictureSurface(QObject* parent)
    : QObject(parent) {}

void PictureSurface::setInnerSize(const QSize& pixels) {
    // A negative width or height is taken as zero.
    const QSize size = pixels.expandedTo(QSize(0, 0));
    if (size == m_size)
        return;
    remake(size, m_ratio);
}

void PictureSurface::setDevicePixelRatio(qreal ratio) {
    // A ratio of zero or below is ignored.
    if (ratio <= 0 || ratio == m_ratio)
        return;
    remake(m_size, ratio);
}

void PictureSurface::remake(const QSize& pixels, qreal ratio) {
    // Device size rounds up: 101 × 21 pixels at ratio 1.5 become a 152 × 32 image.
    const QSize device(int(std::ceil(pixels.width() * ratio)),
                       int(std::ceil(pixels.height() * ratio)));
    QImage made(device, QImage::Format_RGB32);
    made.setDevicePixelRatio(ratio);
    made.fill(m_background);
    // The drawing so far stays at its place; QPainter works in pixels on
    // both images whatever their ratios.
    if (!m_image.isNull() && !made.isNull()) {
        QPainter painter(&made);
        // The old drawing is stretched over its old logical size, so after a ratio change it shows
        // scaled until redrawn.
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_image);
    }
    m_image = made;
    m_size = pixels;
    m_ratio = ratio;
}

void PictureSurface::clear() {
    m_image.fill(m_background);
}

void PictureSurface::setBorder(bool on) {
    if (m_border == on)
        return;
    m_border = on;
    Q_EMIT borderChanged(on);
}

void PictureSurface::setNamedAreas(const QList<NamedArea>& areas) {
    m_areas = areas;
    Q_EMIT namedAreasChanged();
}

void fillSurfacePixel(QImage& image, int x, int y, QRgb color) {
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) {
        if (image.valid(x, y))
            image.setPixel(x, y, color);
        return;
    }
    // At ratio 1.5, pixel x = 1 covers columns floor(1.5) = 1 to floor(3) − 1 = 2, and x = 0
    // covers column 0 only. Ends past the image are clamped.
    const int left = qMax(0, int(std::floor(x * ratio)));
    const int right = qMin(image.width(), int(std::floor((x + 1) * ratio)));
    const int top = qMax(0, int(std::floor(y * ratio)));
    const int bottom = qMin(image.height(), int(std::floor((y + 1) * ratio)));
    // Negative coordinates paint nothing.
    if (x < 0 || y < 0)
        return;
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = left; column < right; ++column)
            line[column] = color;
    }
}
