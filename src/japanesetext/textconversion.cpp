/*
 * Converts character widths and kana with ICU transliterators, one per TextConversion value, each
 * created on first use and cached for the rest of the run. convertCharacters works on plain text.
 * convertPageText splits the page into runs with splitPageText, converts only the Text runs inside
 * the requested range and copies every other run unchanged. When ICU cannot create a transform,
 * the text is returned as it is.
 */
#include "japanesetext/textconversion.h"

#include "japanesetext/pagetext.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace {

// Each transform is limited by its filter to the characters its menu item
// names: full-width Latin letters and digits (not ①, not full-width
// punctuation), ASCII letters and digits, the half-width katakana block,
// hiragana, the katakana that have a hiragana, the ideographic space.
const char16_t* transformId(TextConversion conversion) {
    // Each ID is a bracketed set followed by a transform name, so ICU applies the transform only
    // to characters inside the set and leaves every other character alone.
    switch (conversion) {
    case TextConversion::AlphanumericToHalfWidth:
        return u"[[[:Latin:][:Nd:]] & [\\uFF10-\\uFF19\\uFF21-\\uFF3A\\uFF41-\\uFF5A]] "
               u"Fullwidth-Halfwidth";
    case TextConversion::AlphanumericToFullWidth:
        return u"[0-9A-Za-z] Halfwidth-Fullwidth";
    case TextConversion::HalfWidthKatakanaToFull:
        return u"[\\uFF61-\\uFF9F] Halfwidth-Fullwidth";
    case TextConversion::HiraganaToKatakana:
        return u"[\\u3041-\\u3096\\u309D\\u309E] Hiragana-Katakana";
    case TextConversion::KatakanaToHiragana:
        return u"[\\u30A1-\\u30F6\\u30FD\\u30FE] Katakana-Hiragana";
    case TextConversion::WideSpaceToHalfWidth:
        return u"[\\u3000] Fullwidth-Halfwidth";
    }
    // Reached only for a value outside the enum; ICU's Null transform changes nothing.
    return u"Null";
}

icu::Transliterator* transform(TextConversion conversion) {
    // There are six slots, indexed by the enum value, so the array size must stay equal to the
    // number of TextConversion values.
    static std::array<std::unique_ptr<icu::Transliterator>, 6> made;
    std::unique_ptr<icu::Transliterator>& slot = made[size_t(conversion)];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Transliterator::createInstance(icu::UnicodeString(transformId(conversion)),
                                                       UTRANS_FORWARD, status));
        // A failed creation leaves the slot empty, so the next call tries again and
        // convertCharacters returns the text unchanged meanwhile.
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

} // namespace

QString convertCharacters(QStringView text, TextConversion conversion) {
    if (text.isEmpty())
        return QString();
    icu::Transliterator* t = transform(conversion);
    if (!t)
        return text.toString();
    // UChar and QChar are both UTF-16 units, so the text is copied in without conversion. The
    // result length can differ from the input, for example when two half-width units become one
    // full-width kana.
    icu::UnicodeString buffer(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    t->transliterate(buffer);
    return QString(reinterpret_cast<const QChar*>(buffer.getBuffer()), buffer.length());
}

QString convertPageText(QStringView page, int from, int to, TextConversion conversion) {
    // Both ends are clamped so that 0 <= from <= to <= size; on a 10-unit page, from = -3 and to =
    // 99 become 0 and 10.
    from = std::clamp(from, 0, int(page.size()));
    to = std::clamp(to, from, int(page.size()));
    QString result;
    result.reserve(to - from);
    int at = from;
    // The runs are taken to follow each other in order and to cover the page. Runs wholly before
    // the range are skipped, the loop stops at the first run past it, and runs that cross an edge
    // are cut to the range.
    for (const PageRun& run : splitPageText(page)) {
        if (run.end() <= from)
            continue;
        if (run.start >= to)
            break;
        const int start = std::max(run.start, from);
        const int end = std::min(run.end(), to);
        const QStringView part = page.sliced(start, end - start);
        if (run.kind == PageRunKind::Text)
            result += convertCharacters(part, conversion);
        else
            result += part;
        at = end;
    }
    // at records the end of the last run used, so this checks that the runs reached `to`; for an
    // empty range nothing is added and at already equals to.
    Q_ASSERT(at == to);
    return result;
}
