#include "editing/findnext.h"

#include "editing/findtexts.h"
#include "encoding/displaywidth.h"

namespace {

// The message pads the quoted text to this many columns and cuts the text
// itself to two fewer.
constexpr qint32 MessageColumns = 52;
constexpr qint32 QuotedTextColumns = 50;

Qt::CaseSensitivity caseSensitivity(const FindState& state) {
    return state.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// A regular expression cannot start between the two halves of a surrogate
// pair; such a position moves on to the pair's end.
qsizetype characterBoundary(const QString& text, qsizetype position) {
    if (position > 0 && position < text.size() && text[position].isLowSurrogate() &&
        text[position - 1].isHighSurrogate())
        return position + 1;
    return position;
}

std::optional<TextMatch> plainMatch(const QString& text, qsizetype from, bool backward,
                                    const FindState& state) {
    const qsizetype found =
        backward ? QStringView(text).lastIndexOf(state.FindText, from, caseSensitivity(state))
                 : QStringView(text).indexOf(state.FindText, from, caseSensitivity(state));
    if (found < 0)
        return std::nullopt;
    return TextMatch{found, state.FindText.size()};
}

std::optional<TextMatch> expressionMatch(const QString& text, qsizetype from, bool backward,
                                         const FindState& state) {
    const QRegularExpression expression = searchExpression(state);
    if (!expression.isValid())
        return std::nullopt;
    if (!backward) {
        const QRegularExpressionMatch match = expression.match(text, characterBoundary(text, from));
        if (!match.hasMatch())
            return std::nullopt;
        return TextMatch{match.capturedStart(), match.capturedLength()};
    }
    // The last place at or before from where a match begins: every place
    // where one begins is visited from the left, overlapping ones included,
    // each search going on from where the one before left off. The text is
    // checked for broken surrogate pairs once here, not at every step (which
    // would make the walk quadratic).
    const QRegularExpression::MatchOptions options =
        text.isValidUtf16() ? QRegularExpression::DontCheckSubjectStringMatchOption
                            : QRegularExpression::NoMatchOption;
    std::optional<TextMatch> last;
    for (qsizetype position = 0; position <= text.size();) {
        const QRegularExpressionMatch match =
            expression.match(text, position, QRegularExpression::NormalMatch, options);
        if (!match.hasMatch() || match.capturedStart() > from)
            break;
        last = TextMatch{match.capturedStart(), match.capturedLength()};
        position = characterBoundary(text, match.capturedStart() + 1);
    }
    return last;
}

} // namespace

QRegularExpression searchExpression(const FindState& state) {
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!state.MatchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Compiling an expression (and its machine code, at the first match)
    // costs more than searching a page with it, and F3 repeats the same one:
    // the last one is kept compiled. Copies share the compiled form.
    static QRegularExpression last;
    if (last.pattern() != state.FindText || last.patternOptions() != options)
        last = QRegularExpression(state.FindText, options);
    return last;
}

QString patternError(const FindState& state) {
    if (!state.RegularExpression)
        return {};
    const QRegularExpression expression = searchExpression(state);
    return expression.isValid() ? QString() : expression.errorString();
}

std::optional<TextMatch> matchFrom(const QString& text, qsizetype from, bool backward,
                                   const FindState& state) {
    if (state.FindText.isEmpty() || from < 0 || from > text.size())
        return std::nullopt;
    return state.RegularExpression ? expressionMatch(text, from, backward, state)
                                   : plainMatch(text, from, backward, state);
}

std::optional<TextMatch> FindNext(const QString& text, qsizetype selectionStart, FindState& state) {
    const bool repeat = !state.FindTextChanged && selectionStart == state.LastFoundStart;
    const bool backward = state.direction == FindDirection::Backward;
    // Backward, the caret's own place is never tested: a match that begins
    // there lies behind the caret, not before it.
    const qsizetype from = backward ? selectionStart - 1 : selectionStart + (repeat ? 1 : 0);
    const std::optional<TextMatch> match = matchFrom(text, from, backward, state);
    state.LastFoundStart = match ? match->start : selectionStart;
    state.FindTextChanged = false;
    return match;
}

QString notFoundMessage(const QString& findText) {
    QString quoted = u'"' + TruncateToWidth(findText, QuotedTextColumns) + u'"';
    const qint32 width = DisplayWidth(quoted);
    if (width < MessageColumns)
        quoted += QString(MessageColumns - width, u' ');
    return quoted + QStringLiteral("\r\n") + FindTexts::NotFound;
}
