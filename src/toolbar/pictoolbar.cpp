#include "toolbar/pictoolbar.h"

#include "common/twips.h"
#include "toolbar/frmhelp.h"
#include "toolbar/picturebutton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

picToolbar::picToolbar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("picToolbar"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    const QList<ToolbarButton>& table = toolbarButtons();
    m_buttons.reserve(table.size());
    for (int i = 0; i < table.size(); ++i) {
        auto* button = new PictureButton(i, this);
        const QPoint position = table[i].positionTwips;
        button->move(Twips::toPixelsX(position.x()), Twips::toPixelsY(position.y()));
        if (const std::optional<ToolbarCommand> command = table[i].command) {
            connect(button, &PictureButton::clicked, this,
                    [this, command] { Q_EMIT commandRequested(*command); });
        }
        connect(button, &PictureButton::entered, this,
                [this, i](QPoint pointer) { showHelp(i, pointer); });
        connect(button, &PictureButton::left, this, [this] { hideHelp(); });
        m_buttons.append(button);
    }
    setRowsHidden(false);

    // The pop-up goes when the user turns to another application or a modal
    // dialog; the status bar keeps its text until the pointer moves on.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (!helpAllowed())
            hidePopup();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] {
        if (!helpAllowed())
            hidePopup();
    });
}

void picToolbar::setRowsHidden(bool hidden) {
    m_rowsHidden = hidden;
    const int height = toolbarHeightTwips(hidden);
    setFixedHeight(Twips::toPixelsY(height));
    const QList<ToolbarButton>& table = toolbarButtons();
    for (int i = 0; i < table.size(); ++i)
        m_buttons[i]->setVisible(toolbarButtonShown(table[i], hidden, height));
}

QSize picToolbar::sizeHint() const {
    int right = 0;
    for (const PictureButton* button : m_buttons)
        right = qMax(right, button->geometry().right() + 1);
    return QSize(right + Twips::toPixelsX(30), height());
}

frmHelp* picToolbar::helpPopup() const {
    return m_help;
}

void picToolbar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    // A groove under the menu bar: a shadow line and a white line.
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Dark));
    painter.fillRect(QRect(0, 1, width(), 1), Qt::white);
}

void picToolbar::hideEvent(QHideEvent*) {
    // The pop-up is a window of its own and would outlive a hidden toolbar.
    hidePopup();
}

bool picToolbar::helpAllowed() {
    // Only while one of the program's own modeless windows is active.
    return QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == nullptr;
}

void picToolbar::showHelp(int buttonIndex, QPoint pointer) {
    if (!helpAllowed())
        return;
    const QString text = toolbarButtons().at(buttonIndex).helpText;
    if (!m_help)
        m_help = new frmHelp(this);
    m_help->ShowHelpPopup(text, pointer);
    Q_EMIT helpTextChanged(text + u' ');
}

void picToolbar::hideHelp() {
    hidePopup();
    Q_EMIT helpTextChanged(QString());
}

void picToolbar::hidePopup() {
    if (m_help)
        m_help->ShowHelpPopup(QString(), QPoint());
}
