#pragma once

#include "html/documentfile.h"
#include "html/htmltree.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTextBlock;
class QTextDocument;

// One page being edited: its text, the file it belongs to and what is known
// of its markup, read by every view and feature of the page's window, so
// that none of them keeps a copy or a scan of its own.
//
// - The text is the QTextDocument a text box shows ("\n" line ends). The
//   page document does not make it: the text box's document is made with its
//   layout first (the layout must hear of every edit before anyone else),
//   and the page document keeps to it from then on.
// - The file: its path, its form (encoding, byte order mark, line ends, the
//   codes it chose for characters with two) and its stamp.
// - The line states: every line's QTextBlock::userState() is the scanner
//   state (HtmlScanner) the line ends in. They are brought up to date while
//   the document reports an edit, before the layout or any other listener
//   hears of it, whether the page is coloured or not; linesRescanned()
//   then names the lines whose scan may read differently now.
// - The element tree (HtmlTree): built when first asked for after an edit,
//   from text(), and kept until the next edit. Nothing asks for it while
//   keys are typed: the features that read it do so after revised().
// - revised(): once the text has rested for RevisedPauseMs after edits, one
//   signal for every feature that reads the whole page (the checker, the
//   preview, the character count, the recovery copy); text() then gives
//   one copy of the text, made once for all of them.
class PageDocument : public QObject {
    Q_OBJECT
public:
    // The page document of a text, made on the first ask as the text's
    // child. Ask first after the text box has its document and layout.
    static PageDocument* of(QTextDocument* text);

    static constexpr int RevisedPauseMs = 50;

    QTextDocument* textDocument() const { return m_text; }
    // The whole text with "\n" line ends, no-break spaces kept, made at most
    // once per revision.
    QString text() const;
    // Grows with every edit of the text, undo and redo included.
    int revision() const { return m_revision; }

    // The page's elements as the HTML standard's tree builder reads them,
    // for the text as it is now. The first ask after an edit builds it.
    const HtmlTree& tree() const;
    // True when tree() is at hand without building.
    bool isTreeCurrent() const { return m_treeRevision == m_revision; }

    const DocumentFile& file() const { return m_file; }
    void setFile(const DocumentFile& file);

    // The scanner state the text is in where `block` begins: the state the
    // line before ends in, plain text at the top.
    static int stateBefore(const QTextBlock& block);

Q_SIGNALS:
    // The lines from `firstBlock` to `lastBlock` (block numbers) changed or
    // begin in another scanner state than before; their states are current.
    // Emitted while the edit is reported, before the text box lays it out.
    void linesRescanned(int firstBlock, int lastBlock);
    // The text has rested after edits.
    void revised();
    // The path, the form or the stamp of the file changed.
    void fileChanged();

private:
    explicit PageDocument(QTextDocument* text);
    void contentsChange(int from, int charsRemoved, int charsAdded);
    void rescanAll();
    // Scans one line from the state before it; true when it now ends in
    // another state than it did.
    static bool rescanLine(QTextBlock& block);

    QPointer<QTextDocument> m_text;
    DocumentFile m_file;
    QTimer m_pause;
    int m_revision = 0;
    mutable QString m_copy;
    mutable int m_copyRevision = -1;
    mutable HtmlTree m_tree;
    mutable int m_treeRevision = -1;
};
