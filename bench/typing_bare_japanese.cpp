// The reference for typing: the bare program of startup_bare_japanese.cpp
// (Japanese menus, caption and status-bar label in Velmora's faces) holding
// the page in a plain QPlainTextEdit, sized and placed as Velmora places its
// first document window, without colours, line numbers or tag marks.
#include "typingwindow.h"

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
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setPlainText(typingPage(argc, argv));
    QMdiSubWindow* frame = area->addSubWindow(editor);
    frame->setWindowTitle(QStringLiteral("無題:1"));
    auto* label = new QLabel(QStringLiteral("1 行 : 1 桁"));
    label->setFont(QFont(fixed, 9));
    window.statusBar()->addWidget(label);
    window.setGeometry(900, 100, 800, 600);
    window.show();
    frame->resize(qMax(area->width() * 2 / 3, 400), qMax(area->height() * 2 / 3, 300));
    frame->move(0, 0);
    editor->show();
    return execTyping(window, *editor);
}
