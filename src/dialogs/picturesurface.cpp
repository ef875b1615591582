#include "dialogs/picturesurface.h"

#include <QPainter>

PictureSurface::PictureSurface(QObject* parent)
    : QObject(parent) {}

void PictureSurface::setInnerSize(const QSize& pixels) {
    const QSize size = pixels.expandedTo(QSize(0, 0));
    if (size == m_image.size())
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(m_background);
    if (!m_image.isNull() && !grown.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void PictureSurface::clear() {
    m_image.fill(m_background);
}

void PictureSurface::setBorder(bool on) {
    if (m_border == on)
        return;
    m_border = on;
    Q_EMIT borderChanged(on);
}

void PictureSurface::setNamedAreas(const QList<NamedArea>& areas) {
    m_areas = areas;
    Q_EMIT namedAreasChanged();
}
