#include "markup/markupcompose.h"

#include "common/leadingnumber.h"

#include <QList>
#include <QStringView>

namespace {

using namespace MarkupTexts;

struct CommandCode {
    QString group;
    qint64 item = 0;
};

CommandCode parseCode(const QString& code) {
    return {code.left(2), RoundHalfEven(LeadingNumber(code.mid(2)))};
}

// The selection split into characters: a surrogate pair is one character,
// so a tag is never cut between the two halves of one.
QList<QStringView> characters(const QString& text) {
    QList<QStringView> result;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        result.append(QStringView(text).mid(i, length));
        i += length;
    }
    return result;
}

// A selected tag of four characters like "<TD>", "<DT>", "<LI>" or "<H1>"
// that can take the alignment instead of being wrapped.
bool isAlignableTag(const QString& selection) {
    // Four characters take four to eight UTF-16 units.
    if (selection.size() < 4 || selection.size() > 8 || characters(selection).size() != 4)
        return false;
    return selection.startsWith(u"<T") || selection.startsWith(u"<D") ||
           selection.startsWith(u"<LI") || selection.startsWith(u"<H");
}

// "<CENTER>" put on "<TD>" gives "<TD ALIGN=CENTER>": the tag's first three
// characters, the attribute and the alignment's word.
QString alignedTag(const QString& selectedTag, const QString& alignmentTag) {
    const QString word =
        alignmentTag.size() >= 2 ? alignmentTag.mid(1, alignmentTag.size() - 2) : QString();
    const QList<QStringView> tag = characters(selectedTag);
    const qsizetype firstThree = tag[0].size() + tag[1].size() + tag[2].size();
    return selectedTag.left(firstThree) + AlignAttribute + word + u'>';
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

QString composeMarkup(QString startTag, const QString& endTag, const QString& code,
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
