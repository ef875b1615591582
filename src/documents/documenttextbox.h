#pragma once

#include "highlight/linenumberarea.h"
#include "highlight/widespacemarks.h"

#include <QPlainTextEdit>

// The document's text box. Its document is laid out by LineRepaintLayout
// from the start, so an edit within a line repaints that line alone. Files
// dragged onto it are not pasted as text: the drop goes on to the main
// window, which opens them. It makes room at its left for the line numbers.
// The marks on wide spaces and the tag marks draw from inside its painting
// (OverlayHost).
class DocumentTextBox : public QPlainTextEdit, public GutterHost, public OverlayHost {
    Q_OBJECT
public:
    explicit DocumentTextBox(QWidget* parent);

    void setGutterWidth(int width) override { setViewportMargins(width, 0, 0, 0); }
    void setOverlay(Overlay overlay) override { m_overlay = std::move(overlay); }
    void setUnderlay(Overlay underlay) override { m_underlay = std::move(underlay); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A paste is one undo step of its own, like every insertion: typing
    // after it is never taken back together with it.
    void insertFromMimeData(const QMimeData* source) override;

private:
    Overlay m_underlay;
    Overlay m_overlay;
};
