#include "toolbar/toolbarpictures.h"

#include "toolbar/toolbarbuttons.h"

#include <QPainter>
#include <QResource>

#include <vector>

namespace {

// The motif files are XPM, that is C source: the picture is the sequence of
// quoted strings, comments aside. Picking the strings out here lets QImage
// read the picture from memory without looking for image format plug-ins,
// which would cost start-up time.
QList<QByteArray> quotedStrings(const QByteArray& source) {
    QList<QByteArray> strings;
    qsizetype i = 0;
    const qsizetype n = source.size();
    while (i < n) {
        if (source[i] == '/' && i + 1 < n && source[i + 1] == '*') {
            const qsizetype end = source.indexOf("*/", i + 2);
            if (end < 0)
                break;
            i = end + 2;
        } else if (source[i] == '"') {
            const qsizetype end = source.indexOf('"', i + 1);
            if (end < 0)
                break;
            strings.append(source.mid(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return strings;
}

void drawButton(QPainter& painter, const QPoint& origin, const QImage& motif, bool down) {
    const QSize size = ToolbarButtonSize;
    const QRect face(origin, size);
    // The motif stays inside the bevel, also when pressed.
    painter.save();
    painter.setClipRect(face.adjusted(1, 1, -1, -1));
    painter.drawImage(origin + (down ? QPoint(1, 1) : QPoint(0, 0)), motif);
    painter.restore();

    // Raised: light from the top left. Sunken: the other way round.
    const QColor topLeft =
        QColor::fromRgb(down ? ToolbarPictures::Shadow : ToolbarPictures::Highlight);
    const QColor bottomRight =
        QColor::fromRgb(down ? ToolbarPictures::Highlight : ToolbarPictures::Shadow);
    painter.fillRect(QRect(face.left(), face.top(), size.width() - 1, 1), topLeft);
    painter.fillRect(QRect(face.left(), face.top(), 1, size.height() - 1), topLeft);
    painter.fillRect(QRect(face.left(), face.bottom(), size.width(), 1), bottomRight);
    painter.fillRect(QRect(face.right(), face.top(), 1, size.height()), bottomRight);
}

} // namespace

QImage LoadToolbarMotif(const QString& name) {
    // The pictures are compiled into the library, whose static build links
    // them in only when they are asked for by name.
    static const bool registered = [] {
        Q_INIT_RESOURCE(toolbar);
        return true;
    }();
    Q_UNUSED(registered);
    const QResource resource(QStringLiteral(":/toolbar/") + name + QStringLiteral(".xpm"));
    if (!resource.isValid())
        return QImage();
    const QList<QByteArray> lines = quotedStrings(resource.uncompressedData());
    if (lines.isEmpty())
        return QImage();
    std::vector<const char*> xpm;
    xpm.reserve(lines.size());
    for (const QByteArray& line : lines)
        xpm.push_back(line.constData());
    return QImage(xpm.data());
}

const ToolbarPictures& ToolbarPictures::instance() {
    static const ToolbarPictures pictures;
    return pictures;
}

ToolbarPictures::ToolbarPictures() {
    const QList<ToolbarButton>& buttons = ToolbarButtons();
    const QSize size = ToolbarButtonSize;
    m_sheet = QImage(size.width() * int(buttons.size()), size.height() * 2, QImage::Format_RGB32);
    m_sheet.fill(Face);
    QPainter painter(&m_sheet);
    for (int i = 0; i < buttons.size(); ++i) {
        const QImage motif = LoadToolbarMotif(buttons[i].picture);
        drawButton(painter, pictureRect(i, false).topLeft(), motif, false);
        drawButton(painter, pictureRect(i, true).topLeft(), motif, true);
    }
}

QRect ToolbarPictures::pictureRect(int buttonIndex, bool down) const {
    const QSize size = ToolbarButtonSize;
    return QRect(QPoint(buttonIndex * size.width(), down ? size.height() : 0), size);
}

QImage ToolbarPictures::picture(int buttonIndex, bool down) const {
    return m_sheet.copy(pictureRect(buttonIndex, down));
}
