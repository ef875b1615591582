// The second reference: the bare program of startup_bare.cpp showing
// Japanese as Velmora does: menu titles, a window caption and a status-bar
// label in Japanese, the editor in the proportional gothic face and the
// label in the fixed one, both mapped to the IPA faces. What Velmora costs
// beyond this is its own; what this costs beyond the bare program is the
// price of the Japanese faces.
#include "barejapanesewindow.h"
#include "execuntilshown.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The page Velmora opens with: its kana and kanji are shaped from the
    // same faces here.
    BareJapaneseWindow bare(QStringLiteral("<HTML>\n<HEAD>\n<TITLE>ここにタイトル</TITLE>\n</HEAD>\n"
                                           "<BODY>\n<!-- ここから本文を書く -->\n\n</BODY>\n</HTML>\n"),
                            QPlainTextEdit::WidgetWidth);
    bare.editor->show();
    QMainWindow& window = bare.window;
    window.resize(800, 600);
    window.show();
    return execUntilShown(window);
}
