/*
 * The widget side of a picture box. It owns a PictureSurface and copies its own inner size, pixel
 * ratio, font, palette and twips geometry into it whenever any of these can change. It paints the
 * surface's image into its contents rectangle and passes focus, key and mouse events on as
 * signals. A factory installed once per process shows the surface's named areas to accessibility
 * clients as page-tab children, listed ahead of the real child widgets.
 */
#include "dialogs/picturebox.h"

#include "common/twips.h"
#include "dialogs/picturesurface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// One named area of a picture box's drawing (a tab), seen as a control.
class PictureAreaAccessible : public QAccessibleInterface {
public:
    // Holds only a guarded box pointer and an index and reads the area list again on each call.
    // When the list shrinks below the index, the interface reports itself invalid instead of
    // reading a missing entry.
    PictureAreaAccessible(PictureBox* box, int index)
        : m_box(box)
        , m_index(index) {}

    bool isValid() const override { return m_box && m_index < areas().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_box ? QAccessible::queryAccessibleInterface(m_box.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Only the name is offered; every other text kind, and an invalid area, gives an empty string.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? areas().at(m_index).name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect area = areas().at(m_index).rect;
        // Area rectangles are in image pixels, and the image starts at the contents top-left. With
        // a one-pixel border, an area at (10, 2) sits at widget point (11, 3) before it is mapped
        // to the screen.
        return QRect(m_box->mapToGlobal(m_box->contentsRect().topLeft() + area.topLeft()),
                     area.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        // The selection comes from the flag the drawing code stored in the named area, not from
        // any widget state.
        state.selected = isValid() && areas().at(m_index).selected;
        return state;
    }

private:
    QList<PictureSurface::NamedArea> areas() const {
        return m_box ? m_box->surface()->namedAreas() : QList<PictureSurface::NamedArea>();
    }

    QPointer<PictureBox> m_box;
    int m_index;
};

// The picture box with its named areas as children before its child widgets.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box)
        : QAccessibleWidget(box, QAccessible::Graphic) {}

    // Releases the area interfaces that child() registered on demand; nothing else owns them.
    ~PictureBoxAccessible() override {
        for (QAccessible::Id id : std::as_const(m_areaIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override {
        return areaCount() > 0 ? QAccessible::PageTabList : QAccessible::Graphic;
    }
    int childCount() const override { return areaCount() + QAccessibleWidget::childCount(); }
    // Indices below the area count are areas, and the rest are the widget's own children shifted
    // down. With 3 areas and 2 child widgets, index 4 is widget child 1.
    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index >= areaCount())
            return QAccessibleWidget::child(index - areaCount());
        // Each area interface is created on first request and cached by index, so repeated queries
        // return the same registered interface.
        if (!m_areaIds.contains(index)) {
            auto* area = new PictureAreaAccessible(box(), index);
            m_areaIds.insert(index, QAccessible::registerAccessibleInterface(area));
        }
        return QAccessible::accessibleInterface(m_areaIds.value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = m_areaIds.cbegin(); it != m_areaIds.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < areaCount() ? it.key() : -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + areaCount();
    }

private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
    // Goes through surface(), so each count also brings the surface up to date.
    int areaCount() const { return int(box()->surface()->namedAreas().size()); }

    // Mutable because the const child() fills this cache.
    mutable QHash<int, QAccessible::Id> m_areaIds;
};

// Qt passes the class name as the key. Any other class gets null, so Qt goes on to its other
// factories.
QAccessibleInterface* pictureBoxAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("PictureBox") && object && object->isWidgetType())
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
    , m_surface(new PictureSurface(this)) {
    // The static initialiser runs once, on the first box constructed, so the factory is installed
    // once per process.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pictureBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    // Boxes take no focus by default; a box that must take it, such as the tab strip's, sets its
    // own policy afterwards.
    setFocusPolicy(Qt::NoFocus);
    setBorder(true);
    setBackgroundColor(palette().color(QPalette::Button));
    connect(m_surface, &PictureSurface::imageChanged, this, [this] { update(); });
    // setBorder passes the value back to the surface, whose setBorder returns early on an
    // unchanged value, so this connection does not loop.
    connect(m_surface, &PictureSurface::borderChanged, this, [this](bool on) { setBorder(on); });
    syncSurface();
}

void PictureBox::setBackgroundColor(const QColor& color) {
    QPalette own = palette();
    own.setColor(QPalette::Window, color);
    setPalette(own);
    setAutoFillBackground(true);
    m_surface->setBackgroundColor(color);
    // Clearing after a colour change erases whatever was drawn, so the owner must draw again.
    m_surface->clear();
    update();
}

void PictureBox::setBorder(bool on) {
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    m_surface->setBorder(on);
    syncSurface();
}

PictureSurface* PictureBox::surface() const {
    syncSurface();
    return m_surface;
}

void PictureBox::syncSurface() const {
    // Drawn at the screen's own resolution, so that captions stay sharp on
    // a scaling screen.
    m_surface->setDevicePixelRatio(devicePixelRatioF());
    // contentsRect excludes the frame. A 100 × 40 box with its one-pixel border has a 98 × 38
    // inner area.
    m_surface->setInnerSize(contentsRect().size());
    m_surface->setFont(font());
    m_surface->setPalette(palette());
    const QRect g = geometry();
    // Each edge and size is converted on its own axis, since twips per pixel may differ
    // horizontally and vertically.
    m_surface->setGeometryTwips(QRect(Twips::fromPixelsX(g.x()), Twips::fromPixelsY(g.y()),
                                      Twips::fromPixelsX(g.width()),
                                      Twips::fromPixelsY(g.height())));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The image carries its device pixel ratio, so the painter draws it at its logical size over
    // the inner area.
    painter.drawImage(contentsRect().topLeft(), m_surface->image());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    syncSurface();
}

void PictureBox::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    syncSurface();
}

void PictureBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        syncSurface();
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    Q_EMIT gotFocus();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    Q_EMIT lostFocus();
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    Q_EMIT keyDown(event->key(), event->modifiers());
    // Left unhandled, so that the dialog still sees Enter and Esc.
    QFrame::keyPressEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    // Shifts the point into image coordinates. A press at widget point (1, 1) on a box with a
    // border arrives as (0, 0).
    const QPointF inner = event->position() - QPointF(contentsRect().topLeft());
    Q_EMIT mouseDown(event->button(), event->modifiers(), inner);
    // Accepted here so that the press does not travel on to the parent dialog.
    event->accept();
}
