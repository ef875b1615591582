#include "toolbar/toolbarpictures.h"

#include "toolbar/toolbarbuttons.h"

#include <QResource>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The motif files are XPM, that is C source: the picture is the sequence of
// quoted strings, comments aside. The views point into source.
QList<QByteArrayView> quotedStrings(QByteArrayView source) {
    QList<QByteArrayView> strings;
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
            strings.append(source.sliced(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return strings;
}

// "#RRGGBB" as an opaque colour; false for anything else.
bool parseHexColour(QByteArrayView text, QRgb* colour) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    uint rgb = 0;
    for (qsizetype i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        rgb = rgb << 4 | uint(digit);
    }
    *colour = 0xFF000000u | rgb;
    return true;
}

// Reads the form every motif file has: one character per pixel, colours
// given as "#RRGGBB" or "None". Qt's general XPM reader would spend most of
// the toolbar's start-up time on these few pixels; this takes a fraction of
// it. Returns a null image for any other form.
QImage readSimpleXpm(const QList<QByteArrayView>& lines) {
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (lines.isEmpty() || std::sscanf(lines[0].toByteArray().constData(), "%d %d %d %d", &width,
                                       &height, &colours, &charsPerPixel) != 4)
        return QImage();
    if (charsPerPixel != 1 || width <= 0 || height <= 0 || colours <= 0 ||
        lines.size() != 1 + colours + height)
        return QImage();

    std::array<QRgb, 256> colourOf{};
    std::array<bool, 256> known{};
    for (int c = 1; c <= colours; ++c) {
        const QByteArrayView line = lines[c];
        // "<char> c <colour>"
        if (line.size() < 5 || line[1] != ' ' || line[2] != 'c' || line[3] != ' ')
            return QImage();
        const uchar key = uchar(line[0]);
        const QByteArrayView value = line.sliced(4).trimmed();
        if (value == "None")
            colourOf[key] = qRgba(0, 0, 0, 0);
        else if (!parseHexColour(value, &colourOf[key]))
            return QImage();
        known[key] = true;
    }

    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const QByteArrayView row = lines[1 + colours + y];
        if (row.size() != width)
            return QImage();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar key = uchar(row[x]);
            if (!known[key])
                return QImage();
            out[x] = colourOf[key];
        }
    }
    return image;
}

// Draws one button picture onto the sheet at origin: the motif (shifted one
// pixel down and right when pressed, and kept inside the bevel) over the
// face, then the bevel.
void drawButton(QImage& sheet, const QPoint& origin, const QImage& motif, bool down) {
    const int width = toolbarButtonSize.width();
    const int height = toolbarButtonSize.height();
    const int shift = down ? 1 : 0;
    std::array<QRgb*, toolbarButtonSize.height()> rows;
    for (int y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<QRgb*>(sheet.scanLine(origin.y() + y)) + origin.x();

    for (int y = 0; y < height; ++y)
        std::fill_n(rows[y], width, ToolbarPictures::Face);
    const int motifWidth = motif.width();
    for (int y = 1; y < height - 1; ++y) {
        const int my = y - shift;
        if (my < 0 || my >= motif.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(motif.constScanLine(my));
        for (int x = 1; x < width - 1; ++x) {
            const int mx = x - shift;
            // Every motif colour is opaque; transparent pixels show the face.
            if (mx >= 0 && mx < motifWidth && qAlpha(in[mx]) == 255)
                rows[y][x] = in[mx];
        }
    }
    // Raised: light from the top left. Sunken: the other way round.
    const QRgb topLeft = down ? ToolbarPictures::Shadow : ToolbarPictures::Highlight;
    const QRgb bottomRight = down ? ToolbarPictures::Highlight : ToolbarPictures::Shadow;
    std::fill_n(rows[0], width - 1, topLeft);
    for (int y = 0; y < height - 1; ++y)
        rows[y][0] = topLeft;
    std::fill_n(rows[height - 1], width, bottomRight);
    for (int y = 0; y < height; ++y)
        rows[y][width - 1] = bottomRight;
}

} // namespace

QImage loadToolbarMotif(const QString& name) {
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
    // The files are stored uncompressed, so this reads them in place.
    const QByteArray source = resource.uncompressedData();
    return readSimpleXpm(quotedStrings(source));
}

const ToolbarPictures& ToolbarPictures::instance() {
    static const ToolbarPictures pictures;
    return pictures;
}

ToolbarPictures::ToolbarPictures() {
    const QList<ToolbarButton>& buttons = toolbarButtons();
    const QSize size = toolbarButtonSize;
    m_sheet = QImage(size.width() * int(buttons.size()), size.height() * 2, QImage::Format_RGB32);
    for (int i = 0; i < buttons.size(); ++i) {
        const QImage motif = loadToolbarMotif(buttons[i].picture);
        drawButton(m_sheet, pictureRect(i, false).topLeft(), motif, false);
        drawButton(m_sheet, pictureRect(i, true).topLeft(), motif, true);
    }
}

QRect ToolbarPictures::pictureRect(int buttonIndex, bool down) const {
    const QSize size = toolbarButtonSize;
    return QRect(QPoint(buttonIndex * size.width(), down ? size.height() : 0), size);
}

QImage ToolbarPictures::picture(int buttonIndex, bool down) const {
    return m_sheet.copy(pictureRect(buttonIndex, down));
}
