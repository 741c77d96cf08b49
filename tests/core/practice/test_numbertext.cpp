/*
 * Checks the conversions between numbers and the texts shown for them, and the turning of a title
 * text. NumberToText has a double and a float version with different precision; TextToNumber is
 * its way back, and the round trip tests run the two against each other. GroupThousands works on
 * finished text, so it is tested with whole sentences as well as single numbers. The title test
 * stands apart and follows one text through a full turn.
 */
#include <QLocale>
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/practice/numbertext.h"
#include "core/screentext/titletext.h"

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // The expected texts have a comma, no exponent, no trailing zeros behind the comma and at most
    // fifteen significant digits.
    void doubles_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a tenth") << 0.1 << "0,1";
        QTest::newRow("a hundredth") << 0.01 << "0,01";
        QTest::newRow("a thousandth") << 0.001 << "0,001";
        // A product of doubles can carry a stray digit in the sixteenth or seventeenth place;
        // cutting at fifteen digits removes it.
        QTest::newRow("binary noise cut off") << 45.6 * 0.1 << "4,56";
        QTest::newRow("sum without trailing zeros") << 99.999 + 0.001 << "100";
        QTest::newRow("whole") << 7000.0 << "7000";
        QTest::newRow("largest result") << 100.0 * 100000.0 << "10000000";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero equals zero but keeps its sign bit, which ordinary formatting would show
        // as "-0".
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative whole") << -37.0 << "-37";
        QTest::newRow("negative fraction") << -0.25 << "-0,25";
        // A general number format turns to an exponent below 0.0001, so small values need a fixed
        // notation.
        QTest::newRow("a millionth has no exponent") << 0.001 * 0.001 << "0,000001";
        QTest::newRow("tiny product") << 0.0025 * 0.001 << "0,0000025";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("big whole, no separators") << 123456789012.0 << "123456789012";
        QTest::newRow("division built backwards") << 0.25 * 0.01 << "0,0025";
        QTest::newRow("sum with decimals") << 3.07 + 100 << "103,07";
    }
    void doubles() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberToText(value), text);
    }

    // A float holds about seven digits. 45.6f is really 45.5999984..., so with the fifteen digits
    // of the double version it would not come out as "45,6".
    void singles_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("three decimals") << 12.346f << "12,346";
        QTest::newRow("one decimal") << 45.6f << "45,6";
        QTest::newRow("trailing zero gone") << 45.60f << "45,6";
        QTest::newRow("whole") << 37.0f << "37";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("seven digits at most") << 99.99901f << "99,99901";
        QTest::newRow("float noise cut off") << 5.07f << "5,07";
    }
    void singles() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(NumberToText(value), text);
    }

    // The comma stays the decimal sign whatever the user's locale says, so that "0,1" from the
    // generator still equals the caption of the "0,1" button.
    void localeDoesNotChangeTheComma() {
        // Copies the default locale, so it must be taken before the first setDefault below.
        const QLocale saved;
        for (const auto language : {QLocale::English, QLocale::Dutch, QLocale::German}) {
            QLocale::setDefault(QLocale(language));
            // The C library keeps a locale of its own beside Qt's, and a conversion could go
            // through either; both are changed.
            std::setlocale(LC_ALL, language == QLocale::English ? "C" : "");
            QCOMPARE(NumberToText(0.1), QStringLiteral("0,1"));
            QCOMPARE(TextToNumber(QStringLiteral("0,01")), 0.01);
        }
        QLocale::setDefault(saved);
    }

    void textToNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "0,01" << 0.01;
        QTest::newRow("whole") << "100000" << 100000.0;
        QTest::newRow("negative") << "-4,56" << -4.56;
        QTest::newRow("point accepted") << "4.56" << 4.56;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("question mark") << "?" << 0.0;
        // Text that is not a number as a whole gives 0, not the 12 it starts with. A caller cannot
        // tell such text from a real "0" by the value.
        QTest::newRow("garbage") << "12abc" << 0.0;
    }
    void textToNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, but against 0 nothing except 0
        // passes.
        QCOMPARE(TextToNumber(text), value);
    }

    void roundTrip() {
        for (const double v : {0.1, 45.6, 4.56, 103.07, 0.0025, 10000000.0, 99.999}) {
            QCOMPARE(TextToNumber(NumberToText(v)), v);
        }
    }

    // Every text reads back as a number with the same text, up to the ends of a double.
    void edgesReadBack_data() {
        QTest::addColumn<double>("value");
        // Rounded to fifteen digits, 1.7976931348623157e308 becomes 1.79769313486232e308. That is
        // beyond the range of a double and would read back as infinity, so plain rounding will not
        // do here.
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("largest, negative") << -std::numeric_limits<double>::max();
        QTest::newRow("next below the largest")
            << std::nextafter(std::numeric_limits<double>::max(), 0.0);
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
        // At this end the danger is the other one: the text must not read back as 0.
        QTest::newRow("smallest of all") << std::numeric_limits<double>::denorm_min();
    }
    void edgesReadBack() {
        QFETCH(double, value);
        const QString text = NumberToText(value);
        const double back = TextToNumber(text);
        // These texts run to hundreds of characters without an exponent, so the message shows the
        // first 40.
        QVERIFY2(back != 0 && std::isfinite(back), qPrintable(text.left(40)));
        // Compares texts, not values: fifteen digits do not pin down a double exactly, so back may
        // differ from value in its last bits.
        QCOMPARE(NumberToText(back), text);
    }

    // Numbers for reading: whole numbers of five digits or more in groups of three, held by a
    // no-break space; fractions, four-digit numbers and whatever is no number stay as they are.
    void groupThousands_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grouped");  // '_' for the no-break space
        QTest::newRow("a sum") << "7300000 : 1000 = 7300"
                               << "7_300_000 : 1000 = 7300";
        QTest::newRow("five digits") << "10000"
                                     << "10_000";
        QTest::newRow("six digits") << "100000"
                                    << "100_000";
        QTest::newRow("four digits stay") << "1000"
                                          << "1000";
        // Grouping stops at the comma: the four digits behind it are not counted along with the
        // five before it.
        QTest::newRow("decimal") << "12345,6789"
                                 << "12_345,6789";
        QTest::newRow("long fraction stays") << "0,00001"
                                             << "0,00001";
        QTest::newRow("negative") << "-4560000"
                                  << "-4_560_000";
        QTest::newRow("in words") << "12000 antwoorden, 3 keer"
                                  << "12_000 antwoorden, 3 keer";
        // Here the commas separate numbers, so 10000 is still grouped as a whole number.
        QTest::newRow("list comma") << "10, 100, 10000"
                                    << "10, 100, 10_000";
        QTest::newRow("question marks") << "84 ? ? = 94"
                                        << "84 ? ? = 94";
        QTest::newRow("empty") << ""
                               << "";
    }
    void groupThousands() {
        QFETCH(QString, text);
        QFETCH(QString, grouped);
        // The table's '_' is swapped for the real separator in the local copy made by QFETCH.
        QCOMPARE(GroupThousands(text), grouped.replace(u'_', QChar(GroupSeparator)));
    }

    void titleRotation() {
        const QString start = TitleScroll::restarted(QStringLiteral("  KWAFFELS"));
        QCOMPARE(start.size(), 40);
        // 32 spaces and the 8 letters fill the 40 places; the text starts at the far right.
        QCOMPARE(start, QString(32, QLatin1Char(' ')) + QStringLiteral("KWAFFELS"));
        QString title = start;
        // One step takes the first character off and puts it at the end: 31 spaces, the word, one
        // space.
        title = TitleScroll::rotated(title);
        QCOMPARE(title, QString(31, QLatin1Char(' ')) + QStringLiteral("KWAFFELS "));
        // 39 steps, which with the one above make 40.
        for (int tick = 1; tick < 40; ++tick) title = TitleScroll::rotated(title);
        QCOMPARE(title, start);  // a full turn after as many ticks as characters
        QCOMPARE(TitleScroll::rotated(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
