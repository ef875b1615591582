// A tiny program for tst_terminationsignals: keeps one modified document with
// a store under the folder given as its argument, writes the copy of "before",
// types " after" without writing, says "ready", and on a termination signal
// writes the copy and leaves with 128 + the signal's number.
#include "editreportinglayout.h"
#include "html/pagedocument.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoverystore.h"
#include "recovery/terminationsignals.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RecoveryStore store(QString::fromLocal8Bit(argv[1]));
    QTextDocument document(&app);
    reportEdits(&document);
    PageDocument* page = PageDocument::of(&document);
    document.setPlainText(QStringLiteral("before"));
    document.setModified(true);
    // Intervals too long to write by themselves while the test runs.
    auto* keeper =
        new RecoveryKeeper(store, store.newId(), page, [] { return QStringLiteral("a.html"); },
                           &document, {3600000, 3600000});
    if (!keeper->writeNow())
        return 3;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" after"));

    auto* termination = new TerminationSignals(&app);
    QObject::connect(termination, &TerminationSignals::terminationRequested, &app,
                     [keeper](int signal) {
                         keeper->writeNow();
                         QCoreApplication::exit(128 + signal);
                     });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
