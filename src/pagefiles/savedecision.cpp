#include "pagefiles/savedecision.h"

#include "encoding/charsetdeclaration.h"
#include "pagefiles/pagefiles.h"

namespace {

using Answer = MessageBoxes::Answer;
using Kind = SaveQuestion::Kind;

QString unencodableText(const QString& character, TextEncoding encoding) {
    return QStringLiteral("「%1」(%2) は %3 で保存できない文字です。")
        .arg(character, codePointName(character), encodingName(encoding));
}

// The declaration renamed after the encoding, unless it means that encoding
// already: "utf-8" stays as the author wrote it. A declaration without a name
// is no place to write one into. It is renamed even where a byte order mark
// will decide, so that the page still says the same without one.
std::optional<DeclarationRewrite> rewriteFor(const QString& text, TextEncoding encoding) {
    TextFormat named;
    named.encoding = encoding;
    const DeclarationAgreement agreement = declarationAgreement(text, named);
    const CharsetDeclaration& declaration = agreement.declaration;
    const QString name = encodingName(encoding);
    if (agreement.agrees || declaration.length == 0 || declaration.name == name)
        return std::nullopt;
    return DeclarationRewrite{declaration.position, declaration.length, name};
}

QString rewritten(QString text, const std::optional<DeclarationRewrite>& rewrite) {
    if (rewrite)
        text.replace(rewrite->position, rewrite->length, rewrite->name);
    return text;
}

// A saved page ends with one line end; a preview copy gets one more whatever
// it ends with, as it always has.
EncodedText encodePage(SavePurpose purpose, const QString& text, const TextFormat& format) {
    switch (purpose) {
    case SavePurpose::Preview:
        return encodeText(text + u'\n', format);
    case SavePurpose::ReplaceInFiles:
        // Every byte but the replaced text stays as it was, the end of the
        // file included.
        return encodeText(text, format);
    default:
        return encodeText(withFinalLineEnd(text), format);
    }
}

SaveDecision refusedWith(const QString& refusal) {
    SaveDecision decision;
    decision.refused = true;
    decision.refusal = refusal;
    return decision;
}

} // namespace

TextFormat withEncoding(TextFormat format, TextEncoding encoding, bool bom) {
    if (format.encoding != encoding)
        format.fileCodes.reset();
    format.encoding = encoding;
    format.bom = bom;
    return format;
}

SaveDecision decideSave(const SaveRequest& request) {
    const SavePurpose purpose = request.purpose;
    SaveDecision decision;
    decision.format = request.file.format;
    if (purpose == SavePurpose::Convert)
        decision.rewrite = rewriteFor(request.text, decision.format.encoding);
    decision.text = rewritten(request.text, decision.rewrite);

    EncodedText encoded = encodePage(purpose, decision.text, decision.format);
    if (!encoded.ok()) {
        const QString refusal = unencodableText(encoded.unencodable, decision.format.encoding);
        // The user chose the encoding to convert to; and UTF-8 cannot be
        // offered instead of itself.
        if (purpose == SavePurpose::Convert || purpose == SavePurpose::ReplaceInFiles ||
            decision.format.encoding == TextEncoding::Utf8)
            return refusedWith(refusal);
        const TextFormat utf8 =
            withEncoding(decision.format, TextEncoding::Utf8,
                         purpose == SavePurpose::Preview || decision.format.bom);
        // Written as UTF-8, the page must say so, or browsers read it in the
        // encoding it still names.
        const std::optional<DeclarationRewrite> rewrite =
            rewriteFor(request.text, TextEncoding::Utf8);
        const QString text = rewritten(request.text, rewrite);
        const EncodedText fallback = encodePage(purpose, text, utf8);
        if (!fallback.ok())
            return refusedWith(refusal);
        if (purpose == SavePurpose::Save)
            decision.questions.append({Kind::Unencodable,
                                       refusal + QStringLiteral("\r\nUTF-8 で保存しますか ?"),
                                       Answer::Yes});
        decision.format = utf8;
        decision.rewrite = rewrite;
        decision.text = text;
        encoded = fallback;
    }
    decision.bytes = encoded.bytes;
    if (purpose == SavePurpose::Preview)
        return decision;

    const QString& path = request.file.path;
    const FileStamp& seen = request.file.stamp;
    const bool changedOnDisk = !seen.isNull() && !request.onDisk.isNull() && request.onDisk != seen;
    if (purpose == SavePurpose::ReplaceInFiles) {
        // Files past the size limit are replaced too: they are not opened
        // for editing, so nothing is lost by their growing.
        if (changedOnDisk)
            return refusedWith(
                QStringLiteral("読み込んだ後で他のﾌﾟﾛｸﾞﾗﾑによって変更されています。"));
        return decision;
    }
    if (purpose == SavePurpose::Save) {
        const DeclarationAgreement agreement = declarationAgreement(decision.text, decision.format);
        const QString& declared = agreement.declaration.name;
        const QString name = encodingName(decision.format.encoding);
        const QString key = declared.toLower() + u'|' + name;
        if (!agreement.agrees && key != request.declarationAnswered) {
            decision.questions.append(
                {Kind::DeclarationDisagrees,
                 QStringLiteral("このﾍﾟｰｼﾞは charset=%1 と宣言していますが、%2 で保存されます。"
                                "\r\nこのまま保存しますか ?")
                     .arg(declared, name),
                 Answer::Yes});
            decision.declarationKey = key;
        }
    }
    // Enter must not write what the editor will refuse to open.
    if (decision.bytes.size() > PageFiles::SizeLimit)
        decision.questions.append(
            {Kind::TooLarge,
             path + QStringLiteral("\r\n保存するとﾌｧｲﾙが 65000 ﾊﾞｲﾄを超え、"
                                   "次からは開けなくなります。\r\n保存しますか ?"),
             Answer::No});
    if (changedOnDisk)
        decision.questions.append(
            {Kind::ChangedOnDisk,
             path + QStringLiteral("\r\nこのﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑによって変更されています。"
                                   "上書きしますか ?"),
             Answer::Yes});
    return decision;
}
