/*
 * Turns the model's fields for one page into the markup that OK inserts. BuildObjectMarkup chooses
 * the page's builder, and each builder joins attribute pieces that read the model only through its
 * public getters. A disabled width, height, thickness or alignment box adds no attribute, while
 * captions, paths and links are written whenever they are not empty. Each line ends in CR LF.
 */
#include "objecteditor/objectmarkup.h"

#include "common/leadingnumber.h"
#include "objecteditor/objecteditormodel.h"
#include "objecteditor/objecteditortexts.h"

#include <algorithm>

namespace {

using F = ObjectField;

// Ends every line, the last one included.
const QString CrLf = QStringLiteral("\r\n");

// " WIDTH=" or " HEIGHT=" with the value, quoted with a percent sign when the
// unit is percent, read as the field rules read it.
QString measurePiece(const ObjectEditorModel& model, int page, F value, F unit,
                     const QString& name) {
    if (!model.isEnabled(page, value))
        return {};
    const QString text = model.text(page, value);
    // Percent is recognised through unitOf, so " %" counts as percent. With width "80", percent
    // gives WIDTH="80%" and pixels give WIDTH=80.
    if (ObjectTexts::unitOf(model.text(page, unit)) == ObjectTexts::Unit::Percent)
        return QStringLiteral(" %1=\"%2%\"").arg(name, text);
    return QStringLiteral(" %1=%2").arg(name, text);
}

QString widthPiece(const ObjectEditorModel& model, int page) {
    return measurePiece(model, page, F::Width, F::WidthUnit, QStringLiteral("WIDTH"));
}

QString heightPiece(const ObjectEditorModel& model, int page) {
    return measurePiece(model, page, F::Size, F::HeightUnit, QStringLiteral("HEIGHT"));
}

QString alignmentPiece(const ObjectEditorModel& model, int page) {
    if (!model.isEnabled(page, F::Alignment))
        return {};
    const QString alignment = model.text(page, F::Alignment);
    // The text is compared exactly, without trimming, so an enabled alignment outside the five
    // known words writes no ALIGN.
    if (alignment == ObjectTexts::Top)
        return QStringLiteral(" ALIGN=TOP");
    if (alignment == ObjectTexts::Bottom)
        return QStringLiteral(" ALIGN=BOTTOM");
    if (alignment == ObjectTexts::Left)
        return QStringLiteral(" ALIGN=LEFT");
    if (alignment == ObjectTexts::Center)
        return QStringLiteral(" ALIGN=CENTER");
    if (alignment == ObjectTexts::Right)
        return QStringLiteral(" ALIGN=RIGHT");
    return {};
}

QString tableMarkup(const ObjectEditorModel& model) {
    const int page = TablePage;
    QString markup = QStringLiteral("<TABLE BORDER");
    // BORDER itself is always written; a disabled border box leaves it bare, without a value.
    if (model.isEnabled(page, F::Border))
        markup += QLatin1Char('=') + model.text(page, F::Border);
    markup += widthPiece(model, page) + heightPiece(model, page) + alignmentPiece(model, page) +
              QLatin1Char('>') + CrLf;
    const QString caption = model.text(page, F::Caption);
    if (!caption.isEmpty())
        markup += QStringLiteral("<CAPTION>") + caption + QStringLiteral("</CAPTION>") + CrLf;
    // Through tableCount, "0" still gives one row, and "2.5" rounds to 2.
    const int rows = tableCount(model.text(page, F::Rows));
    const int columns = tableCount(model.text(page, F::Columns));
    for (int r = 1; r <= rows; ++r) {
        markup += QStringLiteral("    <TR>") + CrLf;
        for (int c = 1; c <= columns; ++c)
            markup += QStringLiteral("        <TD>...%1行%2列目...</TD>").arg(r).arg(c) + CrLf;
        markup += QStringLiteral("    </TR>") + CrLf;
    }
    return markup + QStringLiteral("</TABLE>") + CrLf;
}

QString ruleMarkup(const ObjectEditorModel& model) {
    const int page = RulePage;
    QString markup = QStringLiteral("<HR") + widthPiece(model, page);
    if (model.isEnabled(page, F::Size))
        markup += QStringLiteral(" SIZE=") + model.text(page, F::Size);
    markup += alignmentPiece(model, page);
    // NOSHADE is written when "3D" is unticked; when it is ticked nothing is added.
    if (!model.shaded())
        markup += QStringLiteral(" NOSHADE");
    return markup + QLatin1Char('>') + CrLf;
}

QString imageMarkup(const ObjectEditorModel& model) {
    const int page = ImagePage;
    const QString path = model.text(page, F::Path);
    QString image = QStringLiteral("<IMG SRC=\"%1\"")
                        .arg(path.isEmpty() ? QStringLiteral("...画像ﾊﾟｽ...") : path);
    image += widthPiece(model, page) + heightPiece(model, page) + alignmentPiece(model, page);
    // The border goes by its value alone, whether or not its box is enabled;
    // a text that is not a number writes none.
    const QString border = model.text(page, F::Border);
    if (const std::optional<double> value = wholeNumber(border); value && *value != 0)
        image += QStringLiteral(" BORDER=") + border;
    // ALT is always written, even when the caption is empty.
    image += QStringLiteral(" ALT=\"%1\">").arg(model.text(page, F::Caption));
    const QString link = model.text(page, F::Link);
    // Without a link the IMG gets no line end; with a link, the anchor wraps it and ends the line.
    if (link.isEmpty())
        return image;
    return QStringLiteral("<A HREF=\"%1\">").arg(link) + image + QStringLiteral("</A>") + CrLf;
}

} // namespace

int tableCount(const QString& text) {
    const double value = LeadingNumber(text);
    if (value <= 0)
        return 1;
    // Bounded before it becomes a whole number: "1e300" is no row count.
    return int(RoundHalfEven(std::min(value, double(MaxTableCount))));
}

QString BuildObjectMarkup(const ObjectEditorModel& model, int page) {
    switch (page) {
    case TablePage:
        return tableMarkup(model);
    case RulePage:
        return ruleMarkup(model);
    case ImagePage:
        return imageMarkup(model);
    default:
        // Any other page index gives empty markup.
        return {};
    }
}
