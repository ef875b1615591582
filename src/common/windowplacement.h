#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QWidget;
class SettingsStore;

// Where a window was when it last closed, kept in the settings store in
// twips under the window's key (SettingsKeys::MainForm, FindBox, ...).

// The stored rectangle in pixels (position from x() and y(), size from
// width() and height()); nothing when no "Top" is stored or the rectangle
// would not lie on the screen.
std::optional<QRect> storedPlacement(const SettingsStore& settings, const QString& keyPath);

// Stores the window's position and size, unless it is minimised, maximised
// or full screen: then the stored placement stays as it was.
void storePlacement(SettingsStore& settings, const QString& keyPath, const QWidget& window);
