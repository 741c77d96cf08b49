#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <future>
#include <memory>

#include "app/screens.h"
#include "core/base/childname.h"
#include "core/game/gamesession.h"
#include "core/history/historydatabase.h"
#include "core/history/historyqueries.h"
#include "core/history/historystore.h"
#include "core/practice/levels.h"
#include "core/school/classroom/classtable.h"
#include "core/school/classroom/classtoday.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/serverlive.h"
#include "core/school/sync/schoolsync.h"
#include "core/school/sync/serverupload.h"
#include "support/gamefixture.h"
#include "support/heartbeat.h"
#include "support/historyfixture.h"
#include "support/maincontrols.h"
#include "support/memoryhistory.h"
#include "support/noscores.h"
#include "support/pgcluster.h"
#include "support/quicksync.h"
#include "support/schoolconfig.h"
#include "support/testclock.h"
#include "ui/common/uifont.h"
#include "ui/farewell/frmeinde.h"
#include "ui/main/frmkwaffels.h"
#include "ui/progress/classreader.h"
#include "ui/progress/frmoverzicht.h"
#include "ui/progress/frmvoortgang.h"

namespace {

const QString Player = QStringLiteral(KWAFFELS_SCHOOLPLAYER);
// A few days after the answers the school players give (4 March 2024), so they count as recent.
const QDateTime Now(QDate(2024, 3, 10), QTime(12, 0));

// The recent answers per child in the teacher's table, from cells such as "3 van 7 (43%)".
QMap<QString, int> answersPerChild(const QTableWidget* table) {
    static const QRegularExpression of(QStringLiteral("van (\\d+)"));
    QMap<QString, int> counts;
    for (int r = 0; r < table->rowCount(); ++r) {
        int& count = counts[table->verticalHeaderItem(r)->text()];
        for (int c = 0; c < table->columnCount(); ++c)
            count += of.match(table->item(r, c)->text()).captured(1).toInt();
    }
    return counts;
}

QStringList csvLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// A game started the way main() starts it, with its history in `folder` and the school's
// server in `school`.
struct SchoolGame : GameFixture {
    std::unique_ptr<Screens> screens;

    SchoolGame(const QString& folder, const SchoolSettings& school,
               const SyncWorker::Timing& timing = quickSync()) {
        services.historyFolder = folder;
        services.school = school;
        screens = std::make_unique<Screens>(services);
        screens->setSchoolSyncTiming(timing);
        dialogs.inputAnswers = {QStringLiteral("Sem")};
        screens->start();
        screens->startUp();
    }
    // Starts a series if none runs (again when one ended) and answers its exercise; the history has
    // it at once.
    void answer() {
        MainControls c(screens->main());
        if (c.cmdOpnieuw->isVisible()) c.cmdOpnieuw->click();
        if (c.cmdStarten->isVisible()) c.cmdStarten->click();
        if (c.cmdVolgende->isVisible()) c.cmdVolgende->click();
        c.operationButton("+")->click();
        c.numberButton("10")->click();
        c.cmdControle->click();
    }
};

}  // namespace

// The school's server in the game: the class in one table from every computer, a table that
// says so when the server cannot be reached, and a game that never waits for the server.
class TestSchoolClass : public QObject {
    Q_OBJECT
    std::unique_ptr<PgCluster> cluster_;
    SchoolConfig config_;

private slots:
    void initTestCase() {
        installFontSubstitutions();
        config_.use();
        cluster_ = std::make_unique<PgCluster>();
        const QString problem = cluster_->running() ? cluster_->installSchema() : QString();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Two computers of one class, each with its own SQLite history, play 200 answers each in
    // two processes: the server holds 400, each once, and the teacher's table on one of them
    // shows the whole class; its CSV and PDF hold the whole class too.
    void twoComputersInOneTable() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Twee computers");
        const QString className = QStringLiteral("groep 5");
        const SchoolSettings settings = cluster_->settings(school, className);
        SchoolConfig config;
        config.write(settings);
        QTemporaryDir first, second;
        QProcess one, two;
        for (QProcess* process : {&one, &two}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.folder());
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // Fenna plays on both computers.
        one.start(Player,
                  {QStringLiteral("--history"), first.path(), QStringLiteral("pc-1"),
                   QStringLiteral("200"), QStringLiteral("Lotte"), QStringLiteral("Fenna")});
        two.start(Player, {QStringLiteral("--history"), second.path(), QStringLiteral("pc-2"),
                           QStringLiteral("200"), QStringLiteral("Bram"), QStringLiteral("Fenna")});
        for (QProcess* process : {&one, &two}) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitCode(), 0);
            QCOMPARE(process->readAllStandardOutput().trimmed(), QByteArray("left 0"));
        }
        QCOMPARE(cluster_->answersOf(school), std::make_pair(qint64(400), qint64(400)));

        // The teacher opens the table on the first computer, which knows Lotte and Fenna only.
        GameFixture game;
        TestClock clock(Now);
        HistoryDatabase history(first.path(), clock);
        QVERIFY(history.open());
        QCOMPARE(HistoryQueries(history, clock).children().size(), 2);
        game.services.clock = &clock;
        game.services.historyFolder = first.path();
        // Her settings name her own login; the children's computers add with theirs.
        game.services.school = cluster_->teacherSettings(school, className);
        NoScores scores;
        GameSession session(game.random, scores, {},
                            {first.path(), game.services.school, &clock, {}});
        frmVoortgang screen(game.services, session, QStringLiteral("Lotte"));
        QVERIFY(control<QLabel>(&screen, "lblSync")->isVisibleTo(&screen));
        QVERIFY2(control<QLabel>(&screen, "lblSync")
                     ->text()
                     .startsWith(QStringLiteral("Laatst bijgewerkt op de "
                                                "schoolserver: ")),
                 qPrintable(control<QLabel>(&screen, "lblSync")->text()));
        screen.openTeacherTable();
        frmOverzicht* table = screen.teacherTable();
        QTRY_COMPARE(control<QLabel>(table, "lblBron")->text(), ClassTable::serverText(settings));
        const QMap<QString, int> expected{{QStringLiteral("Bram"), 100},
                                          {QStringLiteral("Fenna"), 200},
                                          {QStringLiteral("Lotte"), 100}};
        QCOMPARE(answersPerChild(control<QTableWidget>(table, "tblKinderen")), expected);

        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("klas.csv"));
        const QString pdf = out.filePath(QStringLiteral("klas.pdf"));
        game.dialogs.saveAs = [&](const QString& caption) {
            return caption.contains(u'P') ? pdf : csv;
        };
        control<QPushButton>(table, "cmdCsv")->click();
        QTRY_VERIFY(QFile::exists(csv));
        const QStringList lines = csvLines(csv);
        QCOMPARE(lines.size(), 1 + 400);
        // Each answer once: the column "id", wherever the server's own columns follow it.
        const int idColumn = int(lines.first().split(u';').indexOf(QStringLiteral("id")));
        QVERIFY(idColumn >= 0);
        QSet<QString> ids;
        for (const QString& line : lines.mid(1)) ids.insert(line.section(u';', idColumn, idColumn));
        QCOMPARE(ids.size(), 400);
        control<QPushButton>(table, "cmdPdf")->click();
        QTRY_VERIFY(QFile::exists(pdf));
        QCOMPARE(pdfPages(pdf), 3);
        QVERIFY(game.dialogs.shown.isEmpty());

        // With the computer's own login, as on a pupil's computer, the table holds this
        // computer's children only: the server gives that login nothing of the class to read.
        game.services.school = settings;
        frmVoortgang pupil(game.services, session, QStringLiteral("Lotte"));
        pupil.openTeacherTable();
        frmOverzicht* own = pupil.teacherTable();
        QTRY_COMPARE(control<QLabel>(own, "lblBron")->text(), ClassTable::thisComputerText());
        const QMap<QString, int> here{{QStringLiteral("Fenna"), 100},
                                      {QStringLiteral("Lotte"), 100}};
        QCOMPARE(answersPerChild(control<QTableWidget>(own, "tblKinderen")), here);
    }

    // A server that cannot be reached: the table shows this computer's children and says why,
    // the class's CSV holds them and says so too; without a server nothing speaks of one.
    void unreachableServerFallsBack() {
        QTemporaryDir dir, nowhere;
        TestClock clock(Now);
        HistoryDatabase history(dir.path(), clock);
        QVERIFY(history.open());
        HistoryStore(history).recordAnswer(
            HistoryFixture::series(QStringLiteral("Noor"), Now),
            HistoryFixture::answer("45,6 x 0,1 = 4,56", "x 0,1", 3, Now));
        QFile password(dir.filePath(QStringLiteral("pw")));
        QVERIFY(password.open(QIODevice::WriteOnly) && password.write("geheim\n") > 0);
        password.close();
        QVERIFY(password.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
        // A socket folder where no server listens.
        SchoolSettings away{nowhere.path(),
                            5432,
                            QStringLiteral("kwaffels"),
                            QStringLiteral("kwaffels"),
                            password.fileName(),
                            QStringLiteral("Ver"),
                            QStringLiteral("groep 1")};

        GameFixture game;
        game.services.clock = &clock;
        NoScores scores;
        GameSession session(game.random, scores, {}, {dir.path(), {}, &clock, {}});
        {
            frmVoortgang alone(game.services, session, QStringLiteral("Noor"));
            QVERIFY(!control<QLabel>(&alone, "lblSync")->isVisibleTo(&alone));
            alone.openTeacherTable();
            QVERIFY(!control<QLabel>(alone.teacherTable(), "lblBron")
                         ->isVisibleTo(alone.teacherTable()));
        }
        game.services.school = away;
        frmVoortgang screen(game.services, session, QStringLiteral("Noor"));
        QCOMPARE(control<QLabel>(&screen, "lblSync")->text(),
                 QStringLiteral("Nog niets naar de schoolserver gestuurd."));
        screen.openTeacherTable();
        frmOverzicht* table = screen.teacherTable();
        QTRY_VERIFY(control<QLabel>(table, "lblBron")
                        ->text()
                        .startsWith(QStringLiteral(
                            "De schoolserver is niet bereikbaar: hier staan alleen de kinderen "
                            "van deze computer.")));
        QCOMPARE(table->children(), QStringList{QStringLiteral("Noor")});

        const QString csv = dir.filePath(QStringLiteral("klas.csv"));
        game.dialogs.saveAs = [&](const QString&) { return csv; };
        control<QPushButton>(table, "cmdCsv")->click();
        QTRY_COMPARE(csvLines(csv).size(), 2);
        QCOMPARE(game.dialogs.shown.size(), 1);
        QVERIFY(game.dialogs.shown.first().text.startsWith(
            QStringLiteral("De schoolserver is niet bereikbaar")));
    }

    // Two reads one after the other: only the answer to the latest reaches the table, whichever
    // the network hands back last.
    void onlyTheLatestReadCounts() {
        QTemporaryDir nowhere;
        ClassReader reader(SchoolSettings{nowhere.path(), 5432, QStringLiteral("kwaffels"),
                                          QStringLiteral("kwaffels"), QString(),
                                          QStringLiteral("Ver"), QStringLiteral("groep 1")});
        QSignalSpy tables(&reader, &ClassReader::tableRead);
        QSignalSpy rows(&reader, &ClassReader::rowsRead);
        reader.readTable(Now);
        reader.readTable(Now);
        reader.readRows();
        reader.readRows();
        QTRY_COMPARE(tables.count(), 1);
        QTRY_COMPARE(rows.count(), 1);
        QTest::qWait(300);
        QCOMPARE(tables.count(), 1);
        QCOMPARE(rows.count(), 1);
    }

    // The game on a real history, the server stopped in the middle of play and started again:
    // every answer arrives once, the child hears nothing of it, and the screen's thread goes on.
    // The longest stall is shown beside that of the same play without a server.
    void gameNeverWaitsForTheServer() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Spel");
        constexpr int Answers = 200;
        // Plays `Answers` answers, and on while `more` says so; returns how many.
        const auto play = [](SchoolGame& game, const std::function<bool(int)>& more,
                             qint64* stall) {
            const Heartbeat heartbeat;
            QElapsedTimer took;
            took.start();
            int i = 0;
            for (;; ++i) {
                if (!more(i) && i >= Answers) break;
                game.answer();
                QTest::qWait(10);
            }
            *stall = heartbeat.longestMs();
            qInfo("%d answers in %lld ms", i, took.elapsed());
            return i;
        };
        qint64 baseline = 0;
        {
            QTemporaryDir dir;
            SchoolGame alone(dir.path(), SchoolSettings{});
            QTRY_VERIFY(alone.screens->history());
            play(
                alone, [](int) { return false; }, &baseline);
            QVERIFY(!alone.screens->schoolSync());
        }

        QTemporaryDir dir;
        SchoolGame game(dir.path(), cluster_->settings(school));
        QTRY_VERIFY(game.screens->schoolSync());
        game.dialogs.shown.clear();

        // Stopping and starting the server take a while; they run beside the game, which plays
        // on until the server is back, away for at least 100 answers.
        std::future<bool> stopped, started;
        qint64 stall = 0;
        const int answers = play(
            game,
            [&](int i) {
                if (i == 50)
                    stopped = std::async(std::launch::async, [&] { return cluster_->stop(); });
                if (i >= 150 && !started.valid() &&
                    stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    started = std::async(std::launch::async, [&] { return cluster_->start(); });
                return !started.valid() ||
                       started.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
            },
            &stall);
        const SystemClock clock;
        QCOMPARE(HistoryQueries(*game.screens->history(), clock).children().value(0).answers,
                 answers);
        QVERIFY(stopped.get());
        QVERIFY(started.valid());
        QVERIFY2(started.get(), qPrintable(cluster_->error()));
        QTRY_COMPARE_WITH_TIMEOUT(cluster_->answersOf(school),
                                  std::make_pair(qint64(answers), qint64(answers)), 60000);
        for (const ScriptedDialogs::Box& box : game.dialogs.shown)
            QVERIFY2(!box.text.contains(QStringLiteral("server")), qPrintable(box.text));
        QVERIFY(game.screens->finishSchoolSync());
        qInfo(
            "the game against a real history: longest stall of the screen's thread %lld ms in %d "
            "answers with the server stopped and started, %lld ms in %d answers without a "
            "server (tick %d ms)",
            stall, answers, baseline, Answers, Heartbeat::TickMs);
    }

    // What the server does not have yet goes while the farewell shows; the end of the run then
    // hardly waits.
    void lastRoundWhileTheFarewellShows() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Afscheid");
        SyncWorker::Timing slow = quickSync();
        slow.wakeDelayMs = 600000;  // nothing goes during the run
        slow.pollMs = 600000;
        QTemporaryDir dir;
        SchoolGame game(dir.path(), cluster_->settings(school), slow);
        QTRY_VERIFY(game.screens->schoolSync());
        QTest::qWait(500);  // the first round finds nothing
        for (int i = 0; i < 30; ++i) game.answer();
        QCOMPARE(cluster_->answersOf(school).first, 0);
        game.dialogs.yesNoAnswers = {false};
        QTest::mouseClick(MainControls(game.screens->main()).imgSluiten, Qt::LeftButton);
        QVERIFY(game.screens->farewell());
        QTRY_COMPARE_WITH_TIMEOUT(cluster_->answersOf(school).first, qint64(30), 3000);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(game.screens->finishSchoolSync());
        qInfo("the end of the run waited %lld ms for the last round", waited.elapsed());
    }

    // The teacher's computer: the class today shows above the table and follows by itself a
    // child's answers on another computer, with "loopt vast" naming the group; the teacher's
    // choice for op maat goes to the server. A pupil's computer shows none of it.
    void teachersLiveTable() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Live");
        const QString className = QStringLiteral("groep 8");
        QTemporaryDir folder;
        GameFixture game;
        TestClock clock(QDateTime::currentDateTime());
        NoScores scores;
        GameSession session(game.random, scores, {}, {folder.path(), {}, &clock, {}});
        QVERIFY(session.history()->open());
        game.services.clock = &clock;
        game.services.historyFolder = folder.path();
        game.services.school = cluster_->teacherSettings(school, className);
        frmVoortgang screen(game.services, session, QString());
        screen.openTeacherTable();
        frmOverzicht* table = screen.teacherTable();
        QTRY_VERIFY_WITH_TIMEOUT(table->findChild<QTableWidget*>("tblVandaag"), 10000);
        auto* today = control<QTableWidget>(table, "tblVandaag");
        QTRY_VERIFY_WITH_TIMEOUT(
            control<QLabel>(table, "lblBijgewerkt")->text().contains("bijgewerkt om"), 10000);

        // Noor, on a computer of the class, gets five decimals wrong in a row.
        ServerConnection computer(cluster_->settings(school, className),
                                  ServerConnection::Link::Libpq);
        QVERIFY2(computer.open(), qPrintable(computer.message()));
        ServerUpload upload(computer, school, className,
                            ComputerIdentity{QStringLiteral("pc-8"), QStringLiteral("pc-8")});
        QList<HistoryRow> answers;
        const QString series = QUuid::createUuid().toString(QUuid::WithoutBraces);
        for (int i = 0; i < 5; ++i) {
            HistoryRow a = MemoryHistory::answer(QStringLiteral("Noor"), series, 3 * i + 1);
            a.seriesStartedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
            a.shownAt = QDateTime::currentDateTimeUtc().addSecs(-50 + 10 * i);
            a.skill = QStringLiteral("md.up.1.dw");
            answers << a;
        }
        QVERIFY2(upload.send(answers), qPrintable(upload.error()));
        QTRY_COMPARE_WITH_TIMEOUT(today->rowCount(), 1, 5000);
        QCOMPARE(today->item(0, 0)->text(), QStringLiteral("Noor"));
        QCOMPARE(today->item(0, 2)->text(), QStringLiteral("5"));
        QCOMPARE(today->item(0, 3)->text(), QStringLiteral("0%"));
        QVERIFY(today->item(0, 5)->text().endsWith(QStringLiteral("loopt vast: kommagetallen")));
        QVERIFY(today->item(0, 5)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(QStringLiteral("5 keer achter elkaar fout")));
        QCOMPARE(today->cellWidget(0, 4)->accessibleName(),
                 ChildName::shown(QStringLiteral("Noor")) +
                     QStringLiteral(": laatste 5: fout, fout, fout, fout, fout"));
        QVERIFY(today->item(0, 1)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral("speelt nu")));
        QCOMPARE(today->item(0, 1)->text(), QStringLiteral("● speelt"));
        // The class goes quiet: by the clock alone, she plays no more after two minutes and is
        // stuck no more ten minutes after her row.
        clock.advanceMs((ClassToday::PlayingSeconds + 5) * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(today->item(0, 1)->text(), QString(), 3000);
        QVERIFY(today->item(0, 5)->text().endsWith(QStringLiteral("loopt vast: kommagetallen")));
        clock.advanceMs(ClassToday::StuckMinutes * 60 * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(today->item(0, 5)->text(), QString(), 3000);
        QCOMPARE(today->item(0, 2)->text(), QStringLiteral("5"));

        // She chooses decimals for the class until three days from now.
        control<QCheckBox>(table, "chkGroep_decimals")->setChecked(true);
        QVERIFY(!control<QCheckBox>(table, "chkAlles")->isChecked());
        const QDate until = QDate::currentDate().addDays(3);
        control<QDateEdit>(table, "dtmTot")->setDate(until);
        control<QPushButton>(table, "cmdKeuze")->click();
        const PracticeFocus chosen{{SkillGroup::Decimals}, until};
        QTRY_COMPARE_WITH_TIMEOUT(ServerLive::read(computer, school, className).focus, chosen,
                                  5000);
        QTRY_VERIFY(control<QLabel>(table, "lblKeuzeNu")
                        ->text()
                        .startsWith(QStringLiteral("Nu: kommagetallen, tot en met")));

        // A pupil's computer: the table is this computer's only, and not live.
        game.services.school = cluster_->settings(school, className);
        frmVoortgang pupils(game.services, session, QString());
        pupils.openTeacherTable();
        QTRY_VERIFY(!control<QLabel>(pupils.teacherTable(), "lblBron")->text().isEmpty());
        QTest::qWait(500);
        QVERIFY(!pupils.teacherTable()->findChild<QTableWidget*>("tblVandaag"));

        // The main screen of a computer of the class says what the teacher chose while op
        // maat is chosen, the one level it acts on, and still does with the server away, from
        // what it read last.
        const auto level = [](SchoolGame& pupil, int chosen) {
            const MainControls c(pupil.screens->main());
            c.imgInstellen->click();
            c.level(chosen)->click();
            c.cmdInstellen->click();
        };
        QTemporaryDir pupilFolder;
        {
            SchoolGame pupil(pupilFolder.path(), cluster_->settings(school, className));
            auto* line = control<QLabel>(pupil.screens->main(), "lblKeuze");
            level(pupil, Levels::OpMaat);
            QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 10000);
            QCOMPARE(line->text(), QStringLiteral("Je juf of meester koos: kommagetallen"));
            QCOMPARE(line->accessibleName(), line->text());
            level(pupil, 1);
            QVERIFY(!line->isVisible());
        }
        SchoolSettings away = cluster_->settings(school, className);
        away.host = pupilFolder.filePath(QStringLiteral("no-server"));
        {
            SchoolGame pupil(pupilFolder.path(), away);
            auto* line = control<QLabel>(pupil.screens->main(), "lblKeuze");
            level(pupil, Levels::OpMaat);
            QVERIFY(line->isVisible());
            QCOMPARE(line->text(), QStringLiteral("Je juf of meester koos: kommagetallen"));
        }
        // Another class of the school: nothing.
        QTemporaryDir otherFolder;
        SchoolGame other(otherFolder.path(), cluster_->settings(school, QStringLiteral("groep 7")));
        level(other, Levels::OpMaat);
        QTest::qWait(1500);
        QVERIFY(!control<QLabel>(other.screens->main(), "lblKeuze")->isVisible());
    }

    // A teacher's table opened while the server is away shows this computer's children and
    // says so; once the server answers it shows the class, live, by itself.
    void tableOpenedDuringAnOutageRecovers() {
        KWAFFELS_REQUIRE_SERVER(*cluster_);
        const QString school = QStringLiteral("Stroomuitval");
        const QString className = QStringLiteral("groep 4");
        QTemporaryDir folder;
        GameFixture game;
        TestClock clock(QDateTime::currentDateTime());
        NoScores scores;
        GameSession session(game.random, scores, {}, {folder.path(), {}, &clock, {}});
        QVERIFY(session.history()->open());
        game.services.clock = &clock;
        game.services.historyFolder = folder.path();
        game.services.school = cluster_->teacherSettings(school, className);
        QVERIFY2(cluster_->stop(), qPrintable(cluster_->error()));
        frmVoortgang screen(game.services, session, QString());
        screen.openTeacherTable();
        frmOverzicht* table = screen.teacherTable();
        auto* source = control<QLabel>(table, "lblBron");
        QTRY_VERIFY_WITH_TIMEOUT(
            source->text().startsWith(QStringLiteral("De schoolserver is niet bereikbaar")), 10000);
        QVERIFY(!table->findChild<QTableWidget*>("tblVandaag"));
        QVERIFY2(cluster_->start(), qPrintable(cluster_->error()));
        QTRY_VERIFY_WITH_TIMEOUT(table->findChild<QTableWidget*>("tblVandaag"), 30000);
        QCOMPARE(source->text(),
                 ClassTable::serverText(cluster_->teacherSettings(school, className)));
    }
};

QTEST_MAIN(TestSchoolClass)
#include "test_schoolclass.moc"
