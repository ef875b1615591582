// Searches a folder as "ﾌｧｲﾙから検索" does, on its thread, with results
// coming back through the event loop, and prints one line:
//   <first result ms> <search ms> <files with matches> <matches>
// both times counted from the start of the search (the program's own start
// up is not part of it).
// With --check it prints instead how many pages the quick search and a
// search of each whole decoded page disagree on (0 is right).
// Usage: bench_findinfiles <folder> <text> [--match-case] [--check]
#include "findinfiles/foldersearch.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

bool same(const FileSearchResult& a, const FileSearchResult& b) {
    if (a.file.matches.size() != b.file.matches.size())
        return false;
    if (!a.file.matches.isEmpty() && a.file.format.encoding != b.file.format.encoding)
        return false;
    for (qsizetype i = 0; i < a.file.matches.size(); ++i) {
        const FoundMatch& x = a.file.matches[i];
        const FoundMatch& y = b.file.matches[i];
        if (x.line != y.line || x.column != y.column || x.lineText != y.lineText)
            return false;
    }
    return true;
}

int check(const FolderQuery& query) {
    const PageMatcher matcher(planFolderSearch(query));
    int pages = 0;
    int wrong = 0;
    QDirIterator it(query.folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        ++pages;
        if (!same(matcher.search(bytes), matcher.searchDecoded(bytes))) {
            ++wrong;
            std::fprintf(stderr, "differs: %s\n", qPrintable(file.fileName()));
        }
    }
    std::printf("%d pages, %d differ\n", pages, wrong);
    return wrong == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_findinfiles <folder> <text> [--match-case] [--check]\n");
        return 2;
    }
    FolderQuery query;
    query.folder = args[1];
    query.findText = args[2];
    query.matchCase = args.contains(QStringLiteral("--match-case"));
    query.fileTypes = QStringLiteral("*");
    if (args.contains(QStringLiteral("--check")))
        return check(query);

    FolderSearch search;
    QElapsedTimer clock;
    qint64 first = -1;
    QObject::connect(&search, &FolderSearch::found, &app, [&] {
        if (first < 0)
            first = clock.nsecsElapsed();
    });
    QObject::connect(&search, &FolderSearch::finished, &app,
                     [&](const FolderSearchSummary& summary) {
                         std::printf("%.2f %.2f %d %d\n", first / 1e6, clock.nsecsElapsed() / 1e6,
                                     summary.filesWithMatches, summary.matches);
                         app.quit();
                     });
    clock.start();
    search.start(planFolderSearch(query));
    return app.exec();
}
