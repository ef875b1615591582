#include "documents/documenttextbox.h"

#include "common/textboxedit.h"
#include "highlight/linerepaintlayout.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>

namespace {

bool carriesFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

DocumentTextBox::DocumentTextBox(QWidget* parent)
    : QPlainTextEdit(parent) {
    // Before anyone can connect to the document: the layout must hear of
    // every edit first.
    installLineRepaintLayout(this);
}

void DocumentTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void DocumentTextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void DocumentTextBox::dropEvent(QDropEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void DocumentTextBox::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText())
        replaceSelection(this, source->text());
}

void DocumentTextBox::paintEvent(QPaintEvent* event) {
    if (m_underlay)
        m_underlay(event->rect(), firstVisibleBlock(), contentOffset());
    QPlainTextEdit::paintEvent(event);
    // Over the text, so that the caret line's tint or a selection does not
    // hide what is drawn.
    if (m_overlay)
        m_overlay(event->rect(), firstVisibleBlock(), contentOffset());
}
