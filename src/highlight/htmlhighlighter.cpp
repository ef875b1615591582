#include "highlight/htmlhighlighter.h"

#include <QSignalBlocker>
#include <QTextDocument>

HtmlHighlighter::HtmlHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
    , m_document(document) {
    deriveFormats();
    // QSyntaxHighlighter would colour a text already there at the next turn
    // of the event loop, where its empty edit block tells the text box that
    // the text changed.
    if (!document->isEmpty())
        quietly([this] { rehighlight(); });
}

HtmlHighlighter::~HtmlHighlighter() {
    if (m_enabled && m_document)
        quietly([this] { setDocument(nullptr); });
}

void HtmlHighlighter::setBackground(const QColor& background) {
    if (background == m_background)
        return;
    m_background = background;
    deriveFormats();
    if (m_enabled)
        quietly([this] { rehighlight(); });
}

void HtmlHighlighter::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    quietly([this, enabled] {
        if (enabled) {
            setDocument(m_document);
            rehighlight();
        } else {
            setDocument(nullptr); // clears the formats and stops following the edits
        }
    });
}

void HtmlHighlighter::quietly(const std::function<void()>& change) {
    // Colouring wraps its work in an edit block, and every edit block ends
    // with QTextDocument::contentsChanged, which the text box passes on as
    // textChanged: the document window would take the page for modified.
    // The text itself does not change, so nobody misses the signals; the
    // layout still hears of the new formats and the view repaints.
    if (!m_document)
        return;
    const QSignalBlocker blocker(m_document.data());
    change();
}

void HtmlHighlighter::deriveFormats() {
    const HighlightColors colors = HighlightColorsFor(m_background);
    for (int kind = 0; kind < HtmlTokenCount; ++kind) {
        m_formats[kind] = QTextCharFormat();
        m_formats[kind].setForeground(colors[kind]);
    }
}

void HtmlHighlighter::highlightBlock(const QString& text) {
    // Hands the scanner's runs to setFormat(); tags themselves are not needed.
    struct FormatSink {
        HtmlHighlighter* self;
        void token(HtmlToken kind, int start, int length) {
            self->setFormat(start, length, self->m_formats[int(kind)]);
        }
        void tag(const HtmlTag&) {}
    };
    HtmlScanner scanner;
    FormatSink sink{this};
    setCurrentBlockState(scanner.scan(text, 0, previousBlockState(), sink));
}
