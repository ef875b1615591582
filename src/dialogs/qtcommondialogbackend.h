#pragma once

#include "dialogs/commondialogbackend.h"

#include <QStringList>

// The real dialogs behind cCommonDlg: Qt's own file, colour and font dialogs
// (never the platform's, so that every desktop shows the same, translated
// dialogs and filters match names without regard to case).
class QtCommonDialogBackend final : public CommonDialogBackend {
public:
    FileResult getOpenFileName(QWidget* owner, const FileRequest& request) override;
    FileResult getSaveFileName(QWidget* owner, const FileRequest& request) override;
    // Offers the custom colours through QColorDialog's own sixteen and reads
    // them back when the user confirms.
    ColorResult chooseColor(QWidget* owner, quint32 initial,
                            const std::array<quint32, 16>& customColors, quint32 flags) override;
    // With CF_EFFECTS (0x100) in the flags the dialog also offers the text
    // colour, as the system's font dialog does.
    FontResult chooseFont(QWidget* owner, const FontChoice& initial, quint32 flags, int minSize,
                          int maxSize) override;

    // "Html Files (*.Html;*.Htm)" with "*.Html;*.Htm" becomes
    // "Html Files (*.Html *.Htm)", the form QFileDialog reads; "*.*" matches
    // every name, with or without an extension.
    static QStringList nameFilters(const QList<Filter>& filters);
};
