#pragma once

#include "encoding/textcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

class HtmlTree;

// The attribute that carries, in the copy given to the browser engine, the
// offset in the text of each start tag's "<". Only that copy carries it: the
// text and the saved file never do.
inline constexpr char SourceOffsetAttribute[] = "data-velmora-at";

// One element of the page as written: where its start tag begins and where
// the name in it ends (the attribute goes there), and where the element
// ends: after its end tag, at the start of the tag that closes it
// implicitly, or at the end of the text when nothing closes it.
struct SourceElement {
    int start = 0;
    int nameEnd = 0;
    int tagEnd = 0;
    int end = 0;
};

// The elements of one text that its start tags open, in the order of those
// tags, where the page's element tree puts them: an element whose end tag is
// left out ends where the HTML standard ends it.
class SourceMap {
public:
    SourceMap() = default;
    SourceMap(const QString& text, const HtmlTree& tree);

    const QList<SourceElement>& elements() const { return m_elements; }

    // The scanned text with the offset attribute in every start tag.
    QString annotate(const QString& text) const;

    // The start of the innermost element that holds the caret (inside its
    // start tag counts), or of the last element begun before it when none
    // holds it; -1 before the first tag.
    int elementAt(int caret) const;

private:
    QList<SourceElement> m_elements;
};

// What the engine is given to show a document: the annotated page as bytes
// in the encoding and charset a save would write (a character the document's
// encoding cannot hold makes the copy UTF-8 with a byte order mark, as the
// browser preview does), the address relative links resolve against (the
// page's own BASE HREF wins in the engine, as in a browser), the folder an
// engine without its sandbox may read, and a note for the pane.
struct PreviewContent {
    QByteArray bytes;
    QString charset;
    QUrl baseUrl;
    QString folder;
    QString note;
    SourceMap map;

    QString mimeType() const { return QStringLiteral("text/html;charset=") + charset; }
};

// text: the document's text with "\n" line ends; tree: its element tree
// (one is built when none is given); documentPath: its file, empty when
// untitled; format: its encoding. Nothing is read or written.
PreviewContent previewContent(const QString& text, const HtmlTree& tree,
                              const QString& documentPath, const TextFormat& format);
PreviewContent previewContent(const QString& text, const QString& documentPath,
                              const TextFormat& format);

// The pane's notes, each one sentence.
namespace PreviewNotes {
// No document is open.
extern const QString NoDocument;
// An untitled page: relative links resolve nowhere.
extern const QString Untitled;
// The page cannot be written in any encoding.
extern const QString CannotEncode;
// The pane's library is not installed.
extern const QString LibraryMissing;
// The library is there but the engine did not start or stopped.
extern const QString EngineFailed;
} // namespace PreviewNotes
