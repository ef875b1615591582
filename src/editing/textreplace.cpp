#include "editing/textreplace.h"

#include "editing/findnext.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

namespace {

// The replacement text taken apart once, so that every match only copies
// pieces: literal text, or the number of a group of the match.
// "\0" to "\9" name groups, "\\" is a backslash, "\n" a line end and "\t" a
// tab; any other backslash stays as it is.
struct ReplacementPiece {
    QString literal;
    int group = -1;
};

QList<ReplacementPiece> parseReplacement(const QString& replacement) {
    QList<ReplacementPiece> pieces;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            pieces.append({literal, -1});
        literal.clear();
    };
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        if (c != u'\\' || next.isNull()) {
            literal += c;
        } else if (next >= u'0' && next <= u'9') {
            flush();
            pieces.append({QString(), next.unicode() - u'0'});
            ++i;
        } else if (next == u'\\' || next == u'n' || next == u't') {
            literal += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            ++i;
        } else {
            literal += c;
        }
    }
    flush();
    return pieces;
}

void appendExpanded(QString& out, const QList<ReplacementPiece>& pieces,
                    const QRegularExpressionMatch& match) {
    for (const ReplacementPiece& piece : pieces)
        out += piece.group < 0 ? piece.literal : match.captured(piece.group);
}

// Gathers the result: the text between two matches and each replacement.
class ReplacementBuilder {
public:
    ReplacementBuilder(const QString& text, ReplaceAllResult& result)
        : m_text(text)
        , m_result(result) {}

    // Called for each match in turn; returns where the replacement goes.
    QString& next(qsizetype start, qsizetype end) {
        if (m_result.count == 0)
            m_result.from = start;
        else
            m_result.replacement += QStringView(m_text).mid(m_result.to, start - m_result.to);
        m_result.to = end;
        ++m_result.count;
        return m_result.replacement;
    }

private:
    const QString& m_text;
    ReplaceAllResult& m_result;
};

// The match of `expression` that the search selected as start..end. It
// usually begins its attempt right at start; \K drops what it matched
// before, so the attempt may have begun anywhere earlier, and each earlier
// place is tried in turn, nearest first.
std::optional<QRegularExpressionMatch> matchSelecting(const QString& text, qsizetype start,
                                                      qsizetype end,
                                                      const QRegularExpression& expression) {
    if (!expression.isValid())
        return std::nullopt;
    // The text is checked for broken surrogate pairs once here, not at every
    // attempt.
    QRegularExpression::MatchOptions options = QRegularExpression::AnchorAtOffsetMatchOption;
    if (text.isValidUtf16())
        options |= QRegularExpression::DontCheckSubjectStringMatchOption;
    const bool mayDropStart = expression.pattern().contains(QLatin1String("\\K"));
    for (qsizetype attempt = start; attempt >= 0; --attempt) {
        if (attempt > 0 && attempt < text.size() && text[attempt].isLowSurrogate() &&
            text[attempt - 1].isHighSurrogate())
            continue;
        const QRegularExpressionMatch match =
            expression.match(text, attempt, QRegularExpression::NormalMatch, options);
        if (match.hasMatch() && match.capturedStart() == start && match.capturedEnd() == end)
            return match;
        if (!mayDropStart)
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> replacementForSelection(const QString& text, qsizetype start,
                                               qsizetype length, const FindState& state) {
    if (state.FindText.isEmpty() || start < 0 || start + length > text.size())
        return std::nullopt;
    if (!state.RegularExpression) {
        const Qt::CaseSensitivity cs = state.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (QStringView(text).mid(start, length).compare(state.FindText, cs) != 0)
            return std::nullopt;
        return state.ReplaceText;
    }
    const std::optional<QRegularExpressionMatch> match =
        matchSelecting(text, start, start + length, searchExpression(state));
    if (!match)
        return std::nullopt;
    QString replacement;
    appendExpanded(replacement, parseReplacement(state.ReplaceText), *match);
    return replacement;
}

ReplaceAllResult replaceAll(const QString& text, const FindState& state) {
    ReplaceAllResult result;
    if (state.FindText.isEmpty())
        return result;
    ReplacementBuilder builder(text, result);
    if (!state.RegularExpression) {
        const Qt::CaseSensitivity cs = state.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QStringView view(text);
        for (qsizetype found = view.indexOf(state.FindText, 0, cs); found >= 0;
             found = view.indexOf(state.FindText, found + state.FindText.size(), cs))
            builder.next(found, found + state.FindText.size()) += state.ReplaceText;
        return result;
    }
    const QRegularExpression expression = searchExpression(state);
    if (!expression.isValid())
        return result;
    const QList<ReplacementPiece> pieces = parseReplacement(state.ReplaceText);
    for (QRegularExpressionMatchIterator it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        appendExpanded(builder.next(match.capturedStart(), match.capturedEnd()), pieces, match);
    }
    return result;
}

QString ReplaceAllResult::applyTo(const QString& oldText) const {
    if (count == 0)
        return oldText;
    QString text = oldText.left(from);
    text += replacement;
    text += QStringView(oldText).mid(to);
    return text;
}
