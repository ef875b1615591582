// The reference: a bare Qt main window with an MDI area holding one plain
// text editor, shown the same way as startup_velmora; the process ends the
// moment the window is on screen.
#include "execuntilshown.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("New"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto* editor = new QPlainTextEdit;
    editor->setPlainText(QStringLiteral("<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n"));
    area->addSubWindow(editor)->show();
    window.resize(800, 600);
    window.show();
    return execUntilShown(window);
}
