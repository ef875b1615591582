#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>

class GutterHost;
class HtmlHighlighter;
class LineNumberArea;
class QPlainTextEdit;
class TagMatchMarker;
class ViewOptions;
class WideSpaceMarks;

// Everything this folder adds to a document's text box, made and kept in
// step in one place: the colours (following the text box's background), the
// marks on the tag under the caret and its partner, the line numbers and the
// marks on wide and invisible spaces, each switched by the program's ViewOptions as they change.
//
// A document window makes one right after its text box, before setting any
// text and before connecting to the text box's document: it gives the text
// box a new document laid out by LineRepaintLayout, and the old document's
// signals never come again.
//     m_text = new DocumentTextBox(this);   // a QPlainTextEdit and GutterHost
//     m_decorations = new TextBoxDecorations(m_text, *m_text, viewOptions);
//     ... then connect(m_text->document(), &QTextDocument::modificationChanged, ...)
// and connects its Edit menu's "対応するタグへ移動(&J)" (mnuEJumpTag, Ctrl+J):
//     connect(jumpTagItem, &QAction::triggered, m_decorations,
//             &TextBoxDecorations::jumpToMatchingTag);
// Changing the text box's palette (ApplyEditorFont) recolours by itself.
class TextBoxDecorations : public QObject {
    Q_OBJECT
public:
    // Becomes the text box's child. `host` is the text box itself; `options`
    // outlives every document window (the program owns it).
    TextBoxDecorations(QPlainTextEdit* editor, GutterHost& host, const ViewOptions& options);

    HtmlHighlighter* highlighter() const { return m_highlighter; }
    TagMatchMarker* tagMarker() const { return m_tagMarker; }
    LineNumberArea* lineNumbers() const { return m_lineNumbers; }
    WideSpaceMarks* wideSpaceMarks() const { return m_wideSpaces; }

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
    void followOptions();
    void showMarks();

    QPointer<QPlainTextEdit> m_editor;
    QPointer<const ViewOptions> m_options;
    HtmlHighlighter* m_highlighter = nullptr;
    TagMatchMarker* m_tagMarker = nullptr;
    LineNumberArea* m_lineNumbers = nullptr;
    QList<QTextEdit::ExtraSelection> m_extraMarks;
    QMetaObject::Connection m_caretFollower;
    bool m_marksPending = false;
    WideSpaceMarks* m_wideSpaces = nullptr;
};
