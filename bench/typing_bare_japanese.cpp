// The reference for typing: the bare program of startup_bare_japanese.cpp
// (Japanese menus, caption and status-bar label in Velmora's faces) holding
// the page in a plain QPlainTextEdit, sized and placed as Velmora places its
// first document window, without colours, line numbers or tag marks.
#include "barejapanesewindow.h"
#include "typingwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    TypingApplication app(argc, argv);
    BareJapaneseWindow bare(typingPage(argc, argv), QPlainTextEdit::NoWrap);
    QMainWindow& window = bare.window;
    QMdiArea* area = bare.area;
    QMdiSubWindow* frame = bare.frame;
    QPlainTextEdit* editor = bare.editor;
    window.setGeometry(900, 100, 800, 600);
    window.show();
    frame->resize(qMax(area->width() * 2 / 3, 400), qMax(area->height() * 2 / 3, 300));
    frame->move(0, 0);
    editor->show();
    return execTyping(window, *editor);
}
