/*
 * Builds the list of start and end tags of a text from the tokens the HTML scanner reports, and
 * reads attribute values out of it. The scanner calls token() for each token and tag() when a tag
 * finishes. A tag name token opens a new tag, and later attribute names and values attach to the
 * last open tag until tag() records its end and closes it.
 */
#include "html/htmltags.h"

#include "html/htmlscanner.h"

namespace {

struct TagCollector {
    QStringView text;
    std::vector<HtmlSourceTag> tags;
    bool open = false;

    void token(HtmlToken kind, int start, int length) {
        switch (kind) {
        case HtmlToken::TagName:
            // Only a name token beginning with "<" starts a tag: "</p" at 5 with length 3 gives
            // isEnd, nameStart 7, nameLength 1.
            if (text[start] == u'<') {
                HtmlSourceTag tag;
                tag.start = start;
                tag.isEnd = start + 1 < text.size() && text[start + 1] == u'/';
                tag.nameStart = start + (tag.isEnd ? 2 : 1);
                tag.nameLength = length - (tag.isEnd ? 2 : 1);
                // Stays the text's end unless tag() is called for this tag.
                tag.end = int(text.size());
                tags.push_back(std::move(tag));
                open = true;
            }
            break;
        case HtmlToken::AttributeName:
            if (open)
                tags.back().attributes.push_back({start, length, -1, 0});
            break;
        case HtmlToken::AttributeValue:
            // A value that comes with no attribute name before it is dropped.
            if (open && !tags.back().attributes.empty()) {
                HtmlAttribute& attribute = tags.back().attributes.back();
                attribute.valueStart = start;
                attribute.valueLength = length;
            }
            break;
        default:
            break;
        }
    }
    void tag(const HtmlTag& tag) {
        if (open) {
            tags.back().end = tag.end;
            tags.back().selfClosing = tag.selfClosing;
            tags.back().closed = true;
        }
        open = false;
    }
};

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

} // namespace

std::vector<HtmlSourceTag> scanTags(QStringView text) {
    TagCollector collector{text, {}, false};
    HtmlScanner().scan(text, 0, HtmlScanner::TextState, collector);
    return std::move(collector.tags);
}

QStringView attributeValue(QStringView text, const HtmlAttribute& attribute) {
    if (attribute.valueStart < 0)
        return {};
    QStringView value = text.sliced(attribute.valueStart, attribute.valueLength);
    if (!value.isEmpty() && isQuote(value.front())) {
        const QChar quote = value.front();
        value = value.sliced(1);
        // An unmatched opening quote is still stripped: "'ab" gives "ab", and a lone quote gives
        // an empty value.
        if (!value.isEmpty() && value.back() == quote)
            value.chop(1);
    }
    return value;
}

bool isQuotedValue(QStringView text, const HtmlAttribute& attribute) {
    return attribute.valueStart >= 0 && isQuote(text[attribute.valueStart]);
}
