#include "html/htmltree.h"

#include <gumbo.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

struct GumboLibrary {
    decltype(&::gumbo_parse_with_options) parseWithOptions = nullptr;
    decltype(&::gumbo_destroy_output) destroyOutput = nullptr;
    decltype(&::gumbo_normalized_tagname) normalizedTagName = nullptr;
    const GumboOptions* defaultOptions = nullptr;
    // The names of the tags the builder knows, by GumboTag, made once: every
    // node of every tree shares these strings.
    std::array<QString, GUMBO_TAG_LAST> names;
    bool loaded = false;
};

const GumboLibrary& gumboLibrary() {
    static const GumboLibrary library = [] {
        GumboLibrary l;
        // Never closed: the trees of the whole session are built with it.
        void* handle = dlopen("libgumbo.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("libgumbo.so.1 could not be opened; the page has no element tree");
            return l;
        }
        l.parseWithOptions = reinterpret_cast<decltype(l.parseWithOptions)>(
            dlsym(handle, "gumbo_parse_with_options"));
        l.destroyOutput =
            reinterpret_cast<decltype(l.destroyOutput)>(dlsym(handle, "gumbo_destroy_output"));
        l.normalizedTagName = reinterpret_cast<decltype(l.normalizedTagName)>(
            dlsym(handle, "gumbo_normalized_tagname"));
        l.defaultOptions = static_cast<const GumboOptions*>(dlsym(handle, "kGumboDefaultOptions"));
        l.loaded = l.parseWithOptions && l.destroyOutput && l.normalizedTagName && l.defaultOptions;
        if (!l.loaded) {
            qWarning("libgumbo.so.1 lacks a function; the page has no element tree");
            return l;
        }
        for (int tag = 0; tag < GUMBO_TAG_LAST; ++tag)
            l.names[tag] = QString::fromLatin1(l.normalizedTagName(GumboTag(tag)));
        return l;
    }();
    return library;
}

// The text in UTF-8, as the builder reads it, and for every byte offset the
// position in the text of the character the byte belongs to. The builder
// reports byte offsets; the table turns each into a position in one step.
// The encoding is our own rather than QString::toUtf8() so that the table
// and the bytes cannot disagree: a lone surrogate becomes U+FFFD (three
// bytes, one position), a pair four bytes for two positions.
class Utf8Text {
public:
    explicit Utf8Text(QStringView text)
        : m_bytes(std::make_unique_for_overwrite<char[]>(std::size_t(text.size()) * 3 + 1))
        , m_positions(std::make_unique_for_overwrite<int[]>(std::size_t(text.size()) * 3 + 1)) {
        auto* out = reinterpret_cast<unsigned char*>(m_bytes.get());
        int* at = m_positions.get();
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char32_t c = text[i].unicode();
            const int position = int(i);
            if (c < 0x80) {
                *out++ = (unsigned char)c;
                *at++ = position;
            } else if (c < 0x800) {
                *out++ = (unsigned char)(0xC0 | (c >> 6));
                *out++ = (unsigned char)(0x80 | (c & 0x3F));
                at[0] = at[1] = position;
                at += 2;
            } else if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
                const char32_t u = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                *out++ = (unsigned char)(0xF0 | (u >> 18));
                *out++ = (unsigned char)(0x80 | ((u >> 12) & 0x3F));
                *out++ = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
                *out++ = (unsigned char)(0x80 | (u & 0x3F));
                at[0] = at[1] = at[2] = at[3] = position;
                at += 4;
                ++i;
            } else {
                const char32_t u = QChar::isSurrogate(c) ? char32_t(0xFFFD) : c;
                *out++ = (unsigned char)(0xE0 | (u >> 12));
                *out++ = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
                *out++ = (unsigned char)(0x80 | (u & 0x3F));
                at[0] = at[1] = at[2] = position;
                at += 3;
            }
        }
        m_size = std::size_t(out - reinterpret_cast<unsigned char*>(m_bytes.get()));
        *at = int(size);
    }

    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    // The position of the character at `offset`; the text's end for an
    // offset at or past the end.
    int position(std::size_t offset) const { return m_positions[std::min(offset, m_size)]; }
    // True when `piece` lies within the bytes: the builder's pieces point
    // into them, but an inserted element's may be empty or null.
    bool holds(const GumboStringPiece& piece) const {
        return piece.data && piece.length > 0 && piece.data >= data() &&
               std::size_t(piece.data - data()) + piece.length <= m_size;
    }
    HtmlRange range(const GumboStringPiece& piece) const {
        const std::size_t offset = std::size_t(piece.data - data());
        return {position(offset), position(offset + piece.length)};
    }

private:
    std::unique_ptr<char[]> m_bytes;
    std::unique_ptr<int[]> m_positions;
    std::size_t m_size = 0;
};

bool isTagNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>';
}

// The name written in a tag "<name ...>" or "</name ...>", lower-cased as the
// tokenizer lowers it (ASCII letters only).
QString writtenName(const GumboStringPiece& tag) {
    std::size_t i = tag.length > 1 && tag.data[1] == '/' ? 2 : 1;
    QByteArray name;
    for (; i < tag.length && !isTagNameEnd(tag.data[i]); ++i) {
        const char c = tag.data[i];
        name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return QString::fromUtf8(name);
}

// True when the tag "</name ...>" names `name`; without building a string
// for the usual ASCII name.
bool tagHasName(const GumboStringPiece& tag, const QString& name) {
    std::size_t i = tag.length > 1 && tag.data[1] == '/' ? 2 : 1;
    qsizetype n = 0;
    for (; i < tag.length && !isTagNameEnd(tag.data[i]); ++i, ++n) {
        char c = tag.data[i];
        if (c & 0x80)
            return writtenName(tag) == name;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (n >= name.size() || name[n] != QLatin1Char(c))
            return false;
    }
    return n == name.size();
}

bool isStartTag(const GumboStringPiece& tag) {
    return tag.length >= 2 && tag.data[0] == '<' && tag.data[1] != '/';
}

bool isEndTag(const GumboStringPiece& tag) {
    return tag.length >= 3 && tag.data[0] == '<' && tag.data[1] == '/';
}

// The elements the builder closes at their start tag.
bool isVoid(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_ISINDEX:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_MENUITEM:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// A copy the builder made of a formatting element (B, I, A, FONT...) to
// reopen it in a new block or to carry it across a misnested end tag. It
// shares the original's start tag and start position, though its own start
// lies where its contents begin.
bool isCopy(const GumboNode* node) {
    return node->parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                                GUMBO_INSERTION_ADOPTION_AGENCY_CLONED);
}

// Where a copy's contents begin: the start of the first thing it holds,
// looking through the copies it holds. Nothing when it holds nothing but
// empty copies: a copy left empty while a misnested end tag was handled.
// (A copy's recorded start is its original's, and so is its recorded end
// until the builder pops the copy itself.)
std::optional<std::size_t> copyStartOffset(const GumboNode* copy) {
    const auto firstChild = [](const GumboNode* node) {
        const GumboVector& children = node->v.element.children;
        return children.length > 0 ? static_cast<const GumboNode*>(children.data[0]) : nullptr;
    };
    // The copy's contents in tree order, entering copies only.
    const GumboNode* node = firstChild(copy);
    while (node) {
        if (!isElement(node))
            return node->v.text.start_pos.offset;
        if (!isCopy(node))
            return node->v.element.start_pos.offset;
        if (const GumboNode* child = firstChild(node)) {
            node = child;
            continue;
        }
        // The next node after an empty copy, climbing out of finished copies.
        while (node != copy) {
            const GumboNode* parent = node->parent;
            const std::size_t next = node->index_within_parent + 1;
            if (next < parent->v.element.children.length) {
                node = static_cast<const GumboNode*>(parent->v.element.children.data[next]);
                break;
            }
            node = parent;
        }
        if (node == copy)
            break;
    }
    return std::nullopt;
}

// Where an element's last child ends when that child is text: the elements
// and comments it holds reach its end on their own, text does not.
std::size_t lastTextEndOffset(const GumboNode* element) {
    const GumboVector& children = element->v.element.children;
    if (children.length == 0)
        return 0;
    const auto* last = static_cast<const GumboNode*>(children.data[children.length - 1]);
    if (isElement(last))
        return 0;
    return last->v.text.start_pos.offset + last->v.text.original_text.length;
}

// A node as the walk over the builder's tree meets it, in tree order.
struct Visited {
    const GumboNode* source = nullptr;
    HtmlNode node;
    // The builder did not record where the element ended: it was taken off
    // the stack of open elements by a misnested end tag ("</b>" in
    // "<b>1<p>2</b>"), which gives a copy of it that end tag instead.
    bool endUnrecorded = false;
    // An empty copy of unknown place: it is put after its previous sibling.
    bool placeUnknown = false;
    int previousSibling = -1;
};

} // namespace

HtmlTree HtmlTree::build(QStringView text) {
    HtmlTree tree;
    const GumboLibrary& gumbo = gumboLibrary();
    if (!gumbo.loaded)
        return tree;
    tree.m_valid = true;

    const Utf8Text utf8(text);
    GumboOptions options = *gumbo.defaultOptions;
    // The tree is all we read; every parse error would copy the stack of open
    // elements, which costs most on the broken pages being typed.
    options.max_errors = 0;
    GumboOutput* output = gumbo.parseWithOptions(&options, utf8.data(), utf8.size());

    // Walk the builder's tree in tree order, linking children as they come.
    std::vector<Visited> visited;
    std::vector<int> lastChild; // by visited index
    int lastTopLevel = -1;
    std::vector<std::pair<const GumboNode*, int>> pending; // node, parent's visited index
    // Elements and comments only: text, white space and CDATA are no nodes.
    const auto push = [&pending](const GumboVector& children, int parent) {
        for (unsigned i = children.length; i-- > 0;) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_COMMENT || isElement(child))
                pending.emplace_back(child, parent);
        }
    };
    push(output->document->v.document.children, -1);
    bool anyCopy = false;
    while (!pending.empty()) {
        const auto [source, parent] = pending.back();
        pending.pop_back();
        const int index = int(visited.size());
        Visited& v = visited.emplace_back();
        v.source = source;
        HtmlNode& node = v.node;
        node.parent = parent;
        int& previous = parent < 0 ? lastTopLevel : lastChild[std::size_t(parent)];
        v.previousSibling = previous;
        if (previous >= 0)
            visited[std::size_t(previous)].node.nextSibling = index;
        else if (parent >= 0)
            visited[std::size_t(parent)].node.firstChild = index;
        previous = index;
        lastChild.push_back(-1);
        if (parent < 0 && tree.m_firstTopLevel < 0)
            tree.m_firstTopLevel = index;

        if (source->type == GUMBO_NODE_COMMENT) {
            node.kind = HtmlNode::Comment;
            const GumboText& comment = source->v.text;
            if (utf8.holds(comment.original_text)) {
                node.startTag = utf8.range(comment.original_text);
            } else {
                const int at = utf8.position(comment.start_pos.offset);
                node.startTag = {at, at};
            }
            node.startWritten = true;
            node.endTag = {node.startTag.end, node.startTag.end};
            continue;
        }

        const GumboElement& element = source->v.element;
        if (element.tag != GUMBO_TAG_UNKNOWN && element.tag < GUMBO_TAG_LAST)
            node.name = gumbo.names[element.tag];
        else if (utf8.holds(element.original_tag))
            node.name = writtenName(element.original_tag);
        else if (utf8.holds(element.original_end_tag))
            node.name = writtenName(element.original_end_tag);

        const bool copy = isCopy(source);
        anyCopy = anyCopy || copy;
        const std::optional<std::size_t> contentStart =
            copy ? copyStartOffset(source) : std::nullopt;
        std::size_t startTagEnd = 0;
        if (!copy && utf8.holds(element.original_tag) && isStartTag(element.original_tag)) {
            node.startTag = utf8.range(element.original_tag);
            node.startWritten = true;
            startTagEnd =
                std::size_t(element.original_tag.data - utf8.data()) + element.original_tag.length;
        } else {
            v.placeUnknown = copy && !contentStart;
            const int at =
                utf8.position(copy ? contentStart.value_or(0) : element.start_pos.offset);
            node.startTag = {at, at};
        }
        // The builder records as an element's end whatever token closed it,
        // "</div>" for a P inside a DIV; only an end tag of the element's own
        // name, not marked implicit, is its written end tag. (For elements
        // it does not know, gumbo 0.10.1 closes the innermost unknown one at
        // any unknown end tag: "</foo>" ends BAR in "<foo><bar>x</foo>".
        // The name check keeps "</foo>" from being paired with "<bar>".)
        //
        // The flag for an implied end is not to be trusted on SVG and MathML
        // elements: gumbo sets it whenever the element is not an HTML one, so
        // "</svg>" would never be SVG's own. The name check alone decides
        // there.
        const bool foreign = element.tag_namespace != GUMBO_NAMESPACE_HTML;
        if ((foreign || !(source->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG)) &&
            utf8.holds(element.original_end_tag) && isEndTag(element.original_end_tag) &&
            tagHasName(element.original_end_tag, node.name)) {
            node.endTag = utf8.range(element.original_end_tag);
            node.endWritten = true;
        } else {
            // No end is recorded for an element taken off the stack of open
            // elements by a misnested end tag ("<span>" in
            // "<b>1<span>2<div>3</b>"): its end stays 0, or a copy's stays
            // its original's, which lies before the copy's contents. Such an
            // element ends with what it holds. A void element's recorded end
            // is its own start.
            const bool unrecorded = copy
                                        ? !contentStart || element.end_pos.offset <= *contentStart
                                        : node.startWritten && element.end_pos.offset < startTagEnd;
            v.endUnrecorded = unrecorded && node.startWritten;
            const int at =
                unrecorded ? std::max(node.startTag.end, utf8.position(lastTextEndOffset(source)))
                           : std::max(utf8.position(element.end_pos.offset), node.startTag.end);
            node.endTag = {at, at};
        }
        if (v.placeUnknown && node.endWritten) {
            node.startTag = {node.endTag.start, node.endTag.start};
            v.placeUnknown = false;
        }
        // One tag makes and ends a void element, a foreign one written
        // "<x/>" (gumbo records both ends at the tag) and an element made
        // from a lone end tag. An element taken off the stack unrecorded at
        // the start of the text looks the same by positions, hence the names.
        node.singleTag = (source->parse_flags & GUMBO_INSERTION_CONVERTED_FROM_END_TAG) ||
                         (node.startWritten && element.children.length == 0 &&
                          element.end_pos.offset == element.start_pos.offset &&
                          (foreign || isVoid(element.tag)));

        push(element.children, index);
    }

    // An element closed by a misnested end tag ("<b>1<p>2</b>3</p>") is
    // closed by that tag as the user wrote it, though the builder gave the
    // tag to the copy it made: the original takes it back, and the copy ends
    // where the tag begins.
    if (anyCopy) {
        std::vector<std::pair<const char*, int>> originals; // start tag, visited index
        for (std::size_t i = 0; i < visited.size(); ++i)
            if (visited[i].endUnrecorded)
                originals.emplace_back(visited[i].source->v.element.original_tag.data, int(i));
        std::sort(originals.begin(), originals.end());
        for (Visited& v : visited) {
            if (v.node.kind != HtmlNode::Element || !isCopy(v.source) || !v.node.endWritten)
                continue;
            const char* startTag = v.source->v.element.original_tag.data;
            const auto found = std::lower_bound(originals.begin(), originals.end(),
                                                std::pair<const char*, int>(startTag, -1));
            if (found == originals.end() || found->first != startTag)
                continue;
            HtmlNode& original = visited[std::size_t(found->second)].node;
            if (original.endWritten)
                continue;
            original.endTag = v.node.endTag;
            original.endWritten = true;
            v.node.endTag.end = v.node.endTag.start;
            v.node.endWritten = false;
        }
        // Several copies may carry the same end tag; it belongs to one
        // element, preferably one whose start tag is written.
        std::vector<std::pair<int, int>> endTags; // start, visited index
        for (std::size_t i = 0; i < visited.size(); ++i)
            if (visited[i].node.endWritten)
                endTags.emplace_back(visited[i].node.endTag.start, int(i));
        std::sort(endTags.begin(), endTags.end());
        for (std::size_t first = 0; first < endTags.size();) {
            std::size_t last = first + 1;
            while (last < endTags.size() && endTags[last].first == endTags[first].first)
                ++last;
            std::size_t owner = first;
            for (std::size_t i = first; i < last; ++i)
                if (visited[std::size_t(endTags[i].second)].node.startWritten) {
                    owner = i;
                    break;
                }
            for (std::size_t i = first; i < last; ++i) {
                if (i == owner)
                    continue;
                HtmlNode& other = visited[std::size_t(endTags[i].second)].node;
                other.endTag.end = other.endTag.start;
                other.endWritten = false;
            }
            first = last;
        }
    }

    gumbo.destroyOutput(&options, output);

    // Implied ends and starts reach over everything the element holds: the
    // builder records an element's end when it leaves the stack, which can be
    // before content it was given later (a P reopened after "</html>").
    for (std::size_t i = visited.size(); i-- > 0;) {
        const HtmlNode& child = visited[i].node;
        if (child.parent < 0 || visited[i].placeUnknown)
            continue;
        HtmlNode& parent = visited[std::size_t(child.parent)].node;
        if (!parent.endWritten && child.endTag.end > parent.endTag.start)
            parent.endTag = {child.endTag.end, child.endTag.end};
        if (!parent.startWritten && child.startTag.start < parent.startTag.start)
            parent.startTag = {child.startTag.start, child.startTag.start};
    }
    // An element written inside its parent ends inside it: an element left
    // open ends where its parent's end tag begins, even when the builder
    // kept it open past that tag ("<p>x</html>y").
    for (Visited& v : visited) {
        HtmlNode& child = v.node;
        if (child.parent < 0 || child.kind != HtmlNode::Element)
            continue;
        const HtmlNode& parent = visited[std::size_t(child.parent)].node;
        const int bound = parent.endTag.start;
        if (v.placeUnknown) {
            const int after = v.previousSibling >= 0
                                  ? visited[std::size_t(v.previousSibling)].node.endTag.end
                                  : parent.startTag.end;
            const int at =
                std::clamp(after, parent.startTag.end, std::max(parent.startTag.end, bound));
            child.startTag = child.endTag = {at, at};
            continue;
        }
        if (child.endWritten)
            continue;
        if (child.startTag.start <= bound && child.endTag.start > bound) {
            const int at = std::max(bound, child.startTag.end);
            child.endTag = {at, at};
        }
    }

    // Text order: by start, ties in tree order (parents first).
    std::vector<int> order(visited.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return visited[std::size_t(a)].node.startTag.start <
               visited[std::size_t(b)].node.startTag.start;
    });
    std::vector<int> placeOf(visited.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        placeOf[std::size_t(order[i])] = int(i);
    const auto place = [&](int index) { return index < 0 ? -1 : placeOf[std::size_t(index)]; };
    tree.m_nodes.reserve(visited.size());
    for (const int index : order) {
        HtmlNode& node = tree.m_nodes.emplace_back(std::move(visited[std::size_t(index)].node));
        node.parent = place(node.parent);
        node.firstChild = place(node.firstChild);
        node.nextSibling = place(node.nextSibling);
    }
    tree.m_firstTopLevel = place(tree.m_firstTopLevel);

    // The chain of elements around each node's start, in the text, and every
    // written tag for the tag lookup.
    tree.m_container.resize(tree.m_nodes.size());
    std::vector<int> around;
    for (std::size_t i = 0; i < tree.m_nodes.size(); ++i) {
        const HtmlNode& node = tree.m_nodes[i];
        while (!around.empty() &&
               tree.m_nodes[std::size_t(around.back())].endTag.end <= node.startTag.start)
            around.pop_back();
        tree.m_container[i] = around.empty() ? -1 : around.back();
        if (node.kind != HtmlNode::Element)
            continue;
        if (!node.extent().isEmpty())
            around.push_back(int(i));
        if (node.startWritten)
            tree.m_tags.push_back({node.startTag.start, node.startTag.end, int(i)});
        if (node.endWritten)
            tree.m_tags.push_back({node.endTag.start, node.endTag.end, int(i)});
    }
    std::sort(tree.m_tags.begin(), tree.m_tags.end(),
              [](const WrittenTag& a, const WrittenTag& b) { return a.start < b.start; });
    return tree;
}

int HtmlTree::lastStartingAtOrBefore(int position) const {
    const auto after =
        std::upper_bound(m_nodes.begin(), m_nodes.end(), position,
                         [](int p, const HtmlNode& node) { return p < node.startTag.start; });
    return int(after - m_nodes.begin()) - 1;
}

int HtmlTree::elementAt(int position) const {
    for (int i = lastStartingAtOrBefore(position); i >= 0; i = m_container[std::size_t(i)]) {
        const HtmlNode& node = m_nodes[std::size_t(i)];
        if (node.kind == HtmlNode::Element && node.extent().contains(position))
            return i;
    }
    return -1;
}

QList<int> HtmlTree::openElementsAt(int position) const {
    // An element open at the position holds it, or ends exactly there with
    // an implied end ("<P>a|<P>b"), and then holds the position before it.
    std::vector<int> candidates;
    for (const int from : {lastStartingAtOrBefore(position), lastStartingAtOrBefore(position - 1)})
        for (int i = from; i >= 0; i = m_container[std::size_t(i)])
            candidates.push_back(i);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    QList<int> open;
    for (const int i : candidates) {
        const HtmlNode& node = m_nodes[std::size_t(i)];
        if (node.kind == HtmlNode::Element && !node.singleTag && !node.extent().isEmpty() &&
            node.startTag.end <= position && position <= node.endTag.start)
            open.append(i);
    }
    return open;
}

int HtmlTree::elementWithTagAt(int position) const {
    const auto after = std::upper_bound(m_tags.begin(), m_tags.end(), position,
                                        [](int p, const WrittenTag& tag) { return p < tag.start; });
    if (after == m_tags.begin())
        return -1;
    const WrittenTag& tag = *(after - 1);
    return position <= tag.end ? tag.node : -1;
}
