// The second reference: the bare program of startup_bare.cpp showing
// Japanese as Velmora does: menu titles, a window caption and a status-bar
// label in Japanese, the editor in the proportional gothic face and the
// label in the fixed one, both mapped to the IPA faces. What Velmora costs
// beyond this is its own; what this costs beyond the bare program is the
// price of the Japanese faces.
#include "execuntilshown.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString proportional = QStringLiteral("ＭＳ Ｐゴシック");
    const QString fixed = QStringLiteral("ＭＳ ゴシック");
    QFont::insertSubstitution(proportional, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(fixed, QStringLiteral("IPAGothic"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    for (const char* title : {"ファイル(&F)", "編集(&E)", "ウィンドウ(&W)"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("New"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto* editor = new QPlainTextEdit;
    QFont editorFont(proportional);
    editorFont.setPointSizeF(9.75);
    editor->setFont(editorFont);
    editor->setPlainText(QStringLiteral("<HTML>\n<HEAD>\n<TITLE>無題</TITLE>\n</HEAD>\n<BODY>\n"
                                        "</BODY>\n</HTML>\n"));
    area->addSubWindow(editor)->setWindowTitle(QStringLiteral("無題:1"));
    editor->show();
    auto* label = new QLabel(QStringLiteral("1 行 : 1 桁"));
    label->setFont(QFont(fixed, 9));
    window.statusBar()->addWidget(label);
    window.resize(800, 600);
    window.show();
    return execUntilShown(window);
}
