/*
 * Works out what the typing aids add from the page's text: the end tag after a start tag's ">",
 * the name after "</", the completion context and its candidates, and the linked names of a tag
 * and its partner. Each rule rescans the text up to the caret with HtmlScanner, gathering the
 * finished tags and the runs of the tag being typed in a Recorder, and asks the HtmlTree which
 * elements are open or which tag is a partner. The overloads without a tree build one from the
 * text. Candidates come from HtmlSchema, matched against the prefix case-insensitively and, for
 * names, written in the page's prevailing letter case.
 */
#include "typingaids/typingrules.h"

#include "html/htmlscanner.h"
#include "html/htmltags.h"
#include "html/htmltree.h"
#include "htmlschema/htmlschema.h"

#include <algorithm>

namespace {

// One scanner run: its kind and where it lies; end() is one past its last character.
struct Token {
    HtmlToken kind;
    int start;
    int length;
    int end() const { return start + length; }
};

// What the scanner saw up to the caret: the tags, and the runs of the tag
// being typed (its name and attributes).
struct Recorder {
    QStringView text;
    std::vector<HtmlTag> tags;
    std::vector<Token> current; // the runs since the last "<name"
    // Character references are not kept; a comment, doctype or embedded code ends any tag in
    // progress, so its runs are dropped.
    void token(HtmlToken kind, int start, int length) {
        switch (kind) {
        case HtmlToken::CharReference:
            return;
        case HtmlToken::Comment:
        case HtmlToken::Doctype:
        case HtmlToken::EmbeddedCode:
            current.clear();
            return;
        case HtmlToken::TagName:
            // A name run beginning at "<" starts a new tag, so the runs of the one before are
            // dropped.
            if (text[start] == u'<')
                current.clear();
            break;
        default:
            break;
        }
        // Every other run, including the new tag's name, goes after the runs already gathered.
        current.push_back({kind, start, length});
    }
    // A finished tag is kept and clears current, so current holds runs only while a tag is still
    // open at the scan's end.
    void tag(const HtmlTag& t) {
        tags.push_back(t);
        current.clear();
    }
};

// Scans only the text before position, clamped into the text, from the start in text state, and
// returns the scanner's state there.
int scanUpTo(QStringView text, int position, Recorder& recorder) {
    HtmlScanner scanner;
    return scanner.scan(text.first(qBound(0, position, int(text.size()))), 0,
                        HtmlScanner::TextState, recorder);
}

bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Letters, digits, "-", "_", ":" and ".".
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// ASCII whitespace and the ideographic space U+3000.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0x3000);
}

// The name of an element as its start tag writes it.
QString writtenName(QStringView text, const HtmlNode& element) {
    // Skips the "<" and stops at the first space, "/" or ">" or the tag's end, so "<Div class=a>"
    // gives "Div" as written.
    const int nameStart = element.startTag.start + 1;
    int nameEnd = nameStart;
    while (nameEnd < element.startTag.end && !isSpace(text[nameEnd]) && text[nameEnd] != u'/' &&
           text[nameEnd] != u'>')
        ++nameEnd;
    return text.sliced(nameStart, nameEnd - nameStart).toString();
}

// The elements open at a position that the page's own start tags opened,
// outermost first.
QList<int> writtenOpenElements(const HtmlTree& tree, int position) {
    QList<int> open = tree.openElementsAt(position);
    // Elements the tree builder implied without a written start tag are dropped, so no end tag is
    // offered for an element the user never wrote.
    open.removeIf([&](int index) { return !tree.nodes()[std::size_t(index)].startWritten; });
    return open;
}

QList<QString> openElementsOf(QStringView text, const HtmlTree& tree, int position) {
    QList<QString> names;
    for (const int index : writtenOpenElements(tree, position))
        names.append(writtenName(text, tree.nodes()[std::size_t(index)]));
    return names;
}

} // namespace

// Counts the tags whose names have only upper-case ASCII letters and those with only lower-case
// ones: "<TD>" and "<H1>" count as upper, "<td>" as lower, "<Td>" for neither. Upper wins only
// with strictly more, so a page without tags or with a tie gives Lower.
LetterCase pageLetterCase(QStringView text) {
    struct Counter {
        QStringView text;
        int upper = 0;
        int lower = 0;
        void token(HtmlToken, int, int) {}
        void tag(const HtmlTag& tag) {
            const QStringView name = text.sliced(tag.nameStart, tag.nameLength);
            bool hasUpper = false;
            bool hasLower = false;
            for (QChar c : name) {
                hasUpper = hasUpper || (c >= u'A' && c <= u'Z');
                hasLower = hasLower || (c >= u'a' && c <= u'z');
            }
            if (hasUpper && !hasLower)
                ++upper;
            else if (hasLower && !hasUpper)
                ++lower;
        }
    } counter{text};
    HtmlScanner scanner;
    scanner.scan(text, 0, HtmlScanner::TextState, counter);
    return counter.upper > counter.lower ? LetterCase::Upper : LetterCase::Lower;
}

QString inLetterCase(const QString& name, LetterCase letterCase) {
    return letterCase == LetterCase::Upper ? name.toUpper() : name.toLower();
}

std::optional<QString> endTagToInsert(const QString& text, const HtmlTree& tree, int caret) {
    // Nothing unless the character just before the caret is ">".
    if (caret <= 0 || caret > text.size() || text[caret - 1] != u'>')
        return std::nullopt;
    Recorder recorder{text, {}, {}};
    scanUpTo(text, caret, recorder);
    if (recorder.tags.empty())
        return std::nullopt;
    const HtmlTag& tag = recorder.tags.back();
    const QStringView name = QStringView(text).sliced(tag.nameStart, tag.nameLength);
    // The last tag scanned must end exactly at the caret and be a start tag that is neither
    // self-closing ("<br/>") nor a void element ("<img>").
    if (tag.end != caret || tag.isEnd || tag.selfClosing || HtmlSchema::isVoidElement(name))
        return std::nullopt;
    // The element this start tag opens already has its end tag. A start tag
    // the tree builder passes over (a TR outside a table) is closed all the
    // same: the user is writing a piece of a page.
    const int index = tree.elementWithTagAt(tag.start);
    // Nothing is inserted only when the tree's element starts at this very tag and its end tag is
    // written already.
    if (index >= 0) {
        const HtmlNode& element = tree.nodes()[std::size_t(index)];
        if (element.startTag.start == tag.start && element.endWritten)
            return std::nullopt;
    }
    // The end tag repeats the name as written: typing "<Ul>" adds "</Ul>".
    return QStringLiteral("</") + name.toString() + u'>';
}

std::optional<QString> endTagToInsert(const QString& text, int caret) {
    return endTagToInsert(text, HtmlTree::build(text), caret);
}

QList<QString> openElements(QStringView text, const HtmlTree& tree, int position) {
    return openElementsOf(text, tree, position);
}

QList<QString> openElements(QStringView text, int position) {
    return openElementsOf(text, HtmlTree::build(text), position);
}

std::optional<QString> endTagNameToInsert(const QString& text, int caret) {
    if (caret < 2 || caret > text.size() || QStringView(text).sliced(caret - 2, 2) != u"</")
        return std::nullopt;
    Recorder recorder{text, {}, {}};
    // The scan stops before the "</", so its state tells whether the "</" stands in text or raw
    // text; inside a tag or comment nothing is offered.
    const int state = scanUpTo(text, caret - 2, recorder);
    if (!HtmlScanner::isInText(state) && !HtmlScanner::isInRawText(state))
        return std::nullopt;
    // The page as it was before the "</": followed by other markup, a "</"
    // starts what the HTML standard reads as a comment up to the next ">",
    // which would hide the end tags after it.
    const QString before = text.left(caret - 2) + text.mid(caret);
    const HtmlTree tree = HtmlTree::build(before);
    const QList<int> open = writtenOpenElements(tree, caret - 2);
    // An element whose end tag follows already (the one typed after its start
    // tag was closed for the user) needs none: the next one out may.
    for (auto index = open.rbegin(); index != open.rend(); ++index) {
        const HtmlNode& element = tree.nodes()[std::size_t(*index)];
        if (element.endWritten && element.endTag.start >= caret - 2)
            continue;
        // The name as written plus ">", so "</" becomes "</p>".
        return writtenName(before, element) + u'>';
    }
    return std::nullopt;
}

CompletionContext completionContextAt(QStringView text, int caret, const TreeOfText& tree) {
    // The open elements are read from the page's tree only for an end tag's
    // name: no other list needs it.
    const auto openAt = [&](int position) {
        if (tree)
            return openElementsOf(text, tree(), position);
        return openElementsOf(text, HtmlTree::build(text), position);
    };
    CompletionContext context;
    // A caret at 0 or past the end gives the default context.
    if (caret <= 0 || caret > text.size())
        return context;
    Recorder recorder{text, {}, {}};
    const int state = scanUpTo(text, caret, recorder);
    // start is where the accepted text will replace from; it stays at the caret unless a prefix is
    // found before it.
    context.start = caret;
    if (HtmlScanner::isInText(state)) {
        // In text, a "<" just typed asks for an element name and "</" for an end tag's name, both
        // with an empty prefix.
        if (text[caret - 1] == u'<') {
            context.kind = CompletionKind::ElementName;
        } else if (caret >= 2 && text.sliced(caret - 2, 2) == u"</") {
            context.kind = CompletionKind::EndTagName;
            context.openElements = openAt(caret - 2);
        } else {
            // Looks back over ASCII letters and digits for a "&": for "&amp" the start is just
            // after the "&" and the prefix is "amp".
            int begin = caret;
            while (begin > 0 && text[begin - 1].unicode() < 0x80 &&
                   text[begin - 1].isLetterOrNumber())
                --begin;
            if (begin > 0 && text[begin - 1] == u'&') {
                context.kind = CompletionKind::CharacterReference;
                context.start = begin;
                context.prefix = text.sliced(begin, caret - begin).toString();
            }
        }
        return context;
    }
    // Outside a tag, or when the runs do not begin with the tag's name, the default context is
    // returned.
    if (!HtmlScanner::isInTag(state) || recorder.current.empty() ||
        recorder.current.front().kind != HtmlToken::TagName)
        return context;
    const Token& nameToken = recorder.current.front();
    // The name run begins at "<", so a "/" right after it marks an end tag; the name itself starts
    // after "<" or "</".
    const bool isEnd = text[nameToken.start + 1] == u'/';
    const int nameStart = nameToken.start + (isEnd ? 2 : 1);
    const QStringView element = text.sliced(nameStart, nameToken.end() - nameStart);
    const Token& last = recorder.current.back();
    // The caret right at the end of the name: for "<ta" the start is the "t" and the prefix is
    // "ta".
    if (last.end() == caret && last.kind == HtmlToken::TagName) {
        context.kind = isEnd ? CompletionKind::EndTagName : CompletionKind::ElementName;
        context.start = nameStart;
        context.prefix = element.toString();
        if (isEnd)
            context.openElements = openAt(nameToken.start);
        return context;
    }
    // An end tag's attributes are not completed.
    if (isEnd)
        return context;
    context.element = element.toString();
    // Every attribute name written in the tag so far, the one being typed included.
    for (const Token& token : recorder.current) {
        if (token.kind == HtmlToken::AttributeName)
            context.presentAttributes.append(text.sliced(token.start, token.length).toString());
    }
    if (last.end() == caret && last.kind == HtmlToken::AttributeName) {
        context.kind = CompletionKind::AttributeName;
        context.start = last.start;
        context.prefix = text.sliced(last.start, last.length).toString();
        // The name being typed is the last one appended; it is taken off so that it is still
        // offered.
        context.presentAttributes.removeLast();
        return context;
    }
    // For '<input type="te' the value run is '"te', so the start is after the quote and the prefix
    // is "te"; an unquoted value starts at its run.
    if (last.end() == caret && last.kind == HtmlToken::AttributeValue) {
        const QStringView value = text.sliced(last.start, last.length);
        const bool quoted = value.startsWith(u'"') || value.startsWith(u'\'');
        if (quoted && value.size() > 1 && value.back() == value.front())
            return context; // the caret stands after the closing quote
        // The value belongs to the nearest attribute name before it.
        const auto attribute =
            std::find_if(recorder.current.rbegin(), recorder.current.rend(),
                         [](const Token& t) { return t.kind == HtmlToken::AttributeName; });
        if (attribute == recorder.current.rend())
            return context;
        context.kind = CompletionKind::AttributeValue;
        context.attribute = text.sliced(attribute->start, attribute->length).toString();
        context.start = last.start + (quoted ? 1 : 0);
        context.prefix = text.sliced(context.start, caret - context.start).toString();
        return context;
    }
    // After whitespace inside a tag a new attribute name may begin, with start at the caret and an
    // empty prefix.
    if (isSpace(text[caret - 1]))
        context.kind = CompletionKind::AttributeName;
    return context;
}

namespace {

void addMatching(QList<CompletionCandidate>& list, const QString& prefix, const QString& name,
                 CompletionCandidate candidate) {
    // A case-insensitive prefix match; the candidate keeps what the caller filled in, with the
    // matched name set.
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return;
    candidate.name = name;
    list.append(std::move(candidate));
}

} // namespace

QList<CompletionCandidate> completionCandidates(const CompletionContext& context,
                                                LetterCase letterCase) {
    QList<CompletionCandidate> list;
    const QString& prefix = context.prefix;
    switch (context.kind) {
    case CompletionKind::None:
        return list;
    case CompletionKind::ElementName:
        for (const QString& element : HtmlSchema::elementNames()) {
            const QString name = inLetterCase(element, letterCase);
            // Element names are offered and inserted in the page's letter case.
            addMatching(list, prefix, name, {{}, {}, name, 0});
        }
        break;
    case CompletionKind::EndTagName: {
        QList<QString> seen;
        // Innermost first, each name once whatever its case: with html, body, div, div open the
        // list is "div", "body", "html", each inserted with ">".
        for (qsizetype i = context.openElements.size(); i-- > 0;) {
            const QString& name = context.openElements[i];
            if (std::any_of(seen.begin(), seen.end(),
                            [&](const QString& s) { return sameName(s, name); }))
                continue;
            seen.append(name);
            addMatching(list, prefix, name, {{}, {}, name + u'>', 0});
        }
        // Returned before the partition below, so the closing order is kept.
        return list; // innermost first, as they are to be closed
    }
    case CompletionKind::AttributeName:
        // Attributes already in the tag are skipped, compared case-insensitively.
        for (const QString& attribute : HtmlSchema::attributesOf(context.element)) {
            if (std::any_of(context.presentAttributes.begin(), context.presentAttributes.end(),
                            [&](const QString& s) { return sameName(s, attribute); }))
                continue;
            const QString name = inLetterCase(attribute, letterCase);
            // A boolean attribute inserts its bare name; any other inserts name="" with the caret
            // one back, between the quotes.
            if (HtmlSchema::isBooleanAttribute(attribute))
                addMatching(list, prefix, name, {{}, {}, name, 0});
            else
                addMatching(list, prefix, name, {{}, {}, name + QStringLiteral("=\"\""), 1});
        }
        break;
    case CompletionKind::AttributeValue:
        for (const QString& value : HtmlSchema::attributeValues(context.element, context.attribute))
            addMatching(list, prefix, value, {{}, {}, value, 0});
        return list; // in the order they are usually chosen
    case CompletionKind::CharacterReference:
        for (const HtmlSchema::CharacterReference& reference : HtmlSchema::characterReferences()) {
            const QString name = QString::fromLatin1(reference.name);
            // The reference's characters go with it as its note, and its insertion ends with ";".
            addMatching(list, prefix, name, {{}, reference.characters(), name + u';', 0});
        }
        break;
    }
    // Those in the prefix's own case first ("&Al" lists "Alpha" before "alpha").
    std::stable_partition(list.begin(), list.end(), [&](const CompletionCandidate& c) {
        return c.name.startsWith(prefix, Qt::CaseSensitive);
    });
    return list;
}

// Non-empty and made only of name characters.
bool isTagNameText(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isNameChar);
}

bool mayBeInTagName(QStringView line, int column) {
    // Looks back from the column over name characters and one optional "/" for a "<": the column
    // in "<di" + "v>" or "</di" + "v>" qualifies, the one in "a" + "b" does not.
    int i = qBound(0, column, int(line.size()));
    while (i > 0 && isNameChar(line[i - 1]))
        --i;
    if (i > 0 && line[i - 1] == u'/')
        --i;
    if (i == 0 || line[i - 1] != u'<')
        return false;
    // Only a finished tag has a partner: its ">" comes before any other "<".
    for (qsizetype j = qBound(0, column, int(line.size())); j < line.size(); ++j) {
        if (line[j] == u'>')
            return true;
        if (line[j] == u'<')
            return false;
    }
    return false;
}

std::optional<LinkedNames> linkedNamesAt(const QString& text, const HtmlTree& tree,
                                         int selectionStart, int selectionEnd) {
    // A quick test on the whole text at the selection's start before any tags are scanned.
    if (!mayBeInTagName(text, selectionStart))
        return std::nullopt;
    const std::vector<HtmlSourceTag> tags = scanTags(text);
    // The last tag starting at or before position, if position lies within it up to and including
    // its end; this relies on the tags being ordered by start.
    const auto tagAt = [&](int position) -> const HtmlSourceTag* {
        auto after =
            std::upper_bound(tags.begin(), tags.end(), position,
                             [](int pos, const HtmlSourceTag& tag) { return pos < tag.start; });
        if (after == tags.begin() || position > std::prev(after)->end)
            return nullptr;
        return &*std::prev(after);
    };
    const HtmlSourceTag* tag = tagAt(selectionStart);
    // Only a closed tag is linked.
    if (!tag || !tag->closed)
        return std::nullopt;
    const TextRange name{tag->nameStart, tag->nameStart + tag->nameLength};
    // The whole selection must lie within the name; a selection taking in the "<" gives none.
    if (selectionStart < name.start || selectionEnd > name.end)
        return std::nullopt;
    const std::optional<TextRange> partnerTag = partnerInTree(tree, {tag->start, tag->end});
    if (!partnerTag)
        return std::nullopt;
    const HtmlSourceTag* partner = tagAt(partnerTag->start);
    // The partner must be a scanned tag starting exactly where the tree puts it, since its name
    // range is taken from that tag.
    if (!partner || partner->start != partnerTag->start)
        return std::nullopt;
    return LinkedNames{name, {partner->nameStart, partner->nameStart + partner->nameLength}};
}

std::optional<LinkedNames> linkedNamesAt(const QString& text, int selectionStart,
                                         int selectionEnd) {
    return linkedNamesAt(text, HtmlTree::build(text), selectionStart, selectionEnd);
}
