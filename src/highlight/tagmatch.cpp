#include "highlight/tagmatch.h"

#include "htmlschema/htmlschema.h"

#include <QTextDocument>

#include <algorithm>

namespace {

struct TagCollector {
    std::vector<HtmlTag>& tags;
    void token(HtmlToken, int, int) {}
    void tag(const HtmlTag& tag) { tags.push_back(tag); }
};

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
    // The last tag beginning at or before the caret.
    const auto after =
        std::upper_bound(m_tags.begin(), m_tags.end(), caret,
                         [](int pos, const HtmlTag& tag) { return pos < tag.start; });
    if (after == m_tags.begin())
        return std::nullopt;
    const std::size_t index = std::size_t(after - m_tags.begin()) - 1;
    const HtmlTag& tag = m_tags[index];
    if (caret > tag.end)
        return std::nullopt;
    return TagMatch{{tag.start, tag.end}, partnerOf(index)};
}

std::optional<TextRange> HtmlTagIndex::partnerOf(std::size_t index) const {
    const HtmlTag& tag = m_tags[index];
    const QStringView name = nameOf(tag);
    if (tag.selfClosing || isVoidElement(name))
        return std::nullopt;
    auto sameName = [&](const HtmlTag& other) {
        return other.nameLength == tag.nameLength &&
               nameOf(other).compare(name, Qt::CaseInsensitive) == 0;
    };
    // Tags of the same name in the direction of the partner: those facing the
    // same way open a level, those facing back close one.
    int depth = 0;
    auto visit = [&](const HtmlTag& other) {
        if (other.selfClosing || !sameName(other))
            return false;
        if (other.isEnd == tag.isEnd) {
            ++depth;
            return false;
        }
        return depth-- == 0;
    };
    if (tag.isEnd) {
        for (std::size_t i = index; i-- > 0;) {
            if (visit(m_tags[i]))
                return TextRange{m_tags[i].start, m_tags[i].end};
        }
    } else {
        for (std::size_t i = index + 1; i < m_tags.size(); ++i) {
            if (visit(m_tags[i]))
                return TextRange{m_tags[i].start, m_tags[i].end};
        }
    }
    return std::nullopt;
}

bool lineShowsNoTagAt(const QTextBlock& block, int caret) {
    const QTextBlock previous = block.previous();
    const int stateBefore = previous.isValid() ? previous.userState() : HtmlScanner::TextState;
    if (stateBefore < 0 || HtmlScanner::isInTag(stateBefore))
        return false;
    std::vector<HtmlTag> tags;
    TagCollector collector{tags};
    HtmlScanner scanner;
    const int stateAfter = scanner.scan(block.text(), 0, stateBefore, collector);
    // A line that ends in another state than the one kept was edited since
    // it was coloured: what follows it cannot be trusted either.
    if (stateAfter != block.userState() || HtmlScanner::isInTag(stateAfter))
        return false;
    const int offset = caret - block.position();
    return std::none_of(tags.begin(), tags.end(), [offset](const HtmlTag& tag) {
        return tag.start <= offset && offset <= tag.end;
    });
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

DocumentTagMatcher::DocumentTagMatcher(QTextDocument* document, QObject* parent)
    : QObject(parent)
    , m_document(document) {
    connect(document, &QTextDocument::contentsChange, this, [this] { m_current = false; });
}

std::optional<TagMatch> DocumentTagMatcher::match(int caret) {
    if (!m_document)
        return std::nullopt;
    if (!m_current) {
        m_index.rescan(m_document->toPlainText());
        m_current = true;
    }
    return m_index.match(caret);
}

std::optional<int> DocumentTagMatcher::matchingTagPosition(int caret) {
    return partnerStart(match(caret));
}
