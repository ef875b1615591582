#include "highlight/textboxdecorations.h"

#include "highlight/htmlhighlighter.h"
#include "highlight/linenumberarea.h"
#include "highlight/linerepaintlayout.h"
#include "highlight/tagmatchmarker.h"
#include "highlight/viewoptions.h"
#include "highlight/widespacemarks.h"

#include <QEvent>
#include <QPlainTextEdit>

TextBoxDecorations::TextBoxDecorations(QPlainTextEdit* editor, GutterHost& host,
                                       const ViewOptions& options)
    : QObject(editor)
    , m_editor(editor)
    , m_options(&options) {
    InstallLineRepaintLayout(editor);
    m_highlighter = new HtmlHighlighter(editor->document());
    m_highlighter->setBackground(editor->palette().color(QPalette::Base));
    m_tagMarker = new TagMatchMarker(editor);
    m_lineNumbers = new LineNumberArea(editor, host);
    m_wideSpaces = new WideSpaceMarks(editor);
    followOptions();
    connect(&options, &ViewOptions::changed, this, &TextBoxDecorations::followOptions);
    editor->installEventFilter(this);
}

bool TextBoxDecorations::jumpToMatchingTag() {
    return m_tagMarker->jumpToPartner();
}

void TextBoxDecorations::followOptions() {
    if (!m_options)
        return;
    m_highlighter->setEnabled(m_options->highlight());
    m_lineNumbers->setVisible(m_options->lineNumbers());
    m_wideSpaces->setEnabled(m_options->showWideSpaces());
}

bool TextBoxDecorations::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::PaletteChange) {
        m_highlighter->setBackground(m_editor->palette().color(QPalette::Base));
        m_tagMarker->refresh(); // the mark's tint follows the background too
    }
    return QObject::eventFilter(watched, event);
}
