#pragma once

#include "highlight/highlightcolors.h"
#include "highlight/htmlscanner.h"

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

// Colours the HTML source in a QTextDocument: tag names, attribute names and
// values, comments, character references, the doctype, and the contents of
// SCRIPT and STYLE, each kind in its own colour. Comments, script contents,
// quoted values and tags may span lines: each block keeps the scanner's state
// at its end (QTextBlock::userState).
//
// The colours follow the background the text is shown on, so every kind
// stays at least MinimumHighlightContrast against it. Formats live in the
// blocks' layouts only: they never enter the undo history or the saved text,
// and colouring, switching and a new background never count as a change of
// the text (no QTextDocument::contentsChanged, so no textChanged).
//
// For a document window:
//     auto* colours = new HtmlHighlighter(Text1->document());
//     colours->setBackground(Text1->palette().color(QPalette::Base));
//     colours->setEnabled(viewOptions.highlight());
// and again setBackground() whenever the editor colours change.
class HtmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Colours `document` at once, for a white background, and every change
    // of it as it happens. The document becomes the parent.
    explicit HtmlHighlighter(QTextDocument* document);
    ~HtmlHighlighter() override;

    // Derives the colours for this background and colours the text again.
    void setBackground(const QColor& background);
    QColor background() const { return m_background; }

    // Off removes every format and detaches from the document, so typing
    // costs nothing; on attaches again and colours the whole text.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The format given to one kind of text.
    const QTextCharFormat& format(HtmlToken kind) const { return m_formats[int(kind)]; }

protected:
    void highlightBlock(const QString& text) override;

private:
    void deriveFormats();
    void quietly(const std::function<void()>& change);

    QPointer<QTextDocument> m_document;
    QColor m_background = Qt::white;
    bool m_enabled = true;
    std::array<QTextCharFormat, HtmlTokenCount> m_formats;
};
