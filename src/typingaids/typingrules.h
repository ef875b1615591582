#pragma once

#include "highlight/tagmatch.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class HtmlTree;

// What the editor adds while markup is typed: end tags, completion lists and
// tag names renamed together. Positions are those of QTextCursor over the
// text box's text ("\n" line ends).

// The case new names are given in: upper case when most of the page's tag
// names are upper case (as the menus insert them), else lower case. Names
// in mixed case ("Div") count for neither.
enum class LetterCase { Lower, Upper };
LetterCase pageLetterCase(QStringView text);
QString inLetterCase(const QString& name, LetterCase letterCase);

// Every question about elements is answered by `tree`, the page's element
// tree for `text` (PageDocument::tree()); the forms without a tree build one.

// The end tag to insert after the caret once the ">" just before it has ended
// a start tag: "</name>" in the case the name was typed in. Nothing for a
// void or self-closed element, a ">" inside a comment, SCRIPT or STYLE
// contents, an attribute value, "<!DOCTYPE>" or "<?...?>", and nothing when
// the element has its end tag already.
std::optional<QString> endTagToInsert(const QString& text, const HtmlTree& tree, int caret);
std::optional<QString> endTagToInsert(const QString& text, int caret);

// What completes the "</" just before the caret: the name of the innermost
// element open there whose end tag does not follow already, and ">".
// Nothing inside a comment, a tag or a declaration, or when every element is
// closed. "<UL><LI>a<LI>b</" gives "LI>", "<P>a<P>b</" "P>" (the second P
// closed the first), "<TABLE><TR><TD>x</" "TD>". Read from the tree of the
// page without the "</".
std::optional<QString> endTagNameToInsert(const QString& text, int caret);

// The elements open at a position that the page's own start tags opened,
// outermost first, names as written: an element whose end tag the HTML
// standard implies (a P before a DIV, an LI before the next LI) is closed
// there, and one the builder added unwritten (HTML, BODY, TBODY) is left out.
QList<QString> openElements(QStringView text, const HtmlTree& tree, int position);
QList<QString> openElements(QStringView text, int position);

enum class CompletionKind {
    None,
    ElementName,        // after "<"
    EndTagName,         // after "</"
    AttributeName,      // in a start tag, after a space
    AttributeValue,     // in the value of an attribute
    CharacterReference, // after "&"
};

// Where the caret stands for completion. The entries replace the text from
// start up to the caret (the prefix typed so far).
struct CompletionContext {
    CompletionKind kind = CompletionKind::None;
    int start = 0;
    QString prefix;
    QString element;                  // the tag's element, for attributes and values
    QString attribute;                // the attribute whose value is typed
    QList<QString> presentAttributes; // those the tag already has
    QList<QString> openElements;      // for end tags, outermost first
};
// For an end tag's name, the open elements come from the tree `tree` gives
// (asked for only then), or from a tree built of the text when none is given.
using TreeOfText = std::function<const HtmlTree&()>;
CompletionContext completionContextAt(QStringView text, int caret, const TreeOfText& tree = {});

// One entry of the list.
struct CompletionCandidate {
    QString name;      // what the list shows and the prefix narrows
    QString note;      // shown beside it: the character a reference stands for
    QString insertion; // what replaces the prefix
    int caretBack = 0; // the caret goes this many characters before the end
    friend bool operator==(const CompletionCandidate&, const CompletionCandidate&) = default;
};
// The entries that begin with the context's prefix (in any case; those in
// the prefix's own case first), names in the given case. Element names after
// "<", the open elements (innermost first) after "</", the attributes the
// tag does not have yet, the known values, the character references.
QList<CompletionCandidate> completionCandidates(const CompletionContext& context,
                                                LetterCase letterCase);

// The caret (or the selection) in a start or end tag's name, and the name of
// the tag that closes or opens it; typing there changes both. Nothing when
// the element is void, self-closed or has no partner, or the selection
// reaches outside the name.
struct LinkedNames {
    TextRange name;
    TextRange partnerName;
};
// A quick look along one line: true when the column may stand in a tag's
// name (name characters back to a "<" or "</") and the tag ends on the same
// line, so that linkedNamesAt, which reads the whole page, is asked only
// then. A tag whose ">" stands on a later line is not renamed with its
// partner.
bool mayBeInTagName(QStringView line, int column);
std::optional<LinkedNames> linkedNamesAt(const QString& text, const HtmlTree& tree,
                                         int selectionStart, int selectionEnd);
std::optional<LinkedNames> linkedNamesAt(const QString& text, int selectionStart, int selectionEnd);
// True when the text may stand in a tag name: no space, "<", ">", "/", "=",
// quote; not empty.
bool isTagNameText(QStringView text);
