/*
 * Turns analyser readings into ruby markup. A reading is either one hiragana string over the whole
 * selection or a set of per-word pieces with okurigana split off. withReadings then puts in the
 * readings the user edited, and rubyMarkup writes the tags in the page's letter case.
 */
#include "japanesetext/ruby.h"

#include "japanesetext/pagetext.h"
#include "japanesetext/textconversion.h"

bool isRubyBase(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0xF900 && u <= 0xFAFF) || u == 0x3005 || u == 0x3006 || u == 0x30F6 ||
           c.isSurrogate(); // the rare kanji of the supplementary planes
}

QString readingInHiragana(const QString& reading) {
    return convertCharacters(reading, TextConversion::KatakanaToHiragana);
}

QString wholeReading(const QList<ReadingPart>& parts) {
    QString reading;
    // A word with no reading adds its surface, so kana and punctuation stay in the whole reading.
    for (const ReadingPart& part : parts)
        reading += part.reading.isEmpty() ? part.surface : part.reading;
    return readingInHiragana(reading);
}

QList<RubyPiece> perKanjiPieces(const QList<ReadingPart>& parts) {
    QList<RubyPiece> pieces;
    // Adjoining plain text is merged into one piece, so a run of kana-only words gives one plain
    // piece.
    auto plain = [&pieces](const QString& text) {
        if (text.isEmpty())
            return;
        if (!pieces.isEmpty() && pieces.last().reading.isEmpty())
            pieces.last().base += text;
        else
            pieces.append({text, QString()});
    };
    for (const ReadingPart& part : parts) {
        const QString surface = part.surface;
        const bool hasKanji = std::any_of(surface.begin(), surface.end(), isRubyBase);
        const QString reading = readingInHiragana(part.reading);
        if (!hasKanji || reading.isEmpty()) {
            plain(surface);
            continue;
        }
        // The kana around the kanji, matched against the reading's ends,
        // in hiragana so that katakana okurigana match too.
        const QString kana = readingInHiragana(surface);
        // Leading kana are matched against the reading until a kanji or a difference. For "お茶"
        // read "おちゃ", head becomes 1, giving plain "お" and the piece 茶/ちゃ.
        qsizetype head = 0;
        while (head < surface.size() && !isRubyBase(surface[head]) && head < reading.size() &&
               kana[head] == reading[head])
            ++head;
        qsizetype tail = 0;
        // The bounds keep head and tail from overlapping and keep the reading slice from going
        // negative. For "書き" read "かき", tail becomes 1, giving the piece 書/か and then plain "き".
        while (tail < surface.size() - head && !isRubyBase(surface[surface.size() - 1 - tail]) &&
               tail < reading.size() - head &&
               kana[kana.size() - 1 - tail] == reading[reading.size() - 1 - tail])
            ++tail;
        plain(surface.first(head));
        pieces.append({surface.sliced(head, surface.size() - head - tail),
                       reading.sliced(head, reading.size() - head - tail)});
        plain(surface.last(tail));
    }
    return pieces;
}

QList<RubyPiece> withReadings(QList<RubyPiece> pieces, const QStringList& readings) {
    const auto withReading = std::count_if(pieces.cbegin(), pieces.cend(),
                                           [](const RubyPiece& p) { return !p.reading.isEmpty(); });
    // The user's list is taken only when it matches the pieces one for one; otherwise the
    // analyser's readings stay.
    if (withReading != readings.size())
        return pieces;
    qsizetype next = 0;
    for (RubyPiece& piece : pieces) {
        if (!piece.reading.isEmpty())
            piece.reading = readings[next++];
    }
    return pieces;
}

QString rubyMarkup(const QList<RubyPiece>& pieces, bool upperCase) {
    auto tag = [upperCase](const char* name) {
        const QString n = QString::fromLatin1(name);
        return upperCase ? n.toUpper() : n;
    };
    const QString ruby = tag("ruby"), rp = tag("rp"), rt = tag("rt");
    QString markup;
    for (const RubyPiece& piece : pieces) {
        if (piece.reading.isEmpty()) {
            markup += piece.base;
            continue;
        }
        // %3 appears three times, so both parentheses are wrapped in the same rp tag.
        markup += QStringLiteral("<%1>%2<%3>(</%3><%4>%5</%4><%3>)</%3></%1>")
                      .arg(ruby, piece.base, rp, rt, piece.reading);
    }
    return markup;
}

bool pageUsesUpperCaseTags(QStringView page) {
    for (const PageRun& run : splitPageText(page)) {
        if (run.kind != PageRunKind::Markup)
            continue;
        const QStringView markup = page.sliced(run.start, run.length);
        // The first tag name's first letter; comments and declarations are
        // passed over.
        for (qsizetype i = 0; i + 1 < markup.size(); ++i) {
            if (markup[i] != u'<')
                continue;
            qsizetype j = i + 1;
            if (markup[j] == u'/')
                ++j;
            if (j < markup.size() && markup[j].isLetter() && markup[j].unicode() < 0x80)
                return markup[j].isUpper();
        }
    }
    // A page with no tag name at all, including an empty page, is taken as upper case.
    return true;
}
