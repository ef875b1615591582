#include "findinfiles/foldersearch.h"

#include "common/backgroundwork.h"
#include "editing/findnext.h"
#include "encoding/charsetcodec.h"
#include "encoding/quickdetection.h"
#include "pagefiles/fileplatform.h"
#include "pagefiles/pagefiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QtAlgorithms>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

const QString UnreadableFolderText = QStringLiteral("ﾌｫﾙﾀﾞを読み込めません。");
const QString NoFolderText = QStringLiteral("ﾌｫﾙﾀﾞが見つかりません。");
const QString UnreadableFileText = QStringLiteral("ﾌｧｲﾙを読み込めません。");
const QString BrokenLinkText = QStringLiteral("ﾘﾝｸ先がありません。");
const QString NotRegularText = QStringLiteral("通常のﾌｧｲﾙではないため開きません。");
const QString BinaryText = QStringLiteral("ﾃｷｽﾄではありません。");

// A long line is shown cut to this much around its match.
constexpr qsizetype LongLine = 200;
constexpr qsizetype ContextBefore = 60;
constexpr qsizetype ContextAfter = 120;
const QChar Ellipsis(0x2026);

// --- the walk ---------------------------------------------------------------

class Walker {
public:
    Walker(const QString& root, const QStringList& patterns, bool subfolders,
           const std::atomic_bool* cancel)
        : m_root(root)
        , m_subfolders(subfolders)
        , m_cancel(cancel) {
        for (const QString& pattern : patterns)
            m_patterns.append(
                QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                       pattern, QRegularExpression::DefaultWildcardConversion),
                                   QRegularExpression::CaseInsensitiveOption));
    }

    FolderWalk run() {
        if (!QFileInfo(m_root.path()).isDir()) {
            skip(m_root.path(), NoFolderText);
            return std::move(m_walk);
        }
        visit(m_root.path());
        return std::move(m_walk);
    }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    bool fits(const QString& name) const {
        return std::any_of(
            m_patterns.begin(), m_patterns.end(),
            [&name](const QRegularExpression& p) { return p.match(name).hasMatch(); });
    }

    void skip(const QString& path, const QString& reason) {
        m_walk.skipped.append({path, m_root.relativeFilePath(path), reason});
    }

    void visit(const QString& path) {
        // A folder reached again (a link back up, a second link to it) is
        // not entered again: that is what ends a loop of links.
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || m_visited.contains(canonical))
            return;
        m_visited.insert(canonical);
        if (!info.isReadable() || !info.isExecutable()) {
            skip(path, UnreadableFolderText);
            return;
        }
        // The kind of each entry comes with the folder's listing; nothing is
        // asked of the system file by file but for links.
        QFileInfoList entries;
        QDirIterator it(path,
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext())
            entries.append(it.nextFileInfo());
        std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName() < b.fileName();
        });
        QStringList folders;
        for (const QFileInfo& entry : entries) {
            if (cancelled())
                return;
            const QString entryPath = entry.filePath();
            if (entry.isDir()) {
                if (m_subfolders)
                    folders.append(entryPath);
                continue;
            }
            if (!fits(entry.fileName()))
                continue;
            if (entry.isSymLink() && !entry.exists())
                skip(entryPath, BrokenLinkText);
            // Reading a FIFO or a device could wait for ever.
            else if (!entry.isFile())
                skip(entryPath, NotRegularText);
            else
                m_walk.files.append(entryPath);
        }
        for (const QString& folder : folders) {
            if (cancelled())
                return;
            visit(folder);
        }
    }

    const QDir m_root;
    const bool m_subfolders;
    const std::atomic_bool* m_cancel;
    QList<QRegularExpression> m_patterns;
    QSet<QString> m_visited;
    FolderWalk m_walk;
};

// --- the byte prefilter ------------------------------------------------------

uchar byteAt(const QByteArray& bytes, qsizetype i) {
    return uchar(bytes.at(i));
}

// Characters whose code in the encoding is the only one that decodes to
// them. Twin codes (the NEC and IBM rows of CP932 and EUC-JP), the wave-dash
// family, which each converter maps its own way, and the yen and overline
// that share ASCII bytes are left out: a search for them decodes every file.
bool hasOneForm(TextEncoding encoding, char32_t character, const QByteArray& form) {
    switch (character) {
    case U'\\':
    case U'~':
    case 0x00A2:
    case 0x00A3:
    case 0x00A5:
    case 0x00AC:
    case 0x203E:
    case 0x2014:
    case 0x2015:
    case 0x2016:
    case 0x2212:
    case 0x2225:
    case 0x301C:
    case 0xFF0D:
    case 0xFF3C:
    case 0xFF5E:
    case 0xFFE0:
    case 0xFFE1:
    case 0xFFE2:
    case 0xFFE3:
        return false;
    default:
        break;
    }
    if (form.size() == 1)
        return byteAt(form, 0) < 0x80 || (encoding == TextEncoding::Cp932 &&
                                          byteAt(form, 0) >= 0xA1 && byteAt(form, 0) <= 0xDF);
    if (form.size() != 2)
        return false;
    const uchar lead = byteAt(form, 0);
    const uchar trail = byteAt(form, 1);
    if (encoding == TextEncoding::Cp932) {
        // Row 1 (symbols), rows 3 to 6 (full-width letters, kana, Greek) and
        // the kanji rows 16 to 84.
        return (lead == 0x81 && trail < 0x9F) || lead == 0x82 || lead == 0x83 ||
               (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
    }
    // EUC-JP: half-width kana, rows 1 and 3 to 7, and the kanji rows.
    return lead == 0x8E || lead == 0xA1 || (lead >= 0xA3 && lead <= 0xA7) ||
           (lead >= 0xB0 && lead <= 0xF4);
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle) {
    if (needle.isEmpty())
        return 0;
#ifdef __GLIBC__
    const void* at =
        memmem(haystack.data(), size_t(haystack.size()), needle.data(), size_t(needle.size()));
    return at ? static_cast<const char*>(at) - haystack.data() : -1;
#else
    return haystack.indexOf(needle);
#endif
}

bool containsBytes(QByteArrayView haystack, QByteArrayView needle) {
    return findBytes(haystack, needle) >= 0;
}

// The first place of the needle in the haystack, as findBytes, sixteen
// places at a time tested for the needle's first and last byte and only
// where both fit the rest compared: quicker than memmem on a page where the
// needle's bytes are common (a tag in HTML), and it goes straight on.
qsizetype findNeedle(QByteArrayView haystack, QByteArrayView needle) {
#if defined(__SSE2__)
    const qsizetype m = needle.size();
    if (m < 2)
        return findBytes(haystack, needle);
    const char* data = haystack.data();
    const qsizetype size = haystack.size();
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    qsizetype at = 0;
    for (; at + 16 + m - 1 <= size; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + m - 1));
        uint mask = uint(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask) {
            const qsizetype place = at + qCountTrailingZeroBits(mask);
            if (std::memcmp(data + place + 1, needle.data() + 1, size_t(m - 2)) == 0)
                return place;
            mask &= mask - 1;
        }
    }
    const qsizetype rest = findBytes(haystack.sliced(at), needle);
    return rest < 0 ? -1 : at + rest;
#else
    return findBytes(haystack, needle);
#endif
}

// Whether any of the forms is in the bytes, all of them looked for in one
// pass: a page is read from memory once, not once for each encoding. Sixteen
// places at a time are tested for a form's first and last byte, and only
// where both fit is the rest compared.
bool containsAny(QByteArrayView haystack, const QList<QByteArray>& forms) {
    if (forms.size() == 1)
        return findNeedle(haystack, forms.front()) >= 0;
#if defined(__SSE2__)
    constexpr int Most = 4;
    const qsizetype count = forms.size();
    bool usable = count > 1 && count <= Most;
    qsizetype longest = 0;
    for (const QByteArray& form : forms) {
        usable = usable && form.size() >= 2;
        longest = std::max(longest, form.size());
    }
    if (usable) {
        __m128i firsts[Most];
        __m128i lasts[Most];
        for (qsizetype k = 0; k < count; ++k) {
            firsts[k] = _mm_set1_epi8(forms[k].front());
            lasts[k] = _mm_set1_epi8(forms[k].back());
        }
        const char* data = haystack.data();
        const qsizetype size = haystack.size();
        qsizetype at = 0;
        for (; at + 16 + longest - 1 <= size; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            for (qsizetype k = 0; k < count; ++k) {
                const QByteArray& form = forms[k];
                const __m128i ends =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + form.size() - 1));
                uint mask = uint(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(block, firsts[k]),
                                                                 _mm_cmpeq_epi8(ends, lasts[k]))));
                while (mask) {
                    const qsizetype place = at + qCountTrailingZeroBits(mask);
                    if (std::memcmp(data + place, form.constData(), size_t(form.size())) == 0)
                        return true;
                    mask &= mask - 1;
                }
            }
        }
        // The last places, too near the end for a whole block.
        const QByteArrayView rest = haystack.sliced(at);
        return std::any_of(forms.begin(), forms.end(),
                           [rest](const QByteArray& form) { return containsBytes(rest, form); });
    }
#endif
    return std::any_of(forms.begin(), forms.end(), [haystack](const QByteArray& form) {
        return containsBytes(haystack, form);
    });
}

// ASCII letters in either case: each place where the needle's first letter
// stands in either case is tried, found by memchr.
qsizetype findFolded(QByteArrayView haystack, QByteArrayView lowerNeedle) {
    const qsizetype m = lowerNeedle.size();
    if (m == 0)
        return 0;
    if (haystack.size() < m)
        return -1;
    const char first = lowerNeedle[0];
    const char other = first >= 'a' && first <= 'z' ? char(first - ('a' - 'A')) : first;
    const char* data = haystack.data();
    const char* end = data + (haystack.size() - m + 1);
    auto next = [end](const char* from, char c) -> const char* {
        return from < end ? static_cast<const char*>(std::memchr(from, c, size_t(end - from)))
                          : nullptr;
    };
    const char* a = next(data, first);
    const char* b = other == first ? nullptr : next(data, other);
    while (a || b) {
        const char* at = !a ? b : !b ? a : std::min(a, b);
        qsizetype k = 1;
        while (k < m && asciiLower(at[k]) == lowerNeedle[k])
            ++k;
        if (k == m)
            return at - data;
        if (at == a)
            a = next(at + 1, first);
        if (at == b)
            b = next(at + 1, other);
    }
    return -1;
}

bool containsFolded(QByteArrayView haystack, QByteArrayView lowerNeedle) {
    return findFolded(haystack, lowerNeedle) >= 0;
}

// The form of a text in the encoding, character by character; none when a
// character has no form there (no page in that encoding can hold the text),
// and *ambiguous set when one has more than one.
std::optional<QByteArray> formIn(TextEncoding encoding, const QString& text, bool* ambiguous) {
    CharsetCodec& codec = CharsetCodec::forEncoding(encoding);
    QByteArray form;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        QByteArray bytes;
        if (codec.encode(character, bytes) >= 0)
            return std::nullopt;
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                          : char32_t(text[i].unicode());
        if (!hasOneForm(encoding, code, bytes))
            *ambiguous = true;
        form += bytes;
        i += length;
    }
    return form;
}

bool hasCase(QChar c) {
    return c.toLower() != c || c.toUpper() != c || c.toCaseFolded() != c || c.isTitleCase();
}

// --- matching ----------------------------------------------------------------

// The line ends in the bytes, CR LF counting once as do CR and LF alone;
// after is the byte that follows them (a CR at the end followed by LF is half
// of one line end, counted with the LF).
int countLineEnds(QByteArrayView bytes, char after) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype count = 0;
    qsizetype at = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each byte's place counting its own line ends
    // (one at most) for up to 255 blocks before the counts are added up.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (at + 17 <= size) {
        __m128i counts = zero;
        for (int blocks = 0; blocks < 255 && at + 17 <= size; ++blocks, at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
            const __m128i loneCr =
                _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(block, cr));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(block, lf));
            counts = _mm_sub_epi8(counts, loneCr);
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == '\n')
            ++count;
        else if (data[at] == '\r' && (at + 1 < size ? data[at + 1] : after) != '\n')
            ++count;
    }
    return int(count);
}

QString cutLine(QStringView line, qsizetype column, qsizetype length, qsizetype* mark) {
    if (line.size() <= LongLine) {
        *mark = column;
        return line.toString();
    }
    const qsizetype from = std::max<qsizetype>(0, column - ContextBefore);
    const qsizetype to = std::min(line.size(), column + length + ContextAfter);
    QString shown;
    if (from > 0)
        shown += Ellipsis;
    *mark = column - from + shown.size();
    shown += line.mid(from, to - from);
    if (to < line.size())
        shown += Ellipsis;
    return shown;
}

// Keeps the line of each match, going forward through the text once.
class LineTracker {
public:
    explicit LineTracker(const QString& text)
        : m_text(text) {}

    FoundMatch matchAt(qsizetype position, qsizetype length) {
        while (true) {
            const qsizetype next = m_text.indexOf(u'\n', m_scan);
            if (next < 0 || next >= position)
                break;
            ++m_line;
            m_lineStart = next + 1;
            m_scan = next + 1;
        }
        qsizetype lineEnd = m_text.indexOf(u'\n', position);
        if (lineEnd < 0)
            lineEnd = m_text.size();
        FoundMatch match;
        match.line = m_line;
        match.column = position - m_lineStart;
        match.length = length;
        const QStringView line = QStringView(m_text).mid(m_lineStart, lineEnd - m_lineStart);
        const qsizetype shownLength = std::min(length, line.size() - match.column);
        match.lineText = cutLine(line, match.column, shownLength, &match.lineMark);
        return match;
    }

private:
    const QString& m_text;
    int m_line = 1;
    qsizetype m_lineStart = 0;
    qsizetype m_scan = 0;
};

} // namespace

FolderWalk walkFolder(const QString& folder, const QStringList& patterns, bool subfolders,
                      const std::atomic_bool* cancel) {
    return Walker(folder, patterns, subfolders, cancel).run();
}

FolderSearchPlan planFolderSearch(const FolderQuery& query) {
    FolderSearchPlan plan;
    plan.query = query;
    const FindState state = query.findState();
    plan.error = patternError(state);
    if (query.regularExpression)
        plan.expressionOptions = searchExpression(state).patternOptions();
    return plan;
}

BytePrefilter::BytePrefilter(const FindState& state) {
    const QString& text = state.FindText;
    if (state.RegularExpression || text.isEmpty() || !text.isValidUtf16() || text.contains(u'\n') ||
        text.contains(u'\r') || text.contains(QChar(0x1B)) || text.contains(QChar(0)))
        return;
    for (const QChar c : text) {
        if (state.MatchCase || !hasCase(c))
            continue;
        // Only ASCII letters are folded byte by byte.
        if (c.unicode() >= 0x80)
            return;
        m_foldAscii = true;
    }
    const QString searched = m_foldAscii ? text.toLower() : text;
    m_utf8Form = searched.toUtf8();
    m_forms.append(*m_utf8Form);
    for (const TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::EucJp}) {
        bool ambiguous = false;
        const std::optional<QByteArray> form = ::formIn(encoding, searched, &ambiguous);
        if (ambiguous)
            return;
        (encoding == TextEncoding::Cp932 ? m_cp932Form : m_eucJpForm) = form;
        if (form && !m_forms.contains(*form))
            m_forms.append(*form);
    }
    if (m_foldAscii) {
        // The Kelvin sign folds to "k", the long s to "s", the Turkish
        // dotted and dotless i to "i".
        const std::pair<char16_t, char16_t> folding[] = {
            {u'\u212A', u'k'}, {u'\u017F', u's'}, {u'\u0130', u'i'}, {u'\u0131', u'i'}};
        for (const auto& [c, letter] : folding) {
            if (!searched.contains(QChar(letter)))
                continue;
            const QString character(QChar{c});
            m_foldingForms.append(character.toUtf8());
            for (const TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::EucJp}) {
                QByteArray bytes;
                if (CharsetCodec::forEncoding(encoding).encode(character, bytes) < 0)
                    m_foldingForms.append(bytes);
            }
        }
    }
    m_active = true;
}

std::optional<QByteArray> BytePrefilter::formIn(TextEncoding encoding) const {
    switch (encoding) {
    case TextEncoding::Utf8:
        return m_utf8Form;
    case TextEncoding::Cp932:
        return m_cp932Form;
    case TextEncoding::EucJp:
        return m_eucJpForm;
    default:
        return std::nullopt;
    }
}

qsizetype BytePrefilter::find(QByteArrayView bytes, const QByteArray& form, qsizetype from) const {
    const QByteArrayView rest = bytes.sliced(from);
    const qsizetype at = m_foldAscii ? findFolded(rest, form) : findNeedle(rest, form);
    return at < 0 ? -1 : from + at;
}

bool BytePrefilter::holdsFoldingCharacter(QByteArrayView bytes) const {
    return std::any_of(m_foldingForms.begin(), m_foldingForms.end(),
                       [bytes](const QByteArray& form) { return containsBytes(bytes, form); });
}

bool BytePrefilter::mayMatch(QByteArrayView bytes, qsizetype* place) const {
    if (place)
        *place = -1;
    if (!m_active)
        return true;
    if (!m_foldAscii && m_forms.size() == 1) {
        const qsizetype at = findNeedle(bytes, m_forms.front());
        if (place)
            *place = at;
        if (at >= 0)
            return true;
    } else if (m_foldAscii ? std::any_of(m_forms.begin(), m_forms.end(),
                                         [bytes](const QByteArray& form) {
                                             return containsFolded(bytes, form);
                                         })
                           : containsAny(bytes, m_forms))
        return true;
    if (holdsFoldingCharacter(bytes))
        return true;
    // UTF-16 and ISO-2022-JP put a text's characters into bytes of their own
    // choosing, and a page that is no text is reported as such: those files
    // are decoded.
    return mayNeedWholeDecoding(bytes);
}

PageMatcher::PageMatcher(const FolderSearchPlan& plan)
    : m_plan(plan)
    , m_prefilter(plan.query.findState()) {
    if (plan.query.regularExpression)
        m_expression = QRegularExpression(plan.query.findText, plan.expressionOptions);
}

FileSearchResult PageMatcher::search(const QByteArray& bytes) const {
    qsizetype place = -1;
    if (!m_plan.isValid() || !m_prefilter.mayMatch(bytes, &place))
        return {};
    if (m_prefilter.isActive()) {
        if (std::optional<FileSearchResult> result = searchLines(bytes, place))
            return *result;
    }
    return searchDecoded(bytes);
}

std::optional<FileSearchResult> PageMatcher::searchLines(const QByteArray& bytes,
                                                         qsizetype place) const {
    if (m_prefilter.holdsFoldingCharacter(bytes))
        return std::nullopt;
    const std::optional<PageEncoding> page = quickEncoding(bytes);
    if (!page)
        return std::nullopt;
    FileSearchResult result;
    result.file.format.encoding = page->encoding;
    result.file.format.bom = page->bom;
    result.file.tooLarge = bytes.size() > PageFiles::SizeLimit;
    const std::optional<QByteArray> form = m_prefilter.formIn(page->encoding);
    if (!form)
        return result;
    // Line ends are single bytes that no multi-byte character of these
    // encodings holds, so a line decoded alone reads as it does in the whole
    // page, and the text, which holds no line end, matches within a line.
    CharsetCodec& codec = CharsetCodec::forEncoding(page->encoding);
    const QString& needle = m_plan.query.findText;
    const Qt::CaseSensitivity cs = m_plan.query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
    int line = 1;
    qsizetype counted = page->start;
    // The prefilter may have found the form already.
    const bool found =
        place >= page->start && QByteArrayView(bytes).sliced(place).startsWith(*form);
    for (qsizetype at = found ? place : m_prefilter.find(bytes, *form, page->start); at >= 0;) {
        qsizetype lineStart = at;
        while (lineStart > page->start && !isLineEnd(data[lineStart - 1]))
            --lineStart;
        qsizetype lineEnd = at;
        while (lineEnd < size && !isLineEnd(data[lineEnd]))
            ++lineEnd;
        line += countLineEnds(QByteArrayView(data + counted, lineStart - counted),
                              lineStart < size ? data[lineStart] : '\0');
        counted = lineStart;
        const QString text =
            codec.decode(QByteArrayView(data + lineStart, lineEnd - lineStart)).text;
        for (qsizetype found = text.indexOf(needle, 0, cs); found >= 0;
             found = text.indexOf(needle, found + needle.size(), cs)) {
            FoundMatch match;
            match.line = line;
            match.column = found;
            match.length = needle.size();
            match.lineText = cutLine(text, found, needle.size(), &match.lineMark);
            result.file.matches.append(match);
        }
        at = lineEnd < size ? m_prefilter.find(bytes, *form, lineEnd) : -1;
    }
    return result;
}

FileSearchResult PageMatcher::searchDecoded(const QByteArray& bytes) const {
    FileSearchResult result;
    if (!m_plan.isValid())
        return result;
    const DecodedText decoded = decodeText(bytes);
    if (decoded.isBinary) {
        result.isText = false;
        result.reason = BinaryText;
        return result;
    }
    result.file.format = decoded.format;
    result.file.tooLarge = bytes.size() > PageFiles::SizeLimit;
    const QString& text = decoded.text;
    LineTracker lines(text);
    QList<FoundMatch>& matches = result.file.matches;
    if (m_plan.query.regularExpression) {
        QRegularExpressionMatchIterator it = m_expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            matches.append(lines.matchAt(match.capturedStart(), match.capturedLength()));
        }
        return result;
    }
    const QString& needle = m_plan.query.findText;
    const Qt::CaseSensitivity cs = m_plan.query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = text.indexOf(needle, 0, cs); at >= 0;
         at = text.indexOf(needle, at + needle.size(), cs))
        matches.append(lines.matchAt(at, needle.size()));
    return result;
}

namespace {

struct SearchedFile {
    bool readable = false;
    // The stamp as of the read: a file that changes after it is skipped at
    // the replace, never overwritten.
    FileStamp stamp;
    FileSearchResult result;
};

SearchedFile searchFile(const PageMatcher& matcher, const QString& path, QByteArray& bytes) {
    SearchedFile searched;
    searched.readable = FilePlatform::readRegularFile(path, bytes, searched.stamp);
    if (searched.readable)
        searched.result = matcher.search(bytes);
    return searched;
}

// Searches every other file (the second, the fourth...) on a thread of its
// own, so that a search of many pages keeps two cores busy, and hands the
// results over in the order of the files. It runs a few files ahead at most.
class SecondSearcher {
public:
    SecondSearcher(const PageMatcher& matcher, const QStringList& files,
                   const std::atomic_bool& cancel)
        : m_thread([this, &matcher, &files, &cancel] { run(matcher, files, cancel); }) {}
    ~SecondSearcher() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next file's result, waiting for it; none when the search stopped
    // before it.
    std::optional<SearchedFile> next() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
        if (m_ready.empty())
            return std::nullopt;
        SearchedFile searched = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return searched;
    }

private:
    static constexpr size_t Ahead = 8;

    void run(const PageMatcher& matcher, const QStringList& files, const std::atomic_bool& cancel) {
        QByteArray bytes; // one buffer for this thread's files
        for (qsizetype i = 1; i < files.size(); i += 2) {
            if (cancel.load(std::memory_order_relaxed))
                break;
            SearchedFile searched = searchFile(matcher, files.at(i), bytes);
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ready.size() < Ahead || m_stopped; });
            if (m_stopped)
                break;
            m_ready.push_back(std::move(searched));
            lock.unlock();
            m_changed.notify_all();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SearchedFile> m_ready;
    bool m_finished = false;
    bool m_stopped = false;
    std::thread m_thread; // last: it starts once everything above exists
};

} // namespace

FolderSearchSummary runFolderSearch(const FolderSearchPlan& plan, const FolderSearchSink& sink,
                                    const std::atomic_bool& cancel) {
    FolderSearchSummary summary;
    if (!plan.isValid())
        return summary;
    const FolderQuery& query = plan.query;
    // The EUC-JP table of the quick reads takes the converter a few
    // milliseconds to give: it is read while the folder is walked.
    std::thread tables;
    if (!query.regularExpression)
        tables = std::thread([] { prepareQuickRead(TextEncoding::EucJp); });
    const auto joinTables = qScopeGuard([&tables] {
        if (tables.joinable())
            tables.join();
    });
    FolderWalk walk = walkFolder(query.folder, query.patterns(), query.subfolders, &cancel);
    const QDir root(query.folder);
    for (SkippedFile& skipped : walk.skipped)
        sink.skipped(std::move(skipped));
    sink.started(int(walk.files.size()));
    const PageMatcher matcher(plan);
    SecondSearcher second(matcher, walk.files, cancel);
    // One buffer for this thread's files, one for the second's: memory
    // follows the largest file.
    QByteArray bytes;
    int done = 0;
    for (qsizetype i = 0; i < walk.files.size(); ++i) {
        if (cancel.load(std::memory_order_relaxed)) {
            summary.cancelled = true;
            break;
        }
        const QString& path = walk.files.at(i);
        std::optional<SearchedFile> searched;
        if (i % 2 == 0)
            searched = searchFile(matcher, path, bytes);
        else
            searched = second.next();
        if (!searched)
            break; // cancelled while the second thread had it
        if (!searched->readable) {
            sink.skipped({path, root.relativeFilePath(path), UnreadableFileText});
        } else {
            FileSearchResult& result = searched->result;
            ++summary.files;
            if (!result.isText) {
                sink.skipped({path, root.relativeFilePath(path), result.reason});
            } else if (!result.file.matches.isEmpty()) {
                result.file.path = path;
                result.file.relativePath = root.relativeFilePath(path);
                result.file.stamp = searched->stamp;
                ++summary.filesWithMatches;
                summary.matches += int(result.file.matches.size());
                sink.found(std::move(result.file));
            }
        }
        sink.progressed(++done);
    }
    if (cancel.load())
        summary.cancelled = true;
    return summary;
}

// --- the thread ----------------------------------------------------------------

// Milliseconds between deliveries of results and progress: often enough for
// the count to run smoothly, seldom enough that the window is not woken for
// every file.
constexpr qint64 DeliveryInterval = 30;

struct FolderSearch::Shared {
    std::atomic_bool cancel{false};
    QMutex mutex;
    // Filled by the search, emptied by deliver.
    bool startedPending = false;
    int total = 0;
    int done = 0;
    QList<FoundFile> found;
    QList<SkippedFile> skipped;
    std::optional<FolderSearchSummary> summary;
    // A delivery is on its way to the receiving thread.
    bool deliveryPosted = false;
    // Since the last one was posted; the first result and the end go at
    // once, the rest wait a little so that each delivery carries many.
    QElapsedTimer sinceDelivery;
    bool anyFound = false;
};

FolderSearch::FolderSearch(QObject* parent)
    : QObject(parent) {
    qRegisterMetaType<FolderSearchSummary>();
}

FolderSearch::~FolderSearch() {
    stop();
}

bool FolderSearch::isRunning() const {
    return m_shared && m_thread;
}

void FolderSearch::stop() {
    if (m_shared)
        m_shared->cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_shared.reset();
}

void FolderSearch::cancel() {
    if (m_shared)
        m_shared->cancel = true;
}

void FolderSearch::start(const FolderSearchPlan& plan) {
    stop();
    auto shared = std::make_shared<Shared>();
    m_shared = shared;
    // Posts one delivery at a time: while one waits, new results join the
    // batch it will take.
    auto post = [this, shared](bool urgent) {
        // Called with shared->mutex held.
        if (shared->deliveryPosted)
            return;
        if (!urgent && shared->sinceDelivery.isValid() &&
            shared->sinceDelivery.elapsed() < DeliveryInterval)
            return;
        shared->sinceDelivery.start();
        shared->deliveryPosted = true;
        QMetaObject::invokeMethod(
            this, [this, shared] { deliver(shared); }, Qt::QueuedConnection);
    };
    m_thread = QThread::create([plan, shared, post] {
        // The program stays as quick to type in while a search runs.
        yieldToWindowThread();
        FolderSearchSink sink;
        sink.started = [&](int total) {
            const QMutexLocker lock(&shared->mutex);
            shared->startedPending = true;
            shared->total = total;
            post(true);
        };
        sink.found = [&](FoundFile&& file) {
            const QMutexLocker lock(&shared->mutex);
            shared->found.append(std::move(file));
            post(!std::exchange(shared->anyFound, true));
        };
        sink.skipped = [&](SkippedFile&& file) {
            const QMutexLocker lock(&shared->mutex);
            shared->skipped.append(std::move(file));
            post(false);
        };
        sink.progressed = [&](int done) {
            const QMutexLocker lock(&shared->mutex);
            shared->done = done;
            post(false);
        };
        const FolderSearchSummary summary = runFolderSearch(plan, sink, shared->cancel);
        const QMutexLocker lock(&shared->mutex);
        shared->summary = summary;
        shared->deliveryPosted = false;
        post(true);
    });
    m_thread->setParent(this);
    m_thread->start();
}

void FolderSearch::deliver(const std::shared_ptr<Shared>& shared) {
    // A search that was stopped says nothing more.
    if (shared != m_shared)
        return;
    bool startedNow = false;
    int total = 0;
    int done = 0;
    QList<FoundFile> foundFiles;
    QList<SkippedFile> skippedFiles;
    std::optional<FolderSearchSummary> summary;
    {
        const QMutexLocker lock(&shared->mutex);
        shared->deliveryPosted = false;
        startedNow = std::exchange(shared->startedPending, false);
        total = shared->total;
        done = shared->done;
        foundFiles.swap(shared->found);
        skippedFiles.swap(shared->skipped);
        summary = std::exchange(shared->summary, std::nullopt);
    }
    if (startedNow)
        Q_EMIT started(total);
    if (!skippedFiles.isEmpty())
        Q_EMIT skipped(skippedFiles);
    if (!foundFiles.isEmpty())
        Q_EMIT found(foundFiles);
    Q_EMIT progressed(done, total);
    if (summary) {
        if (m_thread) {
            m_thread->wait();
            delete m_thread;
        }
        m_shared.reset();
        Q_EMIT finished(*summary);
    }
}
