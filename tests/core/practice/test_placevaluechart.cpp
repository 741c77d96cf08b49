/*
 * Checks the chart that shows digit by digit how a sum changes its first number. Sums are written
 * as text, turned into an Exercise by the helper exercise and handed to PlaceValueChart::of, which
 * gives a chart or nothing. Other helpers flatten the chart's columns into short strings, so that
 * a whole chart fits in one table row. The tables cover the layout with its sentences, the
 * sentence about a wrong choice, the texts for a screen reader and the sums that get no chart.
 * Finally generated checks the same rules on thousands of drawn exercises, where no expected text
 * is written out.
 */
#include <QtTest>
#include <cstdlib>

#include "core/practice/exercisegenerator.h"
#include "core/practice/placevaluechart.h"
#include "core/practice/skill.h"
#include "support/scriptedrandom.h"

namespace {

using Kind = PlaceValueChart::Kind;

// "45,6 : 100 = 0,456" as an exercise.
Exercise exercise(const QString& sum) {
    // The fourth part is the "=" sign, so the result is p[4]; a sum needs five parts with single
    // spaces between them.
    const QStringList p = sum.split(QLatin1Char(' '));
    Exercise e;
    e.firstNumber = p[0];
    e.operation = p[1];
    // The code follows the sign: 1 to 4 for +, -, x and :. Any other sign also ends up as 4, so
    // the "?" row in noChart_data has the code of a division and differs in its sign only.
    e.operationCode = p[1] == QLatin1String("+")   ? QStringLiteral("1")
                      : p[1] == QLatin1String("-") ? QStringLiteral("2")
                      : p[1] == QLatin1String("x") ? QStringLiteral("3")
                                                   : QStringLiteral("4");
    e.factor = p[2];
    e.result = p[4];
    return e;
}

// A row as one character per column: the digit as written, o a leading zero, n a zero brought
// in, f an empty place read as 0, . nothing; a comma after the units.
QString rowText(const PlaceValueChart& chart, bool first) {
    QString text;
    // Columns run from the highest place on the left to the lowest on the right, so the string
    // reads like the number itself.
    for (const PlaceValueChart::Column& c : chart.columns) {
        const PlaceValueChart::Cell cell = first ? c.first : c.result;
        switch (cell.kind) {
            case Kind::Empty:
                text += u'.';
                break;
            case Kind::Digit:
                text += QString::number(cell.digit);
                break;
            case Kind::LeadingZero:
                text += u'o';
                break;
            case Kind::NewZero:
                text += u'n';
                break;
            case Kind::FillZero:
                text += u'f';
                break;
            // x is a zero that has moved behind the comma at the end and is left out of the
            // answer: 4500 : 100 gives "..45,xx".
            case Kind::DroppedZero:
                text += u'x';
                break;
        }
        // The comma belongs to the chart, not to the number in the row: for 4,5 x 1000 the result
        // row is "45nn,." although 4500 has no decimals.
        if (c.place == 0 && chart.hasDecimals()) text += u',';
    }
    return text;
}

QString headings(const PlaceValueChart& chart) {
    QStringList list;
    for (const PlaceValueChart::Column& c : chart.columns) {
        list << PlaceValueChart::heading(c.place);
        // The comma is an entry of its own in the heading line, in the same spot as in rowText.
        if (c.place == 0 && chart.hasDecimals()) list << QStringLiteral(",");
    }
    return list.join(u' ');
}

// The places whose digit differs between the two rows, highest first. The rows with x and : expect
// none, since there digits move and are not counted up or down.
QString changedHeadings(const PlaceValueChart& chart) {
    QStringList list;
    for (const PlaceValueChart::Column& c : chart.columns)
        if (c.changed) list << PlaceValueChart::heading(c.place);
    return list.join(u' ');
}

// The mark sits on the column that receives something from its neighbour. In 19 + 1 that is T,
// which gets the carried 1; in 40 - 1 it is E, which gets the 10 exchanged for one of the tens.
QString carryHeadings(const PlaceValueChart& chart) {
    QStringList list;
    for (const PlaceValueChart::Column& c : chart.columns)
        if (c.carry) list << PlaceValueChart::heading(c.place);
    return list.join(u' ');
}

// The row's written digits, read as a number text: "0,456".
QString writtenText(const PlaceValueChart& chart, bool first) {
    QString text;
    for (const PlaceValueChart::Column& c : chart.columns) {
        const PlaceValueChart::Cell cell = first ? c.first : c.result;
        // The comma comes just before a written tenth, and only after some earlier digit. In
        // "..n,1xx" the units give "0", the tenths ",1", and the dropped zeros must add nothing:
        // "0,1".
        if (c.place == -1 && !text.isEmpty() && cell.written()) text += u',';
        if (cell.written()) text += QString::number(cell.digit);
    }
    return text;
}

}  // namespace

class TestPlaceValueChart : public QObject {
    Q_OBJECT
private slots:
    // Columns, where each digit stands, and what the chart says, over every kind of sum.
    void layout_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("result");
        // For x and : this is the number of places moved, positive to the left: x 100 is 2, x
        // 0,001 is -3, : 0,1 is 1. For + and - it is the place of the number added or taken away:
        // 10 is 1 and 0,01 is -2.
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("carries");
        QTest::addColumn<QStringList>("sentences");
        // The sum is also the row's name, so a sum can be listed once. Headings go through
        // fromUtf8 because some contain a no-break space.
        const auto row = [](const char* sum, const char* heads, const char* first,
                            const char* result, int shift, const char* changed, const char* carries,
                            const QStringList& sentences) {
            QTest::newRow(sum) << sum << QString::fromUtf8(heads) << first << result << shift
                               << changed << carries << sentences;
        };
        const QString keep = QStringLiteral("zodat elk cijfer op zijn plaats blijft.");
        // x and : with whole numbers: the chart speaks of the places it shows, not of a comma.
        row("45 x 100 = 4500", "D H T E", "..45", "45nn", 2, "", "",
            {"Keer 100: elk cijfer schuift 2 plaatsen naar links.",
             "Bij de tientallen en de eenheden staat nu niets: daar schrijf je telkens een 0, " +
                 keep});
        // The 1 goes from place 2 to place 7, the highest column used in this table, and leaves
        // five places to fill with new zeros.
        row("100 x 100000 = 10000000", "10\u00A0000\u00A0000 M HD TD D H T E", ".....100",
            "100nnnnn", 5, "", "",
            {QString::fromUtf8("Keer 100\u00A0000: elk cijfer schuift 5 plaatsen naar links."),
             "Bij de tienduizendtallen, de duizendtallen, de honderdtallen, de tientallen en de "
             "eenheden staat nu niets: daar schrijf je telkens een 0, " +
                 keep});
        row("37 x 1 = 37", "T E", "37", "37", 0, "", "",
            {"Keer 1: elk cijfer blijft op zijn plaats."});
        row("37 : 1 = 37", "T E", "37", "37", 0, "", "",
            {"Gedeeld door 1: elk cijfer blijft op zijn plaats."});
        // The 0 inside 105 is a digit like the others and moves along; just the units are left
        // empty, so the sentence names only them.
        row("105 x 10 = 1050", "D H T E", ".105", "105n", 1, "", "",
            {"Keer 10: elk cijfer schuift 1 plaats naar links.",
             "Bij de eenheden staat nu niets: daar schrijf je een 0, " + keep});
        // The shift is still -1, but a lone 0 stays in its column: no comma, no new zeros, and a
        // sentence of its own.
        row("0 : 10 = 0", "E", "0", "0", -1, "", "", {"0 blijft 0, bij keer en bij gedeeld door."});
        // Zeros that move behind the comma are shown there, and left out.
        row("4500 : 100 = 45", "D H T E , t h", "4500,..", "..45,xx", -2, "", "",
            {"Gedeeld door 100: de komma blijft staan, elk cijfer schuift 2 plaatsen naar rechts. "
             "(Het lijkt alsof de komma 2 plaatsen naar links gaat.)",
             "45,00 is hetzelfde als 45: nullen aan het eind achter de komma schrijf je niet op."});
        // The 7 goes from place 4 to place 0 and its four zeros land on places -1 to -4. They get
        // columns to show where they went, though the answer is just 7.
        row("70000 : 10000 = 7", "TD D H T E , t h d 1/10\u00A0000", "70000,....", "....7,xxxx", -4,
            "", "",
            {QString::fromUtf8("Gedeeld door 10\u00A0000: de komma blijft staan, elk cijfer "
                               "schuift 4 plaatsen naar rechts. (Het lijkt alsof de komma 4 "
                               "plaatsen naar links gaat.)"),
             "7,0000 is hetzelfde als 7: nullen aan het eind achter de komma schrijf je niet op."});
        // Decimals: the 0 before the comma, zeros between the comma and the digits.
        row("45,6 : 100 = 0,456", "T E , t h d", "45,6..", ".n,456", -2, "", "",
            {"Gedeeld door 100: de komma blijft staan, elk cijfer schuift 2 plaatsen naar rechts. "
             "(Het lijkt alsof de komma 2 plaatsen naar links gaat.)",
             "Voor de komma staat nu niets meer: daar schrijf je een 0."});
        // The tenths column stays because the first row needs it; in the result it is empty.
        row("4,5 x 1000 = 4500", "D H T E , t", "...4,5", "45nn,.", 3, "", "",
            {"Keer 1000: de komma blijft staan, elk cijfer schuift 3 plaatsen naar links. (Het "
             "lijkt alsof de komma 3 plaatsen naar rechts gaat.)",
             "Bij de tientallen en de eenheden staat nu niets: daar schrijf je telkens een 0, " +
                 keep});
        // Two kinds of new zero in one sum: those at t and h keep 4 and 5 in place, the one before
        // the comma has its own sentence, which comes last.
        row("4,5 : 1000 = 0,0045", "E , t h d 1/10\u00A0000", "4,5...", "n,nn45", -3, "", "",
            {"Gedeeld door 1000: de komma blijft staan, elk cijfer schuift 3 plaatsen naar "
             "rechts. (Het lijkt alsof de komma 3 plaatsen naar links gaat.)",
             "Bij de tienden en de honderdsten staat nu niets: daar schrijf je telkens een 0, " +
                 keep,
             "Voor de komma staat nu niets meer: daar schrijf je een 0."});
        // The zeros in front of the 5 do not move along. E and t keep the zero they had, so the
        // place the 5 left is the one new zero, and nothing is said about the 0 before the comma.
        row("0,05 : 10 = 0,005", "E , t h d", "o,o5.", "o,on5", -1, "", "",
            {"Gedeeld door 10: de komma blijft staan, elk cijfer schuift 1 plaats naar rechts. "
             "(Het lijkt alsof de komma 1 plaats naar links gaat.)",
             "Bij de honderdsten staat nu niets: daar schrijf je een 0, " + keep});
        // All three sentences have a fixed order: the move, the 0 before the comma, the zeros left
        // out. The 1 goes from place 2 to -1, the two zeros to -2 and -3.
        row("100 x 0,001 = 0,1", "H T E , t h d", "100,...", "..n,1xx", -3, "", "",
            {"Keer 0,001 is hetzelfde als gedeeld door 1000: de komma blijft staan, elk cijfer "
             "schuift 3 plaatsen naar rechts. (Het lijkt alsof de komma 3 plaatsen naar links "
             "gaat.)",
             "Voor de komma staat nu niets meer: daar schrijf je een 0.",
             "0,100 is hetzelfde als 0,1: nullen aan het eind achter de komma schrijf je niet "
             "op."});
        // The 1 goes from place -3 to -6, so the chart grows to the millionths.
        row("0,001 x 0,001 = 0,000001",
            "E , t h d 1/10\u00A0000 1/100\u00A0000 1/1\u00A0000\u00A0000", "o,oo1...", "o,oonnn1",
            -3, "", "",
            {"Keer 0,001 is hetzelfde als gedeeld door 1000: de komma blijft staan, elk cijfer "
             "schuift 3 plaatsen naar rechts. (Het lijkt alsof de komma 3 plaatsen naar links "
             "gaat.)",
             "Bij de duizendsten, de tienduizendsten en de honderdduizendsten staat nu niets: daar "
             "schrijf je telkens een 0, " +
                 keep});
        // Both readings of a move by one place.
        row("45,6 x 0,1 = 4,56", "T E , t h", "45,6.", ".4,56", -1, "", "",
            {"Keer 0,1 is hetzelfde als gedeeld door 10: de komma blijft staan, elk cijfer "
             "schuift 1 plaats naar rechts. (Het lijkt alsof de komma 1 plaats naar links gaat.)"});
        // Dividing by 0,1 moves to the left, so the shift is positive although the sign is ":".
        row("4,56 : 0,1 = 45,6", "T E , t h", ".4,56", "45,6.", 1, "", "",
            {"Gedeeld door 0,1 is hetzelfde als keer 10: de komma blijft staan, elk cijfer "
             "schuift 1 plaats naar links. (Het lijkt alsof de komma 1 plaats naar rechts gaat.)"});
        // + and -: one column changes, or a carried or exchanged 1 changes more.
        row("84 + 10 = 94", "T E", "84", "94", 1, "T", "",
            {"Plus 10: alleen het cijfer van de tientallen wordt 1 groter."});
        // The first row is filled up with zeros so that the hundredths have a 0 to count up from.
        // The tenths are 0 in both rows and so are not marked.
        row("84 + 0,01 = 84,01", "T E , t h", "84,ff", "84,01", -2, "h", "",
            {"Plus 0,01: alleen het cijfer van de honderdsten wordt 1 groter."});
        // The thousands go from 1 to 0 and are marked. The hundreds were 0 already; both show as
        // filled places because 45,6 does not write them.
        row("1045,6 - 1000 = 45,6", "D H T E , t", "1045,6", "ff45,6", 3, "D", "",
            {"Min 1000: alleen het cijfer van de duizendtallen wordt 1 kleiner."});
        row("19 + 1 = 20", "T E", "19", "20", 0, "T E", "T",
            {"Plus 1: er komt 1 bij het cijfer van de eenheden.",
             "Daar staat een 9: 9 + 1 = 10. Daar komt een 0, en de 1 gaat naar de tientallen.",
             "Bij de tientallen wordt de 1 een 2."});
        // The carry runs through three nines. The first row needs a filled 0 in front for the last
        // 1 to land on, and the result a filled 0 at the tenths, because 100 is written without
        // them.
        row("99,9 + 0,1 = 100", "H T E , t", "f99,9", "100,f", -1, "H T E t", "H T E",
            {"Plus 0,1: er komt 1 bij het cijfer van de tienden.",
             "Bij de tientallen, de eenheden en de tienden staat een 9: 9 + 1 = 10. Daar komt "
             "telkens een 0, en de 1 gaat naar het cijfer links ervan.",
             "Bij de honderdtallen wordt de 0 een 1."});
        row("40 - 1 = 39", "T E", "40", "39", 0, "T E", "E",
            {"Min 1: er gaat 1 af van het cijfer van de eenheden.",
             "Daar staat een 0: je wisselt 1 van de tientallen in voor 10, en 10 - 1 = 9.",
             "Bij de tientallen wordt de 4 een 3."});
        // The units have nothing to borrow from next door, so the exchange goes on to the
        // hundreds: 1 becomes 0, and both zeros become 9.
        row("100 - 1 = 99", "H T E", "100", "f99", 0, "H T E", "T E",
            {"Min 1: er gaat 1 af van het cijfer van de eenheden.",
             "Bij de tientallen en de eenheden staat een 0: je wisselt telkens 1 van het cijfer "
             "links ervan in voor 10. Daar komt een 9.",
             "Bij de honderdtallen wordt de 1 een 0."});
        // The 0 before the comma takes part in the sum as a digit: it becomes 1 without a carry.
        row("0,5 + 1 = 1,5", "E , t", "o,5", "1,5", 0, "E", "",
            {"Plus 1: alleen het cijfer van de eenheden wordt 1 groter."});
        // Five filled places stand before the written 0, as the number added is far larger than
        // the first number.
        row("0,05 + 100000 = 100000,05", "HD TD D H T E , t h", "fffffo,o5", "100000,05", 5, "HD",
            "",
            {QString::fromUtf8("Plus 100\u00A0000: alleen het cijfer van de "
                               "honderdduizendtallen wordt 1 groter.")});
    }
    void layout() {
        QFETCH(QString, sum);
        QFETCH(QString, headings);
        QFETCH(QString, first);
        QFETCH(QString, result);
        QFETCH(int, shift);
        QFETCH(QString, changed);
        QFETCH(QString, carries);
        QFETCH(QStringList, sentences);
        const std::optional<PlaceValueChart> chart = PlaceValueChart::of(exercise(sum));
        // Must come before the checks below, which look inside the optional.
        QVERIFY(chart);
        QCOMPARE(chart->sum, sum);
        // The fetched variable headings hides the helper of the same name; the leading :: reaches
        // the function.
        QCOMPARE(::headings(*chart), headings);
        QCOMPARE(rowText(*chart, true), first);
        QCOMPARE(rowText(*chart, false), result);
        QCOMPARE(chart->shift, shift);
        QCOMPARE(changedHeadings(*chart), changed);
        QCOMPARE(carryHeadings(*chart), carries);
        QCOMPARE(chart->sentences, sentences);
        // No choice was handed to of, so there is nothing to say about one.
        QVERIFY(chart->choiceSentence.isEmpty());
    }

    // The line about the child's own choice: what it does and what the sum needed, in value.
    void choice_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("sentence");
        const auto row = [](const char* sum, const char* chosen, const char* sentence) {
            QTest::addRow("%s | %s", sum, chosen) << sum << chosen << QString::fromUtf8(sentence);
        };
        // + and -: what is added or taken away.
        row("58,8 + 1 = 59,8", "+ 0,1", "Je koos + 0,1: dan komt er 0,1 bij. Hier komt er 1 bij.");
        row("1035,088 - 1000 = 35,088", "- 100",
            "Je koos - 100: dan gaat er 100 af. Hier gaat er 1000 af.");
        // The two halves of the sentence each follow their own sign: 1 off for the choice, 10
        // added for the sum.
        row("84 + 10 = 94", "- 1", "Je koos - 1: dan gaat er 1 af. Hier komt er 10 bij.");
        row("94 - 10 = 84", "+ 10", "Je koos + 10: dan komt er 10 bij. Hier gaat er 10 af.");
        // Below zero is said plainly.
        row("84 + 10 = 94", "- 100",
            "Je koos - 100, maar 84 - 100 kan niet: 100 is meer dan 84. Hier komt er 10 bij.");
        // What counts is the first number against the chosen number; the sum's own result plays no
        // part. Large numbers are grouped in the sentence, though not in the table's sum and
        // choice.
        row("0,05 + 10000 = 10000,05", "- 100000",
            "Je koos - 100\u00A0000, maar 0,05 - 100\u00A0000 kan niet: 100\u00A0000 is meer "
            "dan 0,05. Hier komt er 10\u00A0000 bij.");
        row("100 - 100 = 0", "- 10", "Je koos - 10: dan gaat er 10 af. Hier gaat er 100 af.");
        // x and : where + or - was meant, and the other way round.
        row("58,8 + 0,01 = 58,81", "x 1",
            "Je koos x 1: dan blijft het getal hetzelfde. Hier komt er 0,01 bij.");
        row("84 + 10 = 94", "x 10",
            "Je koos x 10: dan schuift elk cijfer 1 plaats naar links. Hier komt er 10 bij.");
        // With 0 as first number no digit moves, so the sentence about 0 takes the place of the
        // one about shifting.
        row("0 + 10 = 10", ": 10",
            "Je koos : 10: 0 blijft 0, bij keer en bij gedeeld door. Hier komt er 10 bij.");
        row("37 x 1 = 37", "+ 1",
            "Je koos + 1: dan komt er 1 bij. Hier blijft het getal hetzelfde.");
        row("45 x 100 = 4500", "+ 100",
            "Je koos + 100: dan komt er 100 bij. Hier schuift elk cijfer 2 plaatsen naar links.");
        // The remark about going below zero also comes when the sum itself is an x sum.
        row("45 x 100 = 4500", "- 100",
            "Je koos - 100, maar 45 - 100 kan niet: 100 is meer dan 45. Hier schuift elk cijfer 2 "
            "plaatsen naar links.");
        // x and :: how far the digits move.
        row("45,6 : 100 = 0,456", ": 10",
            "Je koos : 10: dan schuift elk cijfer maar 1 plaats naar rechts. Hier moet het 2 "
            "plaatsen.");
        // The word "maar" goes with the smaller of the two moves: with the choice when that moves
        // 1 of the 2 places, and here with the sum, as 3 is more than 2.
        row("45,6 : 100 = 0,456", "x 0,001",
            "Je koos x 0,001: dan schuift elk cijfer 3 plaatsen naar rechts. Hier moet het maar 2 "
            "plaatsen.");
        // When the sum moves nothing there is no wrong way, so the move of the choice is told and
        // not called the wrong side.
        row("37 x 1 = 37", "x 10",
            "Je koos x 10: dan schuift elk cijfer 1 plaats naar links. Hier blijft het getal "
            "hetzelfde.");
        row("45,6 : 100 = 0,456", "x 1",
            "Je koos x 1: dan blijft het getal hetzelfde. Hier schuift elk cijfer 2 plaatsen naar "
            "rechts.");
        // The wrong way, with the sum's own numbers: x 0,1 makes smaller too.
        row("45 x 10 = 450", ": 10",
            "Je schoof de verkeerde kant op: gedeeld door 10 maakt 45 kleiner, maar 450 is groter "
            "dan 45.");
        row("45,6 x 0,1 = 4,56", "x 10",
            "Je schoof de verkeerde kant op: keer 10 maakt 45,6 groter, maar 4,56 is kleiner dan "
            "45,6.");
        row("4,56 : 0,1 = 45,6", "x 0,1",
            "Je schoof de verkeerde kant op: keer 0,1 maakt 4,56 kleiner, maar 45,6 is groter dan "
            "4,56.");
        // Way and number of places are both wrong here, 3 to the right against 2 to the left; the
        // sentence speaks of the way alone.
        row("45 x 100 = 4500", ": 1000",
            "Je schoof de verkeerde kant op: gedeeld door 1000 maakt 45 kleiner, maar 4500 is "
            "groter dan 45.");
        row("70000 : 10000 = 7", "x 10000",
            "Je schoof de verkeerde kant op: keer 10\u00A0000 maakt 70\u00A0000 groter, maar 7 "
            "is kleiner dan 70\u00A0000.");
        // Nothing to say about a right choice (either reading), nor about no choice.
        row("45,6 x 0,1 = 4,56", ": 10", "");
        row("45,6 x 0,1 = 4,56", "x 0,1", "");
        // With 0 each x and : gives the same answer, so this is a right choice although 0,001 is
        // far from 100.
        row("0 x 100 = 0", ": 0,001", "");
        row("45 x 10 = 450", "? ?", "");
    }
    void choice() {
        QFETCH(QString, sum);
        QFETCH(QString, chosen);
        QFETCH(QString, sentence);
        const QStringList parts = chosen.split(u' ');
        const std::optional<PlaceValueChart> chart =
            PlaceValueChart::of(exercise(sum), parts[0], parts[1]);
        QVERIFY(chart);
        QCOMPARE(chart->choiceSentence, sentence);
        // The choice adds one sentence to the list when there is one, and no empty entry when
        // there is none.
        QCOMPARE(chart->allSentences().size(),
                 chart->sentences.size() + (chart->choiceSentence.isEmpty() ? 0 : 1));
    }

    // What a screen reader says for the chart.
    void accessibleTexts_data() {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // Shorter than the sentence on the chart: the move alone, without the comma or the rule it
        // comes from.
        QTest::newRow("shift") << "45,6 : 100 = 0,456"
                               << "Positieschema: 45,6 wordt 0,456."
                               << "Elk cijfer schuift 2 plaatsen naar rechts.";
        QTest::newRow("one place") << "45,6 x 0,1 = 4,56"
                                   << "Positieschema: 45,6 wordt 4,56."
                                   << "Elk cijfer schuift 1 plaats naar rechts.";
        QTest::newRow("none") << "37 x 1 = 37"
                              << "Positieschema: 37 wordt 37."
                              << "Elk cijfer blijft op zijn plaats.";
        QTest::newRow("zero") << "0 : 1000 = 0"
                              << "Positieschema: 0 wordt 0."
                              << "0 blijft 0.";
        // The name groups 70000 as 70 000, while the exercise holds it without a space.
        QTest::newRow("grouped") << "70000 : 10000 = 7"
                                 << "Positieschema: 70\u00A0000 wordt 7."
                                 << "Elk cijfer schuift 4 plaatsen naar rechts.";
        QTest::newRow("plus") << "84 + 10 = 94"
                              << "Positieschema: 84 wordt 94."
                              << "Bij de tientallen wordt 8 een 9.";
        // One sentence for each changed column, from left to right. The hundreds are read as going
        // to 0, though 99 does not write that place.
        QTest::newRow("carry") << "100 - 1 = 99"
                               << "Positieschema: 100 wordt 99."
                               << "Bij de honderdtallen wordt 1 een 0. Bij de tientallen wordt "
                                  "0 een 9. Bij de eenheden wordt 0 een 9.";
    }
    void accessibleTexts() {
        QFETCH(QString, sum);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const std::optional<PlaceValueChart> chart = PlaceValueChart::of(exercise(sum));
        QVERIFY(chart);
        QCOMPARE(chart->accessibleName(), name);
        QCOMPARE(chart->accessibleDescription(), description);
    }

    // Texts that are no true sum of the game get no chart.
    void noChart_data() {
        QTest::addColumn<QString>("sum");
        // 84 + 0,01 is 84,01: the result is worked out again and not taken from the text.
        QTest::newRow("false sum") << "84 + 0,01 = 94";
        QTest::newRow("false shift") << "45,6 : 10 = 0,456";
        QTest::newRow("no power of ten") << "84 + 5 = 89";
        QTest::newRow("open operation") << "84 ? 10 = 94";
        QTest::newRow("no number") << "84 + 10 = ?";
        // A true sum, but the chart has no place for a minus sign.
        QTest::newRow("negative") << "-4 x 10 = -40";
        // Also true, but the result needs place 8, one beyond the ten millions in layout_data.
        QTest::newRow("beyond the columns") << "1000 x 100000 = 100000000";
    }
    void noChart() {
        QFETCH(QString, sum);
        QVERIFY(!PlaceValueChart::of(exercise(sum)));
    }

    // Every exercise the generator draws, at each level and op maat (a fresh exercise of every
    // skill): the result row holds the result's digits, x and : move every digit of the first
    // number alike by the shift the sentence names, + and - change the place of the number.
    void generated_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 3; ++level) QTest::addRow("level %d", level) << level;
        // Level 0 marks the row that draws by skill; generated branches on level > 0.
        QTest::addRow("op maat") << 0;
    }
    void generated() {
        QFETCH(int, level);
        ScriptedRandom random(20261217);
        QList<Exercise> exercises;
        if (level > 0) {
            for (int i = 0; i < 3000; ++i) exercises << ExerciseGenerator::Generate(level, random);
        } else {
            // Each skill gets 40 exercises, so none depends on being drawn by luck. The result is
            // dereferenced at once, so a skill must yield an exercise.
            for (int round = 0; round < 40; ++round)
                for (const Skill& skill : Skill::all())
                    exercises << *ExerciseGenerator::Generate(skill, random);
        }
        for (const Exercise& e : exercises) {
            // The sum as text serves the failure messages, since the rows are named after the
            // level and not the exercise.
            const QString sum = e.firstNumber + u' ' + e.operation + u' ' + e.factor +
                                QStringLiteral(" = ") + e.result;
            const std::optional<PlaceValueChart> chart = PlaceValueChart::of(e);
            QVERIFY2(chart, qPrintable(sum));
            // Reading the written digits back must give the exact texts of the exercise. Filled
            // and dropped zeros may not count as written: for 84 + 0,01 the first row "84,ff" has
            // to read "84".
            QCOMPARE(writtenText(*chart, true), e.firstNumber);
            QCOMPARE(writtenText(*chart, false), e.result);
            for (const PlaceValueChart::Column& c : chart->columns)
                QVERIFY2(!PlaceValueChart::heading(c.place).isEmpty(), qPrintable(sum));
            // An upper limit on the width over all drawn sums; the widest chart in layout_data,
            // 70000 : 10000, has 9 columns.
            QVERIFY2(chart->columns.size() <= 13, qPrintable(sum));
            if (chart->moves()) {
                const int places = std::abs(chart->shift);
                for (const PlaceValueChart::Column& from : chart->columns) {
                    // Leading zeros stay where they are, and so does a lone 0; neither is expected
                    // at the shifted place.
                    if (from.first.kind != Kind::Digit || e.firstNumber == QLatin1String("0"))
                        continue;
                    // Looks the target up by place, because a column's position in the list
                    // depends on where the chart starts. In 45,6 : 100 the 4 at place 1 must be
                    // found at place -1.
                    const auto to = std::find_if(chart->columns.begin(), chart->columns.end(),
                                                 [&](const PlaceValueChart::Column& c) {
                                                     return c.place == from.place + chart->shift;
                                                 });
                    // A digit moved outside the chart would be lost, and the end iterator may not
                    // be read below.
                    QVERIFY2(to != chart->columns.end(), qPrintable(sum));
                    // A zero at the end that moves behind the comma is shown there, left out.
                    if (to->result.kind == Kind::DroppedZero) {
                        // Leaving a digit out is allowed on three conditions: it is a 0, it lands
                        // behind the comma, and the last sentence explains it.
                        QVERIFY2(from.first.digit == 0 && to->place < 0 &&
                                     chart->sentences.last().contains(
                                         QStringLiteral("nullen aan het eind")),
                                 qPrintable(sum));
                        continue;
                    }
                    // A new or filled zero at this place would mean that the moved digit had been
                    // overwritten.
                    QVERIFY2(to->result.kind == Kind::Digit, qPrintable(sum));
                    QCOMPARE(to->result.digit, from.first.digit);
                }
                // Dutch has "plaats" for one place and "plaatsen" for more, so the expected phrase
                // depends on the count.
                const QString named = places == 0 ? QStringLiteral("blijft op zijn plaats")
                                      : places == 1
                                          ? QStringLiteral("schuift 1 plaats naar ")
                                          : QStringLiteral("schuift %1 plaatsen naar ").arg(places);
                // The sentence for 0 names no move, so the checks on wording do not apply.
                if (e.firstNumber == QLatin1String("0")) continue;
                QVERIFY2(chart->sentences.first().contains(named), qPrintable(sum));
                // The direction is tested with its full stop right behind the phrase, so that the
                // remark in brackets, where the comma seems to go the other way, cannot match
                // instead.
                if (places > 0)
                    QVERIFY2(chart->sentences.first().contains(
                                 named + (chart->shift > 0 ? QStringLiteral("links.")
                                                           : QStringLiteral("rechts."))),
                             qPrintable(sum));
            } else {
                // In a sum with + or -, shift is the place of the number. The digit there changes
                // in any case, also with a carry: 9 becomes 0, or 0 becomes 9.
                const auto at = std::find_if(
                    chart->columns.begin(), chart->columns.end(),
                    [&](const PlaceValueChart::Column& c) { return c.place == chart->shift; });
                QVERIFY2(at != chart->columns.end() && at->changed, qPrintable(sum));
                // The first sentence must name that same place, whatever a carry does further to
                // the left.
                QVERIFY2(
                    chart->sentences.first().contains(PlaceValueChart::placeName(chart->shift)),
                    qPrintable(sum));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaceValueChart)
#include "test_placevaluechart.moc"
