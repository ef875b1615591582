#include "shell/programstatusbar.h"

#include "common/programtexts.h"
#include "common/twips.h"
#include "documents/frmnotepad.h"
#include "highlight/afterrepaint.h"
#include "highlight/caretline.h"
#include "japanesetext/charactercountlabel.h"
#include "toolbar/clocktext.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

QLabel* addLabel(QWidget* bar, const char* objectName, const QRect& twips) {
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(Twips::toPixels(twips));
    label->setFont(QFont(GothicFace, 9));
    return label;
}

} // namespace

ProgramStatusBar::ProgramStatusBar(const Clock& clock, QWidget* parent)
    : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBarPic"));
    // The labels keep their places; the bar shows no messages of its own.
    setSizeGripEnabled(false);
    setFixedHeight(Twips::toPixelsY(285));
    // The labels sit on a plain widget of their own, which has no layout: a
    // label's new text then asks nothing of the window's layout. On the bar
    // itself, which has one, every key that moved the caret would lay the
    // whole main window out again.
    m_labels = new QWidget(this);
    m_labels->setObjectName(QStringLiteral("StatusBarLabels"));
    m_statusBarBox = addLabel(m_labels, "StatusBarBox", QRect(15, 30, 4635, 255));
    m_timebarBox = addLabel(m_labels, "TimebarBox", QRect(4680, 30, 1020, 255));
    m_updateStatus = addLabel(m_labels, "UpdateStatus", QRect(5745, 30, 1020, 255));
    m_encodingStatus = addLabel(m_labels, "EncodingStatus", QRect(6810, 30, 2400, 255));
    m_caretStatus = addLabel(m_labels, "CaretStatus", QRect(9255, 30, 1800, 255));
    // The reader's character count, beside the caret's place.
    m_countStatus = new CharacterCountLabel(m_labels);
    m_countStatus->setGeometry(Twips::toPixels(QRect(11100, 30, 3300, 255)));
    m_caretLater = new AfterRepaint([this] { updateCaret(); }, this);
    m_clock = new ClockTicker(clock, this);
    connect(m_clock, &ClockTicker::textChanged, m_timebarBox, &QLabel::setText);
    m_clock->start();
}

void ProgramStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    m_labels->setGeometry(rect());
}

void ProgramStatusBar::setHelpText(const QString& text) {
    m_statusBarBox->setText(text);
}

void ProgramStatusBar::showDocument(frmNotePad* document) {
    for (const QMetaObject::Connection& connection : std::as_const(m_following))
        disconnect(connection);
    m_following.clear();
    m_document = document;
    m_countStatus->follow(document ? document->Text1() : nullptr,
                          document ? document->page() : nullptr);
    if (document) {
        m_following = {
            connect(document, &frmNotePad::modifiedChanged, this,
                    &ProgramStatusBar::updateDocumentLabels),
            connect(document, &frmNotePad::fileChanged, this,
                    &ProgramStatusBar::updateDocumentLabels),
            connect(document, &frmNotePad::caretMoved, m_caretLater, &AfterRepaint::request),
        };
    }
    updateDocumentLabels();
}

void ProgramStatusBar::updateDocumentLabels() {
    const frmNotePad* document = m_document;
    m_updateStatus->setText(document && document->isModified() ? QStringLiteral("変更")
                                                               : QString());
    m_encodingStatus->setText(
        document ? formatLabel(document->file().format, document->file().mixedLineEnds)
                 : QString());
    updateCaret();
}

void ProgramStatusBar::updateCaret() {
    const frmNotePad* document = m_document;
    m_caretStatus->setText(
        document ? lineColumnText(caretLineColumn(document->Text1()->textCursor())) : QString());
}
