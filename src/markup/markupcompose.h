#pragma once

#include <QString>

// What one markup command puts into a document, worked out from its start tag,
// end tag and command code and the text that is selected.
//
// The command code is a two-letter group ("HD", "LT", "PR", "TM", "LK", "CO",
// "US") followed by the item number ("HD3", "PR12"); the colour command passes
// "CO" alone. A few groups lay the text out in their own way:
//   - "LT": the list tags on lines of their own with one placeholder item; a
//     selected text stays ahead of the list (item 6, the lone list item, has
//     empty tags and gives only the item line);
//   - "PR5": a comment with a placeholder when nothing is selected;
//   - "PR6" to "PR9": a selected four-character tag such as "<TD>" or "<H2>"
//     (characters, not UTF-16 units: a surrogate pair counts once) is
//     rewritten to carry the alignment ("<TD ALIGN=CENTER>");
//   - "PR11": the line break goes behind the selection, then a line end;
//   - "PR12": the rule stands on a line of its own ahead of the selection.
// Every other command wraps the selection: start tag, selection, end tag.
//
// The selection is given with CR LF line ends and the result uses CR LF too.
// The result replaces the selection as a whole (also for the alignment
// rewrite, where the selected tag is dropped).
QString composeMarkup(QString startTag, const QString& endTag, const QString& code,
                      const QString& selection);

// Texts the composition adds.
namespace MarkupTexts {
inline const QString LineEnd = QStringLiteral("\r\n");
inline const QString ListIndent = QStringLiteral("    ");
inline const QString ListItemTag = QStringLiteral("<LI>");
inline const QString ListItemPlaceholder = QStringLiteral("ここにﾘｽﾄ項目を入れてください。");
inline const QString TermTag = QStringLiteral("<DT>");
inline const QString TermPlaceholder = QStringLiteral("ここに見出しを入れてください。");
inline const QString DefinitionTag = QStringLiteral("<DD>");
inline const QString DefinitionPlaceholder = QStringLiteral("ここに説明を入れてください。");
inline const QString CommentPlaceholder = QStringLiteral("ここにｺﾒﾝﾄを入れて");
inline const QString AlignAttribute = QStringLiteral(" ALIGN=");
} // namespace MarkupTexts
