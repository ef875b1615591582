/*
 * Builds the text of a new HTML page: a head whose title names the user's home page, or a
 * placeholder when no name is known, and an empty body marked for writing.
 */
#include "pagefiles/skeleton.h"

#include <QStringList>

QString titleLine(const QString& userName) {
    // An empty name and the not-registered text both give the placeholder, so a name field left
    // unchanged never reaches a title.
    if (userName.isEmpty() || userName == NotRegisteredText)
        return QStringLiteral("<TITLE>ここにタイトル</TITLE>");
    return QStringLiteral("<TITLE>") + userName + QStringLiteral("のホームページ</TITLE>");
}

QString skeletonText(const QString& userName) {
    const QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        titleLine(userName),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<!-- ここから本文を書く -->"),
        QString(),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    // join puts CR LF only between lines; the appended one ends the last line too, and the empty
    // entry leaves a blank line inside the body.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
