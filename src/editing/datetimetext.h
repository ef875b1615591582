#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time as the date insertion writes it: the locale's short date,
// a blank and the locale's short time ("2026/12/13 15:05" in Japanese).
QString dateTimeText(const QDateTime& when, const QLocale& locale = QLocale());
