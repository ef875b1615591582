/*
 * Checks how ruby markup is built from readings. A ReadingSource, scripted here or MeCab, gives
 * parts with surface text and a katakana reading. wholeReading joins them into hiragana, and
 * perKanjiPieces splits them so kanji runs carry readings and kana carry none. withReadings puts
 * user-edited readings into the pieces, and rubyMarkup writes them as ruby tags in upper or lower
 * case, as pageUsesUpperCaseTags decides for a page. parseMecabOutput turns MeCab's text output
 * into parts, and realAnalyser runs only where MeCab and its dictionary are installed.
 */
#include "japanesetext/mecabreadings.h"
#include "japanesetext/ruby.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Readings as a test says them.
class ScriptedReadings : public ReadingSource {
public:
    explicit ScriptedReadings(QList<ReadingPart> parts)
        : m_parts(std::move(parts)) {}
    bool isAvailable() override { return true; }
    QString note() const override { return {}; }
    QList<ReadingPart> readings(const QString&) override { return m_parts; }

private:
    QList<ReadingPart> m_parts;
};

} // namespace

using Parts = QList<ReadingPart>;
using Pieces = QList<RubyPiece>;
Q_DECLARE_METATYPE(Parts)
Q_DECLARE_METATYPE(Pieces)

class tst_Ruby : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markup();
    void perKanji_data();
    void perKanji();
    void editedReadings();
    void pageTagCase_data();
    void pageTagCase();
    void mecabOutput();
    void realAnalyser();
};

void tst_Ruby::markup() {
    ScriptedReadings source({{u"漢字"_qs, u"カンジ"_qs}});
    const Parts parts = source.readings(u"漢字"_qs);
    // The katakana reading comes out in hiragana, with RP parentheses around the RT reading for
    // readers without ruby support.
    QCOMPARE(rubyMarkup({{u"漢字"_qs, wholeReading(parts)}}, true),
             u"<RUBY>漢字<RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY>"_qs);
    QCOMPARE(rubyMarkup({{u"漢字"_qs, u"かんじ"_qs}}, false),
             u"<ruby>漢字<rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby>"_qs);
}

void tst_Ruby::perKanji_data() {
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<Pieces>("pieces");
    QTest::newRow("two words") << Parts{{u"日本"_qs, u"ニッポン"_qs}, {u"語"_qs, u"ゴ"_qs}}
                               << u"にっぽんご"_qs
                               << Pieces{{u"日本"_qs, u"にっぽん"_qs}, {u"語"_qs, u"ご"_qs}};
    // The kana tail べる is cut from タベル, leaving た for 食. べる, と and お then merge into one piece
    // without a reading.
    QTest::newRow("okurigana and particle")
        << Parts{{u"食べる"_qs, u"タベル"_qs}, {u"と"_qs, u"ト"_qs}, {u"お茶"_qs, u"オチャ"_qs}}
        << u"たべるとおちゃ"_qs
        << Pieces{{u"食"_qs, u"た"_qs}, {u"べるとお"_qs, {}}, {u"茶"_qs, u"ちゃ"_qs}};
    // Parts without a reading get no ruby, and neighbouring plain parts join into one piece; the
    // whole reading uses their surface text.
    QTest::newRow("unknown word stays plain")
        << Parts{{u"鬱"_qs, {}}, {u"ABC"_qs, {}}} << u"鬱ABC"_qs << Pieces{{u"鬱ABC"_qs, {}}};
    // Kana on both sides are stripped from the reading: お and い off おみまい leave みま for 見舞.
    QTest::newRow("kanji between kana")
        << Parts{{u"お見舞い"_qs, u"オミマイ"_qs}} << u"おみまい"_qs
        << Pieces{{u"お"_qs, {}}, {u"見舞"_qs, u"みま"_qs}, {u"い"_qs, {}}};
}

void tst_Ruby::perKanji() {
    QFETCH(Parts, parts);
    QFETCH(QString, whole);
    QFETCH(Pieces, pieces);
    QCOMPARE(wholeReading(parts), whole);
    QCOMPARE(perKanjiPieces(parts), pieces);
}

void tst_Ruby::editedReadings() {
    const Pieces pieces{{u"食"_qs, u"た"_qs}, {u"べる"_qs, {}}, {u"茶"_qs, u"ちゃ"_qs}};
    QCOMPARE(rubyMarkup(withReadings(pieces, {u"く"_qs, u"さ"_qs}), true),
             u"<RUBY>食<RP>(</RP><RT>く</RT><RP>)</RP></RUBY>べる"
             u"<RUBY>茶<RP>(</RP><RT>さ</RT><RP>)</RP></RUBY>"_qs);
    // Two pieces carry readings but only one edited reading is given, so the pieces come back
    // unchanged.
    QCOMPARE(withReadings(pieces, {u"く"_qs}), pieces); // a count that does not fit
}

void tst_Ruby::pageTagCase_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("upper");
    // The first tag decides: <HTML> makes it upper case although <p> follows. A DOCTYPE is
    // skipped, an end tag counts, and a page without tags gets upper case.
    QTest::newRow("upper") << u"<HTML><p>"_qs << true;
    QTest::newRow("lower after doctype") << u"<!DOCTYPE html>\n<html>"_qs << false;
    QTest::newRow("end tag") << u"文</b>"_qs << false;
    QTest::newRow("no tags") << u"本文"_qs << true;
}

void tst_Ruby::pageTagCase() {
    QFETCH(QString, page);
    QFETCH(bool, upper);
    QCOMPARE(pageUsesUpperCaseTags(page), upper);
}

void tst_Ruby::mecabOutput() {
    // Each line is the surface, a tab and comma-separated features, and EOS ends the output. The
    // ｘｙ line has only seven features, so it gets no reading.
    const Parts parts = parseMecabOutput(u"漢字\t名詞,一般,*,*,*,*,漢字,カンジ,カンジ\n"
                                         u"ｘｙ\t名詞,固有名詞,組織,*,*,*,*\n"
                                         u"EOS\n"_qs);
    QCOMPARE(parts, (Parts{{u"漢字"_qs, u"カンジ"_qs}, {u"ｘｙ"_qs, {}}}));
}

void tst_Ruby::realAnalyser() {
    MecabReadings mecab;
    if (!mecab.isAvailable())
        QSKIP(qPrintable(u"MeCab or its dictionary is not installed: "_qs + mecab.note()));
    const Parts parts = mecab.readings(u"漢字を 読む"_qs);
    QString surfaces;
    for (const ReadingPart& part : parts)
        surfaces += part.surface;
    QCOMPARE(surfaces, u"漢字を 読む"_qs); // the space MeCab drops is kept
    QCOMPARE(wholeReading(parts), u"かんじを よむ"_qs);
    // を and the space stay outside the ruby, and the kana tail む is cut off 読む's reading.
    QCOMPARE(rubyMarkup(perKanjiPieces(parts), true),
             u"<RUBY>漢字<RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY>を "
             u"<RUBY>読<RP>(</RP><RT>よ</RT><RP>)</RP></RUBY>む"_qs);
}

QTEST_GUILESS_MAIN(tst_Ruby)
#include "tst_ruby.moc"
