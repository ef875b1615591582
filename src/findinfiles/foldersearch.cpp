#include "findinfiles/foldersearch.h"

#include "documents/fileplatform.h"
#include "documents/pagefiles.h"
#include "editing/findnext.h"
#include "encoding/charsetcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>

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
            m_patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(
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
        return std::any_of(m_patterns.begin(), m_patterns.end(),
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
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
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
            else if (!FilePlatform::isRegularFile(entryPath))
                skip(entryPath, NotRegularText);
            else if (!entry.isReadable())
                skip(entryPath, UnreadableFileText);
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
    case 0x00A2: case 0x00A3: case 0x00A5: case 0x00AC: case 0x203E:
    case 0x2014: case 0x2015: case 0x2016: case 0x2212: case 0x2225: case 0x301C:
    case 0xFF0D: case 0xFF3C: case 0xFF5E: case 0xFFE0: case 0xFFE1: case 0xFFE2: case 0xFFE3:
        return false;
    default:
        break;
    }
    if (form.size() == 1)
        return byteAt(form, 0) < 0x80 || (encoding == TextEncoding::Cp932 && byteAt(form, 0) >= 0xA1 &&
                                           byteAt(form, 0) <= 0xDF);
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

bool containsBytes(QByteArrayView haystack, QByteArrayView needle) {
    if (needle.isEmpty())
        return true;
#ifdef __GLIBC__
    return memmem(haystack.data(), size_t(haystack.size()), needle.data(), size_t(needle.size())) !=
           nullptr;
#else
    return haystack.indexOf(needle) >= 0;
#endif
}

bool containsFolded(QByteArrayView haystack, QByteArrayView lowerNeedle) {
    struct Hash {
        size_t operator()(char c) const { return size_t(uchar(asciiLower(c))); }
    };
    struct Equal {
        bool operator()(char a, char b) const { return asciiLower(a) == asciiLower(b); }
    };
    const std::boyer_moore_horspool_searcher searcher(lowerNeedle.begin(), lowerNeedle.end(), Hash(),
                                                      Equal());
    return std::search(haystack.begin(), haystack.end(), searcher) != haystack.end();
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
    if (state.RegularExpression || text.isEmpty() || !text.isValidUtf16() ||
        text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0x1B)) ||
        text.contains(QChar(0)))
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
    m_forms.append(searched.toUtf8());
    for (const TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::EucJp}) {
        bool ambiguous = false;
        const std::optional<QByteArray> form = formIn(encoding, searched, &ambiguous);
        if (ambiguous)
            return;
        if (form && !m_forms.contains(*form))
            m_forms.append(*form);
    }
    if (m_foldAscii) {
        // The Kelvin sign, the long s and the Turkish dotted and dotless i.
        for (const char16_t c : {u'\u212A', u'\u017F', u'\u0130', u'\u0131'}) {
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

bool BytePrefilter::mayMatch(QByteArrayView bytes) const {
    if (!m_active)
        return true;
    // UTF-16 and ISO-2022-JP put a text's characters into bytes of their own
    // choosing: those files are decoded. UTF-16 shows by its byte order mark,
    // its NULs or its declaration, ISO-2022-JP by its escapes.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        std::memchr(bytes.data(), 0, size_t(bytes.size())) ||
        std::memchr(bytes.data(), 0x1B, size_t(bytes.size())))
        return true;
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 1024));
    if (containsFolded(head, "utf-16") || containsFolded(head, "utf16"))
        return true;
    for (const QByteArray& form : m_forms) {
        if (m_foldAscii ? containsFolded(bytes, form) : containsBytes(bytes, form))
            return true;
    }
    for (const QByteArray& form : m_foldingForms) {
        if (containsBytes(bytes, form))
            return true;
    }
    return false;
}

PageMatcher::PageMatcher(const FolderSearchPlan& plan)
    : m_plan(plan)
    , m_prefilter(plan.query.findState()) {
    if (plan.query.regularExpression)
        m_expression = QRegularExpression(plan.query.findText, plan.expressionOptions);
}

FileSearchResult PageMatcher::search(const QByteArray& bytes) const {
    FileSearchResult result;
    if (!m_plan.isValid() || !m_prefilter.mayMatch(bytes))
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

FolderSearchSummary runFolderSearch(const FolderSearchPlan& plan, const FolderSearchSink& sink,
                                    const std::atomic_bool& cancel) {
    FolderSearchSummary summary;
    if (!plan.isValid())
        return summary;
    const FolderQuery& query = plan.query;
    FolderWalk walk = walkFolder(query.folder, query.patterns(), query.subfolders, &cancel);
    const QDir root(query.folder);
    for (SkippedFile& skipped : walk.skipped)
        sink.skipped(std::move(skipped));
    sink.started(int(walk.files.size()));
    const PageMatcher matcher(plan);
    int done = 0;
    for (const QString& path : std::as_const(walk.files)) {
        if (cancel.load(std::memory_order_relaxed)) {
            summary.cancelled = true;
            break;
        }
        // The stamp before the bytes: a change made while reading shows as
        // a change at the replace.
        const FileStamp stamp = FilePlatform::stampOf(path);
        const std::optional<QByteArray> bytes = PageFiles::readFileBytes(path);
        if (!bytes) {
            sink.skipped({path, root.relativeFilePath(path), UnreadableFileText});
        } else {
            FileSearchResult result = matcher.search(*bytes);
            ++summary.files;
            if (!result.isText) {
                sink.skipped({path, root.relativeFilePath(path), result.reason});
            } else if (!result.file.matches.isEmpty()) {
                result.file.path = path;
                result.file.relativePath = root.relativeFilePath(path);
                result.file.stamp = stamp;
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
    auto post = [this, shared] {
        // Called with shared->mutex held.
        if (shared->deliveryPosted)
            return;
        shared->deliveryPosted = true;
        QMetaObject::invokeMethod(this, [this, shared] { deliver(shared); }, Qt::QueuedConnection);
    };
    m_thread = QThread::create([plan, shared, post] {
        FolderSearchSink sink;
        sink.started = [&](int total) {
            const QMutexLocker lock(&shared->mutex);
            shared->startedPending = true;
            shared->total = total;
            post();
        };
        sink.found = [&](FoundFile&& file) {
            const QMutexLocker lock(&shared->mutex);
            shared->found.append(std::move(file));
            post();
        };
        sink.skipped = [&](SkippedFile&& file) {
            const QMutexLocker lock(&shared->mutex);
            shared->skipped.append(std::move(file));
            post();
        };
        sink.progressed = [&](int done) {
            const QMutexLocker lock(&shared->mutex);
            shared->done = done;
            post();
        };
        const FolderSearchSummary summary = runFolderSearch(plan, sink, shared->cancel);
        const QMutexLocker lock(&shared->mutex);
        shared->summary = summary;
        post();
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
