#pragma once

#include "highlight/highlightcolors.h"
#include "html/htmlscanner.h"

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextBlock;
class QTextDocument;

// Colours the HTML source in a QTextDocument: tag names, attribute names and
// values, comments, character references, the doctype, and the contents of
// SCRIPT and STYLE, each kind in its own colour. Comments, script contents,
// quoted values and tags may span lines: each block keeps the scanner's state
// at its end (QTextBlock::userState), and an edit colours its own lines and
// then the following ones as long as their starting state changes. An edit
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
// A document window gets one through TextBoxDecorations, which also keeps
// its background and switch up to date. On its own:
//     m_colours = new HtmlHighlighter(Text1->document());
//     m_colours->setBackground(Text1->palette().color(QPalette::Base));
//     m_colours->setEnabled(viewOptions.highlight());
// and again setBackground() whenever the editor colours change.
class HtmlHighlighter : public QObject {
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
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // True while every line's block state is the scanner state the line ends
    // in: colouring is on and no colouring is left for a later turn.
    bool blockStatesCurrent() const { return m_enabled && m_later.isNull(); }

    // The format given to one kind of text.
    const QTextCharFormat& format(HtmlToken kind) const { return m_formats[int(kind)]; }

private:
    void contentsChange(int from, int charsRemoved, int charsAdded);
    // Colours from `block` on, at least up to the position `lastChanged` and
    // then as long as lines start in another state than before; after
    // `lineLimit` lines (-1: none) the rest is left to colourRest(). True
    // when any line's formats changed.
    bool colourFrom(QTextBlock block, int lastChanged, int lineLimit);
    void colourLater(int from, int lastChanged);
    void colourRest();
    void highlightAll();
    void clearAll();
    // Colours one block from the state the block before it ended in. True
    // when the block now ends in another state than it did.
    bool highlightBlock(QTextBlock block, bool* formatsChanged);
    void deriveFormats();

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_following;
    // Lines left for the next turn of the event loop; the cursors keep their
    // places through edits made meanwhile.
    QTextCursor m_later;
    QTextCursor m_laterEnd;
    QColor m_background = Qt::white;
    bool m_enabled = true;
    std::array<QTextCharFormat, HtmlTokenCount> m_formats;
};
