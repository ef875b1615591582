/*
 * Converts between characters and character references within a span of a page. Both directions go
 * through forEachPart, which splits the page with splitPageText and hands each run's overlap with
 * the span to a callback. toCharacterReferences writes non-ASCII text characters as "&#x...;":
 * either all of them, or only those the encoding cannot hold. fromCharacterReferences replaces
 * references by their characters where the encoding holds them. escapeMarkupCharacters escapes &,
 * < and > in plain text.
 */
#include "japanesetext/charreferences.h"

#include "encoding/textcodec.h"
#include "japanesetext/namedreferences.h"
#include "japanesetext/pagetext.h"

#include <algorithm>

namespace {

// Calls `onRun(part, kind)` for each piece of the part, in order.
template <typename OnRun> void forEachPart(QStringView page, int from, int to, OnRun onRun) {
    // from is clamped into the page and to into [from, size], so an inverted span gives nothing.
    from = std::clamp(from, 0, int(page.size()));
    to = std::clamp(to, from, int(page.size()));
    for (const PageRun& run : splitPageText(page)) {
        // Runs ending before the span are skipped. The loop stops at the first run starting at or
        // past to.
        if (run.end() <= from)
            continue;
        if (run.start >= to)
            break;
        const int start = std::max(run.start, from);
        const int end = std::min(run.end(), to);
        // A reference cut by the part's edge is no reference of the part.
        const PageRunKind kind =
            run.kind == PageRunKind::Reference && (start != run.start || end != run.end())
                ? PageRunKind::Text
                : run.kind;
        onRun(page.sliced(start, end - start), kind);
    }
}

// The character of "&...;", null when it names none.
QString referencedCharacters(QStringView reference) {
    // Drops the leading "&" and the trailing ";".
    const QStringView body = reference.sliced(1, reference.size() - 2);
    if (!body.startsWith(u'#'))
        return namedReferenceCharacters(body);
    // "&#x41;" reads the hex digits "41" and "&#65;" reads decimal. More than 8 digits are refused
    // before conversion. Empty digits, as in "&#x;", leave ok false.
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    bool ok = false;
    const QStringView digits = body.sliced(hex ? 2 : 1);
    // &#0;, &#xD800;, &#13; and &#128; all give null. Tab and line feed pass, but carriage return
    // does not.
    const qulonglong codePoint = digits.size() <= 8 ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
    // No NUL, no surrogates, nothing past Unicode, no controls but white space.
    if (!ok || codePoint == 0 || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        (codePoint < 0x20 && codePoint != u'\t' && codePoint != u'\n') ||
        (codePoint >= 0x7F && codePoint < 0xA0))
        return QString();
    const char32_t c = char32_t(codePoint);
    return QString::fromUcs4(&c, 1);
}

bool keepsMarkupMeaning(const QString& characters) {
    // Turning these four back into characters would change how the page parses, so they stay
    // references.
    return characters == u"&" || characters == u"<" || characters == u">" || characters == u"\"";
}

} // namespace

bool encodingHolds(TextEncoding encoding, QStringView character) {
    // Only the three legacy Japanese encodings are tested, by encoding the one character without a
    // BOM and asking whether that succeeded.
    if (encoding != TextEncoding::Cp932 && encoding != TextEncoding::EucJp &&
        encoding != TextEncoding::Iso2022Jp)
        return true; // UTF-8 and UTF-16 hold every character
    TextFormat format;
    format.encoding = encoding;
    format.bom = false;
    return encodeText(character.toString(), format).ok();
}

QString toCharacterReferences(QStringView page, int from, int to, TextEncoding encoding,
                              ReferenceChoice choice) {
    QString result;
    forEachPart(page, from, to, [&](QStringView part, PageRunKind kind) {
        if (kind != PageRunKind::Text) {
            result += part;
            return;
        }
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part[i];
            // A surrogate pair is one character. A lone surrogate is taken as one unit.
            const bool pair =
                c.isHighSurrogate() && i + 1 < part.size() && part[i + 1].isLowSurrogate();
            const QStringView character = part.sliced(i, pair ? 2 : 1);
            // ASCII and isRawByte characters are never referenced. For example, é gives "&#xE9;"
            // and U+1F600, a pair, gives "&#x1F600;".
            const bool asReference =
                c.unicode() >= 0x80 && !isRawByte(c) &&
                (choice == ReferenceChoice::NonAscii || !encodingHolds(encoding, character));
            if (asReference) {
                const char32_t codePoint =
                    pair ? QChar::surrogateToUcs4(c, part[i + 1]) : char32_t(c.unicode());
                result +=
                    QStringLiteral("&#x") + QString::number(uint(codePoint), 16).toUpper() + u';';
            } else {
                result += character;
            }
            if (pair)
                ++i;
        }
    });
    return result;
}

QString fromCharacterReferences(QStringView page, int from, int to, TextEncoding encoding) {
    QString result;
    forEachPart(page, from, to, [&](QStringView part, PageRunKind kind) {
        if (kind != PageRunKind::Reference) {
            result += part;
            return;
        }
        const QString characters = referencedCharacters(part);
        // A reference that names nothing, or names a markup character, or names a character the
        // encoding lacks, is copied as written.
        if (characters.isEmpty() || keepsMarkupMeaning(characters) ||
            !encodingHolds(encoding, characters))
            result += part;
        else
            result += characters;
    });
    return result;
}

// Quotation marks are left as they are.
QString escapeMarkupCharacters(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            result += QStringLiteral("&amp;");
        else if (c == u'<')
            result += QStringLiteral("&lt;");
        else if (c == u'>')
            result += QStringLiteral("&gt;");
        else
            result += c;
    }
    return result;
}
