#include "dialogs/ccommondlg.h"

#include "common/launcher.h"
#include "common/leadingnumber.h"
#include "dialogs/commondialogbackend.h"
#include "dialogs/errdescription.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// Option bits of the Flags property that this class itself reads.
constexpr quint32 OfnNoChangeDir = 0x8;
constexpr quint32 CfInitToLogFontStruct = 0x40;

const QChar Nul(u'\0');

// Only blanks are cut from a chosen name, as the system's own dialog does.
QString withoutSurroundingSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

// A font's size in points, also when it was given in pixels.
double pointSizeOf(const QFont& font, const QWidget* owner) {
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0 && owner && owner->logicalDpiY() > 0)
        return font.pixelSize() * 72.0 / owner->logicalDpiY();
    return -1;
}

} // namespace

cCommonDlg::cCommonDlg(const AppServices& services)
    : m_services(services)
    , m_filterList(QStringLiteral("All Files (*.*)") + Nul + QStringLiteral("*.*") + Nul)
    , m_dialogTitle(QStringLiteral("ﾌｧｲﾙを指定して下さい"))
    , m_initDir(QDir::currentPath())
    , m_fileTitle(254, u' ') {}

std::array<quint32, 16>& cCommonDlg::CustomColors() {
    static std::array<quint32, 16> colors = [] {
        std::array<quint32, 16> white;
        white.fill(0xFFFFFF);
        return white;
    }();
    return colors;
}

void cCommonDlg::setFilter(const QString& pipeSeparated) {
    m_filterList = pipeSeparated;
    m_filterList.replace(u'|', Nul);
    if (!m_filterList.endsWith(Nul))
        m_filterList += Nul;
}

QList<CommonDialogBackend::Filter> cCommonDlg::filters() const {
    QList<CommonDialogBackend::Filter> list;
    const QStringList parts = m_filterList.split(Nul);
    // Description and pattern come in pairs; a description without its
    // pattern is no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i + 1].isEmpty())
            list.append({parts[i], parts[i + 1]});
    }
    return list;
}

CommonDialogBackend::FileRequest cCommonDlg::fileRequest() const {
    CommonDialogBackend::FileRequest request;
    request.title = m_dialogTitle;
    request.filters = filters();
    request.initialDir = m_initDir;
    // The name travels in a buffer of MaxFileSize characters, its last one
    // the terminating NUL.
    request.proposedName = m_fileName.left(std::max(m_maxFileSize - 1, 0));
    request.defaultExt = QString(m_defaultExt).remove(Nul);
    request.flags = m_flags;
    return request;
}

void cCommonDlg::finishFileDialog(const CommonDialogBackend::FileResult& result) {
    if (!result.accepted) {
        m_errNumber = result.error;
        m_cancelButton = true;
        m_fileName.clear();
        return;
    }
    m_cancelButton = false;
    m_fileName = withoutSurroundingSpaces(result.path);
    // The next dialog that starts in the current directory starts where the
    // user chose this file.
    if (!(m_flags & OfnNoChangeDir) && !m_fileName.isEmpty())
        QDir::setCurrent(QFileInfo(m_fileName).absolutePath());
}

void cCommonDlg::ShowOpen() {
    finishFileDialog(m_services.dialogs.getOpenFileName(m_form, fileRequest()));
}

void cCommonDlg::ShowSave() {
    finishFileDialog(m_services.dialogs.getSaveFileName(m_form, fileRequest()));
}

void cCommonDlg::ShowColor() {
    const CommonDialogBackend::ColorResult result =
        m_services.dialogs.chooseColor(m_form, m_color, CustomColors(), m_flags);
    if (result.accepted) {
        m_color = result.color;
        CustomColors() = result.customColors;
        m_cancelButton = false;
    } else {
        m_errNumber = result.error;
        m_color = 0;
        m_cancelButton = true;
    }
}

void cCommonDlg::ShowFont() {
    // The dialog starts from the font properties; an empty name or a zero
    // size falls back to the owner's own font.
    const QFont ownerFont = m_form ? m_form->font() : QFont();
    CommonDialogBackend::FontChoice initial;
    initial.name = m_fontName.isEmpty() ? ownerFont.family() : m_fontName;
    initial.pointSize = m_fontSize > 0 ? m_fontSize : pointSizeOf(ownerFont, m_form);
    initial.bold = m_fontBold;
    initial.italic = m_fontItalic;
    initial.strikeOut = m_fontStrikethru;
    initial.underline = m_fontUnderline;
    initial.color = m_color;

    const CommonDialogBackend::FontResult result = m_services.dialogs.chooseFont(
        m_form, initial, m_flags | CfInitToLogFontStruct, m_min, m_max);
    if (!result.accepted) {
        m_errNumber = result.error;
        m_cancelButton = true;
        m_fontBold = m_fontItalic = m_fontStrikethru = m_fontUnderline = false;
        m_fontName.clear();
        m_fontSize = 0;
        m_color = 0;
        return;
    }
    m_cancelButton = false;
    m_fontBold = result.font.bold;
    m_fontItalic = result.font.italic;
    m_fontName = result.font.name;
    m_fontSize = int(RoundHalfEven(std::abs(result.font.pointSize)));
    m_fontStrikethru = result.font.strikeOut;
    m_fontUnderline = result.font.underline;
    m_color = result.font.color;
}

void cCommonDlg::ShowHelp() {
    if (m_helpFile.isEmpty() || m_helpCommand == 0)
        return;
    m_services.launcher.openWithAssociatedProgram(m_helpFile);
}

QString cCommonDlg::HelpKey() const {
    return QString::number(m_helpKey);
}

void cCommonDlg::setHelpKey(const QString& key) {
    // A text that is no whole number leaves the key as it was.
    const std::optional<double> number = wholeNumber(key);
    if (!number)
        return;
    if (*number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<qint32>::max())
        return;
    m_helpKey = qint32(RoundHalfEven(*number));
}

void cCommonDlg::setForm(QWidget* owner) {
    m_form = owner;
    if (!owner)
        return;
    const QFont font = owner->font();
    m_fontBold = font.bold();
    m_fontItalic = font.italic();
    m_fontName = font.family();
    // A size that cannot be read leaves FontSize as it was.
    if (const double points = pointSizeOf(font, owner); points > 0)
        m_fontSize = int(RoundHalfEven(points));
    m_fontStrikethru = font.strikeOut();
    m_fontUnderline = font.underline();
}

QString cCommonDlg::ErrDescription() const {
    return commonDialogErrorText(m_errNumber);
}
