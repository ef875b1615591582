#pragma once

#include <QPointer>
#include <QStatusBar>

class AfterRepaint;
class CharacterCountLabel;
class Clock;
class ClockTicker;
class QLabel;
class frmNotePad;

// The status bar at the foot of the main window ("StatusBarPic", 285 twips
// high): the toolbar's help text (StatusBarBox), the clock (TimebarBox),
// "変更" while the active document is modified (UpdateStatus), its encoding
// and line ends (EncodingStatus) and the caret's line and column
// (CaretStatus). The labels sit where the twips put them; a new label is one
// more addLabel in the constructor, placed right of CaretStatus.
class ProgramStatusBar : public QStatusBar {
    Q_OBJECT
public:
    ProgramStatusBar(const Clock& clock, QWidget* parent);

    // Shows the document's state and follows it until another is shown;
    // none clears the document labels.
    void showDocument(frmNotePad* document);
    void setHelpText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateDocumentLabels();
    void updateCaret();

    QWidget* m_labels = nullptr;
    QLabel* m_statusBarBox = nullptr;
    QLabel* m_timebarBox = nullptr;
    QLabel* m_updateStatus = nullptr;
    QLabel* m_encodingStatus = nullptr;
    QLabel* m_caretStatus = nullptr;
    CharacterCountLabel* m_countStatus = nullptr;
    ClockTicker* m_clock = nullptr;
    // The caret's place follows the typed character onto the screen, not
    // before it.
    AfterRepaint* m_caretLater = nullptr;
    QPointer<frmNotePad> m_document;
    QList<QMetaObject::Connection> m_following;
};
