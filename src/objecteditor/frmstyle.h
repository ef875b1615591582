#pragma once

#include "common/appservices.h"
#include "objecteditor/objecteditormodel.h"

#include <QDialog>
#include <QPointer>

#include <array>

class ClickableLabel;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The object editor: a modal dialog in which the user composes a table, a
// horizontal rule or an image on three tabbed pages, with a live sample of
// the table and the rule. OK replaces the target's selection with the markup
// of the page showing, as one undoable edit, and closes; Cancel, Esc and the
// close box insert nothing. Nothing entered is kept between openings.
//
//     frmStyle dialog(services, text1, this);
//     dialog.exec();
//
// The fields and their rules live in ObjectEditorModel; the dialog shows the
// model and hands it every edit. Controls carry their design names as
// objectName; members of a control array add their index: "cmbSize0",
// "CmbWType1", "TxtCaption2", "SizeLbl0", "picTabSheet1". Single controls
// keep the bare name: "RowValue", "ColValue", "TxtPath", "TxtLink",
// "cmdPrev", "chkShade", "picSample", "picTab", "cmdOK", "cmdCancel".
class frmStyle : public QDialog {
    Q_OBJECT
public:
    frmStyle(const AppServices& services, QPlainTextEdit* target, QWidget* parent);

    // The page file the markup goes into, empty for an untitled page: the
    // image dialog opens in its folder and the image's path is written
    // relative to it.
    void setPageFile(const QString& path) { m_pageFile = path; }

private:
    void InitControls();
    void buildTablePage();
    void buildRulePage();
    void buildImagePage();
    void buildValueRow(int page, bool withHeightUnit, bool withBorder);
    void setUpTabStrip();

    QComboBox* makeCombo(int page, ObjectField field, const QString& name);
    QLineEdit* makeLineEdit(QWidget* parent, int page, ObjectField field, const QString& name);
    ClickableLabel* makeLabel(QWidget* parent, const QString& text, const QString& name);
    void showField(int page, ObjectField field);
    void showSelectedPage();
    void DrawTableSample();
    void showRuleBar();
    void browse();
    void insertMarkup();

    const AppServices m_services;
    QPointer<QPlainTextEdit> m_target;
    QString m_pageFile;
    ObjectEditorModel m_model;

    PictureBox* m_picTab = nullptr;
    std::array<PictureBox*, ObjectPageCount> m_picTabSheet{};
    std::array<std::array<QWidget*, ObjectFieldCount>, ObjectPageCount> m_boxes{};
    PictureBox* m_picSample = nullptr;
    QCheckBox* m_chkShade = nullptr;
    QPushButton* m_cmdPrev = nullptr;
    int m_sampleTop = 0;  // twips: bottom of the sample heading
    int m_ruleBarTop = 0; // twips, on the rule page
};
