#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window and control geometry is kept in twips (1/1440 inch), converted to
// pixels with the screen's logical resolution: 15 twips per pixel at 96 DPI.
namespace Twips {

int perPixelX();
int perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

QRect toPixels(const QRect& twipsRect);
QSize screenSizeTwips();

} // namespace Twips
