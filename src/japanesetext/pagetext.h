#pragma once

#include <QList>
#include <QStringView>

// A page's source cut into what a reader of the page sees and what the
// browser takes away: tags (names, attributes, values), comments, the
// doctype and other declarations and the contents of SCRIPT and STYLE are
// markup; a character reference in the text stands for one character.
enum class PageRunKind : quint8 { Text, Reference, Markup };

struct PageRun {
    int start = 0;
    int length = 0;
    PageRunKind kind = PageRunKind::Text;

    int end() const { return start + length; }
    friend bool operator==(const PageRun&, const PageRun&) = default;
};

// The runs in text order, covering the whole text, neighbours of the same
// kind joined (references stay one run each). The page is read as the
// colouring reads it, so what the editor colours as markup is markup here.
QList<PageRun> splitPageText(QStringView text);
