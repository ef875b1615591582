/*
 * Builds the preferences dialog as four tab sheets inside one picture box, lays out their controls
 * in twips, and converts each rectangle to pixels only when it is set. The shared tab strip
 * decides which sheet shows, through showSelectedPage. The font and colour buttons change only
 * m_sample, which showSample copies onto the sample box. OK runs store, which writes the changed
 * texts, the font and the typing-aid switches before accepting. The constructor needs its order:
 * sheets first, then the pages on them, then the strip, which measures the finished pages.
 */
#include "preferences/frmprep.h"

#include "common/centeronscreen.h"
#include "common/leadingnumber.h"
#include "common/twips.h"
#include "dialogs/ccommondlg.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "dialogs/tabbeddialog.h"
#include "typingaids/typingaidoptions.h"

#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Design sizes and places, in twips.
namespace Design {
// Dialog is the whole client size; PicTab is the tab area inside it, above the OK and Cancel row.
constexpr QSize Dialog{5085, 3945};
constexpr QRect PicTab{120, 120, 4845, 3195};
constexpr QRect CmdOK{2580, 3435, 1095, 375};
constexpr QRect CmdCancel{3795, 3435, 1095, 375};
// These three are minimum sizes: fittedSize enlarges them to what the control's text needs.
constexpr QSize Label{1500, 180};
constexpr QSize TextBox{4500, 315};
constexpr QSize FindButton{1095, 375};
// The font page keeps these places.
constexpr QRect Label2{150, 150, 1500, 180};
constexpr QRect TxtFont{150, 450, 4500, 1500};
constexpr QRect CmdFont0{2340, 2115, 1095, 375};
constexpr QRect CmdFont1{3555, 2115, 1095, 375};
} // namespace Design

// CF_SCREENFONTS and CF_EFFECTS: screen fonts, with colour and effects.
constexpr quint32 ScreenFontsWithEffects = 0x101;
// OFN_NOCHANGEDIR: picking a program must not move the folder in which the
// page dialogs start.
constexpr quint32 KeepCurrentDir = 0x8;

const QString BrowserDialogTitle = QStringLiteral("ﾌﾞﾗｳｻﾞﾌﾟﾛｸﾞﾗﾑを指定して下さい。");
#ifdef Q_OS_WIN
const QString BrowserFilter = QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)|*.exe|All Files (*.*)|*.*");
#else
// Programs carry no extension here, so the browser filter shows every file.
const QString BrowserFilter = QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*)|*|All Files (*.*)|*.*");
#endif

// Ten screen pixels in whole twips: the spacing of the first two pages.
int gx() {
    // With 15 twips per pixel this gives 150 twips; the result scales with the screen, not with
    // the design.
    return 10 * Twips::perPixelX();
}
int gy() {
    return 10 * Twips::perPixelY();
}

// A control keeps its design size unless its text needs more in the font in
// use. Sizes in twips.
QSize fittedSize(const QWidget* widget, QSize design) {
    // sizeHint is in pixels, so it is converted to twips before each dimension takes the larger
    // value. Example: design 1500×180, hint 120×16 pixels at 15 twips per pixel gives 1800×240,
    // which wins in both.
    const QSize hint = widget->sizeHint();
    return {qMax(design.width(), Twips::fromPixelsX(hint.width())),
            qMax(design.height(), Twips::fromPixelsY(hint.height()))};
}

// Puts the control at (left, top), twips, in its fitted size, and gives that
// size back.
QSize place(QWidget* widget, int left, int top, QSize design) {
    const QSize size = fittedSize(widget, design);
    // Layout arithmetic stays in twips; only the final rectangle becomes pixels.
    widget->setGeometry(Twips::toPixels(QRect(QPoint(left, top), size)));
    return size;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name, QWidget* buddy) {
    // The parent owns every control made by these helpers; the object name is the design name
    // listed in the header.
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // A buddy lets the label's & mnemonic move focus to its box; the user page passes none.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

EditorFont editorFontOf(const QWidget* textBox) {
    const QFont font = textBox->font();
    EditorFont editor;
    editor.name = font.family();
    // pointSizeF is not positive for a font set in pixels; QFontInfo then gives the point size
    // actually resolved.
    editor.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    editor.bold = font.bold();
    editor.italic = font.italic();
    editor.foreColor = textBox->palette().color(QPalette::Text);
    editor.backColor = textBox->palette().color(QPalette::Base);
    return editor;
}

frmPrep::frmPrep(const AppServices& services, const EditorFont& font, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_opened(readPreferenceTexts(services.settings))
    , m_sample(font) {
    setObjectName(QStringLiteral("frmPrep"));
    setWindowTitle(QStringLiteral("環境設定"));
    // Fills m_picTabSheet, so it must run before the page builders, which take their sheets from
    // it.
    m_picTab = setUpTabbedDialog(this, Design::Dialog, Design::PicTab, m_picTabSheet);
    buildBrowserPage();
    buildUserPage();
    buildFontPage();
    buildTypingAidsPage();

    QPushButton* cmdOK = addOkAndCancel(this, Design::CmdOK, Design::CmdCancel);
    // OK reaches accept only through store, after everything has been written.
    connect(cmdOK, &QPushButton::clicked, this, &frmPrep::store);

    // A click on the tab strip shows the newly selected sheet.
    routeTabStripEvents(m_picTab, this, [this] { showSelectedPage(); });

    // Runs after every page is built, because it measures the pages to see whether the dialog must
    // grow.
    setUpTabStrip();

    // An empty stored name shows as the not-registered text, while m_opened keeps it empty.
    const PreferenceTexts shown = preferenceFields(m_opened);
    m_brwPath[1]->setText(shown.browser1);
    m_brwPath[2]->setText(shown.browser2);
    m_nameTxt->setText(shown.userName);
    m_eMailTxt->setText(shown.eMailAddress);
    // The sample starts as the font the caller passed.
    showSample();
    putOkAndCancelLast(this);
    centerOnScreen(this);
}

frmPrep::~frmPrep() = default;

// Each browser's label, path and button one under the other, ten pixels
// apart, the button's right edge on the path's.
void frmPrep::buildBrowserPage() {
    // Index 0 of the arrays below is empty, so a browser's number indexes its label, button, path
    // box and name directly.
    QWidget* sheet = m_picTabSheet[0];
    const std::array<QString, 3> labels{QString(), QStringLiteral("ﾌﾞﾗｳｻﾞ &1"),
                                        QStringLiteral("ﾌﾞﾗｳｻﾞ &2")};
    const std::array<QString, 3> buttons{QString(), QStringLiteral("設定(&S)"),
                                         QStringLiteral("設定(&E)")};
    int top = gy();
    for (int n = 1; n <= 2; ++n) {
        const QString number = QString::number(n);
        m_brwPath[n] = makeTextBox(sheet, QStringLiteral("BrwPath") + number);
        QLabel* label = makeLabel(
            sheet, labels[n], QStringLiteral("Brw") + number + QStringLiteral("Lbl"), m_brwPath[n]);
        // Each step adds the fitted height plus one ten-pixel gap, so taller text pushes
        // everything below it down.
        top += place(label, gx(), top, Design::Label).height() + gy();
        const QSize path = place(m_brwPath[n], gx(), top, Design::TextBox);
        top += path.height() + gy();
        QPushButton* find = makeButton(sheet, buttons[n], QStringLiteral("cmdBrwFind") + number);
        const QSize findSize = fittedSize(find, Design::FindButton);
        // The button's right edge is on the path's. Example: gx 150, path 4500, button 1095 gives
        // left 3555.
        place(find, gx() + path.width() - findSize.width(), top, findSize);
        top += findSize.height() + gy();
        // n is captured by value, so each button chooses its own browser.
        connect(find, &QPushButton::clicked, this, [this, n] { chooseBrowser(n); });
    }
}

// Each label directly above its box; ten pixels between the two pairs.
void frmPrep::buildUserPage() {
    QWidget* sheet = m_picTabSheet[1];
    m_nameTxt = makeTextBox(sheet, QStringLiteral("NameTxt"));
    m_eMailTxt = makeTextBox(sheet, QStringLiteral("EMailTxt"));
    int top = gy();
    QLabel* nameLbl = makeLabel(sheet, QStringLiteral("名前"), QStringLiteral("NameLbl"), nullptr);
    // No gap is added after a label, so each box sits directly under its label.
    top += place(nameLbl, gx(), top, Design::Label).height();
    top += place(m_nameTxt, gx(), top, Design::TextBox).height() + gy();
    QLabel* eMailLbl =
        makeLabel(sheet, QStringLiteral("ＥＭａｉｌアドレス"), QStringLiteral("EMailLbl"), nullptr);
    top += place(eMailLbl, gx(), top, Design::Label).height();
    place(m_eMailTxt, gx(), top, Design::TextBox);
}

void frmPrep::buildFontPage() {
    QWidget* sheet = m_picTabSheet[2];
    QLabel* label2 = makeLabel(sheet, QStringLiteral("見本"), QStringLiteral("Label2"), nullptr);
    // The font page uses fixed design rectangles; unlike the other pages, nothing here grows with
    // its text.
    label2->setGeometry(Twips::toPixels(Design::Label2));
    m_txtFont = makeTextBox(sheet, QStringLiteral("txtFont"));
    m_txtFont->setText(QStringLiteral("フォント見本"));
    m_txtFont->setGeometry(Twips::toPixels(Design::TxtFont));
    QPushButton* font =
        makeButton(sheet, QStringLiteral("フォント..."), QStringLiteral("cmdFont0"));
    font->setGeometry(Twips::toPixels(Design::CmdFont0));
    QPushButton* back = makeButton(sheet, QStringLiteral("背景色..."), QStringLiteral("cmdFont1"));
    back->setGeometry(Twips::toPixels(Design::CmdFont1));
    connect(font, &QPushButton::clicked, this, &frmPrep::chooseFont);
    connect(back, &QPushButton::clicked, this, &frmPrep::chooseBackColor);
}

// The three switches one under the other, ten pixels apart, as stored.
void frmPrep::buildTypingAidsPage() {
    QWidget* sheet = m_picTabSheet[3];
    // The switches are read once, when the page is built; a later change to the settings is not
    // shown while the dialog is open.
    const TypingAidOptions::Switches stored = TypingAidOptions::Read(m_services.settings);
    const std::array<std::pair<QString, QString>, 3> checks{{
        {QStringLiteral("終了タグを自動で挿入する"), QStringLiteral("chkAutoClose")},
        {QStringLiteral("入力候補を表示する"), QStringLiteral("chkCompletion")},
        {QStringLiteral("対応するタグ名を連動して変更する"), QStringLiteral("chkLinkedRename")},
    }};
    // This order, auto-close, completion, linked rename, must match both checks and the order
    // store writes.
    const std::array<bool, 3> on{stored.autoClose, stored.completion, stored.linkedRename};
    int top = gy();
    for (std::size_t i = 0; i < checks.size(); ++i) {
        auto* check = new QCheckBox(checks[i].first, sheet);
        check->setObjectName(checks[i].second);
        check->setChecked(on[i]);
        // Design::Label is only a minimum height here; fittedSize widens each box to its text.
        top += place(check, gx(), top, Design::Label).height() + gy();
        m_typingAidChecks[i] = check;
    }
}

void frmPrep::setUpTabStrip() {
    // The strip is shared, so Clear removes tabs left by any earlier use, including the previous
    // pass of this method.
    cTabStrip& strip = sharedTabStrip();
    strip.Clear();
    strip.setPicture(m_picTab->surface());
    strip.Add(QStringLiteral("ブラウザ"));
    strip.Add(QStringLiteral("ﾕｰｻﾞ登録"));
    strip.Add(QStringLiteral("フォント"));
    strip.Add(QStringLiteral("入力補助"));
    strip.setSelectedIndex(0);
    // The client rectangle is in twips and is converted for each sheet; all four sheets cover the
    // same area.
    const QRect client(strip.ClientLeft(), strip.ClientTop(), strip.ClientWidth(),
                       strip.ClientHeight());
    for (PictureBox* sheet : m_picTabSheet) {
        sheet->setFocusPolicy(Qt::NoFocus);
        sheet->setBorder(false);
        sheet->setGeometry(Twips::toPixels(client));
        // raise puts each sheet above the strip; showSelectedPage then leaves only one of them
        // visible.
        sheet->raise();
    }
    // Larger fonts (a scaling screen, another face) can need more room than
    // the design gives: the dialog grows, and the strip is laid out again.
    if (const QSize lacking = pagesShortfall(m_picTabSheet); lacking != QSize(0, 0)) {
        growTabbedDialog(this, m_picTab, lacking);
        // The repeat clears and rebuilds the strip on the grown dialog; returning here lets only
        // the last pass show the selected page.
        setUpTabStrip();
        return;
    }
    showSelectedPage();
}

void frmPrep::showSelectedPage() {
    const cTabStrip& strip = sharedTabStrip();
    // Only the sheet at SelectedIndex is shown; an index outside 0..3 hides them all.
    for (int i = 0; i < int(m_picTabSheet.size()); ++i)
        m_picTabSheet[i]->setVisible(i == strip.SelectedIndex());
}

void frmPrep::showSample() {
    // Starting from the box's own font keeps the attributes the sample does not set.
    QFont font = m_txtFont->font();
    font.setFamily(m_sample.name);
    font.setPointSizeF(m_sample.pointSize);
    font.setBold(m_sample.bold);
    font.setItalic(m_sample.italic);
    m_txtFont->setFont(font);
    QPalette palette = m_txtFont->palette();
    palette.setColor(QPalette::Text, m_sample.foreColor);
    // Base is the background of the line edit and Text its letters, the same roles editorFontOf
    // reads.
    palette.setColor(QPalette::Base, m_sample.backColor);
    m_txtFont->setPalette(palette);
}

void frmPrep::chooseBrowser(int n) {
    // A fresh dialog for each choice; unlike the font dialog, nothing carries over between
    // presses.
    cCommonDlg dialog(m_services);
    dialog.setForm(this);
    dialog.setDialogTitle(BrowserDialogTitle);
    dialog.setFilter(BrowserFilter);
    dialog.setFilterIndex(1);
    dialog.setFlags(CommonDialogFlags::OpenFile | KeepCurrentDir);
    // The dialog starts in the process's current folder.
    dialog.setInitDir(QDir::currentPath());
    dialog.ShowOpen();
    // On cancel the path box keeps its text.
    if (dialog.CancelButton())
        return;
    // Only the field changes; nothing is stored until OK.
    m_brwPath[n]->setText(dialog.FIleName());
}

cCommonDlg& frmPrep::fontDialog() {
    // Made on first use; the font and colour buttons share this one instance.
    if (!m_fontDialog)
        m_fontDialog = std::make_unique<cCommonDlg>(m_services);
    return *m_fontDialog;
}

// The font dialog works in whole points: 9.75 comes back as 10. Underline
// and strike-through chosen there are not used.
void frmPrep::chooseFont() {
    cCommonDlg& dialog = fontDialog();
    dialog.setForm(this);
    dialog.setFontName(m_sample.name);
    // Rounds half to even, so 10.5 goes to 10 and 11.5 to 12.
    dialog.setFontSize(int(RoundHalfEven(m_sample.pointSize)));
    dialog.setFontBold(m_sample.bold);
    dialog.setFontItalic(m_sample.italic);
    dialog.setColor(ColorRefOf(m_sample.foreColor));
    // The flags replace whatever chooseBackColor last set on the shared dialog.
    dialog.setFlags(ScreenFontsWithEffects);
    dialog.ShowFont();
    if (dialog.CancelButton())
        return;
    m_sample.name = dialog.FontName();
    // The whole-point size from the dialog replaces a fractional one, even when the user changed
    // nothing else.
    m_sample.pointSize = dialog.FontSize();
    m_sample.bold = dialog.FontBold();
    m_sample.italic = dialog.FontItalic();
    m_sample.foreColor = colorOfRef(dialog.Color());
    showSample();
}

void frmPrep::chooseBackColor() {
    cCommonDlg& dialog = fontDialog();
    dialog.setForm(this);
    // The colour dialog opens on the current background.
    dialog.setColor(ColorRefOf(m_sample.backColor));
    dialog.setFlags(CommonDialogFlags::ColorFromInitial);
    dialog.ShowColor();
    // Cancel leaves the sample unchanged.
    if (dialog.CancelButton())
        return;
    m_sample.backColor = colorOfRef(dialog.Color());
    showSample();
}

PreferenceTexts frmPrep::fields() const {
    // The order must follow PreferenceTexts: browser 1, browser 2, name, e-mail.
    return {m_brwPath[1]->text(), m_brwPath[2]->text(), m_nameTxt->text(), m_eMailTxt->text()};
}

void frmPrep::store() {
    // The texts are written only when changed, against m_opened; the six font values always.
    writePreferences(m_services.settings, preferencesToWrite(m_opened, fields(), m_sample));
    // Indexes follow the order buildTypingAidsPage made the checks in.
    TypingAidOptions::Write(m_services.settings,
                            {m_typingAidChecks[0]->isChecked(), m_typingAidChecks[1]->isChecked(),
                             m_typingAidChecks[2]->isChecked()});
    // Settle only after both writes, so the caller reloads values that are already stored.
    accept();
}
