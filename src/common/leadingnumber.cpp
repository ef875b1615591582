#include "common/leadingnumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The characters that spell the leading number, blanks dropped, in ASCII.
std::string leadingNumberText(const QString& text) {
    std::string out;
    qsizetype i = 0;
    auto next = [&]() -> QChar {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        return i < text.size() ? text[i] : QChar();
    };
    // A plus sign reads like no sign at all.
    if (QChar c = next(); c == u'+' || c == u'-') {
        if (c == u'-')
            out += '-';
        ++i;
    }
    bool mantissaDigits = false;
    for (QChar c = next(); isDigit(c); ++i, c = next()) {
        out += char(c.unicode());
        mantissaDigits = true;
    }
    if (next() == u'.') {
        out += '.';
        ++i;
        for (QChar c = next(); isDigit(c); ++i, c = next()) {
            out += char(c.unicode());
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits)
        return {};
    if (QChar e = next(); e == u'e' || e == u'E') {
        std::string exponent = "e";
        ++i;
        if (QChar c = next(); c == u'+' || c == u'-') {
            exponent += char(c.unicode());
            ++i;
        }
        bool exponentDigits = false;
        for (QChar c = next(); isDigit(c); ++i, c = next()) {
            exponent += char(c.unicode());
            exponentDigits = true;
        }
        if (exponentDigits)
            out += exponent;
    }
    return out;
}

} // namespace

double LeadingNumber(const QString& text) {
    const std::string number = leadingNumberText(text);
    if (number.empty())
        return 0.0;
    // from_chars always reads "." as the decimal point, whatever the locale
    // says (strtod would stop at it where the decimal mark is a comma). A
    // number too large or too small for a double reads as none.
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

qint64 RoundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // The default floating-point rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    // Converting a double outside the integer range is undefined, so such
    // values stop at the nearest end of the range first. 2^63 is the first
    // double past the largest qint64; -2^63 itself still fits.
    constexpr double End = 9223372036854775808.0;
    if (rounded >= End)
        return std::numeric_limits<qint64>::max();
    if (rounded < -End)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

std::optional<double> wholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString halfWidthDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // U+FF10..U+FF19 are ０..９; U+FF0B, U+FF0D and U+FF0E are ＋, － and ．
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E)
            c = QChar(u - 0xFEE0);
        else if (u == 0x3000) // the ideographic space
            c = u' ';
    }
    return out;
}
