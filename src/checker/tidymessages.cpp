/*
 * Turns libtidy message codes into Japanese texts with a severity of our own. A static hash, built
 * on first use, maps each code to a kind and a UTF-16 template with %1, %2… slots.
 * japaneseTidyMessage looks up the code and fills the slots from the arguments in libtidy's order.
 * An unknown code yields an empty text, which tells the caller to keep libtidy's own wording.
 */
#include "checker/pagechecker.h"

#include <tidy/tidy.h>

#include <QHash>

namespace {

// text points at a u"" literal with static storage, so the table holds no QString objects and
// copying an Entry copies only a pointer.
struct Entry {
    ProblemKind kind;
    const char16_t* text;
};

// Our words for the parser's messages, keyed by its code; %1, %2... are its
// arguments in its own order. Element arguments come as "<img>" where the
// parser's own text shows them so, and bare ("div") where it adds the
// brackets itself. The kind is ours: a tag left open or crossed is an error
// for a hand-coder even where the parser, repairing it, calls it a warning.
const QHash<uint, Entry>& table() {
    using K = ProblemKind;
    // As a function-local static the hash is built once, on the first call, and C++ makes that
    // initialisation thread-safe, so checks running on several threads share one table. Templates
    // may use their slots in any order, repeat them or skip them: MISSING_ENDTAG_BEFORE puts %2
    // before %1, and REPEATED_ATTRIBUTE uses %1 and %3 only.
    static const QHash<uint, Entry> entries{
        {MISSING_ENDTAG_FOR, {K::Error, u"<%1> が閉じられていません（</%1> がありません）。"}},
        {MISSING_ENDTAG_BEFORE, {K::Error, u"%2 の前に </%1> がありません。"}},
        {MISSING_ENDTAG_OPTIONAL, {K::Info, u"</%1> は省略されています。"}},
        {NON_MATCHING_ENDTAG,
         {K::Error, u"タグが交差しています。</%2> の前に、中で開いたタグを閉じてください。"}},
        {UNEXPECTED_ENDTAG, {K::Error, u"</%1> に対応する開始タグがありません。"}},
        {UNEXPECTED_ENDTAG_ERR, {K::Error, u"</%1> に対応する開始タグがありません。"}},
        {UNEXPECTED_ENDTAG_IN, {K::Error, u"<%2> の中に、対応する開始タグのない </%1> があります。"}},
        {MISSING_STARTTAG, {K::Error, u"<%1> の開始タグがありません。"}},
        {INSERTING_TAG, {K::Warning, u"<%1> の開始タグがありません（ブラウザが補います）。"}},
        {DISCARDING_UNEXPECTED, {K::Error, u"%1 はここに書けません（ブラウザは無視します）。"}},
        {UNKNOWN_ELEMENT, {K::Error, u"%1 は HTML の要素ではありません。"}},
        {UNKNOWN_ELEMENT_LOOKS_CUSTOM, {K::Error, u"%1 は HTML の要素ではありません。"}},
        {PROPRIETARY_ELEMENT, {K::Warning, u"%1 は標準の HTML にない要素です。"}},
        {REMOVED_HTML5, {K::Info, u"%1 は HTML5 で廃止された要素です。"}},
        {OBSOLETE_ELEMENT, {K::Warning, u"%1 は古い要素です（%2 を使ってください）。"}},
        {ELEMENT_VERS_MISMATCH_ERROR, {K::Warning, u"%1 は %2 では使えません。"}},
        {ELEMENT_VERS_MISMATCH_WARN, {K::Warning, u"%1 は %2 では使えません。"}},
        {TAG_NOT_ALLOWED_IN, {K::Error, u"%1 は <%2> の中に書けません。"}},
        {CANT_BE_NESTED, {K::Error, u"%1 は入れ子にできません。"}},
        {ILLEGAL_NESTING, {K::Warning, u"%1 は入れ子にしないでください。"}},
        {NESTED_EMPHASIS, {K::Warning, u"%1 が二重になっています。"}},
        {COERCE_TO_ENDTAG, {K::Error, u"<%1> は </%2> の書き間違いではありませんか。"}},
        {REPLACING_ELEMENT, {K::Warning, u"%1 は %2 と読まれます。"}},
        {REPLACING_UNEX_ELEMENT, {K::Error, u"%1 はここに書けません（%2 と読まれます）。"}},
        {USING_BR_INPLACE_OF, {K::Error, u"%1 は <BR> と読まれます。"}},
        {ELEMENT_NOT_EMPTY, {K::Warning, u"%1 が空でないか、閉じられていません。"}},
        {CONTENT_AFTER_BODY, {K::Warning, u"</BODY> の後に内容があります。"}},
        {TOO_MANY_ELEMENTS, {K::Error, u"%1 が多すぎます（一つだけ書けます）。"}},
        {TOO_MANY_ELEMENTS_IN, {K::Error, u"<%2> の中に %1 が多すぎます。"}},
        {DUPLICATE_FRAMESET, {K::Error, u"FRAMESET が二つあります。"}},
        {MISSING_TITLE_ELEMENT, {K::Warning, u"<TITLE> がありません。"}},
        {MISSING_DOCTYPE, {K::Info, u"<!DOCTYPE> 宣言がありません。"}},
        {MALFORMED_DOCTYPE, {K::Warning, u"<!DOCTYPE> 宣言の書き方が正しくありません。"}},
        {DOCTYPE_AFTER_TAGS, {K::Warning, u"<!DOCTYPE> はページの先頭に書いてください。"}},
        {FOUND_STYLE_IN_BODY, {K::Warning, u"<STYLE> が <BODY> の中にあります。<HEAD> に移してください。"}},
        {MISSING_ATTRIBUTE, {K::Error, u"%1 に必要な属性「%2」がありません。"}},
        {MISSING_ATTR_VALUE, {K::Warning, u"%1 の属性「%2」に値がありません。"}},
        {REPEATED_ATTRIBUTE, {K::Error, u"%1 の属性「%3」が二度書かれています。"}},
        {JOINING_ATTRIBUTE, {K::Error, u"%1 の属性「%2」が二度書かれています。"}},
        {BAD_ATTRIBUTE_VALUE, {K::Warning, u"%1 の属性「%2」の値「%3」は正しくありません。"}},
        {BAD_ATTRIBUTE_VALUE_REPLACED, {K::Warning, u"%1 の属性「%2」の値「%3」は正しくありません。"}},
        {ATTRIBUTE_VALUE_REPLACED, {K::Warning, u"%1 の属性「%2」の値「%3」は正しくありません。"}},
        {PROPRIETARY_ATTRIBUTE, {K::Warning, u"%1 の属性「%2」は標準の HTML にありません。"}},
        {PROPRIETARY_ATTR_VALUE, {K::Warning, u"%1 の属性値「%2」は標準の HTML にありません。"}},
        {MISMATCHED_ATTRIBUTE_ERROR, {K::Warning, u"%3 には属性「%2」は使えません。"}},
        {MISMATCHED_ATTRIBUTE_WARN, {K::Warning, u"%3 には属性「%2」は使えません。"}},
        {INVALID_ATTRIBUTE, {K::Error, u"%1 の属性名「%2」は正しくありません。"}},
        {MISSING_QUOTEMARK, {K::Error, u"%1 の属性値の閉じ引用符がありません。"}},
        {SUSPECTED_MISSING_QUOTE, {K::Error, u"属性値の引用符が抜けているようです。"}},
        {UNEXPECTED_QUOTEMARK, {K::Warning, u"%1 に余分な引用符があります。"}},
        {UNEXPECTED_GT, {K::Error, u"%1 に閉じる「>」がありません。"}},
        {UNEXPECTED_EQUALSIGN, {K::Warning, u"%1 に余分な「=」があります。"}},
        {UNEXPECTED_END_OF_FILE, {K::Error, u"%1 の途中でページが終わっています。"}},
        {UNEXPECTED_END_OF_FILE_ATTR, {K::Error, u"%1 の属性の途中でページが終わっています。"}},
        {UNESCAPED_AMPERSAND, {K::Warning, u"「&」は「&amp;」と書いてください。"}},
        {UNKNOWN_ENTITY,
         {K::Warning, u"「%1」は知られていない文字参照です。「&」そのものなら「&amp;」と書いてください。"}},
        {MISSING_SEMICOLON, {K::Warning, u"文字参照「%1」が「;」で終わっていません。"}},
        {MISSING_SEMICOLON_NCR, {K::Warning, u"文字参照「%1」が「;」で終わっていません。"}},
        {INVALID_NCR, {K::Warning, u"%1 の文字参照 %2 は正しくありません。"}},
        {APOS_UNDEFINED, {K::Warning, u"&apos; は HTML では使えません。&#39; と書いてください。"}},
        {MALFORMED_COMMENT, {K::Warning, u"コメントの中に「--」があります。"}},
        {MALFORMED_COMMENT_WARN, {K::Warning, u"コメントの中に「--」があります。"}},
        {MALFORMED_COMMENT_DROPPING, {K::Error, u"コメントの書き方が正しくありません（「<!--」の「-」が足りません）。"}},
        {MALFORMED_COMMENT_EOS, {K::Error, u"コメントが閉じられていません（「-->」がありません）。"}},
        {BACKSLASH_IN_URI, {K::Warning, u"%1 の URL に「\\」があります。「/」に直してください。"}},
        {FIXED_BACKSLASH, {K::Warning, u"%1 の URL に「\\」があります。「/」に直してください。"}},
        {WHITE_IN_URI, {K::Warning, u"%1 の URL に空白があります。"}},
        {NEWLINE_IN_URI, {K::Warning, u"%1 の URL の途中で改行しています。"}},
        {ILLEGAL_URI_REFERENCE, {K::Warning, u"%1 の URL に使えない文字があります。"}},
        {ESCAPED_ILLEGAL_URI, {K::Warning, u"%1 の URL に使えない文字があります。"}},
        {ILLEGAL_URI_CODEPOINT, {K::Warning, u"%1 の URL に使えない文字があります。"}},
        {INVALID_SGML_CHARS, {K::Warning, u"%1 に使えない文字 %2 があります。"}},
        {VENDOR_SPECIFIC_CHARS, {K::Warning, u"%1 に機種依存の文字 %2 があります。"}},
        {ID_NAME_MISMATCH, {K::Warning, u"%1 の ID と NAME の値が違います。"}},
        {XML_ID_SYNTAX, {K::Info, u"%1 の ID「%2」は XML の ID の書き方です。"}},
        {NOFRAMES_CONTENT, {K::Warning, u"%1 が NOFRAMES の外にあります。"}},
        {BAD_SUMMARY_HTML5, {K::Info, u"%1 の SUMMARY 属性は HTML5 で廃止されました。"}},
        {XML_DECLARATION_DETECTED, {K::Info, u"XML 宣言があります。"}},
        {SPACE_PRECEDING_XMLDECL, {K::Warning, u"XML 宣言の前に空白があります。"}},
        {ANCHOR_NOT_UNIQUE, {K::Error, u"%1 のアンカー「%2」はすでに使われています。"}},
        {BAD_CDATA_CONTENT, {K::Warning, u"ここに「</」と英字は書けません。"}},
    };
    // Returned by reference, so a lookup never copies the hash.
    return entries;
}

} // namespace

// The kind in the result always comes from the table, whatever severity libtidy itself gave the
// message.
TidyMessageText japaneseTidyMessage(uint code, const QStringList& arguments) {
    const auto found = table().constFind(code);
    if (found == table().constEnd())
        return {};
    // The literal ends in a null character, and fromUtf16 reads up to it.
    QString text = QString::fromUtf16(found->text);
    // Arguments are replaced in one pass, so that a "%2" inside an argument
    // stays as it is.
    QString result;
    // Reserving space is only a hint for the buffer size; the string still grows past it when the
    // arguments are longer.
    result.reserve(text.size() + 32);
    // A slot is "%" followed by one digit, so "%12" reads as slot 1 followed by "2"; a "%"
    // followed by anything else is copied as it is. Example: MISSING_ENDTAG_BEFORE with arguments
    // ["a", "<div>"] gives "<div> の前に </a> がありません。", and REPEATED_ATTRIBUTE with ["<img>", "x",
    // "alt"] gives "<img> の属性「alt」が二度書かれています。", leaving out the unused second argument.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            const int index = text[i + 1].digitValue() - 1;
            // A slot with no matching argument becomes empty text rather than raising an error.
            result += index < arguments.size() ? arguments[index] : QString();
            // Skips the digit that was just used.
            ++i;
        } else {
            result += text[i];
        }
    }
    return {result, found->kind};
}
