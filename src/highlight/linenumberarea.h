#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

// What a text box lends a gutter: room at the left of its viewport.
// QAbstractScrollArea::setViewportMargins() is protected, so a text box that
// wants a gutter opens just this much of it. DocumentTextBox adds:
//     class DocumentTextBox : public QPlainTextEdit, public GutterHost {
//         ...
//         void setGutterWidth(int width) override { setViewportMargins(width, 0, 0, 0); }
//     };
class GutterHost {
public:
    virtual void setGutterWidth(int width) = 0;

protected:
    ~GutterHost() = default;
};

// The line numbers at the left of a text box, in the text box's font, the
// caret's line in bold and the text colour, the others in a quieter colour
// that keeps 3:1 against the gutter. It attaches to any QPlainTextEdit from
// the outside: the text box's updateRequest, blockCountChanged and
// cursorPositionChanged signals and its resize, font and palette events drive
// it, and the host makes room for it.
//
// A document window makes one per text box, as the text box's child:
//     m_lineNumbers = new LineNumberArea(m_text, *m_text);
//     m_lineNumbers->setVisible(viewOptions.lineNumbers());
// Hidden, it gives its room back to the text.
class LineNumberArea : public QWidget {
    Q_OBJECT
public:
    // `host` is the text box itself, or an object that lives as long.
    LineNumberArea(QPlainTextEdit* editor, GutterHost& host);

    // The width that holds the numbers of every line, at least three digits
    // wide, so that the text does not jump while the first lines are typed.
    int widthHint() const;
    QSize sizeHint() const override;

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateWidth();
    void placeOnEditor();
    // True for a change within one line, which moves no number.
    bool leavesTheNumbers(const QRect& changed) const;
    // The widest digit of the text box's font, normal or bold; measured
    // again only when the font changes.
    int digitWidth() const;

    QPointer<QPlainTextEdit> m_editor;
    GutterHost& m_host;
    bool m_shown = true;
    int m_margin = -1;
    int m_caretLine = 0;
    mutable QFont m_measuredFont;
    mutable int m_digitWidth = 0;
};
