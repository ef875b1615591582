/*
 * Implements frmFind, the modeless tool dialog used for both find and replace, chosen by Kind. The
 * constructor builds the widgets, then places the window from the stored position or against its
 * owner. Options write into the shared FindState as they are clicked. The search and replace texts
 * are copied in only by takeTexts, just before a request signal asks the owner to act. Closing
 * stores the position and emits unloading, after which WA_DeleteOnClose deletes the dialog.
 */
#include "editing/frmfind.h"

#include "common/settingsstore.h"
#include "common/twips.h"
#include "common/windowplacement.h"
#include "editing/findtexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace FindTexts;

namespace {

// Room for about thirty characters of search text.
constexpr int SearchBoxWidthTwips = 3600;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// Qt::Tool with CustomizeWindowHint keeps only a title and a close box, so there are no minimize
// or maximize buttons.
frmFind::frmFind(Kind kind, const AppServices& services, FindState& state, QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kind(kind)
    , m_services(services)
    , m_state(state) {
    setObjectName(kind == Kind::Find ? QStringLiteral("frmFind") : QStringLiteral("frmReplace"));
    setWindowTitle(kind == Kind::Find ? FindTitle : ReplaceTitle);
    // Closing deletes the dialog, so FindDialogs' QPointer then reads null and the next open
    // builds a fresh dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown again after another window was active, it must not take the
    // focus from the document; opening it on purpose activates it explicitly.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    build();
    // place runs after build, so adjustSize measures the finished layout.
    place(mainWindow);
}

QString frmFind::placementKey(Kind kind) {
    return kind == Kind::Find ? SettingsKeys::FindBox : SettingsKeys::ReplaceBox;
}

void frmFind::build() {
    const bool replacing = m_kind == Kind::Replace;

    m_label1 = new QLabel(StringLabel, this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMinimumWidth(Twips::toPixelsX(SearchBoxWidthTwips));
    m_label1->setBuddy(m_text1);

    m_frame1 = new QGroupBox(DirectionFrame, this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(m_frame1);
    const std::array<QString, 2> directionCaptions{Up, Down};
    // The index i is also the FindDirection value (0 is Up and Backward, 1 is Down and Forward),
    // which the initial check and the click handlers below rely on.
    for (int i = 0; i < 2; ++i) {
        m_optDirection[i] = new QRadioButton(directionCaptions[i], m_frame1);
        m_optDirection[i]->setObjectName(QStringLiteral("optDirection") + QString::number(i));
        frameLayout->addWidget(m_optDirection[i]);
    }
    m_chkCase = new QCheckBox(MatchCase, this);
    m_chkCase->setObjectName(QStringLiteral("chkCase"));

    // The replace dialog captions its search button as find next; in both dialogs it emits
    // findNextRequested.
    m_cmdFind = makeButton(this, "cmdFind", replacing ? FindNextButton : FindButton);
    m_cmdFind->setDefault(true);
    m_cmdcancel = makeButton(this, "cmdcancel", Cancel);

    auto* options = new QVBoxLayout;
    options->addWidget(m_chkCase);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdFind);

    auto* grid = new QGridLayout(this);
    // SetFixedSize makes the dialog exactly its layout's size hint, so the user cannot resize it,
    // and the replace dialog's extra row makes it taller.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_text1, 0, 1);
    int row = 1;
    // row counts the text rows, 1 for find and 2 for replace; the options row goes just below
    // them.
    if (replacing) {
        m_label2 = new QLabel(ReplaceWithLabel, this);
        m_label2->setObjectName(QStringLiteral("Label2"));
        m_text2 = new QLineEdit(this);
        m_text2->setObjectName(QStringLiteral("Text2"));
        m_label2->setBuddy(m_text2);
        grid->addWidget(m_label2, row, 0);
        grid->addWidget(m_text2, row, 1);
        ++row;

        m_chkRegExp = new QCheckBox(RegularExpression, this);
        m_chkRegExp->setObjectName(QStringLiteral("chkRegExp"));
        m_chkRegExp->setChecked(m_state.RegularExpression);
        options->addWidget(m_chkRegExp);

        m_cmdReplace = makeButton(this, "cmdReplace", ReplaceButton);
        m_cmdReplaceAll = makeButton(this, "cmdReplaceAll", ReplaceAllButton);
        buttons->addWidget(m_cmdReplace);
        buttons->addWidget(m_cmdReplaceAll);
    }
    buttons->addWidget(m_cmdcancel);
    buttons->addStretch();
    options->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addStretch();
    lower->addWidget(m_frame1);
    grid->addLayout(lower, row, 0, 1, 2);
    // The buttons column spans all row + 1 rows: 2 in the find dialog and 3 in the replace one.
    grid->addLayout(buttons, 0, 2, row + 1, 1);

    // Tab follows the eye: the texts, the options, the direction, then the
    // buttons from the top.
    QList<QWidget*> order{m_text1, m_text2, m_chkCase, m_chkRegExp, m_optDirection[0],
                          m_optDirection[1], m_cmdFind, m_cmdReplace, m_cmdReplaceAll, m_cmdcancel};
    // The replace-only widgets are null in the find dialog; removing them keeps every setTabOrder
    // pair between real widgets.
    order.removeAll(nullptr);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The search buttons wait for a search text.
    for (QPushButton* button : {m_cmdFind, m_cmdReplace, m_cmdReplaceAll})
        if (button)
            button->setEnabled(false);
    // The stored direction's value is the button index, so it checks Up or Down directly.
    m_optDirection[int(m_state.direction)]->setChecked(true);

    // Any edit of the search text, including prepare's setText, marks the search changed, so the
    // next search starts at the selection itself.
    connect(m_text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.FindTextChanged = true;
        for (QPushButton* button : {m_cmdFind, m_cmdReplace, m_cmdReplaceAll})
            if (button)
                button->setEnabled(!text.isEmpty());
    });
    connect(m_chkCase, &QCheckBox::clicked, this,
            [this](bool checked) { m_state.MatchCase = checked; });
    for (int i = 0; i < 2; ++i)
        connect(m_optDirection[i], &QRadioButton::clicked, this,
                [this, i] { m_state.direction = FindDirection(i); });
    if (m_chkRegExp) {
        // Turning regular expressions on or off changes what the text means, so it counts as a
        // changed search too.
        connect(m_chkRegExp, &QCheckBox::clicked, this, [this](bool checked) {
            m_state.RegularExpression = checked;
            m_state.FindTextChanged = true;
        });
    }

    connect(m_cmdFind, &QPushButton::clicked, this, [this] {
        takeTexts();
        Q_EMIT findNextRequested();
    });
    if (m_cmdReplace) {
        connect(m_cmdReplace, &QPushButton::clicked, this, [this] {
            takeTexts();
            Q_EMIT replaceRequested();
        });
        connect(m_cmdReplaceAll, &QPushButton::clicked, this, [this] {
            takeTexts();
            Q_EMIT replaceAllRequested();
        });
    }
    connect(m_cmdcancel, &QPushButton::clicked, this, &frmFind::reject);
}

void frmFind::place(QWidget* mainWindow) {
    adjustSize();
    if (const std::optional<QRect> stored =
            storedPlacement(m_services.settings, placementKey(m_kind))) {
        // Only the position is taken; the dialog keeps its own size.
        move(stored->topLeft());
        return;
    }
    // Without a main window, the primary screen's available area is used; with no screen either,
    // owner stays an empty QRect.
    QRect owner;
    if (mainWindow) {
        owner = mainWindow->frameGeometry();
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        owner = primary->availableGeometry();
    }
    const QRect own = frameGeometry();
    // y puts the dialog's bottom edge on the owner's bottom edge. For example, owner top 100,
    // owner height 600 and dialog height 200 give y = 100 + 600 - 200 = 500.
    move((owner.width() - own.width()) / 2, owner.top() + owner.height() - own.height());
}

void frmFind::storePlacement() {
    ::storePlacement(m_services.settings, placementKey(m_kind), *this);
}

// Runs on every open, for a new or a reused dialog alike. It overwrites the search box and reloads
// the case option and replace text from the shared state.
void frmFind::prepare(const QString& searchText) {
    m_text1->setText(searchText);
    m_state.FindTextChanged = true;
    m_chkCase->setChecked(m_state.MatchCase);
    if (m_text2)
        m_text2->setText(m_state.ReplaceText);
    m_text1->selectAll();
    m_text1->setFocus();
}

// The find dialog has no second box. Taking its texts also turns regular expressions off, so its
// searches are plain even after the replace dialog set that option.
void frmFind::takeTexts() {
    m_state.FindText = m_text1->text();
    if (m_text2)
        m_state.ReplaceText = m_text2->text();
    else
        m_state.RegularExpression = false; // this dialog searches for the text as it stands
}

// QDialog::reject would only hide the dialog. Closing instead lets WA_DeleteOnClose delete it and
// lets closeEvent store its position.
void frmFind::reject() {
    takeTexts();
    m_state.MatchCase = m_chkCase->isChecked();
    close();
}

void frmFind::closeEvent(QCloseEvent* event) {
    // QDialog's own handling would reject(), which takes the texts: the
    // close box keeps the state as the last search left it.
    storePlacement();
    // Lets FindDialogs drop its pointer to this dialog before the dialog is deleted.
    Q_EMIT unloading();
    event->accept();
}
