#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QPlainTextEdit;

// Marks on the spaces that look like nothing: a thin outlined square on a
// full-width space (U+3000), a small open bracket under a no-break space
// (U+00A0) and a short dashed bar at a zero-width space (U+200B) or a
// byte order mark inside the text (U+FEFF). Only the drawing changes: the
// text, and what copying gives, stay the characters themselves.
//
// The marks are drawn over the text box's own painting, in a colour that
// follows its background (see wideSpaceMarkColor), and only for the lines
// in view, so typing on a long page costs what the visible lines cost.
class WideSpaceMarks : public QObject {
    Q_OBJECT
public:
    // Becomes the text box's child and draws on its viewport.
    explicit WideSpaceMarks(QPlainTextEdit* editor);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintMarks(const QRect& area);

    QPointer<QPlainTextEdit> m_editor;
    bool m_enabled = true;
    bool m_painting = false;
};

// A subdued colour for the marks: a grey-blue kept at a modest contrast
// against the background, light or dark, so the marks read without
// competing with the text.
QColor wideSpaceMarkColor(const QColor& background);
