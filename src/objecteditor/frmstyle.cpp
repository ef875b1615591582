/*
 * Builds the object editor dialog with three tab pages (table, rule and image), each of whose
 * boxes is tied to one ObjectEditorModel field through m_boxes. User edits go into the model
 * through setText, pick, toggleLabel and setShaded. The model's fieldChanged, tableSampleChanged
 * and ruleBarChanged signals come back into showField, DrawTableSample and showRuleBar, which
 * refresh the boxes, the table grid and the rule bar. Every position is worked out in twips from
 * the design sizes, and the shared tab strip decides which page is shown. OK builds markup from
 * the model and the selected page and puts it in place of the target's selection.
 */
#include "objecteditor/frmstyle.h"

#include "common/busycursor.h"
#include "common/centeronscreen.h"
#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "common/twips.h"
#include "dialogs/ccommondlg.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "dialogs/picturesurface.h"
#include "dialogs/tabbeddialog.h"
#include "objecteditor/clickablelabel.h"
#include "objecteditor/imagelink.h"
#include "objecteditor/objecteditortexts.h"
#include "objecteditor/objectmarkup.h"
#include "objecteditor/objectsample.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

using F = ObjectField;

// Design sizes and places, in twips.
namespace Design {
constexpr QSize Dialog{5475, 4275};
constexpr QRect PicTab{165, 75, 5100, 3600};
constexpr QRect CmdOK{3015, 3810, 1092, 372};
constexpr QRect CmdCancel{4230, 3810, 1092, 372};
constexpr QSize Combo{795, 300};
constexpr QSize TextBox{3540, 315};
constexpr QSize CmdPrev{600, 345};
constexpr QSize CountBox{375, 285};
constexpr QSize SampleLbl{975, 195};
constexpr QSize ValueLbl{735, 255};
constexpr QSize BorderLbl{975, 255};
constexpr QSize TableCaptionLbl{615, 255};
constexpr QSize ImageLbl{600, 180};
constexpr QSize RowLbl{675, 255};
constexpr QSize ColLbl{615, 255};
constexpr QSize ChkShade{1200, 255};
constexpr QSize PicSample{4000, 80};
constexpr int ruleBarLeft = 230;
} // namespace Design

// The unshaded rule: light grey with a border.
const QColor RuleGrey(0xC0, 0xC0, 0xC0);

// All layout is computed in twips and converted to pixels only here.
void place(QWidget* widget, int left, int top, QSize size) {
    widget->setGeometry(Twips::toPixels(QRect(QPoint(left, top), size)));
}

// Ten screen pixels in twips: the spacing of the pages' layout.
int ux() {
    // Scaling by twips per pixel makes one step ten pixels on any screen; at 15 twips per pixel,
    // ux() is 150.
    return 10 * Twips::perPixelX();
}
int uy() {
    return 10 * Twips::perPixelY();
}

// A label keeps its design width unless its text needs more in the font in
// use; the box beside it then moves right by the difference.
int fittedWidth(const QLabel* label, int designWidth) {
    // The extra pixel keeps the text from being clipped at an exact fit. At 15 twips per pixel, a
    // 44-pixel hint gives 675 twips, which is wider than a 615 design width, so 675 is used.
    return qMax(designWidth, Twips::fromPixelsX(label->sizeHint().width() + 1));
}

// Appends the page number to a design name; "SampleLbl" with 2 gives "SampleLbl2".
QString indexed(const QString& name, int index) {
    return name + QString::number(index);
}

QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    // showField compares these items with the model's list before it refills a combo.
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

frmStyle::frmStyle(const AppServices& services, QPlainTextEdit* target, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_target(target)
    , m_model(this) {
    setObjectName(QStringLiteral("frmStyle"));
    setWindowTitle(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄｴﾃﾞｨﾀ"));
    // The page sheets in m_picTabSheet are used by every build step after this call, so it must
    // come before InitControls.
    m_picTab = setUpTabbedDialog(this, Design::Dialog, Design::PicTab, m_picTabSheet);

    QPushButton* cmdOK = addOkAndCancel(this, Design::CmdOK, Design::CmdCancel);
    // OK goes through insertMarkup, which calls accept() only after the markup has been written.
    connect(cmdOK, &QPushButton::clicked, this, &frmStyle::insertMarkup);

    // These connections are made before any box exists; showField returns early for a field that
    // has no box yet.
    connect(&m_model, &ObjectEditorModel::fieldChanged, this, &frmStyle::showField);
    connect(&m_model, &ObjectEditorModel::tableSampleChanged, this, &frmStyle::DrawTableSample);
    connect(&m_model, &ObjectEditorModel::ruleBarChanged, this, &frmStyle::showRuleBar);

    // A tab change only switches which sheet is visible.
    routeTabStripEvents(m_picTab, this, [this] { showSelectedPage(); });

    InitControls();
    putOkAndCancelLast(this);
    centerOnScreen(this);
}

// The order matters: the pages create the boxes, then every box is filled from the model, then the
// tab strip lays out the sheets (possibly growing the dialog and passing the rule-bar space to the
// model), and only then are the grid and the rule bar drawn.
void frmStyle::InitControls() {
    buildTablePage();
    buildRulePage();
    buildImagePage();
    for (int page = 0; page < ObjectPageCount; ++page) {
        for (int f = 0; f < ObjectFieldCount; ++f) {
            // Fields a page has no box for, such as the height unit on the rule page, are skipped.
            if (m_boxes[page][f])
                showField(page, ObjectField(f));
        }
    }
    setUpTabStrip();
    DrawTableSample();
    showRuleBar();
}

ClickableLabel* frmStyle::makeLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new ClickableLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QComboBox* frmStyle::makeCombo(int page, ObjectField field, const QString& name) {
    auto* combo = new QComboBox(m_picTabSheet[page]);
    // The name gets the page number, so the same design name can be used on each page.
    combo->setObjectName(indexed(name, page));
    combo->setEditable(true);
    // Typed text never becomes an item and there is no completer, so the model's list is the only
    // source of items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Registering the box in m_boxes is what lets showField find and refresh it.
    m_boxes[page][int(field)] = combo;
    // Typing and picking both run the box's rule at once.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, page, field](const QString& text) { m_model.setText(page, field, text); });
    // textEdited and activated fire only on user action, not on showField's setEditText or
    // addItems, so refreshing a box does not feed back into the model.
    connect(combo, &QComboBox::activated, this, [this, page, field, combo](int index) {
        m_model.pick(page, field, combo->itemText(index));
    });
    return combo;
}

// Unlike makeCombo, the name is used as given and the caller chooses the parent.
QLineEdit* frmStyle::makeLineEdit(QWidget* parent, int page, ObjectField field,
                                  const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    m_boxes[page][int(field)] = edit;
    connect(edit, &QLineEdit::textEdited, this,
            [this, page, field](const QString& text) { m_model.setText(page, field, text); });
    return edit;
}

// The height, width, alignment and border boxes under their labels, with the
// unit boxes below the value boxes.
void frmStyle::buildValueRow(int page, bool withHeightUnit, bool withBorder) {
    QWidget* sheet = m_picTabSheet[page];
    // The row starts 12 steps down. At 15 twips per pixel, labels sit at 1800, value boxes at 1800
    // + 255 = 2055, and unit boxes at 2055 + 300 = 2355.
    const int labelTop = 12 * uy();
    const int boxTop = labelTop + Design::ValueLbl.height();
    const int unitTop = boxTop + Design::Combo.height();

    struct Column {
        ObjectField field;
        QString labelName;
        QString labelText;
        QString boxName;
        QSize labelSize;
    };
    QList<Column> columns{
        {F::Size, QStringLiteral("SizeLbl"), QStringLiteral("縦幅(&H)"), QStringLiteral("cmbSize"),
         Design::ValueLbl},
        {F::Width, QStringLiteral("WidthLbl"), QStringLiteral("横幅(&W)"),
         QStringLiteral("cmbWidth"), Design::ValueLbl},
        {F::Alignment, QStringLiteral("AttribLbl"), QStringLiteral("配置(&A)"),
         QStringLiteral("cmbAttribue"), Design::ValueLbl},
    };
    // Only the table and image pages get a border column.
    if (withBorder) {
        columns.append({F::Border, QStringLiteral("BorderLbl"), QStringLiteral("枠ｻｲｽﾞ(&B)"),
                        QStringLiteral("cmbBorder"), Design::BorderLbl});
    }

    int left = ux();
    for (const Column& column : std::as_const(columns)) {
        ClickableLabel* label = makeLabel(sheet, column.labelText, indexed(column.labelName, page));
        place(label, left, labelTop, column.labelSize);
        QComboBox* box = makeCombo(page, column.field, column.boxName);
        place(box, left, boxTop, Design::Combo);
        // Through the buddy, the label's "&" mnemonic moves the focus to the box, while a mouse
        // click on the label goes to the model's toggleLabel.
        label->setBuddy(box);
        const ObjectField field = column.field;
        connect(label, &ClickableLabel::clicked, this,
                [this, page, field] { m_model.toggleLabel(page, field); });
        // The height unit box appears only when withHeightUnit is set (so not on the rule page);
        // the width unit box is placed under the width box on every page.
        if (column.field == F::Size && withHeightUnit)
            place(makeCombo(page, F::HeightUnit, QStringLiteral("CmbHType")), left, unitTop,
                  Design::Combo);
        if (column.field == F::Width)
            place(makeCombo(page, F::WidthUnit, QStringLiteral("CmbWType")), left, unitTop,
                  Design::Combo);
        // Each column moves right by its label width plus two steps; at 15 twips per pixel, the
        // second column starts at 150 + 735 + 300 = 1185.
        left += column.labelSize.width() + 2 * ux();
    }
}

void frmStyle::buildTablePage() {
    QWidget* sheet = m_picTabSheet[TablePage];
    auto* sampleLbl = new QLabel(QStringLiteral("ｻﾝﾌﾟﾙ表示"), sheet);
    sampleLbl->setObjectName(indexed(QStringLiteral("SampleLbl"), TablePage));
    place(sampleLbl, ux(), uy(), Design::SampleLbl);
    // DrawTableSample draws the grid from this top, just below the sample label.
    m_sampleTop = uy() + Design::SampleLbl.height();

    // The count boxes end one step short of the design tab width; at 15 twips per pixel, they
    // start at 5100 - 375 - 150 = 4575.
    const int countLeft = Design::PicTab.width() - Design::CountBox.width() - ux();
    QLineEdit* colValue = makeLineEdit(sheet, TablePage, F::Columns, QStringLiteral("ColValue"));
    colValue->setAlignment(Qt::AlignRight);
    place(colValue, countLeft, uy(), Design::CountBox);
    auto* colLbl = new QLabel(QStringLiteral("列(&C)"), sheet);
    colLbl->setObjectName(QStringLiteral("ColLbl"));
    colLbl->setBuddy(colValue);
    place(colLbl, countLeft - Design::ColLbl.width(), uy(), Design::ColLbl);

    const int rowTop = uy() + Design::CountBox.height() + uy();
    QLineEdit* rowValue = makeLineEdit(sheet, TablePage, F::Rows, QStringLiteral("RowValue"));
    rowValue->setAlignment(Qt::AlignRight);
    place(rowValue, countLeft, rowTop, Design::CountBox);
    auto* rowLbl = new QLabel(QStringLiteral("行(&R)"), sheet);
    rowLbl->setObjectName(QStringLiteral("RowLbl"));
    rowLbl->setBuddy(rowValue);
    // The labels sit left of their boxes; the row label keeps one more step of gap than the column
    // label.
    place(rowLbl, countLeft - Design::RowLbl.width() - ux(), rowTop, Design::RowLbl);

    buildValueRow(TablePage, true, true);

    // The caption goes below the value row: 12 steps, plus the label height, plus two combo
    // heights (value box and unit box), plus one step of gap.
    const int captionTop =
        12 * uy() + Design::ValueLbl.height() + 2 * Design::Combo.height() + uy();
    auto* captionLbl = new QLabel(QStringLiteral("表題(&P)"), sheet);
    captionLbl->setObjectName(indexed(QStringLiteral("CaptionLbl"), TablePage));
    // A label that needs more width pushes the caption box right by the same amount.
    const int captionWidth = fittedWidth(captionLbl, Design::TableCaptionLbl.width());
    place(captionLbl, ux(), captionTop, {captionWidth, Design::TableCaptionLbl.height()});
    QLineEdit* caption = makeLineEdit(sheet, TablePage, F::Caption,
                                      indexed(QStringLiteral("TxtCaption"), TablePage));
    caption->setMaxLength(255);
    captionLbl->setBuddy(caption);
    place(caption, ux() + captionWidth, captionTop, Design::TextBox);
}

void frmStyle::buildRulePage() {
    QWidget* sheet = m_picTabSheet[RulePage];
    auto* sampleLbl = new QLabel(QStringLiteral("ｻﾝﾌﾟﾙ表示"), sheet);
    sampleLbl->setObjectName(indexed(QStringLiteral("SampleLbl"), RulePage));
    place(sampleLbl, ux(), uy(), Design::SampleLbl);

    m_picSample = new PictureBox(sheet);
    m_picSample->setObjectName(QStringLiteral("picSample"));
    // Only the top is fixed here; showRuleBar sets the bar's left, width and height from the model
    // each time the bar changes.
    m_ruleBarTop = uy() + Design::SampleLbl.height() + 3 * uy();
    place(m_picSample, Design::ruleBarLeft, m_ruleBarTop, Design::PicSample);

    buildValueRow(RulePage, false, false);

    m_chkShade = new QCheckBox(QStringLiteral("3D表示(&H)"), sheet);
    m_chkShade->setObjectName(QStringLiteral("chkShade"));
    // The same top as the table caption, which puts the check box below the width unit box.
    const int shadeTop = 12 * uy() + Design::ValueLbl.height() + 2 * Design::Combo.height() + uy();
    place(m_chkShade, ux(), shadeTop, Design::ChkShade);
    // A click and the space bar both come here.
    connect(m_chkShade, &QCheckBox::clicked, this,
            [this](bool checked) { m_model.setShaded(checked); });
}

void frmStyle::buildImagePage() {
    QWidget* sheet = m_picTabSheet[ImagePage];
    auto* sampleLbl = new QLabel(QStringLiteral("ｻﾝﾌﾟﾙ表示"), sheet);
    sampleLbl->setObjectName(indexed(QStringLiteral("SampleLbl"), ImagePage));
    place(sampleLbl, ux(), uy(), Design::SampleLbl);

    struct Row {
        ObjectField field;
        QString labelName;
        QString labelText;
        QString boxName;
    };
    const QList<Row> rows{
        {F::Caption, indexed(QStringLiteral("CaptionLbl"), ImagePage), QStringLiteral("表題(&P)"),
         indexed(QStringLiteral("TxtCaption"), ImagePage)},
        {F::Path, QStringLiteral("PathLbl"), QStringLiteral("画像(&G)"), QStringLiteral("TxtPath")},
        {F::Link, QStringLiteral("LinkLbl"), QStringLiteral("ﾘﾝｸ(&L)"), QStringLiteral("TxtLink")},
    };
    QList<QLabel*> labels;
    // All three labels share one width, the widest fitted width and never below the design width,
    // so every box starts at the same boxLeft.
    int labelWidth = Design::ImageLbl.width();
    for (const Row& row : rows) {
        auto* label = new QLabel(row.labelText, sheet);
        label->setObjectName(row.labelName);
        labelWidth = fittedWidth(label, labelWidth);
        labels.append(label);
    }
    const int boxLeft = ux() + labelWidth;
    // Rows start one step below the sample label and move down by the label height plus one step.
    int top = uy() + Design::SampleLbl.height() + uy();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        QLabel* label = labels[i];
        place(label, ux(), top, {labelWidth, Design::ImageLbl.height()});
        QLineEdit* edit = makeLineEdit(sheet, ImagePage, row.field, row.boxName);
        edit->setMaxLength(255);
        label->setBuddy(edit);
        place(edit, boxLeft, top, Design::TextBox);
        // Only the path row gets the browse button, placed right after its text box.
        if (row.field == F::Path) {
            m_cmdPrev = new QPushButton(QStringLiteral("参照"), sheet);
            m_cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
            place(m_cmdPrev, boxLeft + Design::TextBox.width(), top, Design::CmdPrev);
            connect(m_cmdPrev, &QPushButton::clicked, this, &frmStyle::browse);
        }
        top += Design::ImageLbl.height() + uy();
    }

    // The value row uses the same fixed top as on the other pages, with the height unit and border
    // boxes included.
    buildValueRow(ImagePage, true, true);
}

void frmStyle::setUpTabStrip() {
    cTabStrip& strip = sharedTabStrip();
    // The strip is shared, so it is cleared and refilled with the three captions, and its
    // selection is reset to the first page each time this runs.
    strip.Clear();
    strip.setPicture(m_picTab->surface());
    strip.Add(ObjectTexts::TableCaption.toString());
    strip.Add(ObjectTexts::RuleCaption.toString());
    strip.Add(ObjectTexts::ImageCaption.toString());
    strip.setSelectedIndex(0);
    const QRect client(strip.ClientLeft(), strip.ClientTop(), strip.ClientWidth(),
                       strip.ClientHeight());
    // Each sheet is placed over the strip's client area, for no more pages than both the strip and
    // ObjectPageCount allow.
    for (int i = 0; i < strip.Count() && i < ObjectPageCount; ++i) {
        PictureBox* sheet = m_picTabSheet[i];
        sheet->setFocusPolicy(Qt::NoFocus);
        sheet->setBorder(false);
        sheet->setGeometry(Twips::toPixels(client));
        sheet->raise();
    }
    // Larger fonts (a scaling screen, another face) can need more room than
    // the design gives: the dialog grows, and the strip is laid out again.
    if (const QSize lacking = pagesShortfall(m_picTabSheet); lacking != QSize(0, 0)) {
        growTabbedDialog(this, m_picTab, lacking);
        // The recursion ends once pagesShortfall finds nothing lacking. The return skips the rest
        // of this pass, because the inner call has already shown the page and set the rule-bar
        // space.
        setUpTabStrip();
        return;
    }
    showSelectedPage();
    // Runs after any growth, so the model gets the final client width alongside the design tab
    // width, both in twips.
    m_model.setRuleBarSpace(client.width(), Design::PicTab.width());
}

void frmStyle::showSelectedPage() {
    const cTabStrip& strip = sharedTabStrip();
    // Only the sheet at the strip's selected index stays visible.
    for (int i = 0; i < strip.Count() && i < ObjectPageCount; ++i)
        m_picTabSheet[i]->setVisible(i == strip.SelectedIndex());
}

void frmStyle::showField(int page, ObjectField field) {
    QWidget* box = m_boxes[page][int(field)];
    if (!box)
        return;
    const QString text = m_model.text(page, field);
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        const QStringList list = m_model.list(page, field);
        // Items and text are written only when they differ, so refreshing a box the user is typing
        // in does not disturb it.
        if (itemsOf(combo) != list) {
            combo->clear();
            combo->addItems(list);
        }
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        if (edit->text() != text)
            edit->setText(text);
    }
    // Every box, whether combo or line edit, takes its enabled state from the model on each
    // refresh.
    box->setEnabled(m_model.isEnabled(page, field));
}

// Redraws the grid on the table sheet's image from the model's current row and column texts,
// starting at m_sampleTop, then marks the surface as changed.
void frmStyle::DrawTableSample() {
    PictureSurface* surface = m_picTabSheet[TablePage]->surface();
    const QList<QLine> lines = ObjectSample::tableGridLines(
        m_sampleTop, m_model.text(TablePage, F::Rows), m_model.text(TablePage, F::Columns));
    ObjectSample::paintTableGrid(surface->image(), surface->backgroundColor(), lines);
    surface->changed();
}

void frmStyle::showRuleBar() {
    // Left and width come from the model in twips, and the height is already in pixels. A shaded
    // bar is black without a border; otherwise it is the bordered grey one.
    const RuleBar bar = m_model.ruleBar();
    m_picSample->setGeometry(Twips::toPixelsX(bar.leftTwips), Twips::toPixelsY(m_ruleBarTop),
                             Twips::toPixelsX(bar.widthTwips), bar.heightPixels);
    m_picSample->setBorder(!bar.shaded);
    m_picSample->setBackgroundColor(bar.shaded ? QColor(Qt::black) : RuleGrey);
}

void frmStyle::browse() {
    cCommonDlg dialog(m_services);
    dialog.setForm(this);
    dialog.setDialogTitle(ChooseFileTitle);
    dialog.setFilter(QStringLiteral("Image Files (*.Gif;*.Png;*.Jpg;*.Jpeg;*.Webp;*.Svg)|"
                                    "*.Gif;*.Png;*.Jpg;*.Jpeg;*.Webp;*.Svg|"
                                    "Gif Files (*.Gif)|*.Gif|Jpg Files (*.Jpg)|*.Jpg|"
                                    "All Files (*.*)|*.*"));
    dialog.setFilterIndex(1);
    dialog.setFlags(CommonDialogFlags::OpenFile);
    // An untitled page has no folder: the dialog starts where the last
    // browse left it, as it has made the chosen folder current.
    dialog.setInitDir(imageDialogFolder(m_pageFile, QDir::currentPath()));
    dialog.ShowOpen();
    if (dialog.CancelButton())
        return;
    // When imageLinkPath gives no value for the chosen file, the path is left unchanged.
    const std::optional<QString> link = imageLinkPath(m_pageFile, dialog.FIleName());
    if (!link)
        return;
    // The path is set in the model rather than in the box, and showField is what carries model
    // values into the boxes.
    m_model.setText(ImagePage, F::Path, *link);
}

void frmStyle::insertMarkup() {
    {
        // The busy cursor is scoped to building and writing the markup, so it is gone before
        // accept() closes the dialog.
        const BusyCursor hourglass;
        // The selected tab decides which kind of object the markup is built for.
        const QString markup = BuildObjectMarkup(m_model, sharedTabStrip().SelectedIndex());
        // With no target, nothing is written, but the dialog is still accepted.
        if (m_target)
            replaceSelection(m_target, markup);
    }
    accept();
}
