#include "editing/finddialogs.h"

#include "common/textboxedit.h"
#include "editing/findnext.h"
#include "editing/findtexts.h"
#include "editing/frmfind.h"
#include "editing/textreplace.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

namespace {

// The selected text as the search box takes it: line ends as "\n", as the
// text searched holds them.
QString selectedText(const QPlainTextEdit* textBox) {
    if (!textBox)
        return {};
    QString text = textBox->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void select(QPlainTextEdit* textBox, qsizetype start, qsizetype length) {
    QTextCursor cursor = textBox->textCursor();
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    textBox->setTextCursor(cursor);
    textBox->ensureCursorVisible();
}

} // namespace

FindDialogs::FindDialogs(const AppServices& services, FindState& state,
                         std::function<QPlainTextEdit*()> activeTextBox, QWidget* mainWindow)
    : QObject(mainWindow)
    , m_services(services)
    , m_state(state)
    , m_activeTextBox(std::move(activeTextBox))
    , m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("FindDialogs"));
    m_follow = new QTimer(this);
    m_follow->setSingleShot(true);
    m_follow->setInterval(0);
    connect(m_follow, &QTimer::timeout, this, &FindDialogs::followActiveWindow);
    auto follow = [this] { m_follow->start(); };
    connect(qApp, &QGuiApplication::focusWindowChanged, this, follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, follow);
}

FindDialogs::~FindDialogs() {
    // Without a main window nobody else owns the dialogs.
    delete m_find;
    delete m_replace;
}

frmFind* FindDialogs::findDialog() const {
    return m_find;
}

frmFind* FindDialogs::replaceDialog() const {
    return m_replace;
}

QPlainTextEdit* FindDialogs::textBox() const {
    return m_activeTextBox ? m_activeTextBox() : nullptr;
}

QWidget* FindDialogs::messageParent() const {
    if (m_mainWindow)
        return m_mainWindow;
    QPlainTextEdit* box = textBox();
    return box ? box->window() : nullptr;
}

frmFind* FindDialogs::open(bool replacing) {
    QString searchText = selectedText(textBox());
    if (searchText.isEmpty())
        searchText = m_state.FindText;

    // One dialog at a time: both would edit the same search.
    QPointer<frmFind>& other = replacing ? m_find : m_replace;
    if (other)
        other->close();

    QPointer<frmFind>& dialog = replacing ? m_replace : m_find;
    if (!dialog) {
        dialog = new frmFind(replacing ? frmFind::Kind::Replace : frmFind::Kind::Find, m_services,
                             m_state, m_mainWindow);
        frmFind* created = dialog;
        connect(created, &frmFind::findNextRequested, this, &FindDialogs::search);
        connect(created, &frmFind::replaceRequested, this, &FindDialogs::replaceOne);
        connect(created, &frmFind::replaceAllRequested, this, &FindDialogs::replaceAll);
        connect(created, &frmFind::unloading, this, [this, created] {
            if (m_find == created)
                m_find = nullptr;
            if (m_replace == created)
                m_replace = nullptr;
        });
    }
    dialog->prepare(searchText);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

void FindDialogs::showFind() {
    open(false);
}

void FindDialogs::showReplace() {
    open(true);
}

void FindDialogs::findNext() {
    if (m_state.FindText.isEmpty())
        showFind();
    else
        search();
}

void FindDialogs::closeAll() {
    if (m_find)
        m_find->close();
    if (m_replace)
        m_replace->close();
}

bool FindDialogs::patternIsUsable(const QString& title) {
    const QString error = patternError(m_state);
    if (error.isEmpty())
        return true;
    // The library's own words are English: a sentence of ours says first
    // what went wrong.
    showMessage(QStringLiteral("正規表現が正しくないため検索できません。\r\n") + error, title,
                MessageBoxes::Icon::Exclamation);
    return false;
}

void FindDialogs::showMessage(const QString& text, const QString& title, MessageBoxes::Icon icon) {
    // The message hides the dialog like any modal window. When the user was
    // working the dialog, it takes the focus back afterwards, so that the
    // next Enter searches again instead of landing in the document.
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    m_services.messages.show(messageParent(), text, title, icon, MessageBoxes::Buttons::Ok);
    if (wasActive && (wasActive == m_find || wasActive == m_replace)) {
        wasActive->show();
        wasActive->activateWindow();
    }
}

void FindDialogs::showNotFound() {
    showMessage(notFoundMessage(m_state.FindText), FindTexts::FindTitle,
                MessageBoxes::Icon::Exclamation);
}

void FindDialogs::search() {
    QPlainTextEdit* box = textBox();
    if (!box || !patternIsUsable(FindTexts::FindTitle))
        return;
    const std::optional<TextMatch> match =
        FindNext(textBoxText(box), box->textCursor().selectionStart(), m_state);
    if (match)
        select(box, match->start, match->length);
    else
        showNotFound();
}

void FindDialogs::replaceOne() {
    QPlainTextEdit* box = textBox();
    if (!box || !patternIsUsable(FindTexts::ReplaceTitle))
        return;
    const QTextCursor cursor = box->textCursor();
    const int start = cursor.selectionStart();
    const std::optional<QString> replacement =
        replacementForSelection(textBoxText(box), start, cursor.selectionEnd() - start, m_state);
    if (replacement) {
        replaceSelection(box, *replacement);
        // Upward, the next search starts ahead of the new text, so that the
        // replacement itself is never found again.
        if (m_state.direction == FindDirection::Backward)
            select(box, start, 0);
        // The search goes on from the caret as it now stands.
        m_state.FindTextChanged = true;
    }
    search();
}

void FindDialogs::replaceAll() {
    QPlainTextEdit* box = textBox();
    if (!box || !patternIsUsable(FindTexts::ReplaceTitle))
        return;
    const ReplaceAllResult result = ::replaceAll(textBoxText(box), m_state);
    if (result.count == 0) {
        showNotFound();
        return;
    }
    select(box, result.from, result.to - result.from);
    replaceSelection(box, result.replacement);
    showMessage(QStringLiteral("%1 個の項目を置換しました。").arg(result.count),
                FindTexts::ReplaceTitle, MessageBoxes::Icon::Information);
}

bool FindDialogs::IsOwnWindow(const QWidget* window) const {
    if (!window)
        return false;
    if (window == m_mainWindow || window == m_find || window == m_replace)
        return true;
    const QPlainTextEdit* box = textBox();
    return box && box->window() == window;
}

void FindDialogs::followActiveWindow() {
    frmFind* dialog = m_find ? m_find.data() : m_replace.data();
    // A menu that is open does not change which window is active.
    if (!dialog || QApplication::activePopupWidget())
        return;
    QWidget* active = QApplication::activeWindow();
    const bool ours = !QApplication::activeModalWidget() && IsOwnWindow(active);
    if (ours && dialog->isHidden()) {
        // Shown without taking the focus (WA_ShowWithoutActivating); where
        // the window system activates it all the same, the window the user
        // came back to gets the focus again.
        dialog->show();
        if (active != dialog)
            active->activateWindow();
    } else if (!ours && dialog->isVisible()) {
        dialog->hide();
    }
}
