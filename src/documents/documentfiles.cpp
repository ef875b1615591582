/*
 * Reads and writes whole page files and shows a message for each failure. ReadPage opens the file,
 * decodes it, refuses anything not text, and asks before opening a file with undecodable bytes.
 * WritePage encodes the text in the file's own format and offers UTF-8 when a character does not
 * fit. It then writes through QSaveFile, so the old file is replaced only on a successful commit.
 * The open and save dialogs share one cCommonDlg, made on first use. OpenDialog applies the size
 * limit to the chosen file; SaveAsDialog does not.
 */
#include "documents/documentfiles.h"

#include "common/busycursor.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "dialogs/ccommondlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString TooLargeText = QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。");

// "U+1F600" for a character, surrogate pairs taken whole.
QString codePointName(const QString& character) {
    const QList<uint> points = character.toUcs4();
    // An empty string gives 0, so "U+0000". For "é" the point is 0xE9, giving "U+00E9". A
    // surrogate pair decodes to one point, such as 0x1F600, and rightJustified never cuts it,
    // giving "U+1F600".
    const uint point = points.isEmpty() ? 0 : points.first();
    return QStringLiteral("U+") + QString::number(point, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

DocumentFiles::DocumentFiles(const AppServices& services)
    : m_services(services) {}

DocumentFiles::~DocumentFiles() = default;

cCommonDlg& DocumentFiles::dialog(QWidget* owner) {
    if (!m_dialog)
        m_dialog = std::make_unique<cCommonDlg>(m_services);
    m_dialog->setForm(owner);
    return *m_dialog;
}

std::optional<LoadedPage> DocumentFiles::ReadPage(QWidget* parent, const QString& path) {
    QFile file(path);
    QByteArray bytes;
    // The comma expression runs readAll only after open and isFile succeed, then checks for a read
    // error. isFile turns away directories and anything else that is not a regular file.
    const bool read = file.open(QIODevice::ReadOnly) && QFileInfo(path).isFile() &&
                      (bytes = file.readAll(), file.error() == QFileDevice::NoError);
    if (!read) {
        m_services.messages.show(parent, QStringLiteral("ﾌｧｲﾙを開くことができません。: ") + path,
                                 FileOpenTitle, MessageBoxes::Icon::Exclamation,
                                 MessageBoxes::Buttons::Ok);
        return std::nullopt;
    }
    const BusyCursor busy;
    DecodedText decoded = DecodeText(bytes);
    if (decoded.isBinary) {
        m_services.messages.show(
            parent, QStringLiteral("このﾌｧｲﾙはﾃｷｽﾄではないため開けません。: ") + path,
            FileOpenTitle, MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
        return std::nullopt;
    }
    // The raw bytes are kept in the decoded text, so a Yes here lets a later save write them back
    // unchanged.
    if (decoded.hasRawBytes) {
        const auto answer = m_services.messages.show(
            parent,
            path +
                QStringLiteral("\r\nこのﾌｧｲﾙには Shift_JIS でも UTF-8 でもないﾊﾞｲﾄがあります。\r\n"
                               "そのﾊﾞｲﾄは保存するときに元のまま書き戻します。開きますか ?"),
            FileOpenTitle, MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo);
        if (answer != MessageBoxes::Answer::Yes)
            return std::nullopt;
    }
    return LoadedPage{decoded.text, decoded.format};
}

bool DocumentFiles::WritePage(QWidget* parent, DocumentFile& file, const QString& text) {
    EncodedText encoded = EncodeText(WithFinalLineEnd(text), file.format);
    if (!encoded.ok()) {
        const QString question =
            QStringLiteral("「%1」(%2) は %3 で保存できない文字です。\r\nUTF-8 で保存しますか ?")
                .arg(encoded.unencodable, codePointName(encoded.unencodable),
                     EncodingName(file.format.encoding));
        if (m_services.messages.show(parent, question, ProgramTitle,
                                     MessageBoxes::Icon::Exclamation,
                                     MessageBoxes::Buttons::YesNo) != MessageBoxes::Answer::Yes)
            return false;
        // The copy keeps the byte-order mark and the line ends; only the encoding becomes UTF-8.
        TextFormat utf8 = file.format;
        utf8.encoding = TextEncoding::Utf8;
        encoded = EncodeText(WithFinalLineEnd(text), utf8);
        // If even UTF-8 fails, the save stops with no further message.
        if (!encoded.ok())
            return false;
        // file.format changes only once the UTF-8 encoding has succeeded. A declined question
        // leaves the format as it was.
        file.format = utf8;
    }

    const BusyCursor busy;
    QSaveFile out(file.path);
    // A short write also counts as failure. The target is replaced only by commit; without it,
    // QSaveFile drops its temporary copy.
    const bool written = out.open(QIODevice::WriteOnly) &&
                         out.write(encoded.bytes) == encoded.bytes.size() && out.commit();
    if (!written) {
        m_services.messages.show(parent, out.errorString(), ProgramTitle,
                                 MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
        return false;
    }
    return true;
}

QString DocumentFiles::OpenDialog(QWidget* owner) {
    cCommonDlg& dlg = dialog(owner);
    dlg.setDialogTitle(ChooseFileTitle);
    dlg.setFilter(QStringLiteral("Html Files (*.Html;*.Htm)|*.Html;*.Htm|All Files (*.*)|*.*"));
    dlg.setFilterIndex(1);
    dlg.setFlags(CommonDialogFlags::OpenFile);
    dlg.setInitDir(QDir::currentPath());
    dlg.ShowOpen();
    if (dlg.CancelButton())
        return QString();
    // The dialog has made the chosen file's folder current, so the next
    // dialog starts there.
    const QString path = dlg.FIleName();
    return RefuseIfTooLarge(owner, path, NamePath::No) ? path : QString();
}

QString DocumentFiles::SaveAsDialog(QWidget* owner, const QString& proposedName) {
    cCommonDlg& dlg = dialog(owner);
    dlg.setDialogTitle(QStringLiteral("保存するﾌｧｲﾙ名を決めて下さい。"));
    dlg.setFilter(QStringLiteral("HTML Files (*.Html;*.Htm)|*.Html;*.Htm|All Files (*.*)|*.*"));
    dlg.setFilterIndex(0);
    dlg.setFlags(CommonDialogFlags::SaveFile);
    dlg.setInitDir(QDir::currentPath());
    dlg.setFIleName(proposedName);
    dlg.ShowSave();
    if (dlg.CancelButton())
        return QString();
    return dlg.FIleName();
}

bool DocumentFiles::RefuseIfTooLarge(QWidget* parent, const QString& path, NamePath namePath) {
    // The limit itself passes: 65000 bytes opens, 65001 does not. A missing file has size 0, so it
    // passes here and is left for ReadPage to report.
    if (QFileInfo(path).size() <= SizeLimit)
        return true;
    const QString text =
        namePath == NamePath::Yes ? TooLargeText + QStringLiteral("\r\n") + path : TooLargeText;
    m_services.messages.show(parent, text, FileOpenTitle, MessageBoxes::Icon::Exclamation,
                             MessageBoxes::Buttons::Ok);
    return false;
}
