/*
 * Loads and saves a window's rectangle through the settings store, as twips text. storedPlacement
 * turns it into pixels with the Twips helpers and rejects a record whose Top is empty or that
 * PlacementFitsScreen finds off the screen, measured in twips.
 */
#include "common/windowplacement.h"

#include "common/leadingnumber.h"
#include "common/settingsstore.h"
#include "common/twips.h"

#include <QWidget>

std::optional<QRect> storedPlacement(const SettingsStore& settings, const QString& keyPath) {
    const Placement stored = settings.ReadPlacement(keyPath);
    const QSize screen = Twips::screenSizeTwips();
    if (stored.top.isEmpty() || !PlacementFitsScreen(stored, screen.width(), screen.height()))
        return std::nullopt;
    return QRect(Twips::toPixelsX(LeadingNumber(stored.left)),
                 Twips::toPixelsY(LeadingNumber(stored.top)),
                 Twips::toPixelsX(LeadingNumber(stored.width)),
                 Twips::toPixelsY(LeadingNumber(stored.height)));
}

void storePlacement(SettingsStore& settings, const QString& keyPath, const QWidget& window) {
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // Pixels times the whole twips factor give exact multiples: at 96 DPI, x 100 is stored as
    // "1500".
    settings.WritePlacement(keyPath, {QString::number(Twips::fromPixelsY(window.y())),
                                      QString::number(Twips::fromPixelsX(window.x())),
                                      QString::number(Twips::fromPixelsY(window.height())),
                                      QString::number(Twips::fromPixelsX(window.width()))});
}
