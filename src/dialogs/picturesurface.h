#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QString>

// What a picture box offers to the code that draws on it, without the widget:
// a persistent image (what was drawn stays and is shown at every repaint), the
// box's font, colours and place in its container. The picture box widget keeps
// these in step with itself and repaints when the image changes; drawing code
// in the logic library works on this object alone, so it runs in tests
// without a window.
//
// Coordinates in the image are pixels of the box's inner area (inside the
// border). The box's place is kept in twips of its container.
//
// On a screen that scales (1.5 x, 2 x) the image holds that many device
// pixels per pixel and carries the ratio (QImage::devicePixelRatio), so that
// a QPainter draws text and curves sharp in the same pixel coordinates. Code
// that sets single pixels fills the whole block of one pixel (see
// fillSurfacePixel).
class PictureSurface : public QObject {
    Q_OBJECT
public:
    // A named part of the drawing (a tab, a drawn button), so that the widget
    // can show it to screen readers as a control of its own.
    struct NamedArea {
        QRect rect; // pixels in the image
        QString name;
        bool selected = false;
    };

    explicit PictureSurface(QObject* parent);

    // The drawing, kept between repaints; draw on it, then call changed().
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // Inner size in pixels. Growing keeps the drawing and fills the new area
    // with the background colour.
    QSize innerSize() const { return m_size; }
    void setInnerSize(const QSize& pixels);

    // Device pixels per pixel of the screen the box is on. A change keeps the
    // drawing, enlarged or reduced, until its owner draws again.
    qreal devicePixelRatio() const { return m_ratio; }
    void setDevicePixelRatio(qreal ratio);

    // Fills the whole image with the background colour.
    void clear();

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color) { m_background = color; }

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

    // The system colours: highlight (Light), dark shadow (Shadow), shadow
    // (Dark), button text (ButtonText), button face (Button).
    QPalette palette() const { return m_palette; }
    void setPalette(const QPalette& palette) { m_palette = palette; }

    // Left, top, width and height of the whole box (border included) in
    // twips of its container.
    QRect geometryTwips() const { return m_geometryTwips; }
    void setGeometryTwips(const QRect& twips) { m_geometryTwips = twips; }

    bool hasBorder() const { return m_border; }
    // Switches the single-line border on or off; the widget follows.
    void setBorder(bool on);

    QList<NamedArea> namedAreas() const { return m_areas; }
    void setNamedAreas(const QList<NamedArea>& areas);

    // Tells the widget that the image was drawn on, so it shows it now.
    void changed() { Q_EMIT imageChanged(); }

Q_SIGNALS:
    void imageChanged();
    void borderChanged(bool on);
    void namedAreasChanged();

private:
    void remake(const QSize& pixels, qreal ratio);

    QImage m_image;
    QSize m_size{0, 0};
    qreal m_ratio = 1;
    QColor m_background = Qt::lightGray;
    QFont m_font;
    QPalette m_palette;
    QRect m_geometryTwips;
    bool m_border = true;
    QList<NamedArea> m_areas;
};

// Paints pixel (x, y) of a surface's image, in the surface's pixels: one
// device pixel at 1 x, the block of device pixels it covers on a scaling
// screen. A pixel outside the image is left alone.
void fillSurfacePixel(QImage& image, int x, int y, QRgb color);
