#pragma once

#include "encoding/textencoding.h"

#include <QList>
#include <QString>

// How serious a problem is: "エラー" (the browser shows the page otherwise
// than written), "警告" (it may), "情報" (worth knowing).
enum class ProblemKind { Error, Warning, Info };

// "エラー", "警告" or "情報".
QString problemKindName(ProblemKind kind);

// One mistake found in a page.
struct PageProblem {
    // As the status bar counts them: both from 1, the column in characters (a
    // surrogate pair as one, a tab as one).
    int line = 1;
    int column = 1;
    // The range in the text (QTextCursor positions) that the mark underlines.
    int position = 0;
    int length = 0;
    ProblemKind kind = ProblemKind::Error;
    QString message;
    // Which check found it: the markup parser's message key
    // ("MISSING_ENDTAG_FOR") or one of ours ("FullWidthInTag").
    QString code;

    friend bool operator==(const PageProblem&, const PageProblem&) = default;
};

// What the checker needs to know of the page besides its text.
struct PageCheckInput {
    // "\n" line ends, as the text box holds it.
    QString text;
    // The encoding the page is saved in.
    TextEncoding encoding = TextEncoding::Cp932;
    // A byte order mark tells browsers the encoding: what the page declares
    // no longer matters.
    bool bomDecides = false;
    // The folder the page is saved in, for the files it links to; empty for
    // an untitled page, whose links are not looked up.
    QString folder;
};

// Our own rules' codes.
namespace ProblemCodes {
inline const QString FullWidthInTag = QStringLiteral("FullWidthInTag");
inline const QString CharsetMismatch = QStringLiteral("CharsetMismatch");
inline const QString CharsetMissing = QStringLiteral("CharsetMissing");
inline const QString Unencodable = QStringLiteral("Unencodable");
inline const QString MissingFile = QStringLiteral("MissingFile");
inline const QString MissingAnchor = QStringLiteral("MissingAnchor");
inline const QString DuplicateId = QStringLiteral("DuplicateId");
inline const QString TagTooLong = QStringLiteral("TagTooLong");
inline const QString TooManyProblems = QStringLiteral("TooManyProblems");
} // namespace ProblemCodes

// Checks a page: its markup through libtidy (whose messages are given in
// Japanese, see TidyMessageText), and what a general checker does not know:
// full-width characters typed inside a tag, a charset declaration that
// disagrees with the encoding, characters the encoding cannot hold, links to
// files that are not there, the same ID twice. The problems come sorted by
// position.
//
// A check only reads its input, so it may run on any thread; each call parses
// afresh (libtidy is set up on the first call, not before). Pages that would
// keep the parser busy for seconds (an attribute name thousands of characters
// long, thousands of attributes in one tag, as a forgotten ">" makes) are
// shortened for the parser where that happens, with a problem saying so.
QList<PageProblem> checkPage(const PageCheckInput& input);

// The Japanese text for one of libtidy's message codes with its arguments in
// the order libtidy gives them, and the kind we give it; an empty text for a
// code we have no text for (the caller then shows libtidy's own).
struct TidyMessageText {
    QString text;
    ProblemKind kind = ProblemKind::Warning;
};
TidyMessageText japaneseTidyMessage(uint code, const QStringList& arguments);
