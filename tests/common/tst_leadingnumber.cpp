/*
 * Tests LeadingNumber, RoundHalfEven and wholeNumber against tables of text and expected numbers.
 * Some LeadingNumber and wholeNumber rows run with LC_NUMERIC switched to a locale whose decimal
 * mark is a comma, to show that a point still reads as the fraction mark there. CommaLocale finds
 * or builds such a locale once, in initTestCase. Each row that needs it switches it on inside a
 * NumericLocaleGuard, so the previous locale comes back when the row ends, whether it ran or was
 * skipped. When no such locale can be had, those rows are skipped.
 */
#include "common/leadingnumber.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

// A locale whose decimal mark is a comma (German, French): the application
// object takes LC_NUMERIC from the desktop's environment, so the program runs
// under one wherever the user's does. An installed one is used when there is
// one; otherwise one is compiled from the system's locale sources into a
// folder of the test's own.
class CommaLocale {
public:
    CommaLocale() {
        // Copied into a std::string because the pointer setlocale returns may be overwritten by
        // the next setlocale call.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // setlocale returns null for a name the system lacks, so the first name that succeeds
            // is kept; two spellings of each name are tried.
            if (std::setlocale(LC_NUMERIC, name)) {
                m_name = name;
                break;
            }
        }
        // Probing switched the locale, so it is put back here and construction leaves LC_NUMERIC
        // as it found it.
        std::setlocale(LC_NUMERIC, previous.c_str());
        // Compiling is tried only when nothing is installed and the temporary folder exists,
        // because the compiled locale is written into that folder.
        if (m_name.empty() && m_folder.isValid())
            compile();
    }

    // Switches LC_NUMERIC to the comma locale; true when "0,5" then reads as
    // a half in the C library.
    bool switchOn() const {
        // No locale was found or compiled, so the caller skips the row.
        if (m_name.empty())
            return false;
        // While LOCPATH is set the C library looks nowhere else.
        if (m_inOwnFolder)
            qputenv("LOCPATH", QFile::encodeName(m_folder.path()));
        std::setlocale(LC_NUMERIC, m_name.c_str());
        qunsetenv("LOCPATH");
        // setlocale can succeed without giving a comma mark, so the result is checked by parsing:
        // "0,5" reads as 0.5 only when the comma is the decimal mark.
        return std::strtod("0,5", nullptr) == 0.5;
    }

private:
    void compile() {
        // localedef writes the compiled locale into the folder under this name, and switchOn later
        // passes the same name to setlocale with LOCPATH pointing at the folder.
        const QString name = QStringLiteral("de_DE.ISO-8859-1");
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("ISO-8859-1"), m_folder.filePath(name)});
        // The locale is kept only when localedef finished within 30 seconds and reported success;
        // otherwise m_name stays empty and the comma rows are skipped.
        if (localedef.waitForFinished(30000) && localedef.exitStatus() == QProcess::NormalExit &&
            localedef.exitCode() == 0) {
            m_inOwnFolder = true;
            m_name = name.toStdString();
        }
    }

    // QTemporaryDir removes the compiled locale when the CommaLocale is destroyed, which is when
    // the test object is.
    QTemporaryDir m_folder;
    bool m_inOwnFolder = false;
    std::string m_name;
};

// Puts LC_NUMERIC back as it was when the scope ends.
class NumericLocaleGuard {
public:
    NumericLocaleGuard()
        : m_previous(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

private:
    std::string m_previous;
};

const char NoCommaLocale[] = "No locale with a decimal comma is installed, and none could be "
                             "compiled (localedef and the de_DE locale source are needed)";

} // namespace

class tst_LeadingNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Built once for all rows; leadingNumber and wholeNumber dereference it, so it must exist
    // before either runs.
    void initTestCase() { m_commaLocale.emplace(); }
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void wholeNumber_data();
    void wholeNumber();

private:
    std::optional<CommaLocale> m_commaLocale;
};

void tst_LeadingNumber::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("commaLocale");
    QTest::newRow("digits") << "1200" << 1200.0 << false;
    QTest::newRow("one digit") << "4" << 4.0 << false;
    QTest::newRow("fraction") << "9.75" << 9.75 << false;
    QTest::newRow("percent sign stops") << "50%" << 50.0 << false;
    QTest::newRow("letters") << "abc" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("lone minus") << "-" << 0.0 << false;
    QTest::newRow("negative") << "-10" << -10.0 << false;
    QTest::newRow("plus sign") << "+7.5" << 7.5 << false;
    // Blanks anywhere among the digits are skipped, not only leading ones, so " 1 2" reads as 12.
    QTest::newRow("blanks ignored") << " 1 2" << 12.0 << false;
    QTest::newRow("2x") << "2x" << 2.0 << false;
    QTest::newRow("exponent") << "1.5e2" << 150.0 << false;
    // An "e" with no digits after it is not part of the number, so "3e" reads as 3.
    QTest::newRow("exponent without digits") << "3e" << 3.0 << false;
    QTest::newRow("leading point") << ".5" << 0.5 << false;
    // A value past the double range gives 0 rather than infinity, while 1e300 still comes back
    // whole.
    QTest::newRow("too large for a double") << "1e400" << 0.0 << false;
    QTest::newRow("huge but finite") << "1e300" << 1e300 << false;
    // Where the desktop's decimal mark is a comma, "." still is ours.
    QTest::newRow("fraction, comma locale") << "1.5" << 1.5 << true;
    QTest::newRow("exponent, comma locale") << "2.5e1" << 25.0 << true;
    // The desktop's comma is not a decimal mark for LeadingNumber: reading stops at it, so "1,5"
    // gives 1.
    QTest::newRow("comma stops, comma locale") << "1,5" << 1.0 << true;
}

void tst_LeadingNumber::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, commaLocale);
    // Declared before the switch, so the previous locale is restored even when QSKIP leaves the
    // row early.
    const NumericLocaleGuard restore;
    if (commaLocale && !m_commaLocale->switchOn())
        QSKIP(NoCommaLocale);
    QCOMPARE(LeadingNumber(text), value);
}

void tst_LeadingNumber::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    constexpr qint64 Smallest = std::numeric_limits<qint64>::min();
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other fractions
    // round to the nearest whole number, so 19.9 gives 20.
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("19.9") << 19.9 << qint64(20);
    QTest::newRow("0.4") << 0.4 << qint64(0);
    // Past the integer range the result stops at its ends.
    QTest::newRow("1e19") << 1e19 << Largest;
    QTest::newRow("1e30") << 1e30 << Largest;
    // 2^63 is one past the largest qint64, so it clamps to the top end; -2^63 is exactly the
    // smallest qint64 and comes back as it is.
    QTest::newRow("2^63") << 9223372036854775808.0 << Largest;
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << Smallest;
    QTest::newRow("-1e300") << -1e300 << Smallest;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Largest;
    // NaN gives 0 rather than either end of the range.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    // This is 2^63 minus 1024. It converts exactly, so clamping must not start below 2^63.
    QTest::newRow("largest double below 2^63")
        << 9223372036854774784.0 << qint64(9223372036854774784LL);
}

void tst_LeadingNumber::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void tst_LeadingNumber::wholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("number");
    QTest::addColumn<bool>("commaLocale");
    QTest::newRow("blanks around") << " 2 " << std::optional<double>(2.0) << false;
    // Unlike LeadingNumber, wholeNumber gives a value only when the whole text, apart from blanks
    // around it, is the number. "2x", empty text and an out-of-range value give none.
    QTest::newRow("2x") << "2x" << std::optional<double>() << false;
    QTest::newRow("empty") << "" << std::optional<double>() << false;
    QTest::newRow("too large") << "1e400" << std::optional<double>() << false;
    QTest::newRow("fraction, comma locale") << "1.5" << std::optional<double>(1.5) << true;
}

void tst_LeadingNumber::wholeNumber() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, number);
    QFETCH(bool, commaLocale);
    const NumericLocaleGuard restore;
    if (commaLocale && !m_commaLocale->switchOn())
        QSKIP(NoCommaLocale);
    // The leading :: picks the free function, because this test slot has the same name.
    QCOMPARE(::wholeNumber(text), number);
}

QTEST_GUILESS_MAIN(tst_LeadingNumber)
#include "tst_leadingnumber.moc"
