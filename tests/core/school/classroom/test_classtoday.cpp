#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "core/base/childname.h"
#include "core/practice/practicefocus.h"
#include "core/school/classroom/classtoday.h"
#include "core/school/sync/focuscache.h"

namespace {

const QDateTime Now(QDate(2026, 12, 17), QTime(10, 30));

QString skillOf(QChar group) {
    switch (group.unicode()) {
        case 'S':
            return QStringLiteral("md.up.1.ww");
        case 'L':
            return QStringLiteral("md.up.4.ww");
        case 'D':
            return QStringLiteral("md.up.1.dw");
        case 'A':
            return QStringLiteral("as.up.0.ww");
    }
    return QStringLiteral("xx.up.1.ww");  // no skill of this game
}

// "D- D- 11:D+ A-": a group letter (S, L small and large x and :, D decimals, A + and -, X no
// skill) and + right or - wrong, optionally after the minutes ago it was answered; answers
// without a time are 30 s apart, the last 10 s ago.
QList<ClassToday::Answer> answers(const QString& child, const QString& sequence) {
    const QStringList tokens = sequence.split(' ', Qt::SkipEmptyParts);
    QList<ClassToday::Answer> list;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString token = tokens[i];
        QDateTime at = Now.addSecs(-10 - 30 * (tokens.size() - 1 - i));
        if (const qsizetype colon = token.indexOf(':'); colon >= 0) {
            at = Now.addSecs(-qint64(token.left(colon).toDouble() * 60));
            token = token.mid(colon + 1);
        }
        list.append({child, at, token[1] == '+', skillOf(token[0])});
    }
    return list;
}

}  // namespace

class TestClassToday : public QObject {
    Q_OBJECT
private slots:
    void stuckRule_data();
    void stuckRule();
    void figuresOfAChild();
    void whoNeedsTheTeacherFirst();
    void descriptionsForAScreenReader();
    void agesByTheClock();
    void focusTyped_data();
    void focusTyped();
    void focusKept();
};

void TestClassToday::stuckRule_data() {
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("wrongInARow");  // 0: not stuck
    QTest::addColumn<QString>("group");

    QTest::addRow("no answers") << "" << 0 << "";
    QTest::addRow("two wrong") << "D- D-" << 0 << "";
    QTest::addRow("three wrong") << "D- D- D-" << 3 << "kommagetallen";
    QTest::addRow("five wrong") << "D+ D- D- D- D- D-" << 5 << "kommagetallen";
    QTest::addRow("other groups between") << "D- A+ D- S+ A+ D-" << 3 << "kommagetallen";
    QTest::addRow("right in the group breaks it") << "D- D- D+ D-" << 0 << "";
    QTest::addRow("right since") << "D- D- D- D+" << 0 << "";
    QTest::addRow("three wrong over two groups") << "D- A- D-" << 0 << "";
    QTest::addRow("two groups, the longer") << "A- A- A- D- D- D- D-" << 4 << "kommagetallen";
    QTest::addRow("two groups, equal: the latest")
        << "D- D- D- A- A- A-" << 3 << "optellen en aftrekken";
    QTest::addRow("first one too long ago") << "11:D- 5:D- 4:D-" << 0 << "";
    QTest::addRow("all within ten minutes") << "9.5:D- 5:D- 4:D-" << 3 << "kommagetallen";
    QTest::addRow("all long ago") << "30:D- 29:D- 28:D-" << 0 << "";
    QTest::addRow("unknown skills count nowhere") << "X- X- X-" << 0 << "";
    QTest::addRow("out of order in the list") << "2:D- 4:D- 1:D- 3:D+" << 0 << "";
    QTest::addRow("out of order, still three") << "1:D- 4:D+ 2:D- 3:D-" << 3 << "kommagetallen";
}

// "Loopt vast": three or more wrong in a row in one skill group in the last ten minutes.
void TestClassToday::stuckRule() {
    QFETCH(QString, sequence);
    QFETCH(int, wrongInARow);
    QFETCH(QString, group);
    const std::optional<ClassToday::Stuck> stuck =
        ClassToday::stuck(answers("Noor", sequence), Now);
    QCOMPARE(stuck.has_value(), wrongInARow > 0);
    if (!stuck) return;
    QCOMPARE(stuck->wrongInARow, wrongInARow);
    QCOMPARE(SkillGroups::caption(stuck->group), group);
    QCOMPARE(ClassToday::stuckText(*stuck), "loopt vast: " + group);
}

// Answers today, share right, the last ten verdicts and playing now; yesterday's answers and
// another spelling of the name count for the same child.
void TestClassToday::figuresOfAChild() {
    QList<ClassToday::Answer> list = answers("Noor", "S+ S+ S- S+ S+ S+ S- S+ S+ S+ S+ S-");
    list.append({" noor ", Now.addDays(-1), false, skillOf('S')});
    list.append({"Sem", Now.addSecs(-ClassToday::PlayingSeconds - 60), true, skillOf('S')});
    const QList<ClassToday::Child> table = ClassToday::build({"Noor", "Sem", "Fenna"}, list, Now);
    QCOMPARE(table.size(), 3);
    const ClassToday::Child& noor = table[0];
    QCOMPARE(noor.name, "Noor");
    QVERIFY(noor.playingNow);
    QCOMPARE(noor.answersToday, 12);
    QCOMPARE(noor.rightToday, 9);
    QCOMPARE(noor.percentRight(), 75);
    QCOMPARE(noor.lastVerdicts,
             (QList<bool>{false, true, true, true, false, true, true, true, true, false}));
    QVERIFY(!noor.stuck);
    QCOMPARE(table[1].name, "Sem");
    QVERIFY(!table[1].playingNow);
    QCOMPARE(table[1].answersToday, 1);
    QCOMPARE(table[2].name, "Fenna");
    QCOMPARE(table[2].answersToday, 0);
    QCOMPARE(table[2].percentRight(), std::nullopt);
    QVERIFY(table[2].lastVerdicts.isEmpty());
}

// Stuck children first (the longest row first), then those playing now, then the others who
// answered today, then the rest; the lowest share right first within each.
void TestClassToday::whoNeedsTheTeacherFirst() {
    QList<ClassToday::Answer> list;
    list << answers("Ada", "S+ S+ S+")              // playing, all right
         << answers("Bram", "S+ S- S-")             // playing, a third right
         << answers("Cas", "D- D- D-")              // stuck, three
         << answers("Dirk", "A- A- A- A-")          // stuck, four
         << answers("Eva", "30:S+ 29:S-")           // today, not playing
         << answers("Femke", "40:S- 39:S- 38:S+");  // today, less right
    const QList<ClassToday::Child> table =
        ClassToday::build({"Zoë", "Eva", "Ada", "Bram", "Cas", "Dirk", "Femke"}, list, Now);
    QStringList order;
    for (const ClassToday::Child& c : table) order << c.name;
    QCOMPARE(order, (QStringList{"Dirk", "Cas", "Bram", "Ada", "Femke", "Eva", "Zoë"}));
}

void TestClassToday::descriptionsForAScreenReader() {
    const QList<ClassToday::Child> table =
        ClassToday::build({"Noor", "Sem"}, answers("Noor", "S+ D- D- D-"), Now);
    // The name isolated from the words after it.
    QCOMPARE(ClassToday::description(table[0]),
             ChildName::shown("Noor") +
                 "; loopt vast bij kommagetallen: 3 keer achter elkaar fout; speelt nu; "
                 "vandaag 4 antwoorden, 25 procent goed; laatste 4: goed, fout, fout, fout");
    QCOMPARE(ClassToday::description(table[1]),
             ChildName::shown("Sem") + "; speelt nu niet; vandaag nog geen antwoorden");
}

// A table read once and then held against the clock, with no answer since, is at every later
// moment the table read afresh then: "speelt" ends two minutes after the last answer, a row of
// wrong answers leaves "loopt vast" as its answers grow older than ten minutes, and the order
// follows. Over classes of random answers of the last quarter of an hour, at every 5 s for
// fifteen minutes.
void TestClassToday::agesByTheClock() {
    QRandomGenerator random(44);
    const QStringList names{"Ada", "Bram", "Cas", "Dirk", "Eva", "Fenna"};
    const QString groups = QStringLiteral("SLDAX");
    int changes = 0;
    for (int round = 0; round < 200; ++round) {
        QList<ClassToday::Answer> list;
        for (const QString& name : names) {
            const int count = random.bounded(0, 12);
            for (int i = 0; i < count; ++i)
                list.append({name, Now.addMSecs(-random.bounded(15 * 60 * 1000)),
                             random.bounded(3) == 0, skillOf(groups[random.bounded(5)])});
        }
        const QList<ClassToday::Child> read = ClassToday::build(names, list, Now);
        QList<ClassToday::Child> previous = read;
        for (int seconds = 0; seconds <= 15 * 60; seconds += 5) {
            const QDateTime later = Now.addSecs(seconds);
            const QList<ClassToday::Child> aged = ClassToday::at(read, later);
            QVERIFY2(aged == ClassToday::build(names, list, later),
                     qPrintable(QStringLiteral("round %1, %2 s later").arg(round).arg(seconds)));
            // Aged step by step it is the same.
            previous = ClassToday::at(previous, later);
            QVERIFY(previous == aged);
            if (aged != read) ++changes;
        }
        // A quarter of an hour on, nobody plays and nobody is stuck any more.
        for (const ClassToday::Child& c : ClassToday::at(read, Now.addSecs(15 * 60))) {
            QVERIFY(!c.playingNow);
            QVERIFY(!c.stuck);
        }
    }
    QVERIFY(changes > 0);
}

void TestClassToday::focusTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("keys");
    QTest::addRow("caption") << "kommagetallen" << true << "decimals";
    QTest::addRow("a space inside") << "  Komma getallen " << false << "";
    QTest::addRow("capitals") << "KOMMAGETALLEN" << true << "decimals";
    QTest::addRow("key") << "addsub" << true << "addsub";
    QTest::addRow("two, out of order")
        << "optellen en aftrekken,kommagetallen" << true << "decimals,addsub";
    QTest::addRow("caption with commas")
        << SkillGroups::caption(SkillGroup::MulDivSmall) + ", kommagetallen" << true
        << "muldiv-small,decimals";
    // The caption groups its numbers with a no-break space; a teacher types a plain one.
    QTest::addRow("large numbers typed with plain spaces")
        << "Keer en gedeeld door 10 000 en 100 000" << true << "muldiv-large";
    QTest::addRow("twice") << "kommagetallen, decimals" << true << "decimals";
    QTest::addRow("alles") << "Alles" << true << "";
    QTest::addRow("unknown") << "breuken" << false << "";
    QTest::addRow("empty") << "" << false << "";
    QTest::addRow("trailing comma") << "kommagetallen," << false << "";
    QTest::addRow("a prefix only") << "kommagetallenx" << false << "";
}

// What a teacher types for a focus: captions or keys, separated by commas, or "alles".
void TestClassToday::focusTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, keys);
    const std::optional<QList<SkillGroup>> groups = PracticeFocus::groupsFromText(typed);
    QCOMPARE(groups.has_value(), valid);
    if (!groups) return;
    const PracticeFocus focus{*groups, QDate(2027, 1, 31)};
    QCOMPARE(focus.keys(), keys);
    QCOMPARE(PracticeFocus::groupsFromKeys(keys), groups);
    QCOMPARE(focus.holdsOn(QDate(2027, 1, 31)), !keys.isEmpty());
    QVERIFY(!focus.holdsOn(QDate(2027, 2, 1)));
}

// The last focus read is kept for the class it was read for, and a damaged or foreign file
// gives none rather than a wrong one.
void TestClassToday::focusKept() {
    QTemporaryDir dir;
    const FocusCache cache(dir.path());
    const QString path = dir.filePath(FocusCache::FileName);
    QCOMPARE(cache.read("De Regenboog", "groep 6"), std::nullopt);
    const PracticeFocus focus{{SkillGroup::Decimals, SkillGroup::AddSub}, QDate(2027, 1, 31)};
    QVERIFY(cache.write("De Regenboog", "groep 6", focus));
    QCOMPARE(cache.read("De Regenboog", "groep 6"), focus);
    QCOMPARE(cache.read("De Regenboog", "groep 7"), std::nullopt);
    QCOMPARE(cache.read("De Horizon", "groep 6"), std::nullopt);
    QVERIFY(cache.write("De Regenboog", "groep 6", PracticeFocus{}));
    QCOMPARE(cache.read("De Regenboog", "groep 6"), PracticeFocus{});

    const auto overwrite = [&](const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    overwrite("{\"school\":\"De Regenboog\",\"class\":\"groep 6\",\"groups\":\"fractions\"}");
    QCOMPARE(cache.read("De Regenboog", "groep 6"), std::nullopt);
    overwrite("{\"school\":\"De Regenboog\",\"cla");
    QCOMPARE(cache.read("De Regenboog", "groep 6"), std::nullopt);
    overwrite(QByteArray(100000, ' '));
    QCOMPARE(cache.read("De Regenboog", "groep 6"), std::nullopt);

    // A link in its place is neither followed nor written through.
    QTemporaryDir elsewhere;
    const FocusCache target(elsewhere.path());
    QVERIFY(target.write("De Regenboog", "groep 6", focus));
    QFile::remove(path);
    QVERIFY(QFile::link(elsewhere.filePath(FocusCache::FileName), path));
    QCOMPARE(cache.read("De Regenboog", "groep 6"), std::nullopt);
    QVERIFY(!cache.write("De Regenboog", "groep 6", PracticeFocus{}));
    QCOMPARE(target.read("De Regenboog", "groep 6"), focus);

    QVERIFY(!FocusCache(dir.filePath("missing")).write("De Regenboog", "groep 6", focus));
}

QTEST_GUILESS_MAIN(TestClassToday)
#include "test_classtoday.moc"
