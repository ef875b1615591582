#include "preview/previewsource.h"

#include "pagefiles/savedecision.h"
#include "html/htmlscanner.h"
#include "htmlschema/htmlschema.h"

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

namespace {

struct TagCollector {
    QList<HtmlTag> tags;
    void token(HtmlToken, int, int) {}
    void tag(const HtmlTag& t) { tags.append(t); }
};

// Elements whose end tag may be left out: a start tag of the same kind
// closes the one still open.
bool closesSameKind(QStringView name, QStringView open) {
    static const char* const pairs[][2] = {
        {"p", "p"},   {"li", "li"},         {"dt", "dt"}, {"dt", "dd"}, {"dd", "dd"},
        {"dd", "dt"}, {"tr", "tr"},         {"td", "td"}, {"td", "th"}, {"th", "th"},
        {"th", "td"}, {"option", "option"}, {"tr", "td"}, {"tr", "th"},
    };
    // A block opened inside a paragraph ends the paragraph.
    static const char* const blocks[] = {
        "address", "article", "aside",  "blockquote", "div",     "dl",   "fieldset",
        "figure",  "footer",  "form",   "h1",         "h2",      "h3",   "h4",
        "h5",      "h6",      "header", "hr",         "main",    "nav",  "ol",
        "pre",     "section", "table",  "ul",         "details", "menu",
    };
    if (open.compare(u"p", Qt::CaseInsensitive) == 0) {
        for (const char* block : blocks) {
            if (name.compare(QLatin1StringView(block), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    for (const auto& pair : pairs) {
        if (name.compare(QLatin1StringView(pair[0]), Qt::CaseInsensitive) == 0 &&
            open.compare(QLatin1StringView(pair[1]), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

SourceMap::SourceMap(const QString& text) {
    TagCollector collector;
    HtmlScanner scanner;
    scanner.scan(QStringView(text), 0, HtmlScanner::TextState, collector);

    // Indices into m_elements of the elements still open, innermost last.
    QList<qsizetype> open;
    auto nameOf = [&text](const SourceElement& e) {
        const qsizetype from = e.start + 1;
        return QStringView(text).mid(from, e.nameEnd - from);
    };
    for (const HtmlTag& tag : std::as_const(collector.tags)) {
        const QStringView name = QStringView(text).mid(tag.nameStart, tag.nameLength);
        if (tag.isEnd) {
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (nameOf(m_elements[open[i]]).compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                // Elements left open inside end where their parent's end tag starts.
                for (qsizetype j = open.size() - 1; j > i; --j)
                    m_elements[open[j]].end = tag.start;
                m_elements[open[i]].end = tag.end;
                open.resize(i);
                break;
            }
            continue;
        }
        while (!open.isEmpty() && closesSameKind(name, nameOf(m_elements[open.last()]))) {
            m_elements[open.last()].end = tag.start;
            open.removeLast();
        }
        SourceElement element;
        element.start = tag.start;
        element.nameEnd = tag.nameStart + tag.nameLength;
        element.tagEnd = tag.end;
        element.end = tag.end;
        m_elements.append(element);
        if (!tag.selfClosing && !HtmlSchema::isVoidElement(name))
            open.append(m_elements.size() - 1);
    }
    for (qsizetype i : std::as_const(open))
        m_elements[i].end = int(text.size());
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
    PreviewContent content;
    content.map = SourceMap(text);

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
