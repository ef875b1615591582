#pragma once

#include "html/htmlscanner.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QTextDocument;

// A run of text from `start` up to, not including, `end`.
struct TextRange {
    int start = 0;
    int end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The tag the caret stands in and the tag that closes or opens it.
struct TagMatch {
    TextRange tag;
    // Absent for a void element (BR, IMG, ...), a tag written "<x/>", and a
    // tag whose partner is missing.
    std::optional<TextRange> partner;
};

// True for the elements that never have an end tag: BR, IMG, HR, META, INPUT,
// LINK, AREA, BASE, COL, EMBED, PARAM, SOURCE, TRACK, WBR, and BASEFONT,
// FRAME, ISINDEX and KEYGEN of older HTML. Any case.
bool isVoidElement(QStringView name);

// Every start and end tag of a text, scanned once; comments, declarations and
// the contents of SCRIPT and STYLE hold none. Asking for the tag at a caret
// and its partner then costs a binary search and a walk over the tags.
//
// The caret stands in a tag from just before its "<" to just after its ">";
// where one tag ends and the next begins, it stands in the next. The partner
// of a start tag is the first end tag of the same name (in any case) that
// closes it, counting the same-named start and end tags between them; an end
// tag looks backwards the same way.
class HtmlTagIndex {
public:
    HtmlTagIndex() = default;
    explicit HtmlTagIndex(QString text);

    // Scans another text, keeping the room the last scan's tags took: a
    // page scanned after every key would otherwise free and take back its
    // whole tag list each time, and the allocator hand the memory to the
    // system and fault it in again.
    void rescan(QString text);

    // Nothing when the caret stands in no tag.
    std::optional<TagMatch> match(int caret) const;

    const std::vector<HtmlTag>& tags() const { return m_tags; }

private:
    QStringView nameOf(const HtmlTag& tag) const;
    std::optional<TextRange> partnerOf(std::size_t index) const;

    QString m_text;
    std::vector<HtmlTag> m_tags;
};

// One-off questions over a text (positions as in QTextCursor::position()).
std::optional<TagMatch> findMatchingTag(const QString& text, int caret);

// The tag at the caret and its partner, found by scanning the document's
// lines around the caret, each from the scanner state the line before it
// ends in as the page document keeps it (QTextBlock::userState()). Not
// decided when the partner lies more than `budget` characters away.
struct LineTagMatch {
    bool decided = false;
    std::optional<TagMatch> match;
};
LineTagMatch matchFromLines(const QTextDocument& document, int caret, int budget);
// The tag at the caret alone, read from the lines it stands on.
std::optional<TextRange> tagFromLines(const QTextDocument& document, int caret);

class HtmlTree;
class PageDocument;

// The partner of a tag as the page's element tree has it: the end tag of the
// element a start tag opens, or the start tag of the element an end tag
// closes, when that is written. Nothing for a void element, an element whose
// end is implied (a P closed by the next P, an LI by the next LI, an element
// closed by its parent's end tag), a start tag the builder added, and an end
// tag the builder passed over.
std::optional<TextRange> partnerInTree(const HtmlTree& tree, const TextRange& tag);

// Where the caret goes for "対応するタグへ移動(&J)": the partner's "<". Nothing
// (the caret stays) outside a tag, in a void, self-closed or unclosed tag.
std::optional<int> matchingTagPosition(const QString& text, int caret);

// The tag at a caret of a document and its partner. Once the page document
// has its element tree for the text as it is, the tree names the partner.
// Right after an edit, before anything built the tree, the answer comes from
// the lines around the caret (the page document keeps every line's scanner
// state), pairing tags of the same name, as long as the partner lies within
// LineSearchBudget characters: typing costs no scan of the page. Beyond
// that the tree is built at once.
class DocumentTagMatcher : public QObject {
    Q_OBJECT
public:
    DocumentTagMatcher(QTextDocument* document, QObject* parent);

    static constexpr int LineSearchBudget = 16384;

    std::optional<TagMatch> match(int caret);
    // As matchingTagPosition() over the document's text.
    std::optional<int> matchingTagPosition(int caret);
    // False after an edit until the next question, which may have to scan
    // the page or the lines around the caret first.
    bool isCurrent() const { return !m_edited; }

private:
    QPointer<QTextDocument> m_document;
    QPointer<PageDocument> m_page;
    bool m_edited = true;
};
