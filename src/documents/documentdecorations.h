#pragma once

#include "html/documentdecoration.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DocumentTextBox;
class PageDocument;
class frmNotePad;

// What a feature is handed of a new document window.
struct DocumentParts {
    // The window: its menus, its caption, its close.
    frmNotePad& window;
    // Text1, which lends its left margin to a gutter and its painting to
    // marks.
    DocumentTextBox& textBox;
    // The page the text box shows, with its file.
    PageDocument& page;
};

// The one place where the features of a document window attach to it: the
// colours, the marks, the line numbers, the typing aids, the page check, the
// recovery copy, the Edit menu's commands that the program's panes answer.
//
// The program registers every feature once at start-up, with the function
// that attaches it to one window; the document manager runs them all on each
// new window, in the order they were registered, once the window has its
// text box, page and menus and before it is given its text. A feature that
// the user can turn off returns its decoration, and has one switch: setting
// it reaches the decoration in every open window at once, and a window made
// later starts with its decoration as the switch stands.
//     features.add(u"colours"_s, [](const DocumentParts& parts) -> DocumentDecoration* {
//         return new Colours(&parts.textBox);
//     });
//     connect(&options, &Options::coloursChanged, &features,
//             [&](bool on) { features.setEnabled(u"colours"_s, on); });
class DocumentDecorations : public QObject {
    Q_OBJECT
public:
    // Attaches a feature to one window. Its decoration, if it has one, goes
    // with the text box (the text box's child, or its document's): the
    // switch never reaches a window that has gone. None when there is
    // nothing to switch (the tag marks, the recovery copy, a command).
    using Attach = std::function<DocumentDecoration*(const DocumentParts& parts)>;

    explicit DocumentDecorations(QObject* parent = nullptr);

    // Registers a feature under its name, its switch on. Every feature is
    // registered before the first window is made.
    void add(const QString& feature, Attach attach);

    void setEnabled(const QString& feature, bool enabled);
    bool isEnabled(const QString& feature) const;

    // Attaches every feature to a new window and sets each decoration as its
    // switch stands.
    void attach(const DocumentParts& parts);

    // The feature's decoration in the window of `textBox`; none when the
    // feature has none there.
    DocumentDecoration* decoration(const QString& feature, const QObject* textBox) const;

private:
    struct Feature {
        QString name;
        Attach attach;
        bool enabled = true;
    };
    qsizetype indexOf(const QString& feature) const;

    QList<Feature> m_features;
    // The decorations of each open window, in the features' order, by its
    // text box.
    QHash<const QObject*, QList<DocumentDecoration*>> m_windows;
};
