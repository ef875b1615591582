/*
 * Loads and saves a document's text for the editor windows, asking the user through the program's
 * message boxes wherever a choice or a failure comes up. A read goes through readWhole, then
 * decoding under a busy pointer, then the checks for a failed read, binary content and undecodable
 * bytes, and returns the text with a DocumentFile holding the path, format, disk stamp and mixed
 * line ends. A write encodes the text, offering UTF-8 when a character will not encode, checks the
 * size limit and whether the disk stamp still matches the recorded one, and then writes. The
 * DocumentFile a save is given changes only when the write succeeds.
 */
#include "documents/pagefiles.h"

#include "common/busycursor.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "documents/fileplatform.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString TooLargeText = QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。");
const QString CannotOpenText = QStringLiteral("ﾌｧｲﾙを開くことができません。: ");
const QString ChangedOnDiskText =
    QStringLiteral("このﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑによって変更されています。上書きしますか ?");

// "U+1F600" for a character, surrogate pairs taken whole.
QString codePointName(const QString& character) {
    // toUcs4 joins a surrogate pair into one code point, so the first element is the whole
    // character. An empty text gives 0 and so "U+0000". Example: "A" gives 0x41, padded to four
    // digits as "U+0041".
    const QList<uint> points = character.toUcs4();
    const uint point = points.isEmpty() ? 0 : points.first();
    return QStringLiteral("U+") + QString::number(point, 16).toUpper().rightJustified(4, u'0');
}

// A default ReadResult, which every early return in readWhole gives, reports failure with no
// bytes.
struct ReadResult {
    bool ok = false;
    QByteArray bytes;
};

ReadResult readWhole(const QString& path) {
    // Only regular files are opened: reading a FIFO or a device could wait
    // for ever, with every unsaved document held hostage.
    if (!FilePlatform::isRegularFile(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // readAll reports no error itself, so the device's error state after it decides ok. Bytes read
    // before a failure are still returned, but read() does not use them when ok is false.
    return {file.error() == QFileDevice::NoError, bytes};
}

} // namespace

PageFiles::PageFiles(const AppServices& services)
    : m_services(services) {}

// Asks a Yes/No question and returns true only for Yes.
bool PageFiles::confirm(QWidget* parent, const QString& text) const {
    return m_services.messages.show(parent, text, ProgramTitle, MessageBoxes::Icon::Exclamation,
                                    MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes;
}

void PageFiles::fail(QWidget* parent, const QString& text, const QString& title) const {
    m_services.messages.show(parent, text, title, MessageBoxes::Icon::Exclamation,
                             MessageBoxes::Buttons::Ok);
}

// Lets decodeText detect the encoding, while ReadPageAs forces the one it is given.
std::optional<LoadedPage> PageFiles::ReadPage(QWidget* parent, const QString& path) const {
    return read(parent, path, std::nullopt);
}

std::optional<LoadedPage> PageFiles::ReadPageAs(QWidget* parent, const QString& path,
                                                TextEncoding encoding) const {
    return read(parent, path, encoding);
}

std::optional<LoadedPage> PageFiles::read(QWidget* parent, const QString& path,
                                          std::optional<TextEncoding> encoding) const {
    // Declared outside the block so the results outlive the BusyCursor, which ends with the block
    // before any message box is shown.
    ReadResult read;
    DecodedText decoded;
    {
        // The busy pointer only while working: never over a message box.
        const BusyCursor busy;
        read = readWhole(path);
        // UTF-16 is read in the byte order its mark gives.
        if (encoding == TextEncoding::Utf16Le && read.bytes.startsWith("\xFE\xFF"))
            encoding = TextEncoding::Utf16Be;
        if (read.ok)
            decoded = encoding ? decodeTextAs(read.bytes, *encoding) : decodeText(read.bytes);
    }
    if (!read.ok) {
        fail(parent, CannotOpenText + path, FileOpenTitle);
        return std::nullopt;
    }
    // Binary content is refused before the undecodable-bytes question, so a binary file never
    // reaches that question.
    if (decoded.isBinary) {
        fail(parent, QStringLiteral("このﾌｧｲﾙはﾃｷｽﾄではないため開けません。: ") + path,
             FileOpenTitle);
        return std::nullopt;
    }
    if (decoded.hasRawBytes) {
        const auto answer = m_services.messages.show(
            parent,
            path + QStringLiteral("\r\nこのﾌｧｲﾙには %1 として読めないﾊﾞｲﾄがあります。\r\n"
                                  "そのﾊﾞｲﾄは保存するときに元のまま書き戻します。開きますか ?")
                       .arg(encodingName(decoded.format.encoding)),
            FileOpenTitle, MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo);
        if (answer != MessageBoxes::Answer::Yes)
            return std::nullopt;
    }
    // The stamp is taken here, after decoding. WritePage later compares it with the disk to see
    // whether another program changed the file.
    return LoadedPage{decoded.text, DocumentFile{path, decoded.format, FilePlatform::stampOf(path),
                                                 decoded.mixedLineEnds}};
}

// Returns the bytes for the file's format. When a character cannot be encoded, asks whether to
// save as UTF-8, and on Yes switches file.format to UTF-8. Returns nullopt when the user declines
// or UTF-8 fails as well.
std::optional<QByteArray> PageFiles::encode(QWidget* parent, DocumentFile& file,
                                            const QString& text) const {
    EncodedText encoded = encodeText(withFinalLineEnd(text), file.format);
    if (encoded.ok())
        return encoded.bytes;
    const QString question =
        QStringLiteral("「%1」(%2) は %3 で保存できない文字です。\r\nUTF-8 で保存しますか ?")
            .arg(encoded.unencodable, codePointName(encoded.unencodable),
                 encodingName(file.format.encoding));
    if (!confirm(parent, question))
        return std::nullopt;
    // The copy keeps every other field of the format, and only the encoding changes.
    TextFormat utf8 = file.format;
    utf8.encoding = TextEncoding::Utf8;
    encoded = encodeText(withFinalLineEnd(text), utf8);
    if (!encoded.ok())
        return std::nullopt;
    file.format = utf8;
    return encoded.bytes;
}

bool PageFiles::WritePage(QWidget* parent, DocumentFile& file, const QString& text) const {
    // The work is done on a copy, so a UTF-8 fallback chosen in encode is thrown away if a later
    // step stops the save.
    DocumentFile target = file;
    const std::optional<QByteArray> bytes = encode(parent, target, text);
    if (!bytes)
        return false;
    // A file over SizeLimit is refused by RefuseIfTooLarge next time, so the user is asked before
    // writing it.
    if (bytes->size() > SizeLimit &&
        !confirm(parent,
                 file.path + QStringLiteral("\r\n保存するとﾌｧｲﾙが 65000 ﾊﾞｲﾄを超え、"
                                            "次からは開けなくなります。\r\n保存しますか ?")))
        return false;
    const FileStamp onDisk = FilePlatform::stampOf(file.path);
    // A null stamp on either side, as for a document never read from disk or a file that is gone,
    // skips the question.
    if (!file.stamp.isNull() && !onDisk.isNull() && onDisk != file.stamp &&
        !confirm(parent, file.path + QStringLiteral("\r\n") + ChangedOnDiskText))
        return false;

    QString failure;
    {
        const BusyCursor busy;
        failure = writeBytes(file.path, *bytes);
    }
    if (!failure.isEmpty()) {
        fail(parent, file.path + QStringLiteral("\r\n") + failure, ProgramTitle);
        return false;
    }
    // The stamp is taken again, so this program's own write is not later mistaken for a change by
    // another program.
    target.stamp = FilePlatform::stampOf(file.path);
    target.mixedLineEnds = false;
    file = target;
    return true;
}

QString PageFiles::writeBytes(const QString& path, const QByteArray& bytes) const {
    const FilePlatform::Ownership ownership = FilePlatform::ownershipOf(path);
    // When the ownership is unknown, the QSaveFile path below is taken.
    if (ownership.known && ownership.links > 1) {
        // Replacing the file would split its names: the others would keep
        // the old text. Written in place instead.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return out.errorString();
        if (out.write(bytes) != bytes.size() || !out.flush())
            return out.errorString();
        return QString();
    }
    // QSaveFile writes elsewhere and replaces the target only on commit, so a failed write leaves
    // the old file as it was.
    QSaveFile out(path);
    // A writable file in a folder that takes no new files is written in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (out.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, which discards what was written.
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    // The ownership read before writing is put back on the file that replaced the old one.
    FilePlatform::restoreOwnership(path, ownership);
    return QString();
}

bool PageFiles::RefuseIfTooLarge(QWidget* parent, const QString& path, NamePath namePath) const {
    // Returns true when the file fits and false after the message. A path naming no file has size
    // 0 and passes.
    if (QFileInfo(path).size() <= SizeLimit)
        return true;
    const QString text =
        namePath == NamePath::Yes ? TooLargeText + QStringLiteral("\r\n") + path : TooLargeText;
    fail(parent, text, FileOpenTitle);
    return false;
}
