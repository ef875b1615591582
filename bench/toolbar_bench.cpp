// What the picture toolbar adds to start-up: drawing every button picture
// from its motif file (once per run), and a bare main window made and shown
// with and without the toolbar above its MDI area. toolbar.sh prints the
// ratios.
#include "toolbar/pictoolbar.h"
#include "toolbar/toolbarpictures.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The bare program's window (startup_bare.cpp), optionally with the toolbar.
void showWindow(bool withToolbar) {
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (withToolbar)
        layout->addWidget(new picToolbar(central));
    auto* area = new QMdiArea(central);
    layout->addWidget(area, 1);
    window.setCentralWidget(central);
    auto* editor = new QPlainTextEdit;
    editor->setPlainText(QStringLiteral("<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n"));
    area->addSubWindow(editor)->show();
    window.resize(800, 600);
    window.show();
    // Painted once, as on screen.
    window.grab();
}

} // namespace

class ToolbarBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictures() {
        QBENCHMARK {
            ToolbarPictures pictures;
        }
    }
    void window_data() {
        QTest::addColumn<bool>("withToolbar");
        QTest::newRow("bare") << false;
        QTest::newRow("toolbar") << true;
    }
    void window() {
        QFETCH(bool, withToolbar);
        QBENCHMARK {
            showWindow(withToolbar);
        }
    }
};

QTEST_MAIN(ToolbarBench)
#include "toolbar_bench.moc"
