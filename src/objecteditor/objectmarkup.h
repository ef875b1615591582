#pragma once

#include <QString>

class ObjectEditorModel;

// The markup of the object on the given page (TablePage, RulePage,
// ImagePage), from the model's fields: an enabled box writes its attribute,
// texts are written as typed, upper-case names, CR LF line ends.
QString BuildObjectMarkup(const ObjectEditorModel& model, int page);

// The most rows or columns a table is built with, however large the number
// typed.
inline constexpr int MaxTableCount = 100000;

// The number of table rows or columns a text asks for: its leading number,
// 1 when that is 0 or less, else rounded with halves to even (so 0.4 gives 0),
// at most MaxTableCount.
int tableCount(const QString& text);
