#include "typingaids/typingassistant.h"

#include "common/textboxedit.h"
#include "html/htmlscanner.h"
#include "html/htmltree.h"
#include "html/pagedocument.h"
#include "typingaids/typingaidoptions.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

// The entries of the list; the completer shows them unfiltered, since the
// rules have narrowed them already.
class CompletionListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setCandidates(QList<CompletionCandidate> candidates) {
        beginResetModel();
        m_candidates = std::move(candidates);
        endResetModel();
    }
    const CompletionCandidate& candidate(int row) const { return m_candidates.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_candidates.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_candidates.size())
            return {};
        const CompletionCandidate& c = m_candidates.at(index.row());
        if (role == Qt::DisplayRole)
            return c.note.isEmpty() ? c.name : c.name + QStringLiteral("    ") + c.note;
        if (role == Qt::EditRole)
            return c.name;
        return {};
    }

private:
    QList<CompletionCandidate> m_candidates;
};

namespace {

// The keys after which a list may open: they begin a name, an attribute, a
// value or a reference.
bool opensList(const QString& typed) {
    static const QString openers = QStringLiteral("</ \"'&");
    return typed.size() == 1 && openers.contains(typed.front());
}

bool isPrintable(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

TypingAssistant::TypingAssistant(QPlainTextEdit* textBox, TypingAidOptions& options)
    : QObject(textBox)
    , m_textBox(textBox)
    , m_options(options)
    , m_page(PageDocument::of(textBox->document())) {
    setObjectName(QStringLiteral("typingAssistant"));
    m_model = new CompletionListModel(this);
    textBox->installEventFilter(this);
    connect(textBox, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_busy && isCompletionShown())
            updateCompletion(false);
    });
    connect(&options, &TypingAidOptions::changed, this, &TypingAssistant::followOptions);
}

// The list and its popup are made the first time they are wanted: most
// windows never show them, and a popup costs a window's start.
QCompleter* TypingAssistant::completer() {
    if (m_completer)
        return m_completer;
    m_completer = new QCompleter(m_model, this);
    m_completer->setObjectName(QStringLiteral("completer"));
    m_completer->setWidget(m_textBox);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(12);
    QAbstractItemView* popup = m_completer->popup();
    popup->setObjectName(QStringLiteral("completionList"));
    if (auto* list = qobject_cast<QListView*>(popup))
        list->setUniformItemSizes(true); // one row's height stands for all
    // After the completer's own filter, so that this one sees the keys first.
    popup->installEventFilter(this);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    accept(index.row());
            });
    return m_completer;
}

bool TypingAssistant::isCompletionShown() const {
    return m_completer && m_completer->popup()->isVisible();
}

void TypingAssistant::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        hideCompletion();
}

bool TypingAssistant::eventFilter(QObject* watched, QEvent* event) {
    if (m_busy || !m_enabled)
        return false;
    if (watched == m_textBox) {
        if (event->type() == QEvent::KeyPress)
            return textBoxKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod) {
            // Composition owns the keys until it commits.
            if (!static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty())
                hideCompletion();
        }
        return false;
    }
    if (m_completer && watched == m_completer->popup() && event->type() == QEvent::KeyPress)
        return popupKey(static_cast<QKeyEvent*>(event));
    return false;
}

bool TypingAssistant::isComposing() const {
    const QTextLayout* layout = m_textBox->textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

bool TypingAssistant::popupKey(QKeyEvent* key) {
    if (isComposing()) {
        hideCompletion();
        QCoreApplication::sendEvent(m_textBox, key);
        return true;
    }
    const bool plain = (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (!plain)
            break;
        {
            const QModelIndex current = m_completer->popup()->currentIndex();
            hideCompletion();
            if (current.isValid())
                accept(current.row());
        }
        return true;
    case Qt::Key_Escape:
        hideCompletion();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false; // the list moves its highlight
    default:
        break;
    }
    // Everything else is typing: the text box takes it as if the list were
    // not there, and the list follows.
    QCoreApplication::sendEvent(m_textBox, key);
    return true;
}

bool TypingAssistant::textBoxKey(QKeyEvent* key) {
    if (isComposing())
        return false;
    const bool printable = isPrintable(key);
    const bool plainKey =
        (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    const bool erasing =
        plainKey && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete);
    if (!printable && !erasing)
        return false;

    // A key in a tag's name changes its partner's name in the same step.
    std::optional<LinkedNames> linked;
    const QTextCursor caret = m_textBox->textCursor();
    const QString line = caret.block().text();
    const int column = caret.selectionStart() - caret.block().position();
    // Backspace and Delete link only when they erase a name's character.
    const bool erasesNameCharacter =
        caret.hasSelection() ||
        (key->key() == Qt::Key_Backspace ? column > 0 && isTagNameText(line.mid(column - 1, 1))
                                         : isTagNameText(line.mid(column, 1)));
    if (m_options.linkedRename() && (erasing ? erasesNameCharacter : isTagNameText(key->text())) &&
        mayBeInTagName(line, column)) {
        linked = linkedNamesAt(m_page->text(), m_page->tree(), caret.selectionStart(),
                               caret.selectionEnd());
        if (linked && erasing && !caret.hasSelection()) {
            const bool backspace = key->key() == Qt::Key_Backspace;
            if ((backspace && caret.position() <= linked->name.start) ||
                (!backspace && caret.position() >= linked->name.end))
                linked.reset(); // the key would erase the "<" or what follows the name
        }
    }
    QTextDocument* document = m_textBox->document();
    const int lengthBefore = document->characterCount();
    QTextCursor edit(document);
    if (linked)
        edit.beginEditBlock();
    m_busy = true;
    QCoreApplication::sendEvent(m_textBox, key);
    if (linked) {
        const int delta = document->characterCount() - lengthBefore;
        const int nameEnd = linked->name.end + delta;
        QTextCursor name(document);
        name.setPosition(linked->name.start);
        name.setPosition(nameEnd, QTextCursor::KeepAnchor);
        const QString newName = name.selectedText();
        if (isTagNameText(newName)) {
            TextRange partner = linked->partnerName;
            if (partner.start > linked->name.start) {
                partner.start += delta;
                partner.end += delta;
            }
            edit.setPosition(partner.start);
            edit.setPosition(partner.end, QTextCursor::KeepAnchor);
            if (edit.selectedText() != newName)
                edit.insertText(newName);
        }
        appendUndoBoundary(document);
        edit.endEditBlock();
    }
    m_busy = false;
    afterTyped(printable ? key->text() : QString());
    return true;
}

void TypingAssistant::afterTyped(const QString& typed) {
    if (m_options.autoClose() && (typed == u">" || typed == u"/")) {
        const QString text = m_page->text();
        QTextCursor cursor = m_textBox->textCursor();
        const int caret = cursor.position();
        const std::optional<QString> insertion = typed == u">"
                                                     ? endTagToInsert(text, m_page->tree(), caret)
                                                     : endTagNameToInsert(text, caret);
        if (insertion) {
            m_busy = true;
            cursor.beginEditBlock();
            cursor.insertText(*insertion);
            appendUndoBoundary(m_textBox->document());
            cursor.endEditBlock();
            // The caret stays between a start tag and the end tag added for it.
            if (typed == u">")
                cursor.setPosition(caret);
            m_textBox->setTextCursor(cursor);
            m_busy = false;
        }
    }
    if (m_options.completion())
        updateCompletion(opensList(typed) || (typed.size() == 1 && continuesName()));
    else
        hideCompletion();
}

// A letter typed into a name or value that begins right after "<", "</",
// "&", a space, "=" or a quote, found by looking back along the line only, so
// that plain text costs no scanning of the page.
bool TypingAssistant::continuesName() const {
    const QTextCursor cursor = m_textBox->textCursor();
    const QString line = cursor.block().text();
    int i = cursor.positionInBlock();
    if (i == 0 || !line[i - 1].isLetterOrNumber() || line[i - 1].unicode() >= 0x80)
        return false;
    while (i > 0 && line[i - 1].unicode() < 0x80 &&
           (line[i - 1].isLetterOrNumber() || line[i - 1] == u'-'))
        --i;
    if (i == 0) {
        // A name or value may go on from the line before only inside a tag
        // running over lines, as the state the page document keeps for the
        // line before tells.
        return HtmlScanner::isInTag(PageDocument::stateBefore(cursor.block()));
    }
    static const QString before = QStringLiteral("</& \t=\"'");
    return before.contains(line[i - 1]);
}

void TypingAssistant::updateCompletion(bool mayOpen) {
    if (!m_options.completion() || (!mayOpen && !isCompletionShown()) || isComposing()) {
        hideCompletion();
        return;
    }
    const QTextCursor cursor = m_textBox->textCursor();
    if (cursor.hasSelection()) {
        hideCompletion();
        return;
    }
    const QString text = m_page->text();
    m_context =
        completionContextAt(text, cursor.position(),
                            [page = m_page.data()]() -> const HtmlTree& { return page->tree(); });
    QList<CompletionCandidate> candidates =
        m_context.kind == CompletionKind::None
            ? QList<CompletionCandidate>()
            : completionCandidates(m_context, pageLetterCase(text));
    if (candidates.isEmpty()) {
        hideCompletion();
        return;
    }
    m_model->setCandidates(std::move(candidates));
    QCompleter* list = completer();
    QAbstractItemView* popup = list->popup();
    QRect place = m_textBox->cursorRect();
    place.translate(m_textBox->viewport()->pos()); // past the line numbers
    // As wide as the widest of the first entries: measuring all two thousand
    // references would cost more than the list is worth.
    const QFontMetrics metrics(popup->font());
    int width = 0;
    for (int row = 0; row < qMin(m_model->rowCount(), 64); ++row)
        width = qMax(width, metrics.horizontalAdvance(
                                m_model->data(m_model->index(row, 0), Qt::DisplayRole).toString()));
    place.setWidth(width + 2 * popup->frameWidth() + 16 +
                   popup->verticalScrollBar()->sizeHint().width());
    list->complete(place);
    popup->setCurrentIndex(list->completionModel()->index(0, 0));
}

void TypingAssistant::hideCompletion() {
    if (isCompletionShown())
        m_completer->popup()->hide();
}

void TypingAssistant::accept(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const CompletionCandidate candidate = m_model->candidate(row);
    hideCompletion();
    QTextCursor cursor = m_textBox->textCursor();
    const int caret = cursor.position();
    if (m_context.start > caret)
        return;
    m_busy = true;
    cursor.beginEditBlock();
    cursor.setPosition(m_context.start);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.insertText(candidate.insertion);
    appendUndoBoundary(m_textBox->document());
    cursor.endEditBlock();
    cursor.setPosition(cursor.position() - candidate.caretBack);
    m_textBox->setTextCursor(cursor);
    m_busy = false;
    // An attribute taken with its quotes goes on to its known values.
    if (candidate.caretBack > 0)
        updateCompletion(true);
}

void TypingAssistant::followOptions() {
    if (!m_options.completion())
        hideCompletion();
}
