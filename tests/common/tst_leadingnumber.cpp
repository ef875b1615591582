#include "common/leadingnumber.h"

#include <QtTest>

class tst_LeadingNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void wholeNumber();
};

void tst_LeadingNumber::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("digits") << "1200" << 1200.0;
    QTest::newRow("one digit") << "4" << 4.0;
    QTest::newRow("fraction") << "9.75" << 9.75;
    QTest::newRow("percent sign stops") << "50%" << 50.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("negative") << "-10" << -10.0;
    QTest::newRow("blanks ignored") << " 1 2" << 12.0;
    QTest::newRow("2x") << "2x" << 2.0;
    QTest::newRow("exponent") << "1.5e2" << 150.0;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("leading point") << ".5" << 0.5;
}

void tst_LeadingNumber::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void tst_LeadingNumber::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("19.9") << 19.9 << qint64(20);
    QTest::newRow("0.4") << 0.4 << qint64(0);
}

void tst_LeadingNumber::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void tst_LeadingNumber::wholeNumber() {
    QCOMPARE(WholeNumber(QStringLiteral(" 2 ")), std::optional<double>(2.0));
    QCOMPARE(WholeNumber(QStringLiteral("2x")), std::nullopt);
    QCOMPARE(WholeNumber(QString()), std::nullopt);
}

QTEST_GUILESS_MAIN(tst_LeadingNumber)
#include "tst_leadingnumber.moc"
