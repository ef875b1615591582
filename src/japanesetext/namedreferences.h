#pragma once

#include <QString>
#include <QStringView>

// The character a named reference stands for ("nbsp" → U+00A0), empty for
// a name it does not know. This is the one place that answers for names:
// the references in the page's text go through it.
QString NamedReferenceCharacters(QStringView name);
