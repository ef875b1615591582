#include "highlight/tagmatch.h"

#include "html/htmltree.h"
#include "html/pagedocument.h"
#include "htmlschema/htmlschema.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace {

struct TagCollector {
    std::vector<HtmlTag>& tags;
    void token(HtmlToken, int, int) {}
    void tag(const HtmlTag& tag) { tags.push_back(tag); }
};

bool hasPartner(const HtmlTag& tag, QStringView name) {
    return !tag.selfClosing && !isVoidElement(name);
}

// Walks from a tag towards its partner. Tags of the same name on the way
// that face the same way open a level, those facing back close one.
class PartnerCount {
public:
    PartnerCount(const HtmlTag& tag, QStringView name)
        : m_tag(tag)
        , m_name(name) {}

    // True when `other`, the next tag on the way, is the partner.
    bool isPartner(const HtmlTag& other, QStringView otherName) {
        if (other.selfClosing || other.nameLength != m_tag.nameLength ||
            otherName.compare(m_name, Qt::CaseInsensitive) != 0)
            return false;
        if (other.isEnd == m_tag.isEnd) {
            ++m_depth;
            return false;
        }
        return m_depth-- == 0;
    }

private:
    const HtmlTag& m_tag;
    QStringView m_name;
    int m_depth = 0;
};

// The tag the caret stands in, of `tags` in text order (`tagOf` gives the
// HtmlTag of an entry): the last one beginning at or before the caret,
// unless the caret lies past its end.
template <typename Tags, typename TagOf>
std::optional<std::size_t> tagIndexAt(const Tags& tags, int caret, TagOf tagOf) {
    const auto after =
        std::upper_bound(tags.begin(), tags.end(), caret,
                         [&](int pos, const auto& entry) { return pos < tagOf(entry).start; });
    if (after == tags.begin() || caret > tagOf(*std::prev(after)).end)
        return std::nullopt;
    return std::size_t(after - tags.begin()) - 1;
}

} // namespace

bool isVoidElement(QStringView name) {
    return HtmlSchema::isVoidElement(name);
}

HtmlTagIndex::HtmlTagIndex(QString text) {
    rescan(std::move(text));
}

void HtmlTagIndex::rescan(QString text) {
    m_text = std::move(text);
    m_tags.clear();
    m_tags.reserve(m_text.size() / 16);
    TagCollector collector{m_tags};
    HtmlScanner scanner;
    scanner.scan(m_text, 0, HtmlScanner::TextState, collector);
}

QStringView HtmlTagIndex::nameOf(const HtmlTag& tag) const {
    return QStringView(m_text).sliced(tag.nameStart, tag.nameLength);
}

std::optional<TagMatch> HtmlTagIndex::match(int caret) const {
    const std::optional<std::size_t> index =
        tagIndexAt(m_tags, caret, [](const HtmlTag& tag) -> const HtmlTag& { return tag; });
    if (!index)
        return std::nullopt;
    const HtmlTag& tag = m_tags[*index];
    return TagMatch{{tag.start, tag.end}, partnerOf(*index)};
}

std::optional<TextRange> HtmlTagIndex::partnerOf(std::size_t index) const {
    const HtmlTag& tag = m_tags[index];
    const QStringView name = nameOf(tag);
    if (!hasPartner(tag, name))
        return std::nullopt;
    PartnerCount count(tag, name);
    if (tag.isEnd) {
        for (std::size_t i = index; i-- > 0;) {
            if (count.isPartner(m_tags[i], nameOf(m_tags[i])))
                return TextRange{m_tags[i].start, m_tags[i].end};
        }
    } else {
        for (std::size_t i = index + 1; i < m_tags.size(); ++i) {
            if (count.isPartner(m_tags[i], nameOf(m_tags[i])))
                return TextRange{m_tags[i].start, m_tags[i].end};
        }
    }
    return std::nullopt;
}

namespace {

int stateAtStart(const QTextBlock& block) {
    return PageDocument::stateBefore(block);
}

// The first line of the tag that `block` begins inside of, or `block`.
QTextBlock startOutsideTags(QTextBlock block) {
    while (HtmlScanner::isInTag(stateAtStart(block)))
        block = block.previous();
    return block;
}

// Finds the tag at a caret and its partner by scanning the document's lines
// near the caret, each from the scanner state the colouring keeps at the end
// of the line before it: typing costs the lines between the two tags, not the
// page. Gives up after `budget` characters, where a scan of the whole page,
// kept until the next edit, serves better.
class LineTagSearch {
public:
    // With `tagOnly`, the search ends with the tag at the caret, its
    // partner left unsought.
    LineTagSearch(const QTextDocument& document, int budget, bool tagOnly = false)
        : m_document(document)
        , m_budget(budget)
        , m_tagOnly(tagOnly) {}

    LineTagMatch find(int caret) {
        LineTagMatch answer;
        answer.decided = search(caret, answer.match);
        return answer;
    }

private:
    // False when the search gave up; otherwise `match` holds the answer.
    bool search(int caret, std::optional<TagMatch>& match) {
        match.reset();
        const QTextBlock caretLine = m_document.findBlock(caret);
        if (!caretLine.isValid())
            return true;
        QTextBlock last = caretLine;
        while (HtmlScanner::isInTag(last.userState()) && last.next().isValid())
            last = last.next();
        const QTextBlock first = startOutsideTags(caretLine);
        if (!read(first, last))
            return false;
        const std::optional<std::size_t> index = tagIndexAt(
            m_tags, caret, [](const FoundTag& found) -> const HtmlTag& { return found.tag; });
        if (!index)
            return true;
        const HtmlTag tag = m_tags[*index].tag;
        // A copy: reading further lines moves the names.
        const QString name = nameOf(m_tags[*index]).toString();
        match = TagMatch{{tag.start, tag.end}, std::nullopt};
        if (m_tagOnly || !hasPartner(tag, name))
            return true;
        PartnerCount count(tag, name);
        return tag.isEnd ? findBackwards(count, *index, first, match->partner)
                         : findForwards(count, *index, last, match->partner);
    }

    struct FoundTag {
        HtmlTag tag;
        int nameAt = 0; // in m_names
    };

    // Collects the tags that end on the lines from `first` to `last`, `first`
    // beginning outside any tag, with the scanner that read them.
    struct Collector {
        LineTagSearch& search;
        const QTextBlock& line;
        QStringView text;
        void token(HtmlToken, int, int) {}
        void tag(const HtmlTag& tag) { search.keep(tag, line, text); }
    };

    bool read(QTextBlock first, const QTextBlock& last) {
        m_tags.clear();
        m_names.clear();
        m_state = stateAtStart(first);
        for (QTextBlock line = first; line.isValid(); line = line.next()) {
            if (!readLine(line))
                return false;
            if (line == last)
                break;
        }
        return true;
    }

    bool readLine(const QTextBlock& line) {
        const QString text = line.text();
        m_budget -= int(text.size()) + 1;
        if (m_budget < 0)
            return false;
        Collector collector{*this, line, text};
        m_state = m_scanner.scan(text, line.position(), m_state, collector);
        // A line that ends in another state than the one kept was edited
        // since it was coloured: the states cannot be trusted.
        return m_state == line.userState();
    }

    void keep(const HtmlTag& tag, const QTextBlock& line, QStringView text) {
        // A tag across lines has its name on an earlier line than its ">".
        const QTextBlock nameLine =
            tag.nameStart >= line.position() ? line : m_document.findBlock(tag.nameStart);
        const QString earlier = nameLine == line ? QString() : nameLine.text();
        const QStringView lineText = nameLine == line ? text : QStringView(earlier);
        m_tags.push_back({tag, int(m_names.size())});
        m_names += lineText.sliced(tag.nameStart - nameLine.position(), tag.nameLength);
    }

    QStringView nameOf(const FoundTag& found) const {
        return QStringView(m_names).sliced(found.nameAt, found.tag.nameLength);
    }

    bool findForwards(PartnerCount& count, std::size_t index, QTextBlock last,
                      std::optional<TextRange>& partner) {
        std::size_t next = index + 1;
        while (true) {
            for (; next < m_tags.size(); ++next) {
                if (count.isPartner(m_tags[next].tag, nameOf(m_tags[next]))) {
                    partner = TextRange{m_tags[next].tag.start, m_tags[next].tag.end};
                    return true;
                }
            }
            // The scanner goes on from where it stopped, line by line.
            last = last.next();
            if (!last.isValid())
                return true;
            if (!readLine(last))
                return false;
        }
    }

    bool findBackwards(PartnerCount& count, std::size_t index, QTextBlock first,
                       std::optional<TextRange>& partner) {
        std::size_t before = index;
        while (true) {
            while (before-- > 0) {
                if (count.isPartner(m_tags[before].tag, nameOf(m_tags[before]))) {
                    partner = TextRange{m_tags[before].tag.start, m_tags[before].tag.end};
                    return true;
                }
            }
            // The lines before, read from the first of them that begins
            // outside a tag.
            const QTextBlock last = first.previous();
            if (!last.isValid())
                return true;
            first = startOutsideTags(last);
            if (!read(first, last))
                return false;
            before = m_tags.size();
        }
    }

    const QTextDocument& m_document;
    int m_budget;
    bool m_tagOnly;
    HtmlScanner m_scanner;
    int m_state = HtmlScanner::TextState;
    std::vector<FoundTag> m_tags;
    QString m_names;
};

} // namespace

LineTagMatch matchFromLines(const QTextDocument& document, int caret, int budget) {
    return LineTagSearch(document, budget).find(caret);
}

std::optional<TextRange> tagFromLines(const QTextDocument& document, int caret) {
    const LineTagMatch found =
        LineTagSearch(document, std::numeric_limits<int>::max(), true).find(caret);
    return found.match ? std::optional(found.match->tag) : std::nullopt;
}

std::optional<TagMatch> findMatchingTag(const QString& text, int caret) {
    return HtmlTagIndex(text).match(caret);
}

namespace {

std::optional<int> partnerStart(const std::optional<TagMatch>& match) {
    if (!match || !match->partner)
        return std::nullopt;
    return match->partner->start;
}

} // namespace

std::optional<int> matchingTagPosition(const QString& text, int caret) {
    return partnerStart(findMatchingTag(text, caret));
}

std::optional<TextRange> partnerInTree(const HtmlTree& tree, const TextRange& tag) {
    const int index = tree.elementWithTagAt(tag.start);
    if (index < 0)
        return std::nullopt;
    const HtmlNode& element = tree.nodes()[std::size_t(index)];
    const auto range = [](const HtmlRange& r) { return TextRange{r.start, r.end}; };
    if (element.startWritten && range(element.startTag) == tag)
        return element.endWritten ? std::optional(range(element.endTag)) : std::nullopt;
    if (element.endWritten && range(element.endTag) == tag)
        return element.startWritten ? std::optional(range(element.startTag)) : std::nullopt;
    return std::nullopt;
}

DocumentTagMatcher::DocumentTagMatcher(QTextDocument* document, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_page(PageDocument::of(document)) {
    connect(document, &QTextDocument::contentsChange, this, [this] { m_edited = true; });
}

std::optional<TagMatch> DocumentTagMatcher::match(int caret) {
    if (!m_document || !m_page)
        return std::nullopt;
    m_edited = false;
    if (!m_page->isTreeCurrent()) {
        const LineTagMatch fromLines = matchFromLines(*m_document, caret, LineSearchBudget);
        if (fromLines.decided)
            return fromLines.match;
    }
    // The tag itself still comes from the lines: a tag the tree builder
    // passed over is a tag all the same.
    const std::optional<TextRange> tag = tagFromLines(*m_document, caret);
    if (!tag)
        return std::nullopt;
    return TagMatch{*tag, partnerInTree(m_page->tree(), *tag)};
}

std::optional<int> DocumentTagMatcher::matchingTagPosition(int caret) {
    return partnerStart(match(caret));
}
