/*
 * Checks that Counted::of puts a number and its noun together with a space, taking the first noun
 * form for 1 and the second for 0, 2 and 15616; the last row also shows that large numbers get no
 * thousands separator.
 */
#include <QTest>

#include "core/base/counted.h"

// Dutch counts: one is singular, every other number plural, zero included.
class TestCounted : public QObject {
    Q_OBJECT
private slots:
    void nounFollowsTheCount_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nul") << qint64(0) << QStringLiteral("0 antwoorden");
        QTest::newRow("een") << qint64(1) << QStringLiteral("1 antwoord");
        QTest::newRow("twee") << qint64(2) << QStringLiteral("2 antwoorden");
        QTest::newRow("groot") << qint64(15616) << QStringLiteral("15616 antwoorden");
    }
    void nounFollowsTheCount() {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(Counted::of(count, QStringLiteral("antwoord"), QStringLiteral("antwoorden")),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestCounted)
#include "test_counted.moc"
