#pragma once

#include <QStringView>

#include <vector>

// One attribute of a tag as written, in positions of the scanned text.
struct HtmlAttribute {
    int nameStart = 0;
    int nameLength = 0;
    int valueStart = -1; // with its quotes, if any; -1 without a value
    int valueLength = 0;
};

// One start or end tag of a text, from "<" up to just after ">", with its
// attributes in the order written.
struct HtmlSourceTag {
    int start = 0;
    int end = 0; // after ">"; the end of the text for a tag never closed
    int nameStart = 0;
    int nameLength = 0;
    bool isEnd = false;
    bool selfClosing = false; // written "<name ... />"
    bool closed = false;      // its ">" was found
    std::vector<HtmlAttribute> attributes;

    QStringView name(QStringView text) const { return text.sliced(nameStart, nameLength); }
};

// Every start and end tag of a text, as the scanner that colours the text
// reads them: comments, declarations and the contents of SCRIPT and STYLE
// hold none. A tag whose ">" never comes runs to the end of the text.
std::vector<HtmlSourceTag> scanTags(QStringView text);

// An attribute's value without its quotes; empty without a value.
QStringView attributeValue(QStringView text, const HtmlAttribute& attribute);
// True when the attribute's value is written in quotes.
bool isQuotedValue(QStringView text, const HtmlAttribute& attribute);
