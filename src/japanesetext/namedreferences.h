#pragma once

#include <QString>
#include <QStringView>

// The characters a named reference of HTML5 stands for ("nbsp" → U+00A0,
// "NotEqualTilde" → two characters), empty for
// a name it does not know. This is the one place that answers for names:
// the references in the page's text go through it.
QString namedReferenceCharacters(QStringView name);
