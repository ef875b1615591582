#pragma once

#include <QString>

class PageDocument;
class QPlainTextEdit;
class QWidget;

// The objectName of a document window's text box.
inline const QString TextBoxName = QStringLiteral("Text1");

// What a feature sees of a document window without knowing the window: the
// window, its text box (Text1) and the page the text box shows. Features
// that follow the active document (the check list, the preview, the status
// bar's count, find in files) reach the page through this, and read its
// text, file and format from the page document.
struct PageWindow {
    QWidget* window = nullptr;
    QPlainTextEdit* textBox = nullptr;
    PageDocument* page = nullptr;

    explicit operator bool() const { return page != nullptr; }
};

// The document window that `widget` is or holds (a QMdiSubWindow's widget);
// empty for any other widget, and for a frame whose window has gone.
PageWindow pageWindowOf(QWidget* widget);
