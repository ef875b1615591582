#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The layout of a text box's document that repaints only the edited line
// when an edit stays within one line, also when the line's colours changed
// with it (HtmlHighlighter). A work-around for Qt 6.4 (Debian 12's Qt), whose
// QPlainTextDocumentLayout repaints the whole view instead, for two reasons:
// - It takes the end of a change as start + removed + added. New colours
//   report the whole line as removed and added, which reaches into the next
//   line. Here the end is start + added, as later Qt versions count it; text
//   beyond that is unchanged.
// - New colours drop the line's layout, and a line without layout leaves the
//   layout no old height to compare with. Here the height is taken when the
//   document announces the edit, before anyone recolours the line.
class LineRepaintLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit LineRepaintLayout(QTextDocument* document);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void noteHeightBefore(int from, int charsAdded);

    int m_notedBlock = -1; // the position of the block whose height was noted
    qreal m_heightBefore = -1;
    int m_blockCount = -1; // as the last change left it
};

// Gives the text box a new, empty document laid out by LineRepaintLayout.
// QPlainTextEdit takes a document's layout only with the document, so call
// this right after making the text box, before its text is set or anything
// connects to its document (the layout must hear of every edit first) or to
// its textChanged (emitted once here).
void installLineRepaintLayout(QPlainTextEdit* editor);
