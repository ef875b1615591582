#include "japanesetext/pagetext.h"

#include "highlight/htmlscanner.h"

#include <algorithm>

namespace {

struct Span {
    int start;
    int end;
    bool reference;
};

// Collects markup and references; tags are reported after their own tokens,
// so the spans are sorted afterwards.
struct SpanSink {
    QList<Span> spans;

    void token(HtmlToken kind, int start, int length) {
        spans.append({start, start + length, kind == HtmlToken::CharReference});
    }
    void tag(const HtmlTag& tag) { spans.append({tag.start, tag.end, false}); }
};

} // namespace

QList<PageRun> SplitPageText(QStringView text) {
    SpanSink sink;
    sink.spans.reserve(text.size() / 16);
    HtmlScanner scanner;
    scanner.scan(text, 0, HtmlScanner::TextState, sink);
    // Markup before references at the same start: a reference inside an
    // attribute value is part of the tag.
    std::sort(sink.spans.begin(), sink.spans.end(), [](const Span& a, const Span& b) {
        return a.start != b.start ? a.start < b.start : a.reference < b.reference;
    });

    QList<PageRun> runs;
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
