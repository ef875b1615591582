#pragma once

#include "highlight/tagmatch.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTextBlock>
#include <QTextEdit>

class AfterRepaint;
class QPlainTextEdit;

// Marks the tag the caret stands in and its partner with a tint of the text
// box's background, and moves the caret to the partner for
// "対応するタグへ移動(&J)" (Ctrl+J). A tag without a partner is not marked.
//
// TextBoxDecorations makes one per text box, as the text box's child, and
// the Edit menu's "対応するタグへ移動(&J)" (mnuEJumpTag) reaches jumpToPartner
// through TextBoxDecorations::jumpToMatchingTag:
//     m_tagMarker = new TagMatchMarker(editor);
// From then on it follows the text box's cursorPositionChanged by itself and
// sets the text box's extra selections: the marked tags are the only ones the
// window shows. A window that adds extra selections of its own turns that off
// with setFollowing(false), calls selections() on cursorPositionChanged and
// hands the text box both lists.
//
// The page is scanned once after each change of the text, unless the
// colouring's line states answer (see DocumentTagMatcher); caret moves
// through an unchanged page only look up the scan. After an edit the marks
// follow at the next turn of the event loop, so that a burst of keystrokes
// (or opening a page) costs one scan, not one per keystroke, and only after
// the text box has shown the edit.
class TagMatchMarker : public QObject {
    Q_OBJECT
public:
    explicit TagMatchMarker(QPlainTextEdit* editor);

    // The marks for the caret where it is now: both tags, or none. None on
    // a text box that is an OverlayHost: there the marker draws them under
    // the text itself, and they are no selections of the text box.
    QList<QTextEdit::ExtraSelection> selections();
    bool drawsUnderText() const { return m_drawnUnder; }

    void setFollowing(bool following);

public Q_SLOTS:
    // Sets the text box's extra selections to selections(); after an edit,
    // at the next turn of the event loop.
    void refresh();
    // Moves the caret to the partner's "<" and returns true; in a void,
    // self-closed or unclosed tag, or outside any tag, the caret stays.
    bool jumpToPartner();

private:
    void apply();
    QList<QTextCursor> marksAtCaret();
    QRegion regionInView(const QList<QTextCursor>& marks) const;
    void paintUnder(const QRect& area, const QTextBlock& first, const QPointF& offset);

    QPointer<QPlainTextEdit> m_editor;
    DocumentTagMatcher* m_matcher = nullptr;
    AfterRepaint* m_refresh = nullptr;
    QMetaObject::Connection m_following;
    bool m_drawnUnder = false;
    QList<QTextCursor> m_marks; // drawn under the text
};
