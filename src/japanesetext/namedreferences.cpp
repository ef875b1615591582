/*
 * Finds an HTML5 named reference by binary search over the schema's sorted table.
 */
#include "japanesetext/namedreferences.h"

#include "htmlschema/htmlschema.h"

#include <algorithm>
#include <cstring>

QString namedReferenceCharacters(QStringView name) {
    const QByteArray wanted = name.toLatin1();
    const auto references = HtmlSchema::characterReferences();
    // The table is sorted by name in code-point order, which strcmp keeps.
    const auto found = std::lower_bound(
        references.begin(), references.end(), wanted,
        [](const HtmlSchema::CharacterReference& reference, const QByteArray& key) {
            return std::strcmp(reference.name, key.constData()) < 0;
        });
    // lower_bound gives the first name not less than the key, so equality must still be checked: a
    // prefix of a longer name lands on that longer name and gives empty.
    if (found == references.end() || wanted != found->name)
        return QString();
    return found->characters();
}
