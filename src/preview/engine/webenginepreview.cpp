// The browser engine behind the preview pane, in a library of its own that
// the program opens the first time the pane is shown. Everything that links
// Qt WebEngine lives here.

#include "preview/previewengine.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

// Qt's own setter of the context every GL user shares (QGuiApplication calls
// it at start when Qt::AA_ShareOpenGLContexts is set).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine draws with a GL context shared with Qt's global one, which Qt
// makes at start only when asked before the application exists. The program
// does not ask, so that a start without the pane creates no GL context; the
// library makes it here, once, before the engine starts.
void provideShareContext() {
    if (QOpenGLContext::globalShareContext())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

// Without Chromium's sandbox a page's script runs in a process that can
// reach everything the user can; such a page may then read nothing but
// data, its own content and the files of its document's folder, and reach
// no network at all.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setFolder(const QString& folder) {
        QMutexLocker lock(&m_mutex);
        m_folder = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + u'/';
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        if (scheme == u"data" || scheme == u"blob" || scheme == u"about")
            return;
        if (url.isLocalFile()) {
            const QString path = QDir::cleanPath(url.toLocalFile());
            QMutexLocker lock(&m_mutex);
            if (!m_folder.isEmpty() && path.startsWith(m_folder))
                return;
        }
        info.block(true);
    }

private:
    QMutex m_mutex;
    QString m_folder;
};

class PreviewPage : public QWebEnginePage {
public:
    PreviewPage(QWebEngineProfile* profile, const PreviewViewCallbacks& callbacks, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_callbacks(callbacks) {}

    // The next main-frame navigation is the page given to show().
    void expectOwnContent() { m_ownContent = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked) {
            // A jump inside the page stays in the pane.
            if (url.hasFragment() && url.matches(this->url(), QUrl::RemoveFragment))
                return true;
            if (m_callbacks.linkClicked)
                m_callbacks.linkClicked(url);
            return false;
        }
        if (!isMainFrame)
            return type != NavigationTypeFormSubmitted;
        if (m_ownContent) {
            m_ownContent = false;
            return true;
        }
        // Scripts, forms, reloads and redirects never take the pane away.
        return false;
    }
    // Pop-ups are refused.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // A page's alert() in a loop must not stack boxes over the editor.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    PreviewViewCallbacks m_callbacks;
    bool m_ownContent = false;
};

const QString ScrollScriptName = QStringLiteral("velmora-scroll");

class WebEngineView final : public QWebEngineView, public PreviewView {
public:
    WebEngineView(QWebEngineProfile* profile, LocalOnlyInterceptor* interceptor,
                  PreviewViewCallbacks callbacks, QWidget* parent)
        : QWebEngineView(parent)
        , m_callbacks(std::move(callbacks))
        , m_interceptor(interceptor) {
        setObjectName(QStringLiteral("PreviewView"));
        m_page = new PreviewPage(profile, m_callbacks, this);
        setPage(m_page);
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { loaded(); });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus && m_callbacks.failed)
                        m_callbacks.failed();
                });
    }

    QWidget* widget() override { return this; }

    void show(const QByteArray& bytes, const QString& mimeType, const QUrl& baseUrl,
              const QString& folder) override {
        if (m_interceptor)
            m_interceptor->setFolder(folder);
        // The new page opens where the old one was scrolled to before it is
        // first painted, so an update neither jumps to the top nor flashes.
        const QPointF at = m_loaded ? m_page->scrollPosition() : m_scroll;
        m_scroll = at;
        QWebEngineScriptCollection& scripts = m_page->scripts();
        for (const QWebEngineScript& old : scripts.find(ScrollScriptName))
            scripts.remove(old);
        QWebEngineScript script;
        script.setName(ScrollScriptName);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setSourceCode(scrollTo(at));
        scripts.insert(script);
        m_loaded = false;
        m_page->expectOwnContent();
        m_page->setContent(bytes, mimeType, baseUrl);
    }

    void reveal(int offset) override {
        m_reveal = offset;
        if (m_loaded)
            revealNow();
    }

protected:
    void childEvent(QChildEvent* event) override {
        // The engine paints into a child widget made when the page first
        // shows; double clicks are seen there.
        if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
        QWebEngineView::childEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position() / m_page->zoomFactor();
            sourceAt(at);
        }
        return QWebEngineView::eventFilter(watched, event);
    }

private:
    static QString scrollTo(QPointF at) {
        return QStringLiteral("window.scrollTo(%1, %2);").arg(at.x()).arg(at.y());
    }

    void loaded() {
        m_loaded = true;
        // Pictures may have changed the length of the page since it was ready.
        m_page->runJavaScript(scrollTo(m_scroll), QWebEngineScript::ApplicationWorld);
        if (m_reveal >= 0)
            revealNow();
        if (m_callbacks.shown)
            m_callbacks.shown();
    }

    void revealNow() {
        const QString script = QStringLiteral(R"((function () {
  var e = document.querySelector('[data-velmora-at="%1"]');
  while (e && e.getClientRects().length === 0) e = e.parentElement;
  if (!e || e === document.documentElement || e === document.body) return;
  var r = e.getBoundingClientRect();
  if (r.bottom > 0 && r.top < window.innerHeight && r.right > 0 && r.left < window.innerWidth) return;
  e.scrollIntoView({block: r.height > window.innerHeight ? 'start' : 'center'});
})();)")
                                   .arg(m_reveal);
        m_reveal = -1;
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }

    void sourceAt(QPointF at) {
        const QString script = QStringLiteral(R"((function () {
  var e = document.elementFromPoint(%1, %2);
  e = e && e.closest('[data-velmora-at]');
  return e ? parseInt(e.getAttribute('data-velmora-at'), 10) : -1;
})();)")
                                   .arg(at.x())
                                   .arg(at.y());
        const QPointer<WebEngineView> self(this);
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                              [self](const QVariant& result) {
                                  bool ok = false;
                                  const int offset = result.toInt(&ok);
                                  if (self && ok && offset >= 0 && self->m_callbacks.sourceClicked)
                                      self->m_callbacks.sourceClicked(offset);
                              });
    }

    PreviewViewCallbacks m_callbacks;
    QPointer<LocalOnlyInterceptor> m_interceptor;
    PreviewPage* m_page = nullptr;
    QPointF m_scroll;
    bool m_loaded = false;
    int m_reveal = -1;
};

} // namespace

class WebEnginePreview : public QObject, public PreviewEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PreviewEngine_iid)
    Q_INTERFACES(PreviewEngine)
public:
    PreviewView* createView(QWidget* parent, PreviewViewCallbacks callbacks) override {
        QWebEngineProfile* shared = profile();
        return new WebEngineView(shared, m_interceptor, std::move(callbacks), parent);
    }

private:
    QWebEngineProfile* profile() {
        if (m_profile)
            return m_profile;
        // A view drawn through GL makes Qt compose the whole main window
        // through GL at every repaint, a key in the text included, which
        // costs many times the key itself where GL is drawn in software
        // (no GPU, a remote display). The view draws in software instead,
        // unless the user chose a backend of their own.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        provideShareContext();
        // Chromium's sandbox cannot start for root: only then does the
        // engine run without it, and its pages are kept to local files.
        if (geteuid() == 0) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            m_interceptor = new LocalOnlyInterceptor(this);
        }
        // Off the record: the pane keeps no cache, cookies or history on disk.
        m_profile = new QWebEngineProfile(this);
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        if (m_interceptor)
            m_profile->setUrlRequestInterceptor(m_interceptor);
        connect(m_profile, &QWebEngineProfile::downloadRequested, this,
                [](QWebEngineDownloadRequest* download) { download->cancel(); });
        QWebEngineSettings* settings = m_profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        return m_profile;
    }

    QWebEngineProfile* m_profile = nullptr;
    QPointer<LocalOnlyInterceptor> m_interceptor;
};

#include "webenginepreview.moc"
