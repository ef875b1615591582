/*
 * Converts between twips and pixels using the primary screen's logical resolution. The
 * twips-per-pixel factor is rounded to a whole number first, so every conversion divides or
 * multiplies by an integer. With no screen, 96 DPI and a 1024 by 768 screen are assumed.
 */
#include "common/twips.h"

#include "common/leadingnumber.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// At 120 DPI 1440 / 120 gives 12. Above 2880 DPI the quotient rounds to 0, so qMax keeps the
// factor at 1 or more and the toPixels functions never divide by zero.
int perPixel(double dpi) {
    // 1440 / 96 = 15; a screen without a usable resolution counts as 96 DPI.
    return dpi > 0 ? qMax(1, int(RoundHalfEven(1440.0 / dpi))) : 15;
}

} // namespace

namespace Twips {

int perPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return perPixel(screen ? screen->logicalDotsPerInchX() : 96.0);
}

int perPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return perPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int toPixelsX(double twips) {
    return int(RoundHalfEven(twips / perPixelX()));
}
int toPixelsY(double twips) {
    return int(RoundHalfEven(twips / perPixelY()));
}
int fromPixelsX(int pixels) {
    return pixels * perPixelX();
}
int fromPixelsY(int pixels) {
    return pixels * perPixelY();
}

// Width and height are converted on their own, not from the right and bottom edges, so each keeps
// its own rounding.
QRect toPixels(const QRect& r) {
    return QRect(toPixelsX(r.left()), toPixelsY(r.top()), toPixelsX(r.width()),
                 toPixelsY(r.height()));
}

QSize screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return QSize(fromPixelsX(pixels.width()), fromPixelsY(pixels.height()));
}

} // namespace Twips
