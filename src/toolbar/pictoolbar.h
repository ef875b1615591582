#pragma once

#include "toolbar/toolbarbuttons.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class PictureButton;
class frmHelp;

// The picture-button toolbar at the top of the main window, in two rows:
// file, edit and find buttons, headings and lists in the first; styles,
// alignment, paragraph, links and browsers in the second (toolbarButtons()
// has every button, its place, help text and command). Buttons are
// PictureButton children named after the buttons ("imgFileNewButton",
// "LvToolButton1" ... "LvToolButton6", "PgToolButton12"), for findChild.
//
// The toolbar knows no documents: a click asks for a command with
// commandRequested, and the main window carries it out on the active
// document. Its top edge has a line in the button-shadow colour and a white
// line below it.
//
// Hover help: when the pointer arrives on a button, the pop-up frmHelp shows
// the button's help text next to the pointer, and helpTextChanged carries the
// text with one trailing space for the status bar; when it leaves, the
// pop-up hides and helpTextChanged carries an empty text. Nothing is shown
// while another application or a modal dialog is active, and the pop-up
// hides when either becomes active.
//
// What the main window does with it:
// - creates it as the top widget of its central area, above the MDI area,
//   with objectName "picToolbar" (set here), and lays it out full width: the
//   toolbar fixes its own height;
// - connects commandRequested to the commands: New -> NewDocument; Open ->
//   OpenWithDialog; Preferences -> frmPrep, modal; every other command goes
//   to the active document window, which carries it out on its Text1 (Save
//   -> its toolbar save, Undo, Cut, Copy, Paste, Heading, List, Style, Link
//   with the index, Find -> the find dialog, Preview -> browser index).
//   Print asks for nothing;
// - connects helpTextChanged to StatusBarBox's setText;
// - calls setRowsHidden(true) when the last document window closes and
//   setRowsHidden(false) when a document window is made (a new page or a
//   file opened into one);
// - shows the toolbar exactly while the ViewOptions switch Toolbar is on,
//   which every Options menu's "ﾂｰﾙﾊﾞｰ(&T)" (mnuOToolbar) shows and sets.
//   The toolbar is visible at every start; the choice is not stored.
// - puts ClockTicker's text (clocktext.h) into TimebarBox.
class picToolbar : public QWidget {
    Q_OBJECT
public:
    explicit picToolbar(QWidget* parent = nullptr);

    // Hides the document buttons and shrinks the toolbar to one row (425
    // twips), or shows everything again at two rows (855 twips). Buttons
    // below the toolbar's height are hidden, not only cut off.
    void setRowsHidden(bool hidden);
    bool rowsHidden() const { return m_rowsHidden; }

    QList<PictureButton*> buttons() const { return m_buttons; }
    // The hover help pop-up, made when the help is first shown.
    frmHelp* helpPopup() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void commandRequested(ToolbarCommand command);
    // The help text of the button under the pointer with one trailing
    // space, or empty.
    void helpTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showHelp(int buttonIndex, QPoint pointer);
    void hideHelp();
    void hidePopup();
    static bool helpAllowed();

    QList<PictureButton*> m_buttons;
    QPointer<frmHelp> m_help;
    bool m_rowsHidden = false;
};
