#pragma once

#include <QList>
#include <QString>

#include <array>

class QWidget;

// Seam: the open, save, colour and font dialogs behind cCommonDlg. The real
// backend shows Qt's dialogs; tests script the results and record requests.
class CommonDialogBackend {
public:
    struct Filter {
        QString description; // "Html Files (*.Html;*.Htm)"
        QString patterns;    // "*.Html;*.Htm"
    };
    struct FileRequest {
        QString title;
        QList<Filter> filters;
        QString initialDir;
        QString proposedName;
        QString defaultExt;
        quint32 flags = 0;
    };
    struct FileResult {
        bool accepted = false;
        QString path;
        qint32 error = 0; // extended error code; 0 for a plain cancel
    };
    struct ColorResult {
        bool accepted = false;
        quint32 color = 0; // red in the low byte
        std::array<quint32, 16> customColors{};
        qint32 error = 0;
    };
    struct FontChoice {
        QString name;
        double pointSize = 0;
        bool bold = false;
        bool italic = false;
        bool strikeOut = false;
        bool underline = false;
        quint32 color = 0;
    };
    struct FontResult {
        bool accepted = false;
        FontChoice font;
        qint32 error = 0;
    };

    virtual ~CommonDialogBackend() = default;
    virtual FileResult getOpenFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual FileResult getSaveFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual ColorResult chooseColor(QWidget* owner, quint32 initial,
                                    const std::array<quint32, 16>& customColors,
                                    quint32 flags) = 0;
    virtual FontResult chooseFont(QWidget* owner, const FontChoice& initial, quint32 flags,
                                  int minSize, int maxSize) = 0;
};
