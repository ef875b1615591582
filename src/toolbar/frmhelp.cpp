#include "toolbar/frmhelp.h"

#include <QLabel>
#include <QToolTip>

namespace {

// Where the pop-up sits relative to the pointer: below the pointer's arrow,
// so it never covers the button being pointed at.
const QPoint OffsetFromPointer(-2, 18);
// The label sits inside the one-pixel border with one more pixel to the left.
const QPoint LabelPosition(2, 1);
const QSize BorderAndMargin(4, 2);

} // namespace

frmHelp::frmHelp(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setPalette(QToolTip::palette());
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(QToolTip::font());
    m_label->setBackgroundRole(QPalette::ToolTipBase);
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_label->setAutoFillBackground(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->move(LabelPosition);
}

void frmHelp::ShowHelpPopup(const QString& text, QPoint pointer) {
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_label->setText(text);
    m_label->adjustSize();
    setGeometry(QRect(pointer + OffsetFromPointer, m_label->size() + BorderAndMargin));
    show();
    raise();
}
