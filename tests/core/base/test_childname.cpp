#include <QtTest>

#include "core/base/childname.h"

// A typed name as stored and shown: nothing in it may reorder the text or pose as another name.
class TestChildName : public QObject {
    Q_OBJECT
private slots:
    void cleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << QStringLiteral("Noor") << QStringLiteral("Noor");
        QTest::newRow("right-to-left override")
            << QStringLiteral("\u202Eroon") << QStringLiteral("roon");
        QTest::newRow("isolates and marks")
            << QStringLiteral("\u2067Pim\u2069\u200F") << QStringLiteral("Pim");
        QTest::newRow("NUL, tab and line break")
            << QStringLiteral("Bram") + QChar(0) + QStringLiteral("de\tBoer\nX")
            << QStringLiteral("Bram de Boer X");
        QTest::newRow("invisible formatting")
            << QStringLiteral("No\u200Bor\uFEFF\u00AD") << QStringLiteral("Noor");
        QTest::newRow("joiners of an emoji kept")
            << QStringLiteral("Zoë 👩\u200D🚀") << QStringLiteral("Zoë 👩\u200D🚀");
        QTest::newRow("Arabic kept") << QStringLiteral("مريم") << QStringLiteral("مريم");
        QTest::newRow("blanks") << QStringLiteral("  Sam   de  Wit ")
                                << QStringLiteral("Sam de Wit");
    }
    void cleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, clean);
        QCOMPARE(ChildName::clean(typed), clean);
        QCOMPARE(ChildName::shown(typed), QChar(0x2068) + clean + QChar(0x2069));
    }

    // A name made to look like another is not that other child, and the same name with hidden
    // controls is the same child.
    void keys() {
        QCOMPARE(ChildName::key(QStringLiteral("\u202Enoor")),
                 ChildName::key(QStringLiteral("Noor")));
        QVERIFY(ChildName::key(QStringLiteral("\u202Eroon")) !=
                ChildName::key(QStringLiteral("noor")));
        QCOMPARE(ChildName::key(QStringLiteral("NOOR ")),
                 ChildName::key(QStringLiteral("noor")));
    }
};

QTEST_GUILESS_MAIN(TestChildName)
#include "test_childname.moc"
