#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

// The face of the browser-engine library that the preview pane opens on
// first use. Only this header is shared: the library links the engine, the
// program does not, so nothing here may need the program's own symbols
// (plain virtual calls and callbacks, no signals of ours).

// What the view tells the pane.
struct PreviewViewCallbacks {
    // A double click on an element that carries a source offset.
    std::function<void(int offset)> sourceClicked;
    // A link was followed in the page; the page itself stays.
    std::function<void(const QUrl& url)> linkClicked;
    // A page given to show() has been shown (scroll position restored).
    std::function<void()> shown;
    // The engine's process stopped: the pane says so until the next page.
    std::function<void()> failed;
};

// One page of the engine in a widget.
class PreviewView {
public:
    virtual ~PreviewView() = default;
    virtual QWidget* widget() = 0;
    // Shows the bytes as an HTML page (mimeType carries the charset),
    // keeping the scroll position of the page shown before. baseUrl: what
    // relative addresses resolve against (empty: nothing resolves);
    // folder: the one folder the page may read files from when the engine
    // runs without its sandbox.
    virtual void show(const QByteArray& bytes, const QString& mimeType, const QUrl& baseUrl,
                      const QString& folder) = 0;
    // Scrolls the element carrying this source offset into view, unless it
    // is in view already.
    virtual void reveal(int offset) = 0;
};

class PreviewEngine {
public:
    virtual ~PreviewEngine() = default;
    // A view owned by parent (through its widget()).
    virtual PreviewView* createView(QWidget* parent, PreviewViewCallbacks callbacks) = 0;
};

#define PreviewEngine_iid "org.velmora.PreviewEngine/1"
Q_DECLARE_INTERFACE(PreviewEngine, PreviewEngine_iid)
