// Building the element tree of the largest page the editor opens (65000
// bytes of Japanese HTML), against converting the same text to UTF-8 (the
// least any pass over it costs, and the first step of the build) and against
// gumbo's parse alone on those bytes (what the build cannot go below). The
// three run in turn, round after round, and the medians are printed:
//   <build ms> <UTF-8 ms> <gumbo ms> <query us>
// the last being one elementAt, openElementsAt and elementWithTagAt at a
// position of the page. htmltree.sh turns the figures into ratios.
// Usage: bench_htmltree [rounds]
#include "benchpage.h"
#include "html/htmltree.h"

#include <gumbo.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const QString page = BenchPage::page(65000);

    // The first build opens the library; it is not what a user waits for
    // while typing.
    HtmlTree tree = HtmlTree::build(page);
    if (!tree.isValid()) {
        std::fprintf(stderr, "libgumbo.so.1 is missing\n");
        return 1;
    }
    // Every P of the page is in the tree.
    const qsizetype paragraphs = page.count(u"<P>");
    if (std::count_if(tree.nodes().begin(), tree.nodes().end(),
                      [](const HtmlNode& n) { return n.name == u"p"; }) != paragraphs) {
        std::fprintf(stderr, "the tree does not hold the page's paragraphs\n");
        return 1;
    }

    // As the build parses: no parse errors kept.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    std::vector<double> build;
    std::vector<double> convert;
    std::vector<double> parse;
    qsizetype sink = 0;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        const QByteArray utf8 = page.toUtf8();
        convert.push_back(milliseconds(Clock::now() - start));
        sink += utf8.size();

        start = Clock::now();
        GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), utf8.size());
        gumbo_destroy_output(&options, output);
        parse.push_back(milliseconds(Clock::now() - start));

        start = Clock::now();
        tree = HtmlTree::build(page);
        build.push_back(milliseconds(Clock::now() - start));
        sink += qsizetype(tree.nodes().size());
    }

    // Queries at 1000 positions spread over the page, the answers kept.
    std::vector<double> query;
    for (int round = 0; round < 20; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            const int position = int(page.size() * i / 1000);
            sink += tree.elementAt(position) + tree.openElementsAt(position).size() +
                    tree.elementWithTagAt(position);
        }
        query.push_back(milliseconds(Clock::now() - start)); // ms per 1000 = us per query
    }

    std::printf("%.3f %.4f %.3f %.3f\n", median(build), median(convert), median(parse),
                median(query));
    return sink > 0 ? 0 : 1;
}
