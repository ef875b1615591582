#pragma once

#include <QString>

#include <optional>

// Reads a text "as a number": the number its leading characters spell, blanks
// ignored, stopping at the first character that cannot continue the number.
// A text that does not begin with a number reads 0 ("50%" is 50, "abc" is 0,
// "1.5e2" is 150, "-" is 0).
double LeadingNumber(const QString& text);

// Converts to a whole number, a half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
qint64 RoundHalfEven(double value);

// Converts a whole text to a number, or nothing when the text is not a number
// as a whole (empty, "abc", "2x"). Blanks around the number are allowed.
std::optional<double> wholeNumber(const QString& text);

// The text with the full-width digits, signs, point and blanks that a
// Japanese input method types ("１２", "－３．５") written as their ASCII
// forms, everything else as it stands, so that a number field reads them as
// the number they spell.
QString halfWidthDigits(const QString& text);
