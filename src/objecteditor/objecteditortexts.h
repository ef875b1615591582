#pragma once

#include <QStringList>
#include <QStringView>

// The object editor's own words, each defined once.
namespace ObjectTexts {

// Units: the browser decides, percent, pixels.
inline constexpr QStringView Standard = u"標準";
inline constexpr QStringView Percent = u"%";
inline constexpr QStringView Pixels = u"ﾋﾟｸｾﾙ";

// The unit a unit box names. Blanks around its text do not count: " %" is
// percent for the field rules, the sample and the markup alike.
enum class Unit { Standard, Percent, Pixels, Other };
inline Unit unitOf(QStringView text) {
    const QStringView unit = text.trimmed();
    if (unit == Standard)
        return Unit::Standard;
    if (unit == Percent)
        return Unit::Percent;
    if (unit == Pixels)
        return Unit::Pixels;
    return Unit::Other;
}

// Alignments.
inline constexpr QStringView Top = u"上";
inline constexpr QStringView Bottom = u"下";
inline constexpr QStringView Left = u"左";
inline constexpr QStringView Center = u"中央";
inline constexpr QStringView Right = u"右";

// Page captions of the tab strip.
inline constexpr QStringView TableCaption = u"ﾃｰﾌﾞﾙ";
inline constexpr QStringView RuleCaption = u"ﾙｰﾗｰ";
inline constexpr QStringView ImageCaption = u"ｲﾒｰｼﾞ";

// Lists that more than one box shows.
inline QStringList Units() {
    return {Standard.toString(), Percent.toString(), Pixels.toString()};
}
inline QStringList horizontalAlignments() {
    return {Left.toString(), Center.toString(), Right.toString()};
}
inline QStringList imageAlignments() {
    return {Top.toString(), Center.toString(), Bottom.toString(), Left.toString(),
            Right.toString()};
}
// "100", "90", ... "10".
QStringList percentValues();
// "2", "4", ... "16".
QStringList evenValues();

} // namespace ObjectTexts
