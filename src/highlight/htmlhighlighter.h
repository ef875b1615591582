#pragma once

#include "highlight/highlightcolors.h"
#include "html/documentdecoration.h"
#include "html/htmlscanner.h"

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>

class PageDocument;
class QTextBlock;
class QTextDocument;

// Colours the HTML source in a QTextDocument: tag names, attribute names and
// values, comments, character references, the doctype, and the contents of
// SCRIPT and STYLE, each kind in its own colour. Comments, script contents,
// quoted values and tags may span lines: the page document keeps each line's
// scanner state, and an edit colours the lines it names as rescanned. An edit
// of more than a screenful of lines (opening a page) colours its first 120
// lines at once and the rest at the next turn of the event loop. On a line
// longer than 2000 characters a whole tag is one run in the tag name's colour,
// which keeps typing in a page written as one line quick.
//
// The colours follow the background the text is shown on, so every kind
// stays at least MinimumHighlightContrast against it. Formats live in the
// blocks' layouts only (QTextLayout::formats): they never enter the undo
// history or the saved text, and colouring, switching and a new background
// never count as a change of the text (no QTextDocument::contentsChanged, so
// no textChanged).
//
// Not a QSyntaxHighlighter, which keeps a format per character: this one
// hands each line its runs. New formats leave a line without layout, and a
// text box then repaints its whole view; a text box laid out by
// LineRepaintLayout repaints only the edited line.
//
// A document window gets one through TextBoxDecorations, which keeps its
// background up to date; the program switches it with the view option
// "Highlight", as the window's colouring decoration. On its own:
//     m_colours = new HtmlHighlighter(Text1->document());
//     m_colours->setBackground(Text1->palette().color(QPalette::Base));
//     m_colours->setEnabled(viewOptions.highlight());
// and again setBackground() whenever the editor colours change.
class HtmlHighlighter : public QObject, public DocumentDecoration {
    Q_OBJECT
public:
    // Colours `document` at once, for a white background, and every change
    // of it as it happens. The document becomes the parent.
    explicit HtmlHighlighter(QTextDocument* document);
    ~HtmlHighlighter() override;

    // Derives the colours for this background and colours the text again.
    void setBackground(const QColor& background);
    QColor background() const { return m_background; }

    // Off removes every format and stops following the document, so typing
    // costs nothing; on follows it again and colours the whole text.
    void setEnabled(bool enabled) override;
    bool isEnabled() const { return m_enabled; }

    // The format given to one kind of text.
    const QTextCharFormat& format(HtmlToken kind) const { return m_formats[int(kind)]; }

private:
    void linesRescanned(int firstBlock, int lastBlock);
    // Colours the lines from `firstBlock` to `lastBlock`; after `lineLimit`
    // lines (-1: none) the rest is left to colourRest(). True when any
    // line's formats changed.
    bool colourLines(int firstBlock, int lastBlock, int lineLimit);
    void colourLater(int firstBlock, int lastBlock);
    void colourRest();
    void highlightAll();
    void clearAll();
    // Colours one line from the state the line before it ends in. True when
    // its formats changed.
    bool highlightBlock(const QTextBlock& block);
    void deriveFormats();

    QPointer<QTextDocument> m_document;
    QPointer<PageDocument> m_page;
    QMetaObject::Connection m_following;
    // Lines left for the next turn of the event loop; the cursors keep their
    // places through edits made meanwhile.
    QTextCursor m_later;
    QTextCursor m_laterEnd;
    QColor m_background = Qt::white;
    bool m_enabled = true;
    std::array<QTextCharFormat, HtmlTokenCount> m_formats;
};
