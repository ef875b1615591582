#include "common/leadingnumber.h"

#include <cmath>
#include <cstdlib>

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
    if (QChar c = next(); c == u'+' || c == u'-') {
        out += char(c.unicode());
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
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

qint64 RoundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to even.
    return qint64(std::nearbyint(value));
}

std::optional<double> WholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
