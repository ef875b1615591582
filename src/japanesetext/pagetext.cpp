#include "japanesetext/pagetext.h"

#include "html/htmlscanner.h"

#include <algorithm>

namespace {

struct Span {
    int start;
    int end;
    bool reference;
};

// Collects markup and references in text order. A tag is reported after
// its own tokens (name, attributes, values, references in values): it takes
// their place, which keeps the spans in order without sorting.
struct SpanSink {
    QList<Span> spans;

    void token(HtmlToken kind, int start, int length) {
        spans.append({start, start + length, kind == HtmlToken::CharReference});
    }
    void tag(const HtmlTag& tag) {
        while (!spans.isEmpty() && spans.last().start >= tag.start)
            spans.removeLast();
        spans.append({tag.start, tag.end, false});
    }
};

} // namespace

QList<PageRun> splitPageText(QStringView text) {
    SpanSink sink;
    sink.spans.reserve(text.size() / 8);
    HtmlScanner scanner;
    scanner.scan(text, 0, HtmlScanner::TextState, sink);

    QList<PageRun> runs;
    runs.reserve(sink.spans.size() * 2 + 1);
    auto append = [&runs](int start, int end, PageRunKind kind) {
        if (end <= start)
            return;
        if (!runs.isEmpty() && runs.last().kind == kind && kind != PageRunKind::Reference &&
            runs.last().end() == start) {
            runs.last().length += end - start;
            return;
        }
        runs.append({start, end - start, kind});
    };
    int at = 0;
    for (const Span& span : std::as_const(sink.spans)) {
        if (span.end <= at)
            continue; // inside markup already taken
        if (span.start < at) {
            if (!span.reference)
                append(at, span.end, PageRunKind::Markup);
            at = std::max(at, span.end);
            continue;
        }
        append(at, span.start, PageRunKind::Text);
        append(span.start, span.end, span.reference ? PageRunKind::Reference : PageRunKind::Markup);
        at = span.end;
    }
    append(at, int(text.size()), PageRunKind::Text);
    return runs;
}
