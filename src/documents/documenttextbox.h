#pragma once

#include <QPlainTextEdit>

// The document's text box. Files dragged onto it are not pasted as text:
// the drop goes on to the main window, which opens them.
class DocumentTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DocumentTextBox(QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
