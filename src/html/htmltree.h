#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// A run of text from `start` up to, not including, `end`, in the positions of
// a QTextCursor (UTF-16 code units of the text).
struct HtmlRange {
    int start = 0;
    int end = 0;
    bool isEmpty() const { return start == end; }
    bool contains(int position) const { return start <= position && position < end; }
    friend bool operator==(const HtmlRange&, const HtmlRange&) = default;
};

// One element or comment of the page's tree.
struct HtmlNode {
    enum Kind : quint8 { Element, Comment };
    Kind kind = Element;
    // The element's name in lower case as the tree builder gives it ("img"
    // for a written <IMAGE>); a name the builder does not know (a custom
    // element, an SVG child such as "circle") as written, lower-cased. Empty
    // for a comment.
    QString name;
    // Indices into HtmlTree::nodes(); -1 for none. The links follow the tree,
    // not the text: content that the builder moves out of a table (foster
    // parenting) is a sibling standing before the table, although its tags
    // are written inside it.
    int parent = -1;
    int firstChild = -1;
    int nextSibling = -1;
    // The written start tag "<p ...>". When the builder implied the element
    // (HTML, HEAD, BODY, TBODY, a formatting element reopened in a new
    // paragraph, a P made from a lone "</p>"): an empty range where it was
    // implied.
    HtmlRange startTag;
    bool startWritten = false;
    // The written end tag "</p>". When the element ended without its own end
    // tag: an empty range where it ended, that is at the start of the tag
    // that closed it, just after the start tag of a void element, or at the
    // end of the text.
    HtmlRange endTag;
    bool endWritten = false;
    // Started and ended by one tag: a void element ("<br>"), a foreign
    // element written "<circle/>", a P or BR made from a lone "</p>" or
    // "</br>". It holds nothing, so it is never open.
    bool singleTag = false;
    // A comment's startTag is the whole "<!-- ... -->" (or "<? ... >", "<!x>"
    // and a comment left open to the end of the text); its endTag is empty
    // at its end.

    HtmlRange extent() const { return {startTag.start, endTag.end}; }
    HtmlRange contents() const { return {startTag.end, endTag.start}; }
    bool isElement() const { return kind == Element; }
    friend bool operator==(const HtmlNode&, const HtmlNode&) = default;
};

// The elements and comments of a page as a browser's HTML parser builds them,
// implied elements and implied end tags included, each with the places of
// its tags in the text. Built by the gumbo library, which is opened on the
// first build; without it the tree is not valid and empty.
//
// The ranges are tidied so that every range lies inside the text, an
// element's end never stands before its start tag's end, and an element whose
// start tag is written inside its parent ends inside the parent too. Where
// the written tags themselves cross ("<b><p></b></p>"), the extents cross as
// the tags do.
class HtmlTree {
public:
    HtmlTree() = default; // not valid, no nodes

    // `text` with "\n" line ends, as a QPlainTextEdit holds it.
    static HtmlTree build(QStringView text);

    // False when the tree builder's library could not be opened.
    bool isValid() const { return m_valid; }
    // In the order their start tags stand in the text; where several start at
    // one place (implied HTML, HEAD and BODY before the first "<p>"), in tree
    // order, parents first.
    const std::vector<HtmlNode>& nodes() const { return m_nodes; }
    // The first node of the top level in tree order (comments before the
    // HTML element, then HTML); -1 when there is no node.
    int firstTopLevel() const { return m_firstTopLevel; }

    // The innermost element whose extent holds `position` (a position at an
    // element's very start belongs to it, at its very end to the element
    // around it); -1 for none. Containment follows the text, so a position
    // inside an element moved out of a table lies in that element.
    int elementAt(int position) const;
    // The elements open at `position`: their start tag ends at or before it
    // and their end tag, written or implied, starts at or after it; outermost
    // first. Elements the builder added without a written start tag are
    // included; callers that show the user's own tags filter by
    // startWritten. An element that holds nothing is never open: one made of
    // a single tag, or one the builder implied with nothing in it (the HEAD
    // of a page that starts with "<p>").
    QList<int> openElementsAt(int position) const;
    // The element whose written start or end tag holds `position`, from just
    // before its "<" to just after its ">"; where one tag ends and the next
    // begins, the next one. -1 for none (and for comments).
    int elementWithTagAt(int position) const;

private:
    struct WrittenTag {
        int start = 0;
        int end = 0;
        int node = -1;
    };
    // The last node whose start tag starts at or before `position`; -1 for
    // none.
    int lastStartingAtOrBefore(int position) const;

    bool m_valid = false;
    std::vector<HtmlNode> m_nodes;
    int m_firstTopLevel = -1;
    // For each node, the innermost element whose extent holds the node's
    // start in the text (-1 for none): the chain the queries walk. It differs
    // from the tree's parent where the builder moved content.
    std::vector<int> m_container;
    // Every written start and end tag, in text order.
    std::vector<WrittenTag> m_tags;
};
