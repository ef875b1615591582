/*
 * Builds the dock pane that shows a folder search and its replace report, and turns a chosen line
 * back into a place to show. A search drives it in order: searchStarted empties the list, then
 * setProgress, addFiles and addSkipped arrive in any mix as batches come, and searchFinished sets
 * the closing status. showReplaced later swaps the whole list for the replace report. Each match
 * row carries its position in item data roles, which MatchDelegate reads to mark the match and
 * activate reads to emit matchActivated.
 */
#include "findinfiles/findinfilespane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data of a match line: where the file is, and the match in the shown
// text (after the line number).
enum Role {
    // The roles start at Qt::UserRole so none of them collides with Qt's own roles. File groups
    // carry only PathRole; rows under the skipped group and the replace report carry none of these
    // roles.
    PathRole = Qt::UserRole,
    LineRole,
    ColumnRole,
    LengthRole,
    MarkRole,
    MarkLengthRole,
};

QString foundText(int files, int matches) {
    return QStringLiteral("%1 個のﾌｧｲﾙで %2 個見つかりました。").arg(files).arg(matches);
}

// Paints a match line with its match marked in the highlight colours.
class MatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Rows without MarkRole, such as file groups and skipped rows, are painted by the base class.
    // For a match row, the background and selection are drawn with the text blanked, and then the
    // text is drawn in three pieces: before the match, the match, and after it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant mark = index.data(MarkRole);
        if (!mark.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // The clamps keep both pieces inside the text. For example, with 20 characters, a mark of
        // 25 and a length of 6, start becomes 20 and length becomes 0, so the whole line is drawn
        // unmarked.
        const qsizetype start = std::clamp<qsizetype>(mark.toLongLong(), 0, text.size());
        const qsizetype length =
            std::clamp<qsizetype>(index.data(MarkLengthRole).toLongLong(), 0, text.size() - start);
        QRect area =
            style ? style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget) : option.rect;
        area.adjust(2, 0, -2, 0);
        // On a selected row the colours swap: the match gets the base background and the normal
        // text pen, so it still stands out against the selection highlight.
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->setFont(item.font);
        const QFontMetrics metrics(item.font);
        int x = area.left();
        // Each piece starts where the last one ended, at x plus its measured width. Empty pieces,
        // and pieces starting past the right edge, are not drawn. The text is clipped to the area,
        // so a long line stops at the column edge.
        auto draw = [&](const QString& piece, bool marked) {
            if (piece.isEmpty() || x > area.right())
                return;
            const int width = metrics.horizontalAdvance(piece);
            const QRect box(x, area.top(), width, area.height());
            if (marked) {
                painter->fillRect(box, selected ? palette.base() : palette.highlight());
                painter->setPen(selected ? palette.color(QPalette::Text)
                                         : palette.color(QPalette::HighlightedText));
            } else {
                painter->setPen(
                    palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            }
            painter->drawText(box.intersected(area), Qt::AlignLeft | Qt::AlignVCenter, piece);
            x += width;
        };
        draw(text.left(start), false);
        draw(text.mid(start, length), true);
        draw(text.mid(start + length), false);
        painter->restore();
    }
};

} // namespace

// The pane adds itself to the window's bottom area. It can be closed and moved, but not floated,
// and only between the top and bottom areas.
FindInFilesPane::FindInFilesPane(QMainWindow* window)
    : QDockWidget(QStringLiteral("ﾌｧｲﾙから検索"), window) {
    setObjectName(QStringLiteral("FindInFilesPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("FindInFilesBody"));
    m_status = new QLabel(body);
    m_status->setObjectName(QStringLiteral("lblFindInFilesStatus"));
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), body);
    m_cancel->setObjectName(QStringLiteral("cmdCancelFindInFiles"));
    // The cancel button is hidden until searchStarted shows it, and hidden again when a search
    // finishes or the report is shown.
    m_cancel->hide();
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("lstFindInFiles"));
    m_list->setHeaderHidden(true);
    m_list->setUniformRowHeights(true);
    m_list->setItemDelegate(new MatchDelegate(m_list));
    m_list->header()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    setWidget(body);

    // The pane only forwards the click; stopping the search is left to whoever listens to
    // cancelRequested.
    connect(m_cancel, &QPushButton::clicked, this, &FindInFilesPane::cancelRequested);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { activate(item); });
    window->addDockWidget(Qt::BottomDockWidgetArea, this);
}

// clear() deletes every item, including the skipped group. The pointer must be dropped here, or
// addFiles and addSkipped would use a deleted item.
void FindInFilesPane::searchStarted() {
    m_list->clear();
    m_skippedGroup = nullptr;
    m_status->clear();
    m_cancel->show();
    m_cancel->setEnabled(true);
}

void FindInFilesPane::setProgress(int done, int total) {
    m_status->setText(QStringLiteral("%1 / %2 ﾌｧｲﾙ").arg(done).arg(total));
}

// All groups of a batch are built outside the tree and inserted in one call. Each row keeps the
// column and length in the file's line for activation, separate from the mark in the shown text.
void FindInFilesPane::addFiles(const QList<FoundFile>& files) {
    QList<QTreeWidgetItem*> groups;
    for (const FoundFile& file : files) {
        QString title =
            file.relativePath + QStringLiteral("  (") + encodingName(file.format.encoding) + u')';
        if (file.tooLarge)
            title += QStringLiteral("  大きすぎて編集できません");
        auto* group = new QTreeWidgetItem({title});
        group->setData(0, PathRole, file.path);
        group->setToolTip(0, file.path);
        for (const FoundMatch& match : file.matches) {
            const QString number = QString::number(match.line) + QStringLiteral(": ");
            auto* row = new QTreeWidgetItem(group, {number + match.lineText});
            row->setData(0, PathRole, file.path);
            row->setData(0, LineRole, match.line);
            row->setData(0, ColumnRole, qlonglong(match.column));
            row->setData(0, LengthRole, qlonglong(match.length));
            row->setData(0, MarkRole, qlonglong(number.size() + match.lineMark));
            row->setData(0, MarkLengthRole, qlonglong(match.length));
        }
        groups.append(group);
    }
    // Files go above the list of skipped ones.
    const int at =
        m_skippedGroup ? m_list->indexOfTopLevelItem(m_skippedGroup) : m_list->topLevelItemCount();
    m_list->insertTopLevelItems(at, groups);
    // Groups are expanded only after they are inserted, once each belongs to the list.
    for (QTreeWidgetItem* group : groups)
        group->setExpanded(true);
}

// The skipped group is made on first use and gets its title only from addSkipped.
QTreeWidgetItem* FindInFilesPane::skippedGroup() {
    if (!m_skippedGroup) {
        m_skippedGroup = new QTreeWidgetItem(m_list, {QString()});
        m_skippedGroup->setExpanded(true);
    }
    return m_skippedGroup;
}

void FindInFilesPane::addSkipped(const QList<SkippedFile>& files) {
    QTreeWidgetItem* group = skippedGroup();
    for (const SkippedFile& file : files) {
        auto* row =
            new QTreeWidgetItem(group, {file.relativePath + QStringLiteral(": ") + file.reason});
        row->setToolTip(0, file.path);
    }
    // The count comes from childCount, so the title stays correct as batches add to the same
    // group.
    group->setText(0, QStringLiteral("検索しなかったﾌｧｲﾙ (%1)").arg(group->childCount()));
}

void FindInFilesPane::searchFinished(const FolderSearchSummary& summary) {
    m_cancel->hide();
    QString text = foundText(summary.filesWithMatches, summary.matches);
    if (summary.cancelled)
        text = QStringLiteral("検索を中止しました。") + text;
    m_status->setText(text);
}

// Both report groups are always made, even when empty. A file counts as replaced only when its
// reason is empty, and only those files add to the totals.
void FindInFilesPane::showReplaced(const QList<ReplacedFile>& files) {
    m_list->clear();
    m_skippedGroup = nullptr;
    m_cancel->hide();
    auto* done = new QTreeWidgetItem(m_list, {QString()});
    auto* notDone = new QTreeWidgetItem(m_list, {QString()});
    int replacedFiles = 0;
    int replaced = 0;
    for (const ReplacedFile& file : files) {
        if (file.reason.isEmpty()) {
            ++replacedFiles;
            replaced += file.count;
            QString text = QStringLiteral("%1: %2 個").arg(file.relativePath).arg(file.count);
            if (file.inWindow)
                text += QStringLiteral(" (ｳｨﾝﾄﾞｳ内で置換、未保存)");
            new QTreeWidgetItem(done, {text});
        } else {
            new QTreeWidgetItem(notDone, {file.relativePath + QStringLiteral(": ") + file.reason});
        }
    }
    done->setText(0, QStringLiteral("置換したﾌｧｲﾙ (%1)").arg(done->childCount()));
    notDone->setText(0, QStringLiteral("置換しなかったﾌｧｲﾙ (%1)").arg(notDone->childCount()));
    done->setExpanded(true);
    notDone->setExpanded(true);
    QString text = QStringLiteral("%1 個のﾌｧｲﾙで %2 個の項目を置換しました。")
                       .arg(replacedFiles)
                       .arg(replaced);
    // The sentence about files not replaced is appended only when at least one file was not
    // replaced.
    if (const int skipped = notDone->childCount())
        text += QStringLiteral(" %1 個のﾌｧｲﾙは置換しませんでした。").arg(skipped);
    m_status->setText(text);
}

void FindInFilesPane::activate(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString path = item->data(0, PathRole).toString();
    if (path.isEmpty())
        return;
    const QVariant line = item->data(0, LineRole);
    if (!line.isValid()) {
        Q_EMIT matchActivated(path, 1, 0, 0);
        return;
    }
    Q_EMIT matchActivated(path, line.toInt(), item->data(0, ColumnRole).toLongLong(),
                          item->data(0, LengthRole).toLongLong());
}
