#pragma once

#include "html/documentdecoration.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTextBlock>

#include <functional>

class QPlainTextEdit;

// A text box that lets something be drawn over its own painting, from inside
// its paintEvent: after the text, with the rect being repainted, the first
// block in view and where that block's top-left corner sits in the viewport
// (QPlainTextEdit keeps both protected). Drawing there costs no second pass
// of the paint event and no hit test to find the lines in view.
//     void paintEvent(QPaintEvent* event) override {
//         QPlainTextEdit::paintEvent(event);
//         if (m_overlay)
//             m_overlay(event->rect(), firstVisibleBlock(), contentOffset());
//     }
// An underlay is drawn the same way before the text, under it: a tint
// there leaves the text and its colours as they are.
class OverlayHost {
public:
    using Overlay =
        std::function<void(const QRect& area, const QTextBlock& first, const QPointF& offset)>;
    virtual void setOverlay(Overlay overlay) = 0;
    virtual void setUnderlay(Overlay underlay) = 0;

protected:
    ~OverlayHost() = default;
};

// Marks on the spaces that look like nothing: a thin outlined square on a
// full-width space (U+3000), a small open bracket under a no-break space
// (U+00A0) and a short dashed bar at a zero-width space (U+200B) or a
// byte order mark inside the text (U+FEFF). Only the drawing changes: the
// text, and what copying gives, stay the characters themselves.
//
// The marks are drawn over the text box's own painting, in a colour that
// follows its background (see wideSpaceMarkColor), and only for the lines
// in view, so typing on a long page costs what the visible lines cost. On a
// text box that is an OverlayHost they are drawn from its own painting; on
// any other they go over it through an event filter on its viewport. The
// program switches them with the view option "ShowWideSpaces".
class WideSpaceMarks : public QObject, public DocumentDecoration {
    Q_OBJECT
public:
    // Becomes the text box's child and draws on its viewport. A text box
    // that is an OverlayHost hands its one overlay to the marks.
    explicit WideSpaceMarks(QPlainTextEdit* editor);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // From `block` on: down to `last` when it is valid, otherwise while the
    // blocks, the first one's top at `top`, reach into the area.
    void paintMarks(const QRect& area, QTextBlock block, const QTextBlock& last, qreal top);

    QPointer<QPlainTextEdit> m_editor;
    bool m_enabled = true;
    bool m_painting = false;
};

// A subdued colour for the marks: a grey-blue kept at a modest contrast
// against the background, light or dark, so the marks read without
// competing with the text.
QColor wideSpaceMarkColor(const QColor& background);
