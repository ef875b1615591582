#include "highlight/linerepaintlayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The block holding the whole change, or an invalid block when the change
// spans blocks. Positions are those of the new text: what was only taken
// away leaves nothing after `from`, and so lies in the block holding it.
QTextBlock blockHolding(const QTextDocument& document, int from, int charsAdded) {
    const QTextBlock first = document.findBlock(from);
    const int last = charsAdded > 0 ? from + charsAdded - 1 : from;
    if (first.isValid() && first == document.findBlock(last))
        return first;
    return {};
}

} // namespace

LineRepaintLayout::LineRepaintLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document) {
    // Connected before any highlighter: this runs while the edited line still
    // has its old layout.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int, int charsAdded) { noteHeightBefore(from, charsAdded); });
}

void LineRepaintLayout::noteHeightBefore(int from, int charsAdded) {
    m_notedBlock = -1;
    const QTextBlock block = blockHolding(*document(), from, charsAdded);
    if (block.isValid() && block.layout()->lineCount() > 0) {
        m_notedBlock = block.position();
        m_heightBefore = block.layout()->boundingRect().height();
    }
}

void LineRepaintLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const QTextBlock block = blockHolding(*document(), from, charsAdded);
    const bool noted = block.isValid() && block.position() == m_notedBlock;
    m_notedBlock = -1;
    // Two lines joined leave the change within one block, but every line
    // below moves up: only the base class follows that.
    const bool sameLines = document()->blockCount() == m_blockCount;
    m_blockCount = document()->blockCount();
    if (!block.isValid() || !sameLines) {
        // Lines joined or split: the base class lays out anew.
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    if (block.layout()->lineCount() == 0 && noted) {
        // Recoloured: lay the line out once and repaint it alone, unless its
        // height changed and the lines below must move.
        blockBoundingRect(block);
        if (block.layout()->boundingRect().height() == m_heightBefore) {
            Q_EMIT updateBlock(block);
            return;
        }
        block.layout()->clearLayout();
    }
    QPlainTextDocumentLayout::documentChanged(from, 0, charsAdded);
}

void installLineRepaintLayout(QPlainTextEdit* editor) {
    if (qobject_cast<LineRepaintLayout*>(editor->document()->documentLayout()))
        return;
    auto* document = new QTextDocument(editor);
    document->setDocumentLayout(new LineRepaintLayout(document));
    document->setDefaultFont(editor->font());
    editor->setDocument(document);
}
