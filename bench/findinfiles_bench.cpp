// Searches a folder as "ﾌｧｲﾙから検索" does, on its thread, with results
// coming back through the event loop, and prints one line:
//   <first result ms> <total ms> <files with matches> <matches>
// Usage: bench_findinfiles <folder> <text> [--match-case]
#include "findinfiles/foldersearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_findinfiles <folder> <text> [--match-case]\n");
        return 2;
    }
    FolderQuery query;
    query.folder = args[1];
    query.findText = args[2];
    query.matchCase = args.contains(QStringLiteral("--match-case"));
    query.fileTypes = QStringLiteral("*");
    FolderSearch search;
    qint64 first = -1;
    QObject::connect(&search, &FolderSearch::found, &app, [&] {
        if (first < 0)
            first = clock.elapsed();
    });
    QObject::connect(&search, &FolderSearch::finished, &app,
                     [&](const FolderSearchSummary& summary) {
                         std::printf("%lld %lld %d %d\n", static_cast<long long>(first),
                                     static_cast<long long>(clock.elapsed()),
                                     summary.filesWithMatches, summary.matches);
                         app.quit();
                     });
    search.start(planFolderSearch(query));
    return app.exec();
}
