#pragma once

#include "html/documentdecoration.h"

#include <QObject>
#include <QPointer>
#include <QTextEdit>

class GutterHost;
class HtmlHighlighter;
class LineNumberArea;
class QPlainTextEdit;
class TagMatchMarker;
class WideSpaceMarks;

// Everything this folder adds to a document's text box, made and kept in
// step in one place: the colours (following the text box's background), the
// marks on the tag under the caret and its partner, the line numbers and the
// marks on wide and invisible spaces. The colours, the line numbers and the
// wide-space marks are decorations the program switches from its view
// options (highlighter(), lineNumberSwitch(), wideSpaceMarks()); the tag
// marks are always there.
//
// Made on a text box before its text is set and before anything connects to
// its document: a text box that does not lay its document out with
// LineRepaintLayout already (the document's text box does) is given a new
// document laid out so, and the old document's signals never come again.
//     new TextBoxDecorations(textBox, *textBox);  // a QPlainTextEdit and GutterHost
// A document window's Edit menu reaches "対応するタグへ移動(&J)" (mnuEJumpTag,
// Ctrl+J) through jumpToMatchingTag(). Changing the text box's palette
// (ApplyEditorFont) recolours by itself.
class TextBoxDecorations : public QObject {
    Q_OBJECT
public:
    // Becomes the text box's child. `host` is the text box itself.
    TextBoxDecorations(QPlainTextEdit* editor, GutterHost& host);

    // The decorations made on the text box, if any.
    static TextBoxDecorations* of(const QPlainTextEdit* editor);

    HtmlHighlighter* highlighter() const { return m_highlighter; }
    TagMatchMarker* tagMarker() const { return m_tagMarker; }
    LineNumberArea* lineNumbers() const { return m_lineNumbers; }
    WideSpaceMarks* wideSpaceMarks() const { return m_wideSpaces; }
    // The line numbers as a decoration: off hides them and gives their room
    // back to the text.
    DocumentDecoration* lineNumberSwitch() { return &m_lineNumberSwitch; }

    // Marks of another feature (the page checker's underlines), shown with
    // the tag marks; an empty list takes them away. Their cursors follow
    // the edits by themselves.
    void setExtraMarks(const QList<QTextEdit::ExtraSelection>& marks);

public Q_SLOTS:
    // Moves the caret to the partner of the tag it stands in; true when it
    // moved (see TagMatchMarker::jumpToPartner).
    bool jumpToMatchingTag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMarks();

    // LineNumberArea is a widget, whose own setEnabled() would only grey it.
    class LineNumberSwitch final : public DocumentDecoration {
    public:
        void setEnabled(bool enabled) override;
        LineNumberArea* area = nullptr;
    };

    QPointer<QPlainTextEdit> m_editor;
    HtmlHighlighter* m_highlighter = nullptr;
    TagMatchMarker* m_tagMarker = nullptr;
    LineNumberArea* m_lineNumbers = nullptr;
    LineNumberSwitch m_lineNumberSwitch;
    QList<QTextEdit::ExtraSelection> m_extraMarks;
    QMetaObject::Connection m_caretFollower;
    bool m_marksPending = false;
    WideSpaceMarks* m_wideSpaces = nullptr;
};
