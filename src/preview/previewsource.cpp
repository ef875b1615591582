#include "preview/previewsource.h"

#include "html/htmltree.h"
#include "pagefiles/savedecision.h"

#include <QFileInfo>

#include <algorithm>

namespace PreviewNotes {
const QString NoDocument = QStringLiteral("表示する文書がありません。");
const QString Untitled =
    QStringLiteral("保存されていないﾍﾟｰｼﾞなので、相対ﾊﾟｽの画像やﾘﾝｸは表示されません。");
const QString CannotEncode =
    QStringLiteral("このﾍﾟｰｼﾞはどの文字ｺｰﾄﾞでも書き出せないため表示できません。");
const QString LibraryMissing =
    QStringLiteral("ﾌﾟﾚﾋﾞｭｰ ﾍﾟｲﾝの部品 (velmora-preview ﾊﾟｯｹｰｼﾞ) "
                   "がｲﾝｽﾄｰﾙされていないため、ﾌﾟﾚﾋﾞｭｰを表示できません。");
const QString EngineFailed =
    QStringLiteral("ﾌﾞﾗｳｻﾞ ｴﾝｼﾞﾝ (Qt WebEngine) を起動できないため、ﾌﾟﾚﾋﾞｭｰを表示できません。");
} // namespace PreviewNotes

namespace {} // namespace

SourceMap::SourceMap(const QString& text, const HtmlTree& tree) {
    for (const HtmlNode& node : tree.nodes()) {
        // The elements the page's own start tags open; a "</p>" or "</br>"
        // the builder reads as an element is no start tag to mark.
        if (!node.isElement() || !node.startWritten || text[node.startTag.start + 1] == u'/')
            continue;
        SourceElement element;
        element.start = node.startTag.start;
        element.nameEnd = element.start + 1;
        while (element.nameEnd < node.startTag.end && !text[element.nameEnd].isSpace() &&
               text[element.nameEnd] != u'/' && text[element.nameEnd] != u'>')
            ++element.nameEnd;
        element.tagEnd = node.startTag.end;
        element.end = node.extent().end;
        m_elements.append(element);
    }
}

QString SourceMap::annotate(const QString& text) const {
    QString out;
    out.reserve(text.size() + m_elements.size() * 24);
    qsizetype from = 0;
    for (const SourceElement& e : m_elements) {
        out += QStringView(text).mid(from, e.nameEnd - from);
        out += u' ';
        out += QLatin1StringView(SourceOffsetAttribute);
        out += QStringLiteral("=\"%1\"").arg(e.start);
        from = e.nameEnd;
    }
    out += QStringView(text).mid(from);
    return out;
}

int SourceMap::elementAt(int caret) const {
    // The last element begun at or before the caret, then outwards to the
    // first that still holds it.
    auto after = std::upper_bound(m_elements.cbegin(), m_elements.cend(), caret,
                                  [](int at, const SourceElement& e) { return at < e.start; });
    if (after == m_elements.cbegin())
        return -1;
    for (auto it = after; it != m_elements.cbegin();) {
        --it;
        if (caret < it->end)
            return it->start;
    }
    return std::prev(after)->start;
}

PreviewContent previewContent(const QString& text, const QString& documentPath,
                              const TextFormat& format) {
    return previewContent(text, HtmlTree::build(text), documentPath, format);
}

PreviewContent previewContent(const QString& text, const HtmlTree& tree,
                              const QString& documentPath, const TextFormat& format) {
    PreviewContent content;
    content.map = SourceMap(text, tree);

    // The copy the browser preview would write, so the engine reads the page
    // in the encoding and charset a browser will meet in the saved file.
    SaveRequest request;
    request.purpose = SavePurpose::Preview;
    request.text = content.map.annotate(text);
    request.file.format = format;
    const SaveDecision decision = decideSave(request);
    if (decision.refused) {
        content.note = PreviewNotes::CannotEncode;
        return content;
    }
    content.bytes = decision.bytes;
    content.charset = encodingName(decision.format.encoding);
    if (documentPath.isEmpty()) {
        content.note = PreviewNotes::Untitled;
    } else {
        const QFileInfo file(documentPath);
        content.baseUrl = QUrl::fromLocalFile(file.absoluteFilePath());
        content.folder = file.absolutePath();
    }
    return content;
}
