#pragma once

#include "encoding/textencoding.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;

// "文字の変換(&V)": the width and kana conversions and the character
// references, each acting on the selection of the text box as one undo
// step, the selection then covering the converted text. The items are
// enabled while there is a selection.
//
// The object lives as a child of the parent menu; the text box must
// outlive it.
class ConversionMenu : public QObject {
    Q_OBJECT
public:
    ConversionMenu(QMenu* parentMenu, QPlainTextEdit* textBox);

    QMenu* menu() const { return m_menu; }
    QList<QAction*> items() const { return m_items; }

    // The encoding of the page's file, for the references: characters it
    // cannot hold become references and stay so. UTF-8 until set.
    void setEncodingSource(std::function<TextEncoding()> encoding);

private:
    void apply(const std::function<QString(const QString& page, int from, int to)>& convert);
    TextEncoding encoding() const;

    QPointer<QPlainTextEdit> m_textBox;
    QMenu* m_menu = nullptr;
    QList<QAction*> m_items;
    std::function<TextEncoding()> m_encoding;
};
