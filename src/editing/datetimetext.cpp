/*
 * Joins the locale's short date and short time with one blank.
 */
#include "editing/datetimetext.h"

QString dateTimeText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::ShortFormat);
}
