#include "markup/markupcompose.h"

#include "common/leadingnumber.h"

namespace {

using namespace MarkupTexts;

struct CommandCode {
    QString group;
    qint64 item = 0;
};

CommandCode parseCode(const QString& code) {
    return {code.left(2), RoundHalfEven(LeadingNumber(code.mid(2)))};
}

// A selected tag like "<TD>", "<DT>", "<LI>" or "<H1>" that can take the
// alignment instead of being wrapped.
bool isAlignableTag(const QString& selection) {
    if (selection.size() != 4)
        return false;
    return selection.startsWith(u"<T") || selection.startsWith(u"<D") ||
           selection.startsWith(u"<LI") || selection.startsWith(u"<H");
}

// "<CENTER>" put on "<TD>" gives "<TD ALIGN=CENTER>".
QString alignedTag(const QString& selectedTag, const QString& alignmentTag) {
    const QString word =
        alignmentTag.size() >= 2 ? alignmentTag.mid(1, alignmentTag.size() - 2) : QString();
    return selectedTag.left(3) + AlignAttribute + word + u'>';
}

// The list tags on lines of their own around one placeholder item. A selected
// text is kept on the lines ahead of the list.
QString composeList(const QString& startTag, const QString& endTag, qint64 item,
                    const QString& selection) {
    QString text;
    if (!selection.isEmpty())
        text = selection + LineEnd;
    text += startTag;
    // The lone list item (6) has no list tags, so no line of its own for them.
    if (item < 6)
        text += LineEnd;
    if (item == 4) {
        text += ListIndent + TermTag + TermPlaceholder + DefinitionTag + DefinitionPlaceholder +
                LineEnd;
    } else {
        text += ListIndent + ListItemTag + ListItemPlaceholder;
        if (item != 6)
            text += LineEnd;
    }
    return text + endTag + LineEnd;
}

} // namespace

QString ComposeMarkup(QString startTag, const QString& endTag, const QString& code,
                      const QString& selection) {
    const CommandCode command = parseCode(code);
    if (command.group == u"LT")
        return composeList(startTag, endTag, command.item, selection);

    if (command.group == u"PR" && command.item == 12)
        return LineEnd + startTag + LineEnd + selection + endTag;
    if (command.group == u"PR" && command.item == 11)
        return selection + startTag + LineEnd + endTag;

    if (selection.isEmpty()) {
        if (code == u"PR5")
            startTag += CommentPlaceholder;
        return startTag + endTag;
    }
    if (command.group == u"PR" && command.item >= 6 && command.item <= 9 &&
        isAlignableTag(selection))
        return alignedTag(selection, startTag);
    return startTag + selection + endTag;
}
