/*
 * Checks the chart that explains a conversion between units: its columns, the digits in the rows
 * for both numbers, and the sentences under it. Fixed tables pin down the layout and the exact
 * words for chosen cases, including those for a child's wrong choice. A long run over drawn
 * conversions then repeats the checks without fixed texts: the helpers read each row back as a
 * number, and the number of steps and the direction are worked out here from the units and the
 * power of ten, apart from the chart's own reasoning.
 */
#include <QtTest>

#include "core/practice/decimal.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/measuregenerator.h"
#include "core/practice/measureunits.h"
#include "core/practice/numbertext.h"
#include "core/practice/unitchart.h"
#include "support/scriptedrandom.h"

Q_DECLARE_METATYPE(Exercise)

namespace {

// Units and operation code are filled in as well. Any operation other than "x" gets the code of
// ":", so this helper suits only those two.
Exercise conversion(const QString& first, const QString& firstUnit, const QString& operation,
                    const QString& factor, const QString& result, const QString& resultUnit) {
    Exercise e;
    e.firstNumber = first;
    e.firstUnit = firstUnit;
    e.operation = operation;
    e.operationCode = operation == "x" ? "3" : "4";
    e.factor = factor;
    e.result = result;
    e.resultUnit = resultUnit;
    return e;
}

// A row as text, column by column: "km 3|hm 5|dam .|..."; a new zero is "+0", a dropped one
// "/0", an empty place ".".
QString rowText(const UnitChart& chart, bool first) {
    QStringList cells;
    for (const UnitChart::Column& c : chart.columns) {
        const UnitChart::Cell& cell = first ? c.first : c.result;
        QString digit = QString::number(cell.digit);
        // The order matters: the kinds of zero are tested after the empty place, so their marks
        // replace whatever was set before.
        if (!cell.shown()) digit = ".";
        if (cell.kind == UnitChart::Kind::NewZero) digit = "+0";
        if (cell.kind == UnitChart::Kind::DroppedZero) digit = "/0";
        // A column without a unit, to the left or right of the named ones, is written as "_".
        cells << (c.unit.isEmpty() ? "_" : c.unit) + " " + digit;
    }
    return cells.join('|');
}

// The number a row says, read off independently: its written digits, the comma behind the
// column of its units digit.
QString readOff(const UnitChart& chart, bool first) {
    // Each row has its own units column, and that alone sets the comma; the digits stay in the
    // same columns in both rows.
    const int units = first ? chart.firstUnitColumn : chart.resultUnitColumn;
    QString whole;
    QString fraction;
    for (int i = 0; i < chart.columns.size(); ++i) {
        const UnitChart::Cell& cell = first ? chart.columns[i].first : chart.columns[i].result;
        // Empty places and dropped zeros are passed over, while new zeros count. In the row "cm
        // +0|mm 0|_ 3|_ 5" with the units under cm this gives "0" and "035", so 0,035.
        if (!cell.written()) continue;
        (i <= units ? whole : fraction) += QString::number(cell.digit);
    }
    return fraction.isEmpty() ? whole : whole + "," + fraction;
}

// The powers of ten of the number panel with the operations: every clickable choice.
QList<QPair<QString, QString>> choices() {
    QList<QPair<QString, QString>> all;
    for (const QString& op : {"+", "-", "x", ":"})
        for (int f = 1; f <= 9; ++f) all.append({op, ExerciseGenerator::FactorText(f)});
    return all;
}

// The text must be a number and a power of ten, since both results are used unchecked. "1000"
// gives 3 and "0,001" gives -3.
int exponentOf(const QString& factor) { return *Decimal::parse(factor)->powerOfTen(); }

}  // namespace

class TestUnitChart : public QObject {
    Q_OBJECT
private slots:
    // A table of conversions: steps 1 to 6, both ways, with and without decimals, results
    // below 1; the rows as the chart lays them out and the sentences under it.
    void table_data() {
        QTest::addColumn<Exercise>("exercise");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("sentences");
        const auto row = [](const char* tag, const Exercise& e, const char* first,
                            const char* result, const QStringList& sentences) {
            QTest::newRow(tag) << e << QString(first) << QString(result) << sentences;
        };
        // The 3 stays under km and the 5 under hm; only the units column moves, from km to m. That
        // leaves dam and m to be filled, hence two new zeros.
        row("3,5 km to m, 3 steps", conversion("3,5", "km", "x", "1000", "3500", "m"),
            "km 3|hm 5|dam .|m .|dm .|cm .|mm .", "km 3|hm 5|dam +0|m +0|dm .|cm .|mm .",
            {"Van km naar m is 3 stappen: keer 1000.", "Elk cijfer schuift 3 plaatsen naar links.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder m: "
             "3500 m.",
             "Onder dam en m stond nog niets: daar komen nullen."});
        // The same sum backwards: the places that were filled above now hold zeros that fall
        // behind the comma at the end, and these are dropped.
        row("3500 m to km, back", conversion("3500", "m", ":", "1000", "3,5", "km"),
            "km 3|hm 5|dam 0|m 0|dm .|cm .|mm .", "km 3|hm 5|dam /0|m /0|dm .|cm .|mm .",
            {"Van m naar km is 3 stappen: gedeeld door 1000.",
             "Elk cijfer schuift 3 plaatsen naar rechts.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder km: "
             "3,5 km.",
             "De nullen onder dam en m schrijf je niet meer."});
        // With one step and one zero the sentences turn to the singular: "1 stap", "1 plaats",
        // "een 0".
        row("1 step, whole", conversion("7", "dl", "x", "10", "70", "cl"),
            "kl .|hl .|dal .|l .|dl 7|cl .|ml .", "kl .|hl .|dal .|l .|dl 7|cl +0|ml .",
            {"Van dl naar cl is 1 stap: keer 10.", "Elk cijfer schuift 1 plaats naar links.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder cl: "
             "70 cl.",
             "Onder cl stond nog niets: daar komt een 0."});
        // New zeros come in front here: the units move to kg, two columns left of the first digit,
        // so kg and hg must be filled.
        row("result below 1", conversion("35", "g", ":", "1000", "0,035", "kg"),
            "kg .|hg .|dag 3|g 5|dg .|cg .|mg .", "kg +0|hg +0|dag 3|g 5|dg .|cg .|mg .",
            {"Van g naar kg is 3 stappen: gedeeld door 1000.",
             "Elk cijfer schuift 3 plaatsen naar rechts.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder kg: "
             "0,035 kg.",
             "Onder kg en hg stond nog niets: daar komen nullen."});
        // A zero in front can be dropped too: once the units are under dam, the 0 of 0,25 no
        // longer belongs to the number.
        row("decimals on both sides", conversion("0,25", "hm", "x", "10", "2,5", "dam"),
            "km .|hm 0|dam 2|m 5|dm .|cm .|mm .", "km .|hm /0|dam 2|m 5|dm .|cm .|mm .",
            {"Van hm naar dam is 1 stap: keer 10.", "Elk cijfer schuift 1 plaats naar links.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder dam: "
             "2,5 dam.",
             "De 0 onder hm schrijf je niet meer."});
        // The digits behind the smallest unit get columns of their own without a name, as many as
        // the number needs.
        row("below the smallest unit", conversion("0,35", "mm", ":", "10", "0,035", "cm"),
            "km .|hm .|dam .|m .|dm .|cm .|mm 0|_ 3|_ 5",
            "km .|hm .|dam .|m .|dm .|cm +0|mm 0|_ 3|_ 5",
            {"Van mm naar cm is 1 stap: gedeeld door 10.",
             "Elk cijfer schuift 1 plaats naar rechts.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder cm: "
             "0,035 cm.",
             "Onder cm stond nog niets: daar komt een 0."});
        // The same on the other side: the 1 of 12 kg stands left of kg. Large numbers in the
        // sentences are grouped by a no-break space, while the rows hold single digits.
        row("above the largest unit, 5 steps",
            conversion("12", "kg", "x", "100000", "1200000", "cg"),
            "_ 1|kg 2|hg .|dag .|g .|dg .|cg .|mg .", "_ 1|kg 2|hg +0|dag +0|g +0|dg +0|cg +0|mg .",
            {"Van kg naar cg is 5 stappen: keer 100\u00A0000.",
             "Elk cijfer schuift 5 plaatsen naar links.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder cg: "
             "1\u00A0200\u00A0000 cg.",
             "Onder hg, dag, g, dg en cg stond nog niets: daar komen nullen."});
        row("6 steps, km to mm", conversion("1", "km", "x", "1000000", "1000000", "mm"),
            "km 1|hm .|dam .|m .|dm .|cm .|mm .", "km 1|hm +0|dam +0|m +0|dm +0|cm +0|mm +0",
            {"Van km naar mm is 6 stappen: keer 1\u00A0000\u00A0000.",
             "Elk cijfer schuift 6 plaatsen naar links.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder mm: "
             "1\u00A0000\u00A0000 mm.",
             "Onder hm, dam, m, dm, cm en mm stond nog niets: daar komen nullen."});
        // Both kinds of zero in one chart, so two sentences about zeros, the new ones first.
        row("6 steps back, ml to kl, below 1",
            conversion("2500", "ml", ":", "1000000", "0,0025", "kl"),
            "kl .|hl .|dal .|l 2|dl 5|cl 0|ml 0", "kl +0|hl +0|dal +0|l 2|dl 5|cl /0|ml /0",
            {"Van ml naar kl is 6 stappen: gedeeld door 1\u00A0000\u00A0000.",
             "Elk cijfer schuift 6 plaatsen naar rechts.",
             "In het schema blijft elk cijfer onder zijn maat; de eenheden staan nu onder kl: "
             "0,0025 kl.",
             "Onder kl, hl en dal stond nog niets: daar komen nullen.",
             "De nullen onder cl en ml schrijf je niet meer."});
    }
    void table() {
        QFETCH(Exercise, exercise);
        // Made without a choice, so the sentence about the choice has to stay empty.
        const std::optional<UnitChart> chart = UnitChart::of(exercise);
        QVERIFY(chart);
        QTEST(rowText(*chart, true), "first");
        QTEST(rowText(*chart, false), "result");
        QTEST(chart->sentences, "sentences");
        // The expected rows in the table were written by hand; this compares the chart with the
        // numbers of the exercise as well.
        QCOMPARE(readOff(*chart, true), exercise.firstNumber);
        QCOMPARE(readOff(*chart, false), exercise.result);
        QVERIFY(chart->choiceSentence.isEmpty());
        QCOMPARE(chart->sum, exercise.firstText() + " " + exercise.operation + " " +
                                 exercise.factor + " = " + exercise.resultText());
    }

    // No chart for what is no conversion of one quantity, or no true one.
    void noChart() {
        // In turn: two different quantities, twice the same unit, and a result that does not
        // follow from the factor.
        QVERIFY(!UnitChart::of(conversion("3,5", "km", "x", "1000", "3500", "g")));
        QVERIFY(!UnitChart::of(conversion("3,5", "km", "x", "1000", "3500", "km")));
        QVERIFY(!UnitChart::of(conversion("3,5", "km", "x", "1000", "3600", "m")));
        // The sum itself is true, but km to m takes three steps and x 100 makes two.
        QVERIFY(!UnitChart::of(conversion("3,5", "km", "x", "100", "350", "m")));
        // The last two have no units at all, or a number below zero.
        QVERIFY(!UnitChart::of(conversion("3,5", "", "x", "1000", "3500", "")));
        QVERIFY(!UnitChart::of(conversion("-3,5", "km", "x", "1000", "-3500", "m")));
    }

    // The child's own wrong choices, in words that are true of them.
    void choice_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sentence");
        // A right choice calls for no remark. The same goes for its other reading and for a choice
        // still open with "?".
        QTest::newRow("right") << "x"
                               << "1000"
                               << "";
        QTest::newRow("right, other reading") << ":"
                                              << "0,001"
                                              << "";
        QTest::newRow("open") << "x"
                              << "?"
                              << "";
        // Too few and too many places are both told by comparing places with steps: x 100 moves 2
        // of the 3, x 10000 moves 4.
        QTest::newRow("too few") << "x"
                                 << "100"
                                 << "Je koos x 100: dan schuift elk cijfer maar 2 plaatsen. Van "
                                    "km naar m is 3 stappen.";
        QTest::newRow("too many") << "x"
                                  << "10000"
                                  << "Je koos x 10\u00A0000: dan schuift elk cijfer 4 plaatsen. "
                                     "Van km naar m is maar 3 stappen.";
        QTest::newRow("wrong way") << ":"
                                   << "1000"
                                   << "Je schoof de verkeerde kant op: gedeeld door 1000 maakt "
                                      "3,5 kleiner, maar 3500 is groter dan 3,5.";
        // x 0,001 moves the digits the same way as : 1000, and the sentence still names the
        // operation the child chose.
        QTest::newRow("wrong way, x 0,001") << "x"
                                            << "0,001"
                                            << "Je schoof de verkeerde kant op: keer 0,001 maakt "
                                               "3,5 kleiner, maar 3500 is groter dan 3,5.";
        QTest::newRow("x 1") << "x"
                             << "1"
                             << "Je koos x 1: dan blijft het getal hetzelfde. Van km naar m is 3 "
                                "stappen.";
        // + and - never make a conversion, whatever the number, so the sentence points to keer and
        // gedeeld door.
        QTest::newRow("plus") << "+"
                              << "1000"
                              << "Je koos + 1000: dan komt er 1000 bij. Bij meten is het keer of "
                                 "gedeeld door. Van km naar m is 3 stappen.";
        // A result below zero has a sentence of its own, as 3,5 - 10 cannot be done here.
        QTest::newRow("below zero") << "-"
                                    << "10"
                                    << "3,5 - 10 kan niet: 10 is meer dan 3,5. Van km naar m is 3 "
                                       "stappen.";
    }
    void choice() {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        // The exercise is the same for every row; only the choice differs.
        const auto chart =
            UnitChart::of(conversion("3,5", "km", "x", "1000", "3500", "m"), operation, number);
        QTEST(chart->choiceSentence, "sentence");
    }

    // Every conversion the level draws (a fixed seed, every reach) with every clickable choice:
    // the rows read back as the numbers, every sentence checked against what it claims,
    // worked out here from the units' places and the choice's power of ten.
    void everyDrawnConversion() {
        ScriptedRandom random(46);
        // 6000 conversions with 36 choices each make 216000 charts.
        for (int i = 0; i < 6000; ++i) {
            const Exercise e = MeasureGenerator::Generate(MeasureGenerator::MaxReach, random);
            const auto from = MeasureUnits::find(e.firstUnit);
            const auto to = MeasureUnits::find(e.resultUnit);
            // Places in the list of units stand in for powers of ten: a step to the next unit is a
            // factor of 10.
            const int steps = std::abs(from->index - to->index);
            // A higher index is a smaller unit. It takes more of them to make the same amount, so
            // the number grows and its digits move left.
            const bool smaller = to->index > from->index;
            const QString tag = e.firstText() + " -> " + e.resultText();
            for (const auto& [op, number] : choices()) {
                const auto chart = UnitChart::of(e, op, number);
                QVERIFY2(chart, qPrintable(tag));
                QCOMPARE(readOff(*chart, true), e.firstNumber);
                QCOMPARE(readOff(*chart, false), e.result);
                QCOMPARE(chart->columns[chart->firstUnitColumn].unit, e.firstUnit);
                QCOMPARE(chart->columns[chart->resultUnitColumn].unit, e.resultUnit);
                // Without an ending, so that it fits both "stap" and "stappen".
                QVERIFY2(chart->sentences[0].contains(QString(" is %1 stap").arg(steps)),
                         qPrintable(tag));
                QVERIFY2(chart->sentences[1].endsWith(smaller ? "naar links." : "naar rechts."),
                         qPrintable(tag));
                const bool right = Judgement::IsRight(e, op, number);
                const QString line = chart->choiceSentence;
                // Works both ways: a right choice has no sentence and every wrong one has some.
                QCOMPARE(line.isEmpty(), right);
                if (right) continue;
                const QString said = tag + ": " + op + " " + number + ": " + line;
                if (op == "x" || op == ":") {
                    // Positive means that the number grows. Dividing turns the sign round: ":
                    // 0,001" gives 3 places, just as "x 1000" does.
                    const int moved = op == "x" ? exponentOf(number) : -exponentOf(number);
                    // "maar" has to follow directly here, because the sentence for too many places
                    // contains the word as well, further on: "is maar 3 stappen".
                    if (line.contains("schuift elk cijfer maar")) {
                        // "maar k plaatsen": fewer than needed, the right way.
                        QVERIFY2(std::abs(moved) < steps && (moved > 0) == smaller,
                                 qPrintable(said));
                    } else if (line.contains("verkeerde kant")) {
                        // A factor of 1 moves nothing, so it may not be called the wrong way.
                        QVERIFY2(moved != 0 && (moved > 0) != smaller, qPrintable(said));
                        QVERIFY2(line.contains(moved > 0 ? "groter, maar" : "kleiner, maar"),
                                 qPrintable(said));
                    } else if (line.contains("hetzelfde")) {
                        QCOMPARE(moved, 0);
                    } else {
                        // What remains must be the right way but too far. A sentence of an unknown
                        // kind would also end up here and have to meet these conditions.
                        QVERIFY2(std::abs(moved) > steps && (moved > 0) == smaller,
                                 qPrintable(said));
                        QVERIFY2(line.contains(QString("%1 plaats").arg(std::abs(moved))),
                                 qPrintable(said));
                    }
                } else if (line.contains("kan niet")) {
                    QCOMPARE(op, QString("-"));
                    // Strictly more: taking away exactly the first number leaves 0, which can be
                    // done and gets the ordinary sentence below.
                    QVERIFY2(TextToNumber(number) > TextToNumber(e.firstNumber), qPrintable(said));
                } else {
                    // The counterpart of the check above: a subtraction that goes below zero may
                    // not get the ordinary sentence.
                    QVERIFY2(op != "-" || TextToNumber(number) <= TextToNumber(e.firstNumber),
                             qPrintable(said));
                    QVERIFY2(line.contains(op == "+" ? QString("dan komt er %1 bij").arg(number)
                                                     : QString("dan gaat er %1 af").arg(number)),
                             qPrintable(said));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUnitChart)
#include "test_unitchart.moc"
