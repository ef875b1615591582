#include "pagefiles/pagefiles.h"

#include "common/busycursor.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "pagefiles/fileplatform.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString TooLargeText = QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。");
const QString CannotOpenText = QStringLiteral("ﾌｧｲﾙを開くことができません。: ");
// The system's reason comes in English: the sentence before it says in
// Japanese what failed and on which file.
const QString CannotSaveText = QStringLiteral("ﾌｧｲﾙを保存できませんでした。: ");

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
};

ReadResult readWhole(const QString& path) {
    std::optional<QByteArray> bytes = PageFiles::readFileBytes(path);
    return bytes ? ReadResult{true, std::move(*bytes)} : ReadResult{};
}

} // namespace

std::optional<QByteArray> PageFiles::readFileBytes(const QString& path) {
    // Only regular files are opened: reading a FIFO or a device could wait
    // for ever, with every unsaved document held hostage.
    if (!FilePlatform::isRegularFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

PageFiles::PageFiles(const AppServices& services)
    : m_services(services) {}

bool PageFiles::confirm(QWidget* parent, const QString& text,
                        MessageBoxes::Answer defaultButton) const {
    return m_services.messages.show(parent, text, ProgramTitle, MessageBoxes::Icon::Exclamation,
                                    MessageBoxes::Buttons::YesNo,
                                    defaultButton) == MessageBoxes::Answer::Yes;
}

void PageFiles::fail(QWidget* parent, const QString& text, const QString& title) const {
    m_services.messages.show(parent, text, title, MessageBoxes::Icon::Exclamation,
                             MessageBoxes::Buttons::Ok);
}

std::optional<LoadedPage> PageFiles::readPage(QWidget* parent, const QString& path) const {
    return read(parent, path, std::nullopt);
}

std::optional<LoadedPage> PageFiles::readPageAs(QWidget* parent, const QString& path,
                                                TextEncoding encoding) const {
    return read(parent, path, encoding);
}

std::optional<LoadedPage> PageFiles::read(QWidget* parent, const QString& path,
                                          std::optional<TextEncoding> encoding) const {
    ReadResult read;
    DecodedText decoded;
    {
        // The busy pointer only while working: never over a message box.
        const BusyCursor busy;
        read = readWhole(path);
        if (read.ok)
            decoded = encoding ? decodeTextAs(read.bytes, chosenEncoding(read.bytes, *encoding))
                               : decodeText(read.bytes);
    }
    if (!read.ok) {
        fail(parent, CannotOpenText + path, FileOpenTitle);
        return std::nullopt;
    }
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
    return LoadedPage{decoded.text, DocumentFile{path, decoded.format, FilePlatform::stampOf(path),
                                                 decoded.mixedLineEnds}};
}

SaveOutcome PageFiles::savePage(QWidget* parent, SaveRequest request) const {
    SaveOutcome outcome;
    request.onDisk = FilePlatform::stampOf(request.file.path);
    const SaveDecision decision = decideSave(request);
    if (decision.refused) {
        if (!decision.refusal.isEmpty())
            fail(parent, decision.refusal, ProgramTitle);
        return outcome;
    }
    for (const SaveQuestion& question : decision.questions) {
        if (question.kind == SaveQuestion::Kind::DeclarationDisagrees)
            outcome.declarationAsked = decision.declarationKey;
        if (!confirm(parent, question.text, question.defaultButton))
            return outcome;
    }

    const QString& path = request.file.path;
    QString failure;
    {
        const BusyCursor busy;
        failure = writeFileBytes(path, decision.bytes);
    }
    if (!failure.isEmpty()) {
        fail(parent, CannotSaveText + path + QStringLiteral("\r\n") + failure, ProgramTitle);
        return outcome;
    }
    outcome.written = true;
    outcome.file = DocumentFile{path, decision.format, FilePlatform::stampOf(path), false};
    outcome.rewrite = decision.rewrite;
    return outcome;
}

bool PageFiles::writePage(QWidget* parent, DocumentFile& file, const QString& text) const {
    SaveRequest request;
    request.text = text;
    request.file = file;
    const SaveOutcome outcome = savePage(parent, request);
    if (outcome.written)
        file = outcome.file;
    return outcome.written;
}

namespace {

// Writes the bytes into the file itself rather than a new file: for a file
// with several names, each of which must see the new text, and for a file in
// a folder that takes no new files. The room for the new bytes is taken
// before a byte of the old is changed, so a full disc or a size limit stops
// the write with the file untouched; should the write still break off, the
// old bytes are put back.
QString writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return file.errorString();
    const QByteArray old = file.readAll();
    if (const QString refused = FilePlatform::reserveSpace(file, bytes.size()); !refused.isEmpty())
        return refused;
    if (file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size()))
        return QString();
    const QString reason = file.errorString();
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    return reason;
}

} // namespace

QString PageFiles::writeFileBytes(const QString& path, const QByteArray& bytes) {
    const FilePlatform::Ownership ownership = FilePlatform::ownershipOf(path);
    // Replacing the file would split its names: the others would keep the
    // old text.
    if (ownership.known && ownership.links > 1)
        return writeInPlace(path, bytes);
    QSaveFile out(path);
    // Unbuffered, so that a write the disc refuses fails here: a buffered
    // write that fails only as commit flushes it would still replace the
    // file with the part that was written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder that takes no new files: the file itself may still be
        // writable.
        const QString reason = out.errorString();
        return ownership.known ? writeInPlace(path, bytes) : reason;
    }
    // The room first: a full disc or a size limit is then told by its name.
    QString reason = FilePlatform::reserveSpace(out, bytes.size());
    if (reason.isEmpty() && out.write(bytes) != bytes.size())
        reason = out.errorString();
    if (!reason.isEmpty()) {
        // The unfinished new file is removed with out.
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    FilePlatform::restoreOwnership(path, ownership);
    return QString();
}

bool PageFiles::refuseIfTooLarge(QWidget* parent, const QString& path, NamePath namePath) const {
    if (QFileInfo(path).size() <= SizeLimit)
        return true;
    const QString text =
        namePath == NamePath::Yes ? TooLargeText + QStringLiteral("\r\n") + path : TooLargeText;
    fail(parent, text, FileOpenTitle);
    return false;
}
