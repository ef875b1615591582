#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

// The up and down pictures of every toolbar button, in the standard
// sixteen-colour palette: the motif on a light grey face inside a one-pixel
// bevel, raised for the up picture; the down picture has the bevel sunken and
// the motif one pixel further down and right. Each motif is one picture file
// (":/toolbar/<name>.xpm", transparent where the face shows); both pictures
// are drawn from it once, onto one sheet that every button paints from.
class ToolbarPictures {
public:
    // The pictures of toolbarButtons(), built at the first call.
    static const ToolbarPictures& instance();

    // Builds every picture anew (instance() does this once).
    ToolbarPictures();

    // Column n holds button n of toolbarButtons(): its up picture in the top
    // row, its down picture below.
    const QImage& sheet() const { return m_sheet; }
    QRect pictureRect(int buttonIndex, bool down) const;
    // A copy of one picture.
    QImage picture(int buttonIndex, bool down) const;

    static constexpr QRgb Face = 0xFFC0C0C0;      // light grey
    static constexpr QRgb Highlight = 0xFFFFFFFF; // white
    static constexpr QRgb Shadow = 0xFF808080;    // dark grey

private:
    QImage m_sheet;
};

// A motif as drawn, before the face and the bevel: 25 x 24 pixels,
// transparent around the motif. The files are XPM with one character per
// pixel and colours written "#RRGGBB" or "None", as every motif has them; a
// missing file or another form gives a null image.
QImage loadToolbarMotif(const QString& name);
