/*
 * Replaces all matches in one found file on disk and reports whether it was replaced, skipped or
 * failed, with a reason for the last two.
 */
#include "findinfiles/folderreplace.h"

#include "pagefiles/fileplatform.h"
#include "pagefiles/pagefiles.h"
#include "pagefiles/savedecision.h"
#include "editing/textreplace.h"

namespace {

using Status = FileReplaceOutcome::Status;

const QString ChangedText = QStringLiteral("検索の後で他のﾌﾟﾛｸﾞﾗﾑによって変更されています。");
const QString NotFoundText = QStringLiteral("置換する文字列が見つかりません。");
const QString NoRoundTripText =
    QStringLiteral("改行が混在しているため、置換した所のほかも変わってしまいます。");
const QString UnreadableText = QStringLiteral("ﾌｧｲﾙを読み込めません。");
const QString BinaryText = QStringLiteral("ﾃｷｽﾄではありません。");

FileReplaceOutcome outcome(Status status, const QString& reason, int count = 0) {
    return {status, count, reason};
}

} // namespace

FileReplaceOutcome replaceInFile(const FoundFile& file, const FindState& state) {
    // A file whose stamp differs from the stamp taken at the search is skipped before it is read.
    if (FilePlatform::stampOf(file.path) != file.stamp)
        return outcome(Status::Skipped, ChangedText);
    const std::optional<QByteArray> bytes = PageFiles::readFileBytes(file.path);
    if (!bytes)
        return outcome(Status::Failed, UnreadableText);
    const DecodedText decoded = decodeText(*bytes);
    if (decoded.isBinary)
        return outcome(Status::Skipped, BinaryText);
    // The binary check comes first; then a text that would not re-encode to the same bytes is
    // skipped.
    if (!decoded.roundTrips)
        return outcome(Status::Skipped, NoRoundTripText);
    const ReplaceAllResult replaced = replaceAll(decoded.text, state);
    if (replaced.count == 0)
        return outcome(Status::Skipped, NotFoundText);

    SaveRequest request;
    request.purpose = SavePurpose::ReplaceInFiles;
    request.text = replaced.applyTo(decoded.text);
    // decideSave gets both the stamp from the search and the stamp on disk now. Its refusal text
    // becomes the skip reason.
    request.file = DocumentFile{file.path, decoded.format, file.stamp, decoded.mixedLineEnds};
    request.onDisk = FilePlatform::stampOf(file.path);
    const SaveDecision decision = decideSave(request);
    if (decision.refused)
        return outcome(Status::Skipped, decision.refusal);
    // A non-empty string from writeFileBytes is the failure message shown in the report.
    const QString failure = PageFiles::writeFileBytes(file.path, decision.bytes);
    if (!failure.isEmpty())
        return outcome(Status::Failed, failure);
    return outcome(Status::Replaced, QString(), replaced.count);
}
