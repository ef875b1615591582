#pragma once

#include <QObject>

#include <functional>

// Runs a function once after the repaints already asked for. Qt posts a
// widget's repaint at low priority, behind every other posted event (a zero
// timer included); this posts at that same priority, so it comes after them.
// Work that follows a keystroke but is not the typed character itself (the
// tag marks, the caret's place in the status bar) then lets the character
// reach the screen first. Requests made before it has run are one run.
//     auto* later = new AfterRepaint([this] { updateCaret(); }, this);
//     connect(document, &frmNotePad::caretMoved, later, &AfterRepaint::request);
class AfterRepaint : public QObject {
    Q_OBJECT
public:
    AfterRepaint(std::function<void()> run, QObject* parent);

    bool isPending() const { return m_pending; }

public Q_SLOTS:
    void request();

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_run;
    bool m_pending = false;
};
