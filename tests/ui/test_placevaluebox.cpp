#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/qtdialogs.h"
#include "app/scalesetup.h"
#include "core/practice/exercisegenerator.h"
#include "core/practice/judgement.h"
#include "core/practice/placevaluechart.h"
#include "core/screentext/uiscale.h"
#include "support/accesswalk.h"
#include "ui/common/placevaluechartview.h"
#include "ui/common/uifont.h"

namespace {

const QString Points = QStringLiteral("Je punten: 3");

Exercise exercise(const QString& first, const QString& operation, const QString& number,
                  const QString& result) {
    Exercise e;
    e.firstNumber = first;
    e.operation = operation;
    e.factor = number;
    e.result = result;
    return e;
}

// The wrong-answer box of an exercise as the main screen shows it, with `look` called while it
// is open; Enter closes it. Returns whether Enter did.
bool showBox(const Exercise& e, const QString& chosenOperation, const QString& chosenNumber,
             const std::function<void(QMessageBox&)>& look) {
    const Judgement::Box verdict =
        Judgement::WrongBox(e.firstNumber, e.operation, e.factor, e.result);
    const std::optional<PlaceValueChart> chart =
        PlaceValueChart::of(e, chosenOperation, chosenNumber);
    if (!chart) return false;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!QTest::qWaitForWindowExposed(box)) return;
        look(*box);
        // A stuck box is closed all the same, so that a failure does not hang the run.
        QTimer::singleShot(2000, box, [box] { box->done(0); });
        QTest::keyClick(box, Qt::Key_Return);
        closedByEnter = !box->isVisible();
    });
    QtDialogs().chartMessage(nullptr, verdict.title, verdict.text, Dialogs::Icon::Exclamation,
                             *chart, Points);
    return closedByEnter;
}

// Whether every visible widget of the box lies inside its parent and is as large as it asks.
QStringList clipped(QWidget& box) {
    QStringList faults;
    for (QWidget* w : box.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        if (!inParent.contains(w->geometry()))
            faults << QStringLiteral("%1 outside its parent").arg(w->objectName());
        const QSize hint = w->sizeHint();
        if (qobject_cast<QLabel*>(w) || qobject_cast<PlaceValueChartView*>(w))
            if (hint.isValid() && (w->width() < hint.width() || w->height() < hint.height()))
                faults << QStringLiteral("%1 smaller than it asks").arg(w->objectName());
    }
    return faults;
}

}  // namespace

// The wrong-answer box with its place-value chart: laid out whole at factors 1 and 1.75 for the
// widest sums the game draws, read by assistive technology, closed by Enter.
class TestPlaceValueBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        installFontSubstitutions();
        font_ = QApplication::font();
        styleName_ = QApplication::style()->name();
    }
    void cleanup() {
        UiScale::setFactor(1.0);
        QApplication::setFont(font_);
        QApplication::setStyle(QStyleFactory::create(styleName_));
    }

    void nothingClipped_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QStringList>("sum");  // first, operation, number, result, choice
        const QList<QStringList> sums = {
            // The most columns: ten, from M to d.
            {"99,999", "x", "100000", "9999900", ":", "100000"},
            // The highest place, headed by its value.
            {"100", "x", "100000", "10000000", "x", "10000"},
            // The lowest places, headed by their value, with the longest explaining sentence.
            {"0,001", "x", "0,001", "0,000001", "x", "0,01"},
            // The longest sentence about a choice.
            {"0,05", "+", "10000", "10000,05", "-", "100000"},
            // Carries over five columns, and a 1 taken in exchange over two.
            {"99,999", "+", "0,001", "100", "+", "0,01"},
            {"100", "-", "1", "99", "-", "10"},
            // Zeros left out behind the comma.
            {"70000", ":", "10000", "7", "x", "10000"},
            // The README's picture.
            {"45,6", ":", "100", "0,456", ":", "10"},
        };
        for (double factor : {1.0, 1.75})
            for (const QStringList& s : sums)
                QTest::addRow("%s %s %s at %.2f", qPrintable(s[0]), qPrintable(s[1]),
                              qPrintable(s[2]), factor)
                    << factor << s;
    }
    void nothingClipped() {
        QFETCH(double, factor);
        QFETCH(QStringList, sum);
        ScaleSetup::install(*qApp, factor);
        QStringList faults;
        QSize chartSize;
        QSize boxSize;
        const bool closed = showBox(
            exercise(sum[0], sum[1], sum[2], sum[3]), sum[4], sum[5], [&](QMessageBox& box) {
                faults = clipped(box);
                boxSize = box.size();
                auto* view = box.findChild<PlaceValueChartView*>();
                if (view) chartSize = view->size();
                const QString shots = qEnvironmentVariable("KWAFFELS_BOX_SHOTS");
                if (!shots.isEmpty()) {
                    if (view) view->finishSlide();
                    box.grab().save(QDir(shots).filePath(
                        QStringLiteral("box-%1-%2.png").arg(sum[0]).arg(factor)));
                }
            });
        QVERIFY(closed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        // The chart keeps its own size, grown with the factor; at factor 1 it fits the screen
        // the game is designed for.
        const std::optional<PlaceValueChart> chart =
            PlaceValueChart::of(exercise(sum[0], sum[1], sum[2], sum[3]));
        QCOMPARE(chartSize, PlaceValueChartView::sizeFor(*chart));
        // The box fits the main screen's own width at its factor.
        QVERIFY2(boxSize.width() <= UiScale::px(UiScale::MainDesign.width()),
                 qPrintable(QString::number(boxSize.width())));
    }

    // Every heading and digit fits its cell at every factor the game takes.
    void glyphsFitTheirCells() {
        for (int step = 0; UiScale::step(step) <= UiScale::MaxFactor; ++step) {
            UiScale::setFactor(UiScale::step(step));
            const QFontMetrics digit(uiFont(QStringLiteral("Arial"), 16, true));
            for (int place = PlaceValueChart::LowestPlace; place <= PlaceValueChart::HighestPlace;
                 ++place) {
                const QFontMetrics heading(PlaceValueChartView::headingFont(place));
                QVERIFY2(heading.horizontalAdvance(PlaceValueChart::heading(place)) <
                             PlaceValueChartView::columnWidth(place) * 0.9,
                         qPrintable(PlaceValueChart::heading(place)));
                QVERIFY(heading.height() <= UiScale::px(22));
            }
            QVERIFY(digit.height() < UiScale::px(30));
            if (UiScale::step(step) >= UiScale::MaxFactor) break;
        }
    }

    // The small carried 1s: drawn above every column a carry passes into, inside their own
    // strip and the chart, at factor 1 and 1.75.
    void carriesDrawn_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("carries");
        for (double factor : {1.0, 1.75}) {
            QTest::addRow("99,999 + 0,001 at %.2f", factor) << factor << "99,999"
                                                            << "+"
                                                            << "0,001"
                                                            << "100" << 5;
            QTest::addRow("100 - 1 at %.2f", factor) << factor << "100"
                                                     << "-"
                                                     << "1"
                                                     << "99" << 2;
            QTest::addRow("84 + 10 at %.2f", factor) << factor << "84"
                                                     << "+"
                                                     << "10"
                                                     << "94" << 0;
        }
    }
    void carriesDrawn() {
        QFETCH(double, factor);
        QFETCH(QString, first);
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(QString, result);
        QFETCH(int, carries);
        UiScale::setFactor(factor);
        const std::optional<PlaceValueChart> chart =
            PlaceValueChart::of(exercise(first, operation, number, result));
        QVERIFY(chart);
        QImage image(PlaceValueChartView::sizeFor(*chart), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PlaceValueChartView::paint(painter, *chart, QPointF(0, 0));
        }
        if (!qEnvironmentVariableIsEmpty("KWAFFELS_BOX_SHOTS"))
            image.save(QDir(qEnvironmentVariable("KWAFFELS_BOX_SHOTS"))
                           .filePath(QStringLiteral("carries-%1-%2.png").arg(first).arg(factor)));
        int drawn = 0;
        for (int i = 0; i < chart->columns.size(); ++i) {
            const QRect area = PlaceValueChartView::carryArea(*chart, i);
            if (area.isEmpty()) continue;
            QVERIFY(image.rect().contains(area));
            // The 1 has ink inside its strip, and none of it touches the strip's edge.
            int ink = 0;
            bool atEdge = false;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 150 && c.red() < 120 && c.green() < 120) {
                        ++ink;
                        atEdge |= y == area.top() || y == area.bottom() || x == area.right();
                    }
                }
            QVERIFY2(ink > 0, qPrintable(QString::number(i)));
            QVERIFY2(!atEdge, qPrintable(QString::number(i)));
            ++drawn;
        }
        QCOMPARE(drawn, carries);
        // Without carries the chart keeps its old height.
        if (carries == 0) QCOMPARE(image.height(), UiScale::px(4 + 22 + 30 + 36 + 30 + 4));
    }

    // A screen reader reads the box as before, its sentences as labels and the chart by its
    // name and description; the slide is drawn at once when the chart is not animated.
    void accessibleTexts() {
        const Exercise e = exercise(QStringLiteral("45,6"), QStringLiteral(":"),
                                    QStringLiteral("100"), QStringLiteral("0,456"));
        QList<AccessNode> plain;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            plain = accessTree(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QtDialogs().message(nullptr, QStringLiteral("OEPS ! FOUT !"), QStringLiteral("tekst"),
                            Dialogs::Icon::Exclamation, Points);
        QVERIFY(!plain.isEmpty());

        QList<AccessNode> nodes;
        QString focused;
        QVERIFY(showBox(e, QStringLiteral(":"), QStringLiteral("10"), [&](QMessageBox& box) {
            nodes = accessTree(&box);
            if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()))
                focused = b->text();
        }));
        QVERIFY(!nodes.isEmpty());
        QCOMPARE(nodes.first().role, plain.first().role);
        QCOMPARE(nodes.first().name, QStringLiteral("OEPS ! FOUT !"));
        const auto find = [&](QAccessible::Role role, const QString& name) {
            return std::find_if(nodes.begin(), nodes.end(), [&](const AccessNode& n) {
                return n.role == role && n.name == name;
            });
        };
        QVERIFY(find(QAccessible::StaticText,
                     QStringLiteral("Je hebt de oefening NIET JUIST opgelost.\nKijk het maar eens "
                                    "na.\n\nHet juiste antwoord is : \n45,6 : 100 = 0,456")) !=
                nodes.end());
        for (const QString& sentence :
             {QStringLiteral(
                  "Gedeeld door 100: de komma blijft staan, elk cijfer schuift 2 "
                  "plaatsen naar rechts. (Het lijkt alsof de komma 2 plaatsen naar links "
                  "gaat.)"),
              QStringLiteral("Voor de komma staat nu niets meer: daar schrijf je een 0."),
              QStringLiteral("Je koos : 10: dan schuift elk cijfer maar 1 plaats naar rechts. "
                             "Hier moet het 2 plaatsen."),
              QStringLiteral("Klik op 'Volgende' om verder te gaan.")})
            QVERIFY2(find(QAccessible::StaticText, sentence) != nodes.end(), qPrintable(sentence));
        const auto chart =
            find(QAccessible::Chart, QStringLiteral("Positieschema: 45,6 wordt 0,456."));
        QVERIFY(chart != nodes.end());
        QCOMPARE(chart->description, QStringLiteral("Elk cijfer schuift 2 plaatsen naar rechts."));
        const auto ok = find(QAccessible::Button, QStringLiteral("OK"));
        QVERIFY(ok != nodes.end());
        QCOMPARE(ok->description, Points);
        QCOMPARE(focused, QStringLiteral("OK"));
    }

    // The slide ends within a second and shows the chart as it stands.
    void slideEndsSoon() {
        const std::optional<PlaceValueChart> chart =
            PlaceValueChart::of(exercise(QStringLiteral("45"), QStringLiteral("x"),
                                         QStringLiteral("100"), QStringLiteral("4500")));
        PlaceValueChartView view(*chart);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.sliding() || QAccessible::isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!view.sliding(), 1000);
    }

private:
    QFont font_;
    QString styleName_;
};

int main(int argc, char** argv) {
    // A screen as large as one that takes factor 1.75 (1920 x 1200 with a taskbar): the box
    // sizes itself by the screen it opens on.
    QTemporaryFile config;
    if (!config.open()) return 1;
    config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920,
                     "height": 1160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestPlaceValueBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_placevaluebox.moc"
