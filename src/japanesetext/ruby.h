#pragma once

#include <QList>
#include <QString>

// A word of the text as a morphological analyser splits it, with its
// reading in hiragana (empty when the analyser does not know it).
struct ReadingPart {
    QString surface;
    QString reading;
    friend bool operator==(const ReadingPart&, const ReadingPart&) = default;
};

// Where readings come from: the analyser on this machine, or a script in
// tests.
class ReadingSource {
public:
    virtual ~ReadingSource() = default;
    // False when no analyser can be used; note() says why.
    virtual bool isAvailable() = 0;
    virtual QString note() const = 0;
    // The text split into words, their surfaces together giving the text.
    virtual QList<ReadingPart> readings(const QString& text) = 0;
};

// A piece of ruby: base text with its reading, or plain text (no reading).
struct RubyPiece {
    QString base;
    QString reading;
    friend bool operator==(const RubyPiece&, const RubyPiece&) = default;
};

// True for a kanji (and 々, 〆, ヶ used as kanji): what a reading goes over.
bool isRubyBase(QChar c);

// One reading over the whole text: the readings of the words joined.
QString wholeReading(const QList<ReadingPart>& parts);

// One piece per word holding kanji, the reading over its kanji only: kana
// the word begins or ends with (送り仮名) are left as plain text when the
// reading begins or ends with the same kana. Words without kanji or without
// a reading are plain text.
QList<RubyPiece> perKanjiPieces(const QList<ReadingPart>& parts);

// The pieces with their readings replaced, in order, by `readings`; when the
// counts differ the pieces are returned unchanged.
QList<RubyPiece> withReadings(QList<RubyPiece> pieces, const QStringList& readings);

// <RUBY>漢字<RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY> for each piece with a
// reading, plain text for the others; tag names in upper or lower case as
// the page writes them.
QString rubyMarkup(const QList<RubyPiece>& pieces, bool upperCase);

// The tag case of the page: lower case when its first tag is written so,
// upper case otherwise (and for a page without tags).
bool pageUsesUpperCaseTags(QStringView page);

// Katakana readings in hiragana.
QString readingInHiragana(const QString& reading);
