/*
 * Finds the encoding a page declares, the way a browser looks before it knows the encoding: first
 * an XML declaration at the very start, otherwise the first <meta> that names a charset, either
 * through a charset attribute or through http-equiv="content-type" with a content attribute. One
 * scanner template reads text and raw bytes alike, comparing only ASCII units. The result gives
 * the name's position and length in the page, so the name can be rewritten, and the encoding that
 * encodingForCharsetName maps it to. declarationAgreement then weighs that declaration against the
 * format a file was read in.
 */
#include "encoding/charsetdeclaration.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Declarations that begin further into the page do not count.
constexpr qsizetype ScanLimit = 1024;

// The names browsers know for the encodings this program reads.
constexpr std::pair<const char*, TextEncoding> CharsetNames[] = {
    {"csshiftjis", TextEncoding::Cp932},
    {"ms932", TextEncoding::Cp932},
    {"ms_kanji", TextEncoding::Cp932},
    {"shift-jis", TextEncoding::Cp932},
    {"shift_jis", TextEncoding::Cp932},
    {"sjis", TextEncoding::Cp932},
    {"windows-31j", TextEncoding::Cp932},
    {"x-sjis", TextEncoding::Cp932},
    {"cseucpkdfmtjapanese", TextEncoding::EucJp},
    {"euc-jp", TextEncoding::EucJp},
    {"x-euc-jp", TextEncoding::EucJp},
    {"csiso2022jp", TextEncoding::Iso2022Jp},
    {"iso-2022-jp", TextEncoding::Iso2022Jp},
    {"unicode-1-1-utf-8", TextEncoding::Utf8},
    {"unicode11utf8", TextEncoding::Utf8},
    {"unicode20utf8", TextEncoding::Utf8},
    {"utf-8", TextEncoding::Utf8},
    {"utf8", TextEncoding::Utf8},
    {"x-unicode20utf8", TextEncoding::Utf8},
    // UTF-16 named in a page that is readable as ASCII: really UTF-8.
    {"csunicode", TextEncoding::Utf8},
    {"iso-10646-ucs-2", TextEncoding::Utf8},
    {"ucs-2", TextEncoding::Utf8},
    {"unicode", TextEncoding::Utf8},
    {"unicodefeff", TextEncoding::Utf8},
    {"unicodefffe", TextEncoding::Utf8},
    {"utf-16", TextEncoding::Utf8},
    {"utf-16be", TextEncoding::Utf8},
    {"utf-16le", TextEncoding::Utf8},
};

// Lowers only ASCII letters; every other unit, including bytes above 0x7F, passes unchanged, so
// names match case-insensitively in ASCII alone.
constexpr char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

constexpr bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

constexpr bool isLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// [begin, end) of the text or bytes searched.
struct Span {
    // A begin of -1 marks a null span, meaning nothing was found; this is distinct from an empty
    // span, where begin equals end.
    qsizetype begin = -1;
    qsizetype end = -1;

    bool isNull() const { return begin < 0; }
};

// Reads a page the way a browser looks for a declaration before it knows the
// encoding: only ASCII matters, so text and bytes are read alike.
template <typename View> class DeclarationScanner {
public:
    explicit DeclarationScanner(View view)
        : m_view(view) {}

    CharsetDeclaration find() {
        // The XML declaration is not bounded by ScanLimit; its "?>" is searched for over the whole
        // page.
        if (const Span name = xmlDeclarationName(); isName(name))
            return declaration(name);
        // Only tags that begin before the limit count; a tag begun before it is still read to its
        // end, past the limit if need be.
        const qsizetype limit = std::min(size(), ScanLimit);
        qsizetype i = 0;
        while (i < limit) {
            if (at(i) != u'<') {
                ++i;
            } else if (startsWith(i, "<!--")) {
                // The search starts at i + 2 so that "<!-->" closes itself: its "-->" is found at
                // i + 2, and scanning resumes at i + 5.
                const qsizetype end = indexOf("-->", i + 2);
                if (end < 0)
                    break;
                i = end + 3;
            } else if (startsWith(i, "<meta") && (isBlank(at(i + 5)) || at(i + 5) == u'/')) {
                i += 5;
                // metaName moves i past the whole tag, so a meta without a usable name is skipped
                // and the scan goes on after it.
                if (const Span name = metaName(i); isName(name))
                    return declaration(name);
            } else if (isLetter(at(i + 1)) || (at(i + 1) == u'/' && isLetter(at(i + 2)))) {
                // Any other tag, skipped whole so that a ">" inside a quoted
                // value does not end it.
                i += 1;
                while (i < size() && !isBlank(at(i)) && at(i) != u'>')
                    ++i;
                // Attributes are consumed until the null name, which leaves i just after the tag's
                // ">".
                while (!attribute(i).name.isNull()) {
                }
            } else if (at(i + 1) == u'!' || at(i + 1) == u'/' || at(i + 1) == u'?') {
                // Comments of other shapes, end tags not followed by a letter, and "<?" run to the
                // next ">", with no regard for quotes.
                const qsizetype end = indexOf(">", i + 1);
                if (end < 0)
                    break;
                i = end + 1;
            } else {
                // A "<" followed by anything else is plain text.
                ++i;
            }
        }
        return {};
    }

private:
    struct Attribute {
        Span name;
        Span value;
    };

    // A charset attribute with an empty value, or none ("<meta charset>"),
    // names nothing: a browser goes on to the next tag, and there is no name
    // to rewrite.
    static bool isName(Span span) { return !span.isNull() && span.end > span.begin; }

    qsizetype size() const { return m_view.size(); }
    // Reading 0 past the end lets lookaheads such as at(i + 5) skip bounds checks, because 0
    // equals none of the characters tested.
    char16_t at(qsizetype i) const { return i < size() ? char16_t(unit(i)) : char16_t(0); }
    char16_t unit(qsizetype i) const {
        // Bytes are read unsigned, so a high byte becomes 0x80 to 0xFF and never equals an ASCII
        // character.
        if constexpr (std::is_same_v<View, QByteArrayView>)
            return uchar(m_view[i]);
        else
            return m_view[i].unicode();
    }

    // lowerAscii is matched in any case.
    bool startsWith(qsizetype i, const char* lowerAscii) const {
        // Only the page's unit is lowered, so lowerAscii must already be lowercase.
        for (; *lowerAscii; ++lowerAscii, ++i) {
            if (i >= size() || lower(at(i)) != char16_t(*lowerAscii))
                return false;
        }
        return true;
    }
    // end limits only where a match may begin.
    qsizetype indexOf(const char* lowerAscii, qsizetype from, qsizetype end = -1) const {
        if (end < 0)
            end = size();
        for (qsizetype i = from; i < end; ++i) {
            if (startsWith(i, lowerAscii))
                return i;
        }
        return -1;
    }
    bool equals(Span span, const char* lowerAscii) const {
        return qsizetype(std::char_traits<char>::length(lowerAscii)) == span.end - span.begin &&
               startsWith(span.begin, lowerAscii);
    }
    void skipBlanks(qsizetype& i) const {
        while (i < size() && isBlank(at(i)))
            ++i;
    }

    // The next attribute of a tag from i; a null name at the tag's end,
    // where i is left after the ">".
    Attribute attribute(qsizetype& i) const {
        // Slashes between attributes are skipped like blanks.
        while (i < size() && (isBlank(at(i)) || at(i) == u'/'))
            ++i;
        if (i >= size() || at(i) == u'>') {
            ++i;
            return {};
        }
        Attribute result;
        result.name.begin = i;
        // A name may begin with "=".
        ++i;
        while (i < size() && !isBlank(at(i)) && at(i) != u'/' && at(i) != u'>' && at(i) != u'=')
            ++i;
        result.name.end = i;
        skipBlanks(i);
        // An attribute without "=" gets an empty value placed at i.
        if (at(i) != u'=') {
            result.value = {i, i};
            return result;
        }
        ++i;
        skipBlanks(i);
        const char16_t quote = at(i);
        if (quote == u'"' || quote == u'\'') {
            result.value.begin = ++i;
            while (i < size() && at(i) != quote)
                ++i;
            result.value.end = i;
            // A value whose quote never closes runs to the end of the input.
            if (i < size())
                ++i;
        } else {
            result.value.begin = i;
            while (i < size() && !isBlank(at(i)) && at(i) != u'>')
                ++i;
            result.value.end = i;
        }
        return result;
    }

    // The charset of the <meta> whose attributes begin at i.
    Span metaName(qsizetype& i) const {
        Span charset, content;
        bool contentType = false;
        for (Attribute a = attribute(i); !a.name.isNull(); a = attribute(i)) {
            // The first charset and the first content win, and later duplicates are ignored; any
            // one http-equiv of content-type is enough.
            if (equals(a.name, "charset") && charset.isNull())
                charset = a.value;
            else if (equals(a.name, "content") && content.isNull())
                content = a.value;
            else if (equals(a.name, "http-equiv"))
                contentType = contentType || equals(a.value, "content-type");
        }
        // A charset attribute, even an empty one, means content is never consulted; an empty
        // charset then names nothing, and the meta is skipped.
        if (!charset.isNull())
            return trimmed(charset);
        if (contentType && !content.isNull())
            return nameInContent(content);
        return {};
    }

    // "text/html; charset=EUC-JP": the name after "charset=", quoted or up
    // to a blank or ";".
    Span nameInContent(Span content) const {
        for (qsizetype from = content.begin;;) {
            const qsizetype found = indexOf("charset", from, content.end);
            if (found < 0)
                return {};
            qsizetype i = found + 7;
            while (i < content.end && isBlank(at(i)))
                ++i;
            // The next search begins at i, just past this "charset" and its blanks, so "charsetx;
            // charset=x" finds the second one.
            if (i >= content.end || at(i) != u'=') {
                from = i;
                continue;
            }
            ++i;
            while (i < content.end && isBlank(at(i)))
                ++i;
            const char16_t quote = at(i);
            Span name;
            if (i < content.end && (quote == u'"' || quote == u'\'')) {
                name.begin = i + 1;
                name.end = name.begin;
                while (name.end < content.end && at(name.end) != quote)
                    ++name.end;
                // An unclosed quote names nothing.
                if (name.end >= content.end)
                    return {};
            } else {
                name.begin = i;
                name.end = i;
                while (name.end < content.end && !isBlank(at(name.end)) && at(name.end) != u';')
                    ++name.end;
            }
            // For example, the content "text/html; charset=EUC-JP" has "charset" at offset 11 and
            // "=" at 18, so the name spans 19 to 25, "EUC-JP".
            return name.end > name.begin ? name : Span();
        }
    }

    // <?xml version="1.0" encoding="EUC-JP"?> at the very beginning.
    Span xmlDeclarationName() const {
        // "<?xml" must stand at offset 0 and be followed by a blank.
        if (!startsWith(0, "<?xml") || !isBlank(at(5)))
            return {};
        const qsizetype end = indexOf("?>", 5);
        if (end < 0)
            return {};
        for (qsizetype from = 5;;) {
            const qsizetype found = indexOf("encoding", from, end);
            if (found < 0)
                return {};
            qsizetype i = found + 8;
            skipBlanks(i);
            if (at(i) != u'=') {
                from = i;
                continue;
            }
            ++i;
            skipBlanks(i);
            const char16_t quote = at(i);
            // Unlike content, the XML encoding must be quoted; an unquoted value gives nothing.
            if (quote != u'"' && quote != u'\'')
                return {};
            Span name{i + 1, i + 1};
            while (name.end < end && at(name.end) != quote)
                ++name.end;
            // The closing quote must lie before "?>", otherwise nothing is named.
            return name.end < end ? trimmed(name) : Span();
        }
    }

    Span trimmed(Span span) const {
        while (span.begin < span.end && isBlank(at(span.begin)))
            ++span.begin;
        while (span.end > span.begin && isBlank(at(span.end - 1)))
            --span.end;
        return span;
    }

    CharsetDeclaration declaration(Span name) const {
        CharsetDeclaration result;
        // Position and length count units of the scanned view: characters for text, bytes for
        // bytes.
        result.position = name.begin;
        result.length = name.end - name.begin;
        result.name.reserve(result.length);
        for (qsizetype i = name.begin; i < name.end; ++i)
            result.name += QChar(at(i));
        // Left empty when the name is not in CharsetNames.
        result.encoding = encodingForCharsetName(result.name);
        return result;
    }

    View m_view;
};

} // namespace

CharsetDeclaration findCharsetDeclaration(QStringView text) {
    return DeclarationScanner<QStringView>(text).find();
}

CharsetDeclaration findCharsetDeclaration(QByteArrayView bytes) {
    return DeclarationScanner<QByteArrayView>(bytes).find();
}

DeclarationAgreement declarationAgreement(QStringView text, const TextFormat& format) {
    DeclarationAgreement agreement;
    agreement.declaration = findCharsetDeclaration(text);
    // As in a browser, a byte order mark outweighs any declaration.
    agreement.bomDecides = format.bom;
    // A declaration that is found but whose name is unknown has an empty encoding, which never
    // equals the format's, so it disagrees unless a byte order mark decides.
    agreement.agrees = format.bom || !agreement.declaration.found() ||
                       agreement.declaration.encoding == format.encoding;
    return agreement;
}

// Trims blanks and then matches the whole name against the table, ignoring ASCII case; for
// example, " Shift_JIS " gives Cp932, and "shift_jis2" gives nothing.
std::optional<TextEncoding> encodingForCharsetName(QStringView name) {
    qsizetype begin = 0, end = name.size();
    while (begin < end && isBlank(name[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(name[end - 1].unicode()))
        --end;
    const QStringView key = name.sliced(begin, end - begin);
    for (const auto& [label, encoding] : CharsetNames) {
        const qsizetype length = qsizetype(std::char_traits<char>::length(label));
        if (length != key.size())
            continue;
        bool same = true;
        // The labels are stored lowercase, so only the key is lowered.
        for (qsizetype i = 0; same && i < length; ++i)
            same = lower(key[i].unicode()) == char16_t(label[i]);
        if (same)
            return encoding;
    }
    return std::nullopt;
}
