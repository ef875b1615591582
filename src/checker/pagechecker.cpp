/*
 * Checks one page's text and returns its problems sorted by position. checkPage builds a Checker
 * over the input, scans the tags once, and then runs the rule checks: full-width characters in
 * tags, the charset declaration, characters the encoding cannot hold, duplicate IDs and broken
 * links. Last it runs libtidy on a cleaned copy of the text. Every finding goes through add, which
 * places it at a line and column using the line-start table built in the constructor. The
 * full-width and duplicate-ID checks record the tags they reported, so the markup pass, which must
 * run after them, drops libtidy's messages on those same tags.
 */
#include "checker/pagechecker.h"

#include "encoding/charsetdeclaration.h"
#include "encoding/textcodec.h"
#include "html/htmltags.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

// Info leaves the switch and shares the fallback return, so any value not named as Error or
// Warning also reads as information.
QString problemKindName(ProblemKind kind) {
    switch (kind) {
    case ProblemKind::Error:
        return QStringLiteral("エラー");
    case ProblemKind::Warning:
        return QStringLiteral("警告");
    case ProblemKind::Info:
        break;
    }
    return QStringLiteral("情報");
}

namespace {

// Past these the parser takes seconds (its work grows with the square of an
// attribute name's length and of a tag's attribute count); no page written by
// hand comes near them unless a ">" was forgotten.
constexpr int MaxAttributeNameLength = 256;
constexpr int MaxAttributesPerTag = 200;
// The list stays readable, and a page of random bytes stays cheap to show.
constexpr int MaxProblems = 1000;
// Each character the encoding cannot hold costs an encoding of the rest of
// the page to find the next.
constexpr int MaxUnencodable = 100;

using ScannedAttribute = HtmlAttribute;
using ScannedTag = HtmlSourceTag;

// A view into text with no copy; start and length must lie inside text, as sliced requires.
QStringView nameOf(const QString& text, int start, int length) {
    return QStringView(text).sliced(start, length);
}

// "U+1F600" for the character at i, a surrogate pair taken whole.
struct Checker {
    // input and text are references, so a Checker must not outlive the PageCheckInput it was built
    // from.
    const PageCheckInput& input;
    const QString& text;
    // The position of the first character of each line, in ascending order. It always begins with
    // 0, and a newline as the text's last character adds a start equal to text.size().
    std::vector<int> lineStarts;
    QList<PageProblem> problems;
    // Filled by scanTags; every later check reads it, so scanTags must run first.
    std::vector<ScannedTag> tags;
    // Tags our rules have spoken about: the parser's messages there say the
    // same less helpfully.
    QSet<int> tagsWithFullWidth;
    // Keyed by tag.start, the same position a parser message on that tag maps to in checkMarkup.
    QSet<int> tagsWithDuplicateId;

    explicit Checker(const PageCheckInput& in)
        : input(in)
        , text(in.text) {
        // For "ab\ncd" this gives {0, 3}.
        lineStarts.push_back(0);
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n')
                lineStarts.push_back(i + 1);
        }
    }

    // Line and column (from 1) of a position, a surrogate pair counting one.
    void place(PageProblem& problem) const {
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), problem.position);
        const int lineIndex = int(after - lineStarts.begin()) - 1;
        int column = 1;
        for (int i = lineStarts[lineIndex]; i < problem.position; ++i) {
            // A low surrogate right after a high one is the second half of one character, so it
            // does not advance the column.
            if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
                ++column;
        }
        problem.line = lineIndex + 1;
        problem.column = column;
    }

    void add(int position, int length, ProblemKind kind, const QString& message,
             const QString& code) {
        PageProblem problem;
        problem.position = position;
        problem.length = length;
        problem.kind = kind;
        problem.message = message;
        problem.code = code;
        // Placing happens at add, so every problem carries its line and column from the unchanged
        // text.
        place(problem);
        problems.append(problem);
    }

    // The :: reaches the free function rather than this member of the same name.
    void scanTags() { tags = ::scanTags(text); }

    // Full-width characters outside quoted values, where the input method
    // left them and browsers then read the tag wrongly.
    void checkFullWidth() {
        for (const ScannedTag& tag : tags) {
            // The start and end of each quoted value in this tag, in the order scanTags lists the
            // attributes; the skip below walks them in that order.
            std::vector<std::pair<int, int>> quoted;
            for (const ScannedAttribute& a : tag.attributes) {
                if (isQuotedValue(text, a))
                    quoted.emplace_back(a.valueStart, a.valueStart + a.valueLength);
            }
            std::size_t next = 0;
            for (int i = tag.start; i < tag.end; ++i) {
                // On reaching a quoted value the loop jumps to its last character, and ++i lands
                // just past it, so full-width characters inside quoted values are never reported.
                if (next < quoted.size() && i >= quoted[next].first) {
                    i = quoted[next++].second - 1;
                    continue;
                }
                // A single UTF-16 unit is read; every character matched below is one unit long.
                const char16_t c = text[i].unicode();
                QString message;
                switch (c) {
                case 0x3000:
                    message = QStringLiteral(
                        "タグの中に全角スペースがあります。半角スペースに直してください。");
                    break;
                case 0x201C:
                case 0x201D:
                case 0xFF02:
                    message = QStringLiteral("タグの中に全角の引用符「%1」があります。半角の「\"」"
                                             "に直してください。")
                                  .arg(QChar(c));
                    break;
                case 0x2018:
                case 0x2019:
                case 0xFF07:
                    message = QStringLiteral("タグの中に全角の引用符「%1」があります。半角の「'」"
                                             "に直してください。")
                                  .arg(QChar(c));
                    break;
                case 0xFF1D:
                    message = QStringLiteral(
                        "タグの中に全角の「＝」があります。半角の「=」に直してください。");
                    break;
                case 0xFF1C:
                    message = QStringLiteral(
                        "タグの中に全角の「＜」があります。半角の「<」に直してください。");
                    break;
                case 0xFF1E:
                    message = QStringLiteral(
                        "タグの中に全角の「＞」があります。半角の「>」に直してください。");
                    break;
                default:
                    continue;
                }
                // A run of the same character is one mistake.
                int end = i + 1;
                // Three U+3000 in a row give one problem of length 3, and the scan resumes after
                // the run.
                while (end < tag.end && text[end] == text[i])
                    ++end;
                add(i, end - i, ProblemKind::Error, message, ProblemCodes::FullWidthInTag);
                // checkMarkup later drops the parser's messages at this tag's start.
                tagsWithFullWidth.insert(tag.start);
                i = end - 1;
            }
        }
    }

    void checkCharset() {
        TextFormat format;
        format.encoding = input.encoding;
        format.bom = input.bomDecides;
        // Compares any declared charset with the page's encoding and byte order mark.
        const DeclarationAgreement agreement = declarationAgreement(QStringView(text), format);
        // When the byte order mark decides the encoding, the declaration is not checked at all.
        if (agreement.bomDecides)
            return;
        const CharsetDeclaration& declaration = agreement.declaration;
        const QString pageEncoding = encodingName(input.encoding);
        if (agreement.declared()) {
            if (agreement.agrees)
                return;
            // The length is at least 1, so even an empty declaration gets a visible mark.
            add(int(declaration.position), int(qMax<qsizetype>(declaration.length, 1)),
                ProblemKind::Error,
                QStringLiteral("文字コードの宣言「%1」がこのページの文字コード（%2）と違います。"
                               "宣言を「%2」に直してください。")
                    .arg(declaration.name, pageEncoding),
                ProblemCodes::CharsetMismatch);
            return;
        }
        // A missing declaration is reported only for Cp932, EUC-JP and ISO-2022-JP pages.
        if (input.encoding != TextEncoding::Cp932 && input.encoding != TextEncoding::EucJp &&
            input.encoding != TextEncoding::Iso2022Jp)
            return;
        // Marked on the HEAD tag, where the declaration belongs, or else on
        // the first line.
        int position = 0;
        // The default mark is the first line, or the whole text when it has no newline.
        int length = int(text.indexOf(u'\n'));
        if (length < 0)
            length = int(text.size());
        // Takes the first start tag whose name is "head" in any letter case.
        for (const ScannedTag& tag : tags) {
            if (!tag.isEnd &&
                nameOf(text, tag.nameStart, tag.nameLength).compare(u"head", Qt::CaseInsensitive) ==
                    0) {
                position = tag.start;
                length = tag.end - tag.start;
                break;
            }
        }
        // The mark is capped at 200 characters so a long HEAD tag is not underlined whole.
        add(position, qMin(length, 200), ProblemKind::Warning,
            QStringLiteral("文字コードが宣言されていません。<HEAD> の中に "
                           "<META charset=\"%1\"> を書いてください。")
                .arg(pageEncoding),
            ProblemCodes::CharsetMissing);
    }

    void checkUnencodable() {
        TextFormat format;
        format.encoding = input.encoding;
        format.bom = input.bomDecides;
        // LF is the line end the text holds here, so the encoder sees the text as it stands.
        format.lineEnd = LineEnd::Lf;
        int from = 0;
        for (int found = 0; found < MaxUnencodable && from < text.size(); ++found) {
            // Each round encodes everything after the last unencodable character found;
            // MaxUnencodable bounds how many rounds run.
            const EncodedText encoded = encodeText(text.sliced(from), format);
            if (encoded.ok())
                return;
            // errorPosition is relative to the slice, so from is added back. With from 10,
            // errorPosition 5 and a two-unit character, the position is 15, the length 2, and the
            // next round starts at 17.
            const int position = from + int(encoded.errorPosition);
            // At least 1, so from always moves forward and the loop cannot stall.
            const int length = int(qMax<qsizetype>(encoded.unencodable.size(), 1));
            add(position, length, ProblemKind::Warning,
                QStringLiteral("「%1」（%2）は %3 では保存できない文字です。")
                    .arg(encoded.unencodable, codePointName(encoded.unencodable),
                         encodingName(input.encoding)),
                ProblemCodes::Unencodable);
            from = position + length;
        }
    }

    void checkIdsAndLinks() {
        struct Seen {
            int position;
        };
        QHash<QString, Seen> ids;
        // Every fragment target on the page: each ID value and each NAME value of an A tag.
        QSet<QString> anchors;
        struct Link {
            int position;
            int length;
            QString value;
        };
        // Links are gathered first and checked after every tag, so a link to an anchor written
        // later in the page still finds it.
        std::vector<Link> links;
        for (const ScannedTag& tag : tags) {
            if (tag.isEnd)
                continue;
            const bool isAnchor =
                nameOf(text, tag.nameStart, tag.nameLength).compare(u"a", Qt::CaseInsensitive) == 0;
            for (const ScannedAttribute& a : tag.attributes) {
                const QStringView name = nameOf(text, a.nameStart, a.nameLength);
                const QStringView value = attributeValue(text, a);
                const bool quoted = isQuotedValue(text, a);
                // Skips the opening quote, so the mark starts on the value's own text.
                const int valuePosition = a.valueStart + (quoted ? 1 : 0);
                // Attributes without a value are passed over.
                if (a.valueStart < 0)
                    continue;
                if (name.compare(u"id", Qt::CaseInsensitive) == 0 && !value.isEmpty()) {
                    const QString id = value.toString();
                    const auto before = ids.constFind(id);
                    if (before != ids.constEnd()) {
                        // A bare problem, placed only to learn the line of the ID's first use.
                        PageProblem first;
                        first.position = before->position;
                        place(first);
                        add(valuePosition, int(value.size()), ProblemKind::Error,
                            QStringLiteral("ID「%1」は %2 行目でも使われています。")
                                .arg(id)
                                .arg(first.line),
                            ProblemCodes::DuplicateId);
                        // Lets checkMarkup drop the parser's ANCHOR_NOT_UNIQUE message on this
                        // tag.
                        tagsWithDuplicateId.insert(tag.start);
                    } else {
                        ids.insert(id, {valuePosition});
                    }
                    // Duplicates are still anchors; inserting one again into the set changes
                    // nothing.
                    anchors.insert(id);
                } else if (isAnchor && name.compare(u"name", Qt::CaseInsensitive) == 0) {
                    anchors.insert(value.toString());
                } else if (name.compare(u"href", Qt::CaseInsensitive) == 0 ||
                           name.compare(u"src", Qt::CaseInsensitive) == 0) {
                    // The value is trimmed for checking, but the mark keeps the untrimmed value's
                    // position and length.
                    links.push_back({valuePosition, int(value.size()), value.trimmed().toString()});
                }
            }
        }
        // Caches each path's file lookup for this check, so a file linked many times is looked up
        // on disk once.
        QHash<QString, bool> exists;
        for (const Link& link : links)
            checkLink(link.position, link.length, link.value, anchors, exists);
    }

    void checkLink(int position, int length, const QString& value, const QSet<QString>& anchors,
                   QHash<QString, bool>& exists) {
        if (value.isEmpty())
            return;
        const int hash = int(value.indexOf(u'#'));
        // Only a value that starts with "#" is checked as a fragment of this page; in
        // "page.html#x" the fragment is cut off below and only the file is checked.
        if (hash == 0) {
            // Decoded from percent escapes, so an escaped fragment matches the anchor written
            // plainly.
            const QString fragment = QUrl::fromPercentEncoding(value.sliced(1).toUtf8());
            // "#" and "#top" go to the top of any page.
            if (fragment.isEmpty() || fragment.compare(u"top", Qt::CaseInsensitive) == 0 ||
                anchors.contains(fragment))
                return;
            add(position, length, ProblemKind::Warning,
                QStringLiteral("このページに NAME または ID が「%1」の場所がありません。")
                    .arg(fragment),
                ProblemCodes::MissingAnchor);
            return;
        }
        // Without the saved page's folder, links to files are not checked.
        if (input.folder.isEmpty())
            return;
        // A scheme ("http:", "mailto:", "javascript:") or a path from the
        // site's root ("//host", "/dir") is not a file beside the page.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        // A leading backslash is treated the same as a leading slash.
        if (value.startsWith(u'/') || value.startsWith(u'\\') || scheme.match(value).hasMatch())
            return;
        QString path = value;
        // Drops any query and fragment, so "img/a.png?v=2" checks "img/a.png".
        const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        if (cut >= 0)
            path.truncate(cut);
        // An "&amp;" written in the attribute stands for "&" in the file name.
        path.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        path = QUrl::fromPercentEncoding(path.toUtf8());
        if (path.isEmpty())
            return;
        auto known = exists.constFind(path);
        // The path is taken relative to the page's folder, and the answer is stored for later
        // links.
        if (known == exists.constEnd())
            known = exists.insert(path, QFileInfo::exists(QDir(input.folder).filePath(path)));
        if (*known)
            return;
        add(position, length, ProblemKind::Warning,
            QStringLiteral("リンク先のファイル「%1」がありません。").arg(path),
            ProblemCodes::MissingFile);
    }

    // The text the parser reads: NUL (which would end it) as U+FFFD, and
    // the parts of runaway tags it would take seconds over as spaces. Every
    // character stays one character, so lines and columns agree.
    QByteArray parserText() {
        // Only the parser reads this copy; the rule checks and all positions still use text.
        QString copy = text;
        copy.replace(QChar(u'\0'), QChar(0xFFFD));
        for (const ScannedTag& tag : tags) {
            bool shortened = false;
            auto blank = [&](int from, int to) {
                for (int i = from; i < to; ++i) {
                    // Newlines are kept, so the line numbers of later text stay the same.
                    if (copy[i] != u'\n')
                        copy[i] = u' ';
                }
                shortened = true;
            };
            // Attributes after the 200th are blanked up to the closing ">", which is kept so the
            // tag still ends where it did; an unclosed tag is blanked to its end, and qMax keeps
            // the range from running backwards.
            if (tag.attributes.size() > std::size_t(MaxAttributesPerTag)) {
                const int from = tag.attributes[MaxAttributesPerTag].nameStart;
                const bool closed = tag.end > tag.start && text[tag.end - 1] == u'>';
                blank(from, qMax(from, closed ? tag.end - 1 : tag.end));
            }
            for (std::size_t k = 0;
                 k < tag.attributes.size() && k < std::size_t(MaxAttributesPerTag); ++k) {
                const ScannedAttribute& a = tag.attributes[k];
                // A name longer than 256 characters keeps its first 256; the rest becomes spaces.
                if (a.nameLength > MaxAttributeNameLength)
                    blank(a.nameStart + MaxAttributeNameLength, a.nameStart + a.nameLength);
            }
            // One warning per shortened tag, underlining "<" and the tag's name.
            if (shortened)
                add(tag.start, qMin(tag.end - tag.start, 1 + tag.nameLength), ProblemKind::Warning,
                    QStringLiteral("タグが長すぎます（属性が多すぎるか、属性名が長すぎます）。"
                                   "「>」が抜けていませんか？この先はタグの検査を省きました。"),
                    ProblemCodes::TagTooLong);
        }
        // UTF-8, matching the input encoding checkMarkup sets for the parser.
        return copy.toUtf8();
    }

    // The range a parser message at a position underlines: the whole tag or
    // character reference there, else one character.
    int rangeAt(int position, const std::vector<int>& tagStarts,
                const std::vector<const ScannedTag*>& tagsByStart) const {
        // A position at or past the end gets zero length.
        if (position >= text.size())
            return 0;
        if (text[position] == u'<') {
            // A binary search over tagStarts, which checkMarkup fills in the order of tags, with a
            // parallel entry in tagsByStart at each index.
            const auto found = std::lower_bound(tagStarts.begin(), tagStarts.end(), position);
            if (found != tagStarts.end() && *found == position) {
                const ScannedTag* tag = tagsByStart[found - tagStarts.begin()];
                // A tag running over many lines is marked on its first.
                int end = tag->end;
                // A tag from 10 to 40 with a newline at 25 is marked from 10 to 25, 15 characters.
                const int lineEnd = int(text.indexOf(u'\n', position));
                if (lineEnd >= 0 && lineEnd < end)
                    end = lineEnd;
                return qMax(1, end - position);
            }
        }
        if (text[position] == u'&') {
            // A reference runs over ASCII letters, digits and "#", at most 64 characters, plus a
            // following ";". "&amp;" gives 5, and "&" followed by a space gives 1.
            int end = position + 1;
            while (end < text.size() && end - position < 64 &&
                   (text[end].isLetterOrNumber() || text[end] == u'#') &&
                   text[end].unicode() < 0x80)
                ++end;
            if (end < text.size() && text[end] == u';')
                ++end;
            return end - position;
        }
        // A message at a line break gets zero length.
        if (text[position] == u'\n')
            return 0;
        // A surrogate pair is marked as one character.
        return text[position].isHighSurrogate() ? 2 : 1;
    }

    // Defined after the libtidy helpers it calls.
    void checkMarkup();
};

// libtidy is opened on the first check, not linked: mapped at start it keeps
// close to half a megabyte resident that a session without checks never uses.
#define VELMORA_TIDY_FUNCTIONS(F)                                                                  \
    F(tidyGetAppData)                                                                              \
    F(tidyGetMessageDoc)                                                                           \
    F(tidyGetMessageLevel)                                                                         \
    F(tidyGetMessageLine)                                                                          \
    F(tidyGetMessageColumn)                                                                        \
    F(tidyGetMessageCode)                                                                          \
    F(tidyGetMessageKey)                                                                           \
    F(tidyGetMessage)                                                                              \
    F(tidyGetMessageArguments)                                                                     \
    F(tidyGetNextMessageArgument)                                                                  \
    F(tidyGetArgType)                                                                              \
    F(tidyGetArgValueString)                                                                       \
    F(tidyGetArgValueUInt)                                                                         \
    F(tidyGetArgValueInt)                                                                          \
    F(tidyCreate)                                                                                  \
    F(tidyBufInit)                                                                                 \
    F(tidySetErrorBuffer)                                                                          \
    F(tidySetAppData)                                                                              \
    F(tidySetMessageCallback)                                                                      \
    F(tidySetInCharEncoding)                                                                       \
    F(tidyOptSetBool)                                                                              \
    F(tidyOptSetInt)                                                                               \
    F(tidyParseString)                                                                             \
    F(tidyBufFree)                                                                                 \
    F(tidyRelease)

// One pointer for each function in the list, each typed like its libtidy declaration and filled by
// dlsym.
struct TidyLibrary {
#define VELMORA_TIDY_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_TIDY_FUNCTIONS(VELMORA_TIDY_POINTER)
#undef VELMORA_TIDY_POINTER
    bool loaded = false;
};

// A function-local static, so the library is looked up once per process, and C++ makes that first
// call safe from any thread.
const TidyLibrary& tidyLibrary() {
    static const TidyLibrary library = [] {
        TidyLibrary l;
        // Never closed: the checks of the whole session use it.
        void* handle = dlopen("libtidy.so.5deb1", RTLD_NOW | RTLD_LOCAL);
        // When the library cannot be opened every pointer stays null and loaded stays false.
        if (!handle)
            return l;
        // loaded is set only when every symbol was found; checkMarkup tests it before any call.
        bool all = true;
#define VELMORA_TIDY_LOOK_UP(name)                                                                 \
    l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, #name));                             \
    all = all && l.name;
        VELMORA_TIDY_FUNCTIONS(VELMORA_TIDY_LOOK_UP)
#undef VELMORA_TIDY_LOOK_UP
        l.loaded = all;
        return l;
    }();
    return library;
}

// Given to the parser as the document's app data; collectMessage appends to it during the parse.
struct TidyCollector {
    struct Message {
        int line;
        int column;
        uint code;
        TidyReportLevel level;
        QString key;
        QString tidyText;
        QStringList arguments;
    };
    std::vector<Message> messages;
    // How many messages were left out past MaxProblems.
    int dropped = 0;
};

// libtidy calls this for each report and reaches the collector through the document's app data.
Bool TIDY_CALL collectMessage(TidyMessage message) {
    const TidyLibrary& tidy = tidyLibrary();
    auto* collector =
        static_cast<TidyCollector*>(tidy.tidyGetAppData(tidy.tidyGetMessageDoc(message)));
    const TidyReportLevel level = tidy.tidyGetMessageLevel(message);
    // Reports at any other level are ignored.
    if (level != TidyInfo && level != TidyWarning && level != TidyError &&
        level != TidyBadDocument && level != TidyFatal)
        return no;
    // Past MaxProblems messages are only counted, for the summary line.
    if (collector->messages.size() >= std::size_t(MaxProblems)) {
        ++collector->dropped;
        return no;
    }
    TidyCollector::Message m{tidy.tidyGetMessageLine(message),
                             tidy.tidyGetMessageColumn(message),
                             tidy.tidyGetMessageCode(message),
                             level,
                             QString::fromUtf8(tidy.tidyGetMessageKey(message)),
                             QString::fromUtf8(tidy.tidyGetMessage(message)),
                             {}};
    // Arguments are kept in order; types other than string, unsigned and int become empty strings
    // so later arguments keep their indexes.
    for (TidyIterator it = tidy.tidyGetMessageArguments(message); it;) {
        TidyMessageArgument argument = tidy.tidyGetNextMessageArgument(message, &it);
        switch (tidy.tidyGetArgType(message, &argument)) {
        case tidyFormatType_STRING:
            m.arguments.append(QString::fromUtf8(tidy.tidyGetArgValueString(message, &argument)));
            break;
        case tidyFormatType_UINT:
            m.arguments.append(QString::number(tidy.tidyGetArgValueUInt(message, &argument)));
            break;
        case tidyFormatType_INT:
            m.arguments.append(QString::number(tidy.tidyGetArgValueInt(message, &argument)));
            break;
        default:
            m.arguments.append(QString());
            break;
        }
    }
    collector->messages.push_back(std::move(m));
    // Returning no keeps libtidy from writing the message itself.
    return no; // nothing reaches the terminal
}

// Messages about the parser's own repairs or about what is valid as written.
bool isNoise(const TidyCollector::Message& m) {
    switch (m.code) {
    case MISSING_QUOTEMARK_OPEN: // unquoted values are valid HTML
    case TRIM_EMPTY_ELEMENT:
    case STRING_CONTENT_LOOKS:
    case STRING_DOCTYPE_GIVEN:
    case STRING_NO_SYSID:
    case ADDED_MISSING_CHARSET:
    case ENCODING_MISMATCH:
    // Browsers escape a Japanese file name in a link themselves.
    case ESCAPED_ILLEGAL_URI:
    case ILLEGAL_URI_CODEPOINT:
        return true;
    // The first argument is the inserted tag's name.
    case INSERTING_TAG: {
        // HTML, HEAD and BODY may be left out.
        const QString tag = m.arguments.value(0).toLower();
        return tag == u"html" || tag == u"head" || tag == u"body";
    }
    default:
        return false;
    }
}

void Checker::checkMarkup() {
    // parserText runs before the loaded test, so its TagTooLong warnings are added even when
    // libtidy is missing.
    const QByteArray utf8 = parserText();

    TidyCollector collector;
    const TidyLibrary& tidy = tidyLibrary();
    if (!tidy.loaded) {
        qWarning("libtidy.so.5deb1 could not be opened; the markup is not checked");
        return;
    }
    TidyDoc doc = tidy.tidyCreate();
    // libtidy's own output goes into this buffer, which is freed unread; the messages arrive
    // through the callback.
    TidyBuffer errors;
    tidy.tidyBufInit(&errors);
    tidy.tidySetErrorBuffer(doc, &errors);
    tidy.tidySetAppData(doc, &collector);
    tidy.tidySetMessageCallback(doc, collectMessage);
    tidy.tidySetInCharEncoding(doc, "utf8");
    tidy.tidyOptSetBool(doc, TidyQuiet, yes);
    tidy.tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidy.tidyOptSetBool(doc, TidyShowInfo, yes);
    // A large count, so libtidy's own limit on messages does not cut the list before MaxProblems
    // does.
    tidy.tidyOptSetInt(doc, TidyShowErrors, 1000000);
    // Columns count characters, a tab as one, as the text box does.
    tidy.tidyOptSetInt(doc, TidyTabSize, 1);
    tidy.tidyOptSetBool(doc, TidyDropEmptyElems, no);
    tidy.tidyOptSetBool(doc, TidyDropEmptyParas, no);
    // The callback fills the collector during this call.
    tidy.tidyParseString(doc, utf8.constData());
    tidy.tidyBufFree(&errors);
    // The document is released before the messages are read; each message holds its own QString
    // copies.
    tidy.tidyRelease(doc);

    // Parallel arrays: the same index gives a tag's start and the tag itself, for rangeAt.
    std::vector<int> tagStarts;
    std::vector<const ScannedTag*> tagsByStart;
    tagStarts.reserve(tags.size());
    for (const ScannedTag& tag : tags) {
        tagStarts.push_back(tag.start);
        tagsByStart.push_back(&tag);
    }
    for (const TidyCollector::Message& m : collector.messages) {
        if (isNoise(m))
            continue;
        // Clamped into the text, so a line past the end lands on the last line.
        const int lineIndex = qBound(0, m.line - 1, int(lineStarts.size()) - 1);
        int position = lineStarts[lineIndex];
        // The position of the line's newline, or the end of the text on the last line.
        const int lineEnd = lineIndex + 1 < int(lineStarts.size()) ? lineStarts[lineIndex + 1] - 1
                                                                   : int(text.size());
        // Columns count from 1, a surrogate pair counting one, and stop at the line end. On a line
        // "a😀b", column 3 lands three units after the line start, on "b".
        for (int column = 1; column < m.column && position < lineEnd; ++column)
            position += text[position].isHighSurrogate() && position + 1 < lineEnd ? 2 : 1;
        // Tags our full-width rule reported already have a clearer message.
        if (tagsWithFullWidth.contains(position))
            continue;
        if (m.code == ANCHOR_NOT_UNIQUE && tagsWithDuplicateId.contains(position))
            continue;
        // An empty text means there is no Japanese message for this code, so libtidy's text is
        // used and its level chooses the kind; bad-document and fatal reports count as errors.
        TidyMessageText japanese = japaneseTidyMessage(m.code, m.arguments);
        if (japanese.text.isEmpty()) {
            japanese.text = m.tidyText;
            japanese.kind = m.level == TidyInfo      ? ProblemKind::Info
                            : m.level == TidyWarning ? ProblemKind::Warning
                                                     : ProblemKind::Error;
        }
        // libtidy's message key serves as the problem's code.
        add(position, rangeAt(position, tagStarts, tagsByStart), japanese.kind, japanese.text,
            m.key);
    }
    // The summary sits at the start of the page with nothing underlined.
    if (collector.dropped > 0)
        add(0, 0, ProblemKind::Info,
            QStringLiteral("問題が多いため、ほかの %1 件は表示していません。")
                .arg(collector.dropped),
            ProblemCodes::TooManyProblems);
}

} // namespace

// The order matters: scanTags feeds every check, and the full-width and ID checks must run before
// checkMarkup reads what they recorded.
QList<PageProblem> checkPage(const PageCheckInput& input) {
    Checker checker(input);
    checker.scanTags();
    checker.checkFullWidth();
    checker.checkCharset();
    checker.checkUnencodable();
    checker.checkIdsAndLinks();
    checker.checkMarkup();
    // stable_sort keeps problems at the same position in the order they were added.
    std::stable_sort(
        checker.problems.begin(), checker.problems.end(),
        [](const PageProblem& a, const PageProblem& b) { return a.position < b.position; });
    return checker.problems;
}
