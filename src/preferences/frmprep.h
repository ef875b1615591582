#pragma once

#include "common/appservices.h"
#include "preferences/preferencesettings.h"

#include <QDialog>

#include <array>
#include <memory>

class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cCommonDlg;

// The editor font and colours that a document's text box shows: its font and
// its palette's Text and Base colours.
EditorFont editorFontOf(const QWidget* textBox);

// The preferences: a modal dialog with four tabbed pages, the two browser
// programs, the user's name and e-mail address, the editor font and
// colours, and the typing aids ("入力補助": three switches, stored as
// "AutoClose", "Completion" and "LinkedRename" on OK; the caller then has
// its TypingAidOptions reload them). OK stores each of the four texts that the user changed and, always,
// the six font values ("FontName", "FontSize", "FontBold", "FontItalic",
// "ForeColor", "BackColor"), then closes with QDialog::Accepted. Cancel, Esc
// and the close box store nothing. Nothing entered is kept between openings.
//
// The dialog applies the font to no window itself. The caller passes the
// active document's editor font and, after OK, has every open document read
// the stored font again:
//
//     frmPrep dialog(services, editorFontOf(active->Text1()), this);
//     if (dialog.exec() == QDialog::Accepted)
//         for (each open frmNotePad* document) document->ApplyEditorFont();
//
// With no document open, pass storedEditorFont(services.settings), so that
// OK keeps the stored font unless the user changes it.
//
// Controls carry their design names; members of a control array add their
// index: "picTabSheet0".."picTabSheet3", "cmdBrwFind1", "cmdBrwFind2",
// "cmdFont0", "cmdFont1". Single controls: "picTab", "Brw1Lbl", "BrwPath1",
// "Brw2Lbl", "BrwPath2", "NameLbl", "NameTxt", "EMailLbl", "EMailTxt",
// "Label2", "txtFont", "chkAutoClose", "chkCompletion", "chkLinkedRename",
// "cmdOK", "cmdCancel".
class frmPrep : public QDialog {
    Q_OBJECT
public:
    frmPrep(const AppServices& services, const EditorFont& font, QWidget* parent);
    ~frmPrep() override;

    // The font and colours the sample shows, which OK stores.
    EditorFont sampleFont() const { return m_sample; }

private:
    void buildBrowserPage();
    void buildUserPage();
    void buildFontPage();
    void buildTypingAidsPage();
    void setUpTabStrip();
    void showSelectedPage();
    void showSample();
    void chooseBrowser(int n);
    void chooseFont();
    void chooseBackColor();
    cCommonDlg& fontDialog();
    PreferenceTexts fields() const;
    void store();

    const AppServices m_services;
    const PreferenceTexts m_opened;
    EditorFont m_sample;

    PictureBox* m_picTab = nullptr;
    std::array<PictureBox*, 4> m_picTabSheet{};
    std::array<QLineEdit*, 3> m_brwPath{}; // [1] and [2]
    QLineEdit* m_nameTxt = nullptr;
    QLineEdit* m_eMailTxt = nullptr;
    QLineEdit* m_txtFont = nullptr;
    std::array<QCheckBox*, 3> m_typingAidChecks{};
    // Made at the first font or colour press, kept while the dialog is open.
    std::unique_ptr<cCommonDlg> m_fontDialog;
};
