#pragma once

// The bare reference window showing Japanese as Velmora does: menu titles, a
// caption and a status-bar label in Japanese, the editor in the proportional
// gothic face and the label in the fixed one, both mapped to the IPA faces.
// Shared by the start-up and typing references, so both measure one window.
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

struct BareJapaneseWindow {
    QMainWindow window;
    QMdiArea* area = nullptr;
    QPlainTextEdit* editor = nullptr;
    QMdiSubWindow* frame = nullptr;

    BareJapaneseWindow(const QString& text, QPlainTextEdit::LineWrapMode wrap) {
        const QString proportional = QStringLiteral("ＭＳ Ｐゴシック");
        const QString fixed = QStringLiteral("ＭＳ ゴシック");
        QFont::insertSubstitution(proportional, QStringLiteral("IPAPGothic"));
        QFont::insertSubstitution(fixed, QStringLiteral("IPAGothic"));

        window.setWindowTitle(QStringLiteral("bare"));
        for (const char* title : {"ファイル(&F)", "編集(&E)", "ウィンドウ(&W)"})
            window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("New"));
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        editor = new QPlainTextEdit;
        QFont editorFont(proportional);
        editorFont.setPointSizeF(9.75);
        editor->setFont(editorFont);
        editor->setLineWrapMode(wrap);
        editor->setPlainText(text);
        frame = area->addSubWindow(editor);
        frame->setWindowTitle(QStringLiteral("無題:1"));
        auto* label = new QLabel(QStringLiteral("1 行 : 1 桁"));
        label->setFont(QFont(fixed, 9));
        window.statusBar()->addWidget(label);
    }
};
