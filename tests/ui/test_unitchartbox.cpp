/*
 * Opens the real message box with a chart of units for one conversion at a time and checks its
 * layout, the room in its cells and what a screen reader finds. The box is modal, so showBox
 * queues a timer first; that timer runs the caller's `look` inside the box's own event loop and
 * then presses Enter. Cases copy what they need out of `look` and compare once the box is closed.
 * Scale factor, font and style belong to the whole process, so cleanup puts them back after each
 * case.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/qtdialogs.h"
#include "app/scalesetup.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/unitchart.h"
#include "core/screentext/uiscale.h"
#include "support/accesswalk.h"
#include "ui/common/uifont.h"
#include "ui/common/unitchartview.h"

namespace {

// Reads just the first six entries, so the eight-field rows of nothingClipped can be passed whole;
// their last two, the choice, go to showBox separately.
Exercise conversion(const QStringList& s) {  // first, unit, operation, factor, result, unit
    Exercise e;
    e.firstNumber = s[0];
    e.firstUnit = s[1];
    e.operation = s[2];
    e.factor = s[3];
    e.result = s[4];
    e.resultUnit = s[5];
    return e;
}

// The wrong-answer box of a conversion as the main screen shows it, with `look` called while
// it is open; Enter closes it. Returns whether Enter did.
bool showBox(const Exercise& e, const QString& chosenOperation, const QString& chosenNumber,
             const std::function<void(QMessageBox&)>& look) {
    const Judgement::Box verdict =
        Judgement::WrongBox(e.firstText(), e.operation, e.factor, e.resultText());
    const std::optional<UnitChart> chart = UnitChart::of(e, chosenOperation, chosenNumber);
    // Must come before the timer is queued: a timer left pending would run later with references
    // to locals that are gone.
    if (!chart) return false;
    bool closedByEnter = false;
    // Cannot fire before an event loop runs, and the next one is the box's own, so the box is open
    // by then.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!QTest::qWaitForWindowExposed(box)) return;
        look(*box);
        // A way out if Enter does not work: the box is ended after two seconds and the case fails
        // instead of hanging. With the box as context object, the timer is dropped when the box is
        // destroyed first.
        QTimer::singleShot(2000, box, [box] { box->done(0); });
        QTest::keyClick(box, Qt::Key_Return);
        // keyClick delivers the key at once, so a box hidden here was closed by Enter and not by
        // the timer above.
        closedByEnter = !box->isVisible();
    });
    QtDialogs().unitChartMessage(nullptr, verdict.title, verdict.text, Dialogs::Icon::Exclamation,
                                 *chart, QStringLiteral("Je punten: 3"));
    return closedByEnter;
}

// Gives one text per fault; an empty list means the box is whole. Hidden widgets are skipped, and
// so are windows, whose geometry is in screen coordinates.
QStringList clipped(QWidget& box) {
    QStringList faults;
    for (QWidget* w : box.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        // A widget's geometry is relative to its parent, so the parent's area starts at 0,0: in a
        // parent 200 wide, a child at x 150 with width 60 is a fault.
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        if (!inParent.contains(w->geometry()))
            faults << QStringLiteral("%1 outside its parent").arg(w->objectName());
        const QSize hint = w->sizeHint();
        if (qobject_cast<QLabel*>(w) || qobject_cast<UnitChartView*>(w))
            if (hint.isValid() && (w->width() < hint.width() || w->height() < hint.height()))
                faults << QStringLiteral("%1 smaller than it asks").arg(w->objectName());
    }
    return faults;
}

}  // namespace

// The wrong-answer box of a conversion with its chart of units: laid out whole at factors 1
// and 1.75 for the widest conversions the game draws, read by assistive technology, closed by
// Enter.
class TestUnitChartBox : public QObject {
    Q_OBJECT

private slots:
    // Font and style are noted before the first case can change them.
    void initTestCase() {
        installFontSubstitutions();
        font_ = QApplication::font();
        styleName_ = QApplication::style()->name();
    }
    void cleanup() {
        UiScale::setFactor(1.0);
        QApplication::setFont(font_);
        // The style is made anew from its name because the application owns its style and deletes
        // the old one when another is set; a kept pointer would dangle.
        QApplication::setStyle(QStyleFactory::create(styleName_));
    }

    // Five sums at two factors give ten rows, named like "3,5 km to m at 1.75".
    void nothingClipped_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QStringList>("sum");  // first, unit, op, factor, result, unit, choice
        const QList<QStringList> sums = {
            {"3,5", "km", "x", "1000", "3500", "m", "x", "100"},
            // A column beyond the largest unit and five steps.
            {"12", "kg", "x", "100000", "1200000", "cg", ":", "100000"},
            // Columns beyond the smallest unit.
            {"0,35", "mm", ":", "10", "0,035", "cm", "x", "10"},
            // The longest sentence about a choice.
            {"2,5", "dal", "x", "10", "25", "l", "-", "100000"},
            {"250", "ml", ":", "1000", "0,25", "l", "+", "0,001"},
        };
        for (double factor : {1.0, 1.75})
            for (const QStringList& s : sums)
                QTest::addRow("%s %s to %s at %.2f", qPrintable(s[0]), qPrintable(s[1]),
                              qPrintable(s[5]), factor)
                    << factor << s;
    }
    void nothingClipped() {
        QFETCH(double, factor);
        QFETCH(QStringList, sum);
        ScaleSetup::install(*qApp, factor);
        QStringList faults;
        // Stays invalid if no chart is found in the box, so the size comparison below then fails.
        QSize chartSize;
        QSize boxSize;
        const Exercise e = conversion(sum);
        const bool closed = showBox(e, sum[6], sum[7], [&](QMessageBox& box) {
            faults = clipped(box);
            boxSize = box.size();
            if (auto* view = box.findChild<UnitChartView*>()) chartSize = view->size();
            // Optional pictures for the eye: with the variable set to a folder, each row saves
            // one, such as units-3,5km-1.75.png.
            const QString shots = qEnvironmentVariable("KWAFFELS_BOX_SHOTS");
            if (!shots.isEmpty())
                box.grab().save(QDir(shots).filePath(
                    QStringLiteral("units-%1%2-%3.png").arg(sum[0], sum[1]).arg(factor)));
        });
        // Checked first: if `look` never ran, the empty fault list would prove nothing.
        QVERIFY(closed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        // The expected size comes from a chart without a choice, so the sentence about the choice
        // may not change the size of the chart.
        QCOMPARE(chartSize, UnitChartView::sizeFor(*UnitChart::of(e)));
        QVERIFY2(boxSize.width() <= UiScale::px(UiScale::MainDesign.width()),
                 qPrintable(QString::number(boxSize.width())));
    }

    // Every unit and digit fits its cell at every factor the game takes.
    void glyphsFitTheirCells() {
        for (int step = 0; UiScale::step(step) <= UiScale::MaxFactor; ++step) {
            UiScale::setFactor(UiScale::step(step));
            const QFontMetrics heading(uiFont(QStringLiteral("Arial"), 10, true));
            const QFontMetrics digit(uiFont(QStringLiteral("Arial"), 16, true));
            const std::optional<UnitChart> chart =
                UnitChart::of(conversion({"3,5", "dal", "x", "100", "350", "dl"}));
            QVERIFY(chart);
            // Divides by one more than the number of columns: a chart 400 wide with 7 columns
            // counts as 50 a cell, and a heading must then stay under 45.
            const double column =
                double(UnitChartView::sizeFor(*chart).width()) / (chart->columns.size() + 1);
            for (const char* unit : {"dam", "dag", "dal", "km", "mm"})
                QVERIFY2(heading.horizontalAdvance(QLatin1String(unit)) < column * 0.9, unit);
            QVERIFY(digit.height() < UiScale::px(30));
            // Ends after the largest factor is checked; the loop's own condition would let further
            // steps of that same value through.
            if (UiScale::step(step) >= UiScale::MaxFactor) break;
        }
    }

    // A screen reader reads the chart by its name and description, the sentences as labels.
    void accessibleTexts() {
        const Exercise e = conversion({"3,5", "km", "x", "1000", "3500", "m"});
        QList<AccessNode> nodes;
        // The tree is collected while the box is open, as its widgets are not there to be asked
        // afterwards.
        QVERIFY(showBox(e, QStringLiteral("x"), QStringLiteral("100"),
                        [&](QMessageBox& box) { nodes = accessTree(&box); }));
        const auto has = [&](QAccessible::Role role, const QString& name) {
            return std::any_of(nodes.begin(), nodes.end(), [&](const AccessNode& n) {
                return n.role == role && n.name == name;
            });
        };
        QVERIFY(has(QAccessible::Chart, QStringLiteral("Schema van de maten: 3,5 km is 3500 m.")));
        QVERIFY(
            has(QAccessible::StaticText, QStringLiteral("Van km naar m is 3 stappen: keer 1000.")));
        // From km over hm and dam to m is three steps of ten, so 1000; the chosen 100 has two
        // zeros and moves the digits two places.
        QVERIFY(has(QAccessible::StaticText,
                    QStringLiteral("Je koos x 100: dan schuift elk cijfer maar 2 plaatsen. Van "
                                   "km naar m is 3 stappen.")));
    }

private:
    QFont font_;
    QString styleName_;
};

QTEST_MAIN(TestUnitChartBox)
#include "test_unitchartbox.moc"
