/*
 * Draws a row of tab headers and the raised page frame into a PictureSurface's image, pixel by
 * pixel, and tracks which tab is selected. Tabs are laid out left to right in pixels as they are
 * added. Add, KeyDown, MouseDown and setSelectedIndex redraw the whole strip through DrawTabs, and
 * all but Add then put the dotted focus mark on the selected tab with DrawFocusMark. The Client
 * values give the page area below the tabs in twips. Without a picture nothing is drawn.
 */
#include "dialogs/ctabstrip.h"

#include "common/leadingnumber.h"
#include "common/twips.h"
#include "dialogs/picturesurface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstdlib>
#include <initializer_list>

namespace {

void setPixel(QImage& image, int x, int y, QRgb color) {
    fillSurfacePixel(image, x, y, color);
}

// A polyline drawn the way the system's line drawing does it: each segment
// runs from the current point to the next and leaves that end point unpainted.
void polyline(QImage& image, QRgb color, std::initializer_list<QPoint> points) {
    auto it = points.begin();
    if (it == points.end())
        return;
    // An empty list returns here, and a single point draws nothing because there is no segment.
    QPoint from = *it;
    for (++it; it != points.end(); ++it) {
        const QPoint to = *it;
        int x = from.x();
        int y = from.y();
        const int dx = std::abs(to.x() - x);
        // dy is kept negative so one error term decides the steps on both axes for any slope.
        const int dy = -std::abs(to.y() - y);
        const int sx = x < to.x() ? 1 : -1;
        const int sy = y < to.y() ? 1 : -1;
        int error = dx + dy;
        // The loop stops on reaching the end point before painting it: from (0,0) to (3,0) paints
        // x 0, 1 and 2. The next segment starts there and paints it, so only the last point of the
        // whole polyline stays blank.
        while (x != to.x() || y != to.y()) {
            setPixel(image, x, y, color);
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                x += sx;
            }
            // Both tests can pass in one pass of the loop, which gives a diagonal step.
            if (doubled <= dx) {
                error += dx;
                y += sy;
            }
        }
        from = to;
    }
}

} // namespace

void cTabStrip::Clear() {
    // Nothing is redrawn here, so the picture keeps the old tabs until the next DrawTabs.
    m_tabs.clear();
    m_selectedIndex = 0;
}

void cTabStrip::setPicture(PictureSurface* picture) {
    m_picture = picture;
    if (m_picture)
        m_picture->setBorder(false);
}

double cTabStrip::captionHeight() const {
    const QFont font = m_picture ? m_picture->font() : QFont();
    return QFontMetricsF(font).height();
}

void cTabStrip::Add(const QString& strCaption) {
    TabEntry tab;
    tab.Caption = strCaption;
    if (!m_tabs.isEmpty()) {
        const TabEntry& previous = m_tabs.last();
        // Each tab starts one pixel after the previous tab's right edge. The first starts at 2, so
        // the selected tab's frame at L - 2 lands on column 0.
        tab.Left = previous.Left + previous.Width + 1;
    } else {
        tab.Left = 2;
    }
    tab.Top = 2;
    const QFont font = m_picture ? m_picture->font() : QFont();
    // The caption's advance plus 16 pixels, e.g. 40.3 gives 56.3, rounded to 56. The height is the
    // font's line height plus 5.
    tab.Width = int(RoundHalfEven(QFontMetricsF(font).horizontalAdvance(strCaption) + 16));
    tab.Height = int(RoundHalfEven(captionHeight() + 5));
    // Taken from the selection at the moment of adding: with index 0, only the first tab added is
    // marked.
    tab.Selected = m_selectedIndex == Count();
    m_tabs.append(tab);
    DrawTabs();
}

void cTabStrip::GotFocus() {
    DrawFocusMark(m_selectedIndex, true);
}

void cTabStrip::LostFocus() {
    DrawFocusMark(m_selectedIndex, false);
}

void cTabStrip::KeyDown(int keyCode, Qt::KeyboardModifiers) {
    if (keyCode == Qt::Key_Left) {
        // At either end, or for any other key, the method returns without redrawing.
        if (m_selectedIndex <= 0)
            return;
        --m_selectedIndex;
    } else if (keyCode == Qt::Key_Right) {
        if (m_selectedIndex >= Count() - 1)
            return;
        ++m_selectedIndex;
    } else {
        return;
    }
    DrawTabs();
    DrawFocusMark(m_selectedIndex, true);
}

int cTabStrip::tabAt(double x, double y) const {
    for (int i = 0; i < Count(); ++i) {
        const TabEntry& tab = m_tabs[i];
        // The edges count as inside. Tabs are a pixel apart, so an x between L + W and the next
        // tab's Left, e.g. L + W + 0.5, hits no tab.
        if (tab.Left <= x && x <= tab.Left + tab.Width && tab.Top <= y && y <= tab.Top + tab.Height)
            return i;
    }
    return -1;
}

void cTabStrip::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
    if (button != Qt::LeftButton)
        return;
    const int hit = tabAt(x, y);
    // A click on the selected tab does nothing. A click outside every tab (-1) keeps the selection
    // but still redraws.
    if (hit == m_selectedIndex)
        return;
    if (hit >= 0)
        m_selectedIndex = hit;
    DrawTabs();
    DrawFocusMark(m_selectedIndex, true);
}

int cTabStrip::ClientLeft() const {
    const QRect box = m_picture ? m_picture->geometryTwips() : QRect();
    // The picture's left edge in twips plus one pixel's worth of twips.
    return int(RoundHalfEven(box.left() + 1.0 * Twips::perPixelX()));
}

int cTabStrip::ClientTop() const {
    const QRect box = m_picture ? m_picture->geometryTwips() : QRect();
    // The page starts captionHeight + 9 pixels below the picture's top: a 15-pixel caption at 96
    // DPI gives 24 × 15 = 360 twips.
    return int(RoundHalfEven(box.top() + (captionHeight() + 10 - 1) * Twips::perPixelY()));
}

int cTabStrip::ClientWidth() const {
    const int inner = m_picture ? m_picture->innerSize().width() : 0;
    // The inner width less 3 pixels: 300 pixels at 96 DPI give 297 × 15 = 4455 twips.
    return int(RoundHalfEven((inner - 3.0) * Twips::perPixelX()));
}

int cTabStrip::ClientHeight() const {
    const QRect box = m_picture ? m_picture->geometryTwips() : QRect();
    return int(RoundHalfEven(box.height() - (captionHeight() + 10 + 1) * Twips::perPixelY()));
}

void cTabStrip::setSelectedIndex(int v) {
    // An index out of range, or the current one, is ignored without redrawing.
    if (v == m_selectedIndex || v >= Count() || v < 0)
        return;
    m_selectedIndex = v;
    DrawTabs();
    DrawFocusMark(v, true);
}

void cTabStrip::DrawTabs() {
    if (!m_picture)
        return;
    // Clearing first removes every old tab before anything is drawn again.
    m_picture->clear();
    QImage& image = m_picture->image();
    QList<PictureSurface::NamedArea> areas;
    if (m_tabs.isEmpty() || m_selectedIndex < 0 || m_selectedIndex >= Count()) {
        // Without tabs there is no base line to draw the frame from.
        m_picture->setNamedAreas(areas);
        m_picture->changed();
        return;
    }

    const QPalette palette = m_picture->palette();
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb darkShadow = palette.color(QPalette::Shadow).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const int S = m_selectedIndex;

    QPainter painter(&image);
    painter.setFont(m_picture->font());
    painter.setPen(palette.color(QPalette::ButtonText));
    const qreal ascent = QFontMetricsF(m_picture->font()).ascent();
    auto caption = [&](const TabEntry& tab, int x, int y) {
        // drawText takes a baseline, so adding the ascent makes y the top of the text.
        painter.drawText(QPointF(x, y + ascent), tab.Caption);
    };

    for (int i = 0; i < Count(); ++i) {
        const TabEntry& tab = m_tabs[i];
        const int L = tab.Left;
        const int T = tab.Top;
        const int W = tab.Width;
        const int H = tab.Height;
        const int B = T + H + 1;
        if (i == S) {
            // The selected tab's frame reaches two pixels beyond its box and has no base line, so
            // it joins the page below. Its caption also sits two pixels higher than the others.
            polyline(image, highlight, {{L - 2, B}, {L - 2, T}, {L, T - 2}, {L + W + 1, T - 2}});
            polyline(image, darkShadow, {{L + W + 2, B}, {L + W + 2, 2}, {L + W, T - 2}});
            polyline(image, shadow, {{L + W + 1, B}, {L + W + 1, T - 1}});
            caption(tab, L + 8, 3);
        } else if (i == S + 1) {
            // The selected tab's frame covers this tab's left edge, so only the base and top lines
            // start at L + 2.
            polyline(image, highlight, {{L + 2, B}, {L + W + 2, B}});
            polyline(image, highlight, {{L + 2, T}, {L + W - 1, T}});
            polyline(image, darkShadow, {{L + W, T + H}, {L + W, 4}, {L + W - 2, T}});
            polyline(image, shadow, {{L + W - 1, T + H}, {L + W - 1, T + 1}});
            caption(tab, L + 8, 5);
        } else if (i == S - 1) {
            // The selected tab's frame covers this tab's right edge, so no shadow lines are drawn.
            polyline(image, highlight, {{L - 2, B}, {L + W, B}});
            polyline(image, highlight, {{L, T + H}, {L, T + 2}, {L + 2, T}, {L + W - 1, T}});
            caption(tab, L + 8, 5);
        } else {
            polyline(image, highlight, {{L - 2, B}, {L + W + 2, B}});
            polyline(image, highlight, {{L, T + H}, {L, T + 2}, {L + 2, T}, {L + W - 1, T}});
            polyline(image, darkShadow, {{L + W, T + H}, {L + W, 4}, {L + W - 2, T}});
            polyline(image, shadow, {{L + W - 1, T + H}, {L + W - 1, T + 1}});
            caption(tab, L + 8, 5);
        }
        // The area is one pixel wider and taller than the tab's box and records whether the tab is
        // selected.
        areas.append({QRect(L, T, W + 1, H + 1), tab.Caption, i == S});
    }
    painter.end();

    // The page frame: the base line right of the last tab, then the raised
    // edges round the page area.
    const TabEntry& last = m_tabs.last();
    const int lastBase = last.Top + last.Height + 1;
    const TabEntry& selected = m_tabs[S];
    const int Bs = selected.Top + selected.Height + 1;
    const int SW = m_picture->innerSize().width();
    const int SH = m_picture->innerSize().height();
    // The base line runs from the last tab's right edge to the inner width. Since polyline leaves
    // its end point blank, column SW itself is not painted.
    polyline(image, highlight, {{last.Left + last.Width, lastBase}, {SW, lastBase}});
    polyline(image, highlight, {{0, Bs}, {0, SH}});
    // The dark shadow forms the outer bottom and right edges at SH - 1 and SW - 1, with the
    // lighter shadow one pixel inside them.
    polyline(image, darkShadow, {{0, SH - 1}, {SW, SH - 1}});
    polyline(image, darkShadow, {{SW - 1, Bs}, {SW - 1, SH - 1}});
    polyline(image, shadow, {{1, SH - 2}, {SW - 1, SH - 2}});
    polyline(image, shadow, {{SW - 2, SH - 2}, {SW - 2, Bs}});

    m_picture->setNamedAreas(areas);
    m_picture->changed();
}

void cTabStrip::DrawFocusMark(int index, bool show) {
    if (!m_picture || index < 0 || index >= Count())
        return;
    QImage& image = m_picture->image();
    const TabEntry& tab = m_tabs[index];
    const int L = tab.Left;
    const int T = tab.Top;
    const int W = tab.Width;
    const int H = tab.Height;
    const QPalette palette = m_picture->palette();
    if (show) {
        const QRgb dot = palette.color(QPalette::ButtonText).rgb();
        // Dots go on every second pixel along row T and row T + H - 2, and down columns L + 1 and
        // L + W - 1.
        for (int x = L + 2; x <= L + W - 2; x += 2) {
            setPixel(image, x, T, dot);
            setPixel(image, x, T + H - 2, dot);
        }
        for (int y = T; y <= T + H - 2; y += 2) {
            setPixel(image, L + 1, y, dot);
            setPixel(image, L + W - 1, y, dot);
        }
    } else {
        // The outline covers every dot of the mark, corners included.
        const QRgb face = palette.color(QPalette::Button).rgb();
        // Every pixel of those same rows and columns is painted in the button face colour.
        for (int x = L + 1; x <= L + W - 1; ++x) {
            setPixel(image, x, T, face);
            setPixel(image, x, T + H - 2, face);
        }
        for (int y = T; y <= T + H - 2; ++y) {
            setPixel(image, L + 1, y, face);
            setPixel(image, L + W - 1, y, face);
        }
    }
    m_picture->changed();
}

cTabStrip& sharedTabStrip() {
    // A function-local static, built on the first call and shared by every caller.
    static cTabStrip strip;
    return strip;
}
