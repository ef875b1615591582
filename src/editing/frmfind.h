#pragma once

#include "common/appservices.h"
#include "editing/findstate.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog "検索" (frmFind) and its replacing sibling "置換"
// (frmReplace): small modeless tool windows above the main window, without a
// taskbar entry, a fixed frame with a close box only.
//
// The dialog keeps the shared FindState up to date as the user works it: the
// direction and case boxes write through at once, the search text (and the
// replacement) when a button is pressed. The searching itself is the
// owner's, who hears the buttons through the signals (FindDialogs).
//
// A dialog is made when it is first opened and deletes itself when it
// closes (ｷｬﾝｾﾙ, Esc, the close box, or close() from its owner); closing in the
// normal window state stores its placement under "FindBox" or "ReplaceBox".
class frmFind : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };

    // Loads the dialog: placed at its stored top and left when they lie on
    // the screen, otherwise centred across the main window's width (counted
    // from the screen's left edge) with its bottom on the main window's
    // bottom; the search buttons disabled, the direction from the state.
    frmFind(Kind kind, const AppServices& services, FindState& state, QWidget* mainWindow);

    Kind kind() const { return m_kind; }

    // Readies the dialog for a new search with searchText in its box: the
    // state counts as changed, the case box shows the state's setting, and
    // the replacement box (replace only) shows the last replacement.
    void prepare(const QString& searchText);

    // The settings key of the placement, SettingsKeys::FindBox or ReplaceBox.
    static QString placementKey(Kind kind);

Q_SIGNALS:
    // cmdFind: the state holds the box's search text; search once.
    void findNextRequested();
    // cmdReplace and cmdReplaceAll (replace only): the state holds both texts.
    void replaceRequested();
    void replaceAllRequested();
    // The dialog is closing and will delete itself.
    void unloading();

public Q_SLOTS:
    // Esc and ｷｬﾝｾﾙ: keep the texts and the case setting, then close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void place(QWidget* mainWindow);
    void storePlacement();
    // Copies the boxes' texts into the state.
    void takeTexts();

    const Kind m_kind;
    const AppServices m_services;
    FindState& m_state;

    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    std::array<QRadioButton*, 2> m_optDirection{};
    QCheckBox* m_chkCase = nullptr;
    QCheckBox* m_chkRegExp = nullptr;
    QPushButton* m_cmdFind = nullptr;
    QPushButton* m_cmdReplace = nullptr;
    QPushButton* m_cmdReplaceAll = nullptr;
    QPushButton* m_cmdcancel = nullptr;
};
