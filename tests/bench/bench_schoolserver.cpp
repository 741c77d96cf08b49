// What a school's server takes and holds, against a server given by the school settings
// (XDG_CONFIG_DIRS); run by measure_school.sh, which starts a private one.
//
//   bench_schoolserver init                        creates the schema
//   bench_schoolserver rate <computers> <answers> [batch]
//       as many computers at once, each with <answers> waiting in its history, send them all;
//       prints the answers per second the server took
//   bench_schoolserver fill <children> <days> <per day>
//       a school's year straight into the tables (classes of 30), for size and speed
//   bench_schoolserver class <runs>                the teacher's table and the CSV rows of a
//       class of 30 with 1,000 answers each, sent the normal way; medians of <runs>
//   bench_schoolserver size                        bytes on the server per answer
//   bench_schoolserver pace <computers> <seconds> <interval ms> [label]
//       computers at a child's pace through the game's own sending worker: answers/s and each
//       answer's delay until the server had it
//   bench_schoolserver teachers <runs> <together>  the teacher's table and CSV rows as her login
//       and as the owner, then <together> teachers reading at once
//   bench_schoolserver forget                      forgetting one child of the filled year
//   bench_schoolserver retention                   keeping one school year: the one before goes
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <vector>

#include "core/school/classroom/serverqueries.h"
#include "core/school/server/serverconnection.h"
#include "core/school/server/servergrants.h"
#include "core/school/server/serverretention.h"
#include "core/school/server/serverschema.h"
#include "core/school/sync/answersender.h"
#include "core/school/sync/syncworker.h"
#include "support/memoryhistory.h"

namespace {
// Results and error texts go to stdout through this stream; Qt::endl flushes after each line, so a
// figure shows as soon as it is measured.
QTextStream out(stdout);
// Together 30 x 1,000 = 30,000 answers. The senders build exactly this many and readClass compares
// what it read with the same product, so both constants can be changed here without touching the
// check.
constexpr int ClassSize = 30;
constexpr int AnswersPerChild = 1000;
// The school of everything that goes through AnswerSender or SyncWorker. The filled year has a
// school of its own, so forgetting a child there leaves these classes alone.
const QString BenchSchool = QStringLiteral("Meetschool");

// Only school and class are replaced; the rest stays as loaded from the settings. Callers that
// need just a connection pass "-" as the class.
SchoolSettings settingsFor(const QString& school, const QString& className) {
    SchoolSettings settings = SchoolSettings::load();
    settings.school = school;
    settings.className = className;
    return settings;
}

// Values are bound by position, so the list must follow the order of the question marks in the
// statement. A failure is printed here, and callers only have to pass on the false.
bool exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    // SET and the like cannot be prepared; without values there is nothing to bind.
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else {
        query.prepare(sql);
        for (const QVariant& value : values) query.addBindValue(value);
        done = query.exec();
    }
    if (done) return true;
    out << "failed: " << query.lastError().text() << Qt::endl;
    return false;
}

// Each computer a thread with its own connection and history, as 20 machines would be.
int rate(int computers, int answers, int batch) {
    // All histories are filled before the clock starts, so making the answers is not part of the
    // measured time. The vector no longer changes once the threads index it.
    std::vector<std::unique_ptr<MemoryHistory>> histories;
    for (int c = 0; c < computers; ++c) {
        histories.push_back(std::make_unique<MemoryHistory>());
        QString series;
        for (int i = 0; i < answers; ++i) {
            // A new series every 50 answers and a new child every 250: with 1,000 answers a
            // computer has 20 series and 4 children, "kind 0-0" to "kind 0-3" for computer 0.
            if (i % 50 == 0) series = QUuid::createUuid().toString(QUuid::WithoutBraces);
            histories.back()->add(
                MemoryHistory::answer(QStringLiteral("kind %1-%2").arg(c).arg(i / 250), series, i));
        }
    }
    // A new class name for each run, so its children are not mixed with those of an earlier run.
    const QString className = QStringLiteral("rate-%1").arg(QUuid::createUuid().toString());
    std::vector<QThread*> threads;
    // Raised from several threads at once, hence atomic.
    std::atomic<int> failures{0};
    QElapsedTimer clock;
    clock.start();
    for (int c = 0; c < computers; ++c) {
        // The loop variable c is copied because it moves on while the thread runs. The rest is
        // captured by reference, which holds because every thread is waited for before this
        // function returns.
        threads.push_back(QThread::create([&, c] {
            // Made inside the thread, not before it: a Qt database connection may only be used in
            // the thread that created it.
            AnswerSender sender(
                settingsFor(BenchSchool, className),
                ComputerIdentity{QStringLiteral("bench-%1").arg(c), QStringLiteral("pc-%1").arg(c)},
                batch);
            const std::unique_ptr<SyncSource> source = histories[c]->source();
            const AnswerSender::Outcome outcome = sender.sendAll(*source);
            if (!outcome.complete) {
                ++failures;
                qWarning("%s", qPrintable(outcome.error));
            }
        }));
        threads.back()->start();
    }
    // QThread::create leaves the thread to its caller, and a running thread may not be deleted, so
    // wait comes first. The clock is read after the last one, which makes the time that of the
    // slowest computer, with setting up its sender included.
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    // What was offered to the server: 20 computers x 1,000 answers is 20,000, and in 4 s that
    // prints 5000 answers/s. A line marked FAILED still counts the answers of the computers that
    // failed.
    const int total = computers * answers;
    out << QStringLiteral(
               "%1 computers x %2 answers (batches of %3): %4 answers in %5 s = %6 "
               "answers/s%7")
               .arg(computers)
               .arg(answers)
               .arg(batch)
               .arg(total)
               .arg(seconds, 0, 'f', 2)
               .arg(total / seconds, 0, 'f', 0)
               .arg(failures ? QStringLiteral(" (%1 FAILED)").arg(failures.load()) : QString())
        << Qt::endl;
    return failures ? 1 : 0;
}

// What autovacuum does on a server that has run a while: statistics and the visibility map, so
// the planner and the index-only scans see the rows as they are.
bool analyze(QSqlDatabase db) {
    // VACUUM cannot run inside a transaction, so call this with none open on the connection. The
    // first statement that fails ends the chain and gives false.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("VACUUM ANALYZE kwaffels.answer")) &&
           query.exec(QStringLiteral("ANALYZE kwaffels.series")) &&
           query.exec(QStringLiteral("ANALYZE kwaffels.child")) &&
           query.exec(QStringLiteral("ANALYZE kwaffels.computer"));
}

// In ten parts, so no statement holds the whole year.
bool fillAnswers(QSqlDatabase db, const QString& school) {
    // The parts are split by the last digit of the child's id: child 17 falls in part 7, with all
    // its answers. The series must exist already, as each gets as many answers as its length says.
    // Example for i = 4: shown 28 s after the start, first number "52,4", result "524", wrong, 0
    // points, mistake 'direction'. Every fourth answer is wrong, the others earn 2 points. A
    // failing part stops the loop, and the parts before it stay.
    for (int part = 0; part < 10; ++part)
        if (!(exec(db,
                   QStringLiteral(
                       "INSERT INTO kwaffels.answer (id, series_id, child_id, shown_at, taken_ms,"
                       " first_number, result, drawn_operation, drawn_number, chosen_operation,"
                       " chosen_number, correct, reading, points, skill, mistake)"
                       " SELECT gen_random_uuid(), s.id, s.child_id, s.started_at + i * interval "
                       "'7 s',"
                       " 2000 + (i * 37) % 9000, (i * 13 % 1000)::text || ',' || (i % 10)::text,"
                       " (i * 13 % 1000)::text || (i % 10)::text, (ARRAY['x', ':', '+', '-'])[1 + "
                       "i % 4],"
                       " (ARRAY['10', '100', '1000', '0,1'])[1 + i % 4], (ARRAY['x', ':', '+', "
                       "'-'])[1 + "
                       "(i / 3) % 4],"
                       " '10', i % 4 <> 0, CASE WHEN i % 4 <> 0 THEN 'drawn' ELSE '' END,"
                       " CASE WHEN i % 4 <> 0 THEN 2 ELSE 0 END,"
                       " (ARRAY['md.up.1.ww', 'md.down.2.dd', 'md.up.3.wd', 'as.up.-1.dd'])[1 + i "
                       "% 4],"
                       " CASE WHEN i % 4 <> 0 THEN '' ELSE 'direction' END"
                       " FROM kwaffels.series s JOIN kwaffels.child c ON c.id = s.child_id,"
                       " generate_series(1, s.length) i WHERE c.school = ? AND c.id % 10 = ?"),
                   {school, part})))
            return false;
    return true;
}

// The inserts build on each other: series need the children and computers, answers need the
// series, and the statistics come last. The && chain stops at the first that fails. Each child
// gets one series of perDay answers for each of the past days, and child 31 lands in 'groep 1'
// because 31 / 30 is 1. Computers are handed out as the lowest id plus 0 to 59, which counts on
// the 60 ids following each other.
int fill(QSqlDatabase db, int children, int days, int perDay) {
    // forget() looks for this same name in its own query, so change both together.
    const QString school = QStringLiteral("Jaarschool");
    QElapsedTimer clock;
    clock.start();
    // A year is more than the game's own statements may take.
    exec(db, QStringLiteral("SET statement_timeout = 0"));
    // Made by the server from a few bound values: the same rows a year of sending would leave.
    const bool ok =
        exec(db,
             QStringLiteral("INSERT INTO kwaffels.computer (school, machine, name) "
                            "SELECT ?, 'pc-' || g, 'pc-' || g FROM generate_series(1, 60) g"),
             {school}) &&
        exec(db,
             QStringLiteral("INSERT INTO kwaffels.child (school, class, name, name_key) "
                            "SELECT ?, 'groep ' || (g / 30), 'kind ' || g, 'kind ' || g "
                            "FROM generate_series(0, ? - 1) g"),
             {school, children}) &&
        exec(db,
             QStringLiteral(
                 "INSERT INTO kwaffels.series (id, child_id, computer_id, started_at, mode, length)"
                 " SELECT gen_random_uuid(), c.id,"
                 " (SELECT min(id) FROM kwaffels.computer WHERE school = ?) + c.id % 60,"
                 " now() - make_interval(days => d), 1 + d % 3, ?"
                 " FROM kwaffels.child c, generate_series(1, ?) d WHERE c.school = ?"),
             {school, perDay, days, school}) &&
        fillAnswers(db, school) && analyze(db);
    // The number of answers is worked out from the arguments, not counted in the tables. The cast
    // comes before the first multiplication, so the whole product is 64-bit and a large year does
    // not overflow an int.
    out << QStringLiteral("filled %1 children x %2 days x %3 answers = %4 answers in %5 s")
               .arg(children)
               .arg(days)
               .arg(perDay)
               .arg(qint64(children) * days * perDay)
               .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
        << Qt::endl;
    return ok ? 0 : 1;
}

// Takes its own copy, since sorting would disturb the caller's order. An even count gives the mean
// of the middle two: 4, 1, 3, 2 becomes 2.5. The list must hold at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// First sends the class, then brings the statistics up to date, then measures. Three times are
// taken in each run: the table on an open connection, the CSV rows on that connection, and the
// table with its connecting included.
int classTable(int runs) {
    const QString className = QStringLiteral("groep 30x1000");
    const SchoolSettings settings = settingsFor(BenchSchool, className);
    {
        // 30 children on a few computers, sent the normal way.
        MemoryHistory history;
        QString series;
        for (int child = 0; child < ClassSize; ++child)
            for (int i = 0; i < AnswersPerChild; ++i) {
                // i starts at 0 again for each child, so a child's first answer also opens a new
                // series and no two children share one. That makes 20 series per child.
                if (i % 50 == 0) series = QUuid::createUuid().toString(QUuid::WithoutBraces);
                HistoryRow answer =
                    MemoryHistory::answer(QStringLiteral("leerling %1").arg(child), series, i);
                // Each answer lies 3,000 s, or 50 minutes, before the previous one. The last, i =
                // 999, is 2,997,000 s back, so a child's answers cover almost 35 days instead of
                // one moment.
                answer.shownAt = QDateTime::currentDateTimeUtc().addSecs(-qint64(i) * 3000);
                history.add(answer);
            }
        AnswerSender sender(settings,
                            ComputerIdentity{QStringLiteral("klas"), QStringLiteral("klas")});
        const std::unique_ptr<SyncSource> source = history.source();
        // A class that arrived only in part would give times that look too good, so nothing is
        // measured then.
        if (!sender.sendAll(*source).complete) return 1;
    }
    ServerConnection connection(settings);
    // Thirty thousand rows have just come in; without fresh statistics the first runs could be
    // planned on old figures.
    if (!connection.open() || !analyze(connection.database())) {
        out << connection.message() << Qt::endl;
        return 1;
    }
    // Milliseconds, one value per run in each list: nanoseconds divided by 1e6.
    std::vector<double> table, rows, withConnection;
    int cells = 0, answers = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const auto result = ServerQueries::classTable(connection.database(), BenchSchool, className,
                                                      QDateTime::currentDateTimeUtc());
        table.push_back(clock.nsecsElapsed() / 1e6);
        // Taken after the clock was read. The sizes printed at the end are those of the last run.
        cells = result.rows.size();
        clock.restart();
        const auto all = ServerQueries::classAnswers(connection.database(), BenchSchool, className);
        rows.push_back(clock.nsecsElapsed() / 1e6);
        answers = all.rows.size();
        // Restarted before each part, so one part's time does not carry over into the next.
        clock.restart();
        // As the screen opens it: a new connection, the schema check and the table.
        const auto fresh = ServerQueries::classTable(settings, QDateTime::currentDateTimeUtc());
        withConnection.push_back(clock.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral(
               "class of %1 x %2 answers: teacher's table (%3 cells) median %4 ms, "
               "with connecting %5 ms; CSV rows (%6) median %7 ms; %8 runs")
               .arg(ClassSize)
               .arg(AnswersPerChild)
               .arg(cells)
               .arg(median(table), 0, 'f', 1)
               .arg(median(withConnection), 0, 'f', 1)
               .arg(answers)
               .arg(median(rows), 0, 'f', 1)
               .arg(runs)
        << Qt::endl;
    return 0;
}

int size(QSqlDatabase db) {
    // One statement for all the figures. For series, pg_total_relation_size takes the indexes in
    // as well, while for answer the table and its indexes are asked separately to be shown apart.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT (SELECT count(*) FROM kwaffels.answer),"
            " pg_table_size('kwaffels.answer'), pg_indexes_size('kwaffels.answer'),"
            " pg_total_relation_size('kwaffels.series'), pg_database_size(current_database())")) ||
        !query.next()) {
        out << query.lastError().text() << Qt::endl;
        return 1;
    }
    // Read as doubles, so the divisions below keep their fractions.
    const double rows = query.value(0).toDouble();
    const double table = query.value(1).toDouble(), indexes = query.value(2).toDouble();
    const double series = query.value(3).toDouble(), database = query.value(4).toDouble();
    // MB here is 1,000,000 bytes. With 1,000,000 answers, 150 MB of table and 100 MB of indexes
    // give 250 bytes per answer. qMax keeps an empty table from dividing by zero.
    out << QStringLiteral(
               "%1 answers: answer table %2 MB + its indexes %3 MB = %4 bytes per "
               "answer; series %5 MB; whole database %6 MB")
               .arg(rows, 0, 'f', 0)
               .arg(table / 1e6, 0, 'f', 1)
               .arg(indexes / 1e6, 0, 'f', 1)
               .arg((table + indexes) / qMax(1.0, rows), 0, 'f', 0)
               .arg(series / 1e6, 0, 'f', 1)
               .arg(database / 1e6, 0, 'f', 1)
        << Qt::endl;
    return 0;
}

// The class of 30 x 1,000 answers (classTable's), sent once.
bool sendClass(const SchoolSettings& settings) {
    // The whole class is put in memory first and sent in one go. The result is true only if the
    // sender reports everything sent, and teachers() stops when it is not.
    MemoryHistory history;
    QString series;
    for (int child = 0; child < ClassSize; ++child)
        for (int i = 0; i < AnswersPerChild; ++i) {
            if (i % 50 == 0) series = QUuid::createUuid().toString(QUuid::WithoutBraces);
            HistoryRow answer =
                MemoryHistory::answer(QStringLiteral("leerling %1").arg(child), series, i);
            answer.shownAt = QDateTime::currentDateTimeUtc().addSecs(-qint64(i) * 3000);
            history.add(answer);
        }
    // The same computer identity for every class, so classes sent after one another come from one
    // machine.
    AnswerSender sender(settings, ComputerIdentity{QStringLiteral("klas"), QStringLiteral("klas")});
    const std::unique_ptr<SyncSource> source = history.source();
    return sender.sendAll(*source).complete;
}

// A teacher's login for the class, made and granted by the owner; its password in a file.
SchoolSettings teacherFor(const SchoolSettings& owner, const QString& className, int number) {
    // Starts from the owner's settings, so server and school stay the same and only user and
    // password file differ. If the owner cannot connect, these settings come back without a role
    // made or a file written.
    SchoolSettings teacher = owner;
    // The number keeps roles and password files apart. teachers() uses 0 for the comparison with
    // the owner and 1 and up for the teachers reading together.
    teacher.user = QStringLiteral("bench_teacher_%1").arg(number);
    teacher.passwordFile = owner.passwordFile + QStringLiteral(".teacher%1").arg(number);
    ServerConnection connection(owner);
    if (!connection.open()) return teacher;
    // Id128 gives 32 hexadecimal digits without braces or hyphens, so the password fits between
    // the quotes of the statement below as it is.
    const QString password = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(connection.database());
    // A role left by an earlier run has another password, so it is dropped and made anew.
    query.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(teacher.user));
    // CREATE ROLE takes no bound values, so name and password are put into the text. Both are made
    // above from letters, digits and underscores only.
    query.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE kwaffels_teacher")
                   .arg(teacher.user, password));
    // Comes after CREATE ROLE, because the grant names that role.
    ServerGrants::grant(connection.database(), teacher.user, owner.school, className);
    QFile file(teacher.passwordFile);
    file.open(QIODevice::WriteOnly);
    // Opening for writing has emptied the file; the permissions are narrowed to its owner before
    // the password goes in, not after. The file closes when this function returns, so the password
    // is on disk before a reader uses these settings.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(password.toLatin1());
    return teacher;
}

// Milliseconds. The same index in both lists belongs to the same run, and both stay empty if the
// connection could not be opened.
struct ReadTimes {
    std::vector<double> table, rows;
};

// All runs share one connection, opened before the clock starts, so the times returned leave
// connecting out. The settings decide whose login reads.
ReadTimes readClass(const SchoolSettings& settings, const QString& className, int runs) {
    ReadTimes times;
    ServerConnection connection(settings);
    if (!connection.open()) {
        out << connection.message() << Qt::endl;
        return times;
    }
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const auto table = ServerQueries::classTable(connection.database(), BenchSchool, className,
                                                     QDateTime::currentDateTimeUtc());
        times.table.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const auto rows =
            ServerQueries::classAnswers(connection.database(), BenchSchool, className);
        times.rows.push_back(clock.nsecsElapsed() / 1e6);
        // Rights that hide rows would make a read quick but wrong, so the count must be exactly 30
        // x 1,000 = 30,000. A mismatch is printed; the time stays in the list.
        if (!table.error.isEmpty() || rows.rows.size() != ClassSize * AnswersPerChild)
            out << "read failed: " << table.error << rows.error << " " << rows.rows.size()
                << Qt::endl;
    }
    return times;
}

// The teacher's table and CSV rows as her own login and as the owner, beside whatever else the
// server holds; then `together` teachers of as many classes reading at once.
int teachers(int runs, int together) {
    // There must be at least one teacher, since the comparison uses the first class. Each teacher
    // has a full class of her own, so 8 together means 240,000 answers sent before the first
    // measurement.
    const SchoolSettings owner = settingsFor(BenchSchool, QStringLiteral("-"));
    QStringList classes;
    for (int t = 0; t < together; ++t) {
        classes << QStringLiteral("groep leraar %1").arg(t);
        if (!sendClass(settingsFor(BenchSchool, classes.back()))) return 1;
    }
    {
        // Once, after all the classes are in, so the planner knows them all before either login
        // reads.
        ServerConnection connection(owner);
        if (!connection.open() || !analyze(connection.database())) return 1;
    }
    const SchoolSettings teacher = teacherFor(owner, classes[0], 0);
    // Owner and teacher read the same class the same number of times, so the two medians can be
    // laid side by side.
    const ReadTimes asOwner = readClass(owner, classes[0], runs);
    const ReadTimes asTeacher = readClass(teacher, classes[0], runs);
    out << QStringLiteral(
               "class of %1 x %2 answers: table median %3 ms as teacher, %4 ms as owner; "
               "CSV rows median %5 ms as teacher, %6 ms as owner; %7 runs")
               .arg(ClassSize)
               .arg(AnswersPerChild)
               .arg(median(asTeacher.table), 0, 'f', 1)
               .arg(median(asOwner.table), 0, 'f', 1)
               .arg(median(asTeacher.rows), 0, 'f', 1)
               .arg(median(asOwner.rows), 0, 'f', 1)
               .arg(runs)
        << Qt::endl;
    std::vector<SchoolSettings> logins;
    // Made before any thread starts, so creating roles is not in the times. With 8 teachers,
    // classes 0 to 7 go to bench_teacher_1 to bench_teacher_8, as 0 is taken above.
    for (int t = 0; t < together; ++t) logins.push_back(teacherFor(owner, classes[t], t + 1));
    // Sized beforehand, so every thread writes to its own place and no lock is needed; adding to
    // the vector from the threads would need one.
    std::vector<double> each(together);
    std::vector<QThread*> threads;
    for (int t = 0; t < together; ++t) {
        threads.push_back(QThread::create([&, t] {
            // Started inside the thread and around the whole of readClass, so here connecting does
            // count, unlike in the medians above. The times readClass returns are not used.
            QElapsedTimer clock;
            clock.start();
            readClass(logins[t], classes[t], 1);
            each[t] = clock.nsecsElapsed() / 1e6;
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    out << QStringLiteral(
               "%1 teachers at once, each her table and CSV rows: median %2 ms, "
               "slowest %3 ms")
               .arg(together)
               .arg(median(each), 0, 'f', 1)
               .arg(*std::max_element(each.begin(), each.end()), 0, 'f', 1)
        << Qt::endl;
    return 0;
}

// --forget-child's work for one child of the filled year, as the owner.
int forget(QSqlDatabase db) {
    // The child with the lowest id in the filled year. Without a filled year there is no row and
    // the result is 1. Once a child has been erased, a next call finds the one after it.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT school, class, name FROM kwaffels.child"
                                   " WHERE school = 'Jaarschool' ORDER BY id LIMIT 1")) ||
        !query.next())
        return 1;
    const QString school = query.value(0).toString(), className = query.value(1).toString(),
                  name = query.value(2).toString();
    // Started after the lookup, so only the erasing is timed.
    QElapsedTimer clock;
    clock.start();
    QSqlQuery erase(db);
    erase.prepare(QStringLiteral("SELECT kwaffels.forget_child(?, ?, ?)"));
    erase.addBindValue(school);
    erase.addBindValue(className);
    erase.addBindValue(name);
    // The function answers with one row holding the number of answers erased, so next() must
    // succeed before value(0) can be read.
    if (!erase.exec() || !erase.next()) {
        out << "forget failed: " << erase.lastError().text() << Qt::endl;
        return 1;
    }
    out << QStringLiteral("forgetting one child (%1 answers): %2 ms")
               .arg(erase.value(0).toLongLong())
               .arg(clock.nsecsElapsed() / 1e6, 0, 'f', 1)
        << Qt::endl;
    return 0;
}

// The owner's retention keeping this school year only: the year before goes.
int retention(QSqlDatabase db) {
    // Set before apply(), which is given no number of years itself.
    if (!ServerRetention::setKeepYears(db, 1).ok()) return 1;
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("SELECT n_dead_tup FROM pg_stat_user_tables"
                       " WHERE relname = 'answer_other'"));
    QElapsedTimer clock;
    clock.start();
    const ServerRetention::Applied applied = ServerRetention::apply(db);
    // Read straight after apply(), before anything is printed.
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!applied.ok()) {
        out << applied.error << Qt::endl;
        return 1;
    }
    out << QStringLiteral(
               "retention of %1 school year(s) dropped: %2 answers, %3 series, %4 "
               "children in %5 ms")
               .arg(applied.years)
               .arg(applied.answers)
               .arg(applied.series)
               .arg(applied.children)
               .arg(ms, 0, 'f', 0)
        << Qt::endl;
    return 0;
}

// Computers at a child's pace: each a thread with the game's own sending worker and an answer
// every `intervalMs` (first at a random moment), for `seconds`; then every answer's delay from
// its moment to its arrival, as the server dated it.
int pace(int computers, int seconds, int intervalMs, const QString& label) {
    // A class name of its own for this run, by which the query at the end finds this run's answers
    // and no others.
    const QString className = QStringLiteral("pace-%1").arg(QUuid::createUuid().toString());
    const SchoolSettings settings = settingsFor(BenchSchool, className);
    std::vector<std::unique_ptr<MemoryHistory>> histories;
    std::vector<QThread*> threads;
    std::vector<SyncWorker*> workers;
    // Shared by the handlers of all workers, which run in different threads: the counter is
    // atomic, and the list of texts has a mutex.
    std::atomic<int> problems{0};
    QStringList someProblems;
    QMutex problemMutex;
    for (int c = 0; c < computers; ++c) {
        histories.push_back(std::make_unique<MemoryHistory>());
        // A plain pointer for the worker's function to keep. Each history has its own place on the
        // heap, so it stays where it is when the vector grows, and the vector outlives the
        // threads.
        MemoryHistory* history = histories.back().get();
        // Made without a parent, because an object with a parent cannot be moved to another
        // thread.
        auto* worker = new SyncWorker(
            settings,
            ComputerIdentity{QStringLiteral("pace-%1").arg(c), QStringLiteral("pc-%1").arg(c)},
            [history] { return history->source(); }, SyncWorker::Timing{});
        auto* thread = new QThread;
        // 1 MB each instead of the system's default, so 600 computers reserve about 600 MB for
        // their stacks.
        thread->setStackSize(1024 * 1024);
        worker->moveToThread(thread);
        // With the worker as context the handler runs in the worker's thread, so several can run
        // at once. Every problem is counted, but only the first three different texts are kept for
        // the report.
        QObject::connect(worker, &SyncWorker::problem, worker, [&](const QString& p) {
            ++problems;
            const QMutexLocker lock(&problemMutex);
            if (someProblems.size() < 3 && !someProblems.contains(p)) someProblems << p;
        });
        thread->start();
        // Queued, so start() runs in the worker's own thread once its event loop is going; a
        // direct call would run it in this one.
        QMetaObject::invokeMethod(worker, &SyncWorker::start, Qt::QueuedConnection);
        threads.push_back(thread);
        workers.push_back(worker);
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> next(computers);
    // From 0 up to but not including the interval, which must be above 0. With 600 computers and
    // 5,000 ms this spreads the load to about 120 answers/s instead of 600 at the same moment.
    for (int c = 0; c < computers; ++c) next[c] = QRandomGenerator::global()->bounded(intervalMs);
    std::vector<int> given(computers, 0);
    std::vector<QString> seriesOf(computers);
    qint64 total = 0;
    // This one thread plays all the children; the workers only send.
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const qint64 now = clock.elapsed();
        for (int c = 0; c < computers; ++c) {
            if (next[c] > now) continue;
            if (given[c] % 50 == 0)
                seriesOf[c] = QUuid::createUuid().toString(QUuid::WithoutBraces);
            HistoryRow answer =
                MemoryHistory::answer(QStringLiteral("kind %1").arg(c), seriesOf[c], given[c]);
            // The start of the delay, by this computer's clock, while the end is dated by the
            // server's, so the figures count on the two clocks agreeing.
            answer.shownAt = QDateTime::currentDateTimeUtc();
            histories[c]->add(answer);
            // After add(), so the woken worker finds the answer waiting.
            QMetaObject::invokeMethod(workers[c], &SyncWorker::wake, Qt::QueuedConnection);
            ++given[c];
            ++total;
            // Counted from the planned moment, not from now, so a late round does not slow the
            // pace: due at 1,000 and noticed at 1,018, the next is still due at 6,000.
            next[c] += intervalMs;
        }
        // A round can notice an answer some 20 ms late, but shownAt is set when the answer is
        // given, so this wait does not add to the measured delay.
        QThread::msleep(20);
    }
    // A minute at most for the last ones.
    QElapsedTimer rest;
    rest.start();
    const auto unsent = [&] {
        qint64 n = 0;
        for (const auto& history : histories) n += history->unsentCount();
        return n;
    };
    while (unsent() > 0 && rest.elapsed() < 60000) QThread::msleep(100);
    // Counted before finish() is called, so it tells what was left when the waiting ended.
    const qint64 left = unsent();
    for (int c = 0; c < computers; ++c) {
        // Waits until finish() has run in the worker's thread. Only then may the deletion be
        // posted and the event loop told to stop; the worker is deleted in its own thread, at the
        // latest when that thread ends.
        QMetaObject::invokeMethod(workers[c], &SyncWorker::finish, Qt::BlockingQueuedConnection);
        workers[c]->deleteLater();
        threads[c]->quit();
    }
    // Apart from the loop above, so all threads have been told to stop before the first wait.
    // After this no handler can touch the problem list any more, and it is read below without the
    // lock.
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    ServerConnection connection(settingsFor(BenchSchool, QStringLiteral("-")));
    if (!connection.open()) return 1;
    QSqlQuery query(connection.database());
    // Delays in seconds. percentile_cont interpolates between values: of 1, 2, 3 and 4 s the p50
    // is 2.5. If nothing arrived the count is 0 and the delays are null, which print as 0.00.
    query.prepare(QStringLiteral(
        "SELECT count(*),"
        " percentile_cont(0.5) WITHIN GROUP (ORDER BY d), percentile_cont(0.95) WITHIN GROUP"
        " (ORDER BY d), max(d) FROM (SELECT extract(epoch FROM a.received_at - a.shown_at) AS d"
        " FROM kwaffels.answer a JOIN kwaffels.child c ON c.id = a.child_id"
        " WHERE c.school = ? AND c.class = ?) delays"));
    query.addBindValue(BenchSchool);
    query.addBindValue(className);
    if (!query.exec() || !query.next()) {
        out << query.lastError().text() << Qt::endl;
        return 1;
    }
    // 600 computers with an answer every 5 s for 60 s give about 7,200 answers, or 120 a second.
    // The rate divides by the planned seconds, although answers that came in during the extra
    // minute count too.
    const qint64 arrived = query.value(0).toLongLong();
    out << QStringLiteral(
               "%1: %2 computers, an answer every %3 s each for %4 s: %5 answers given, %6 "
               "arrived (%7 answers/s); delay p50 %8 s, p95 %9 s, max %10 s; %11 not sent "
               "after a minute more; %12 problems reported%13")
               .arg(label)
               .arg(computers)
               .arg(intervalMs / 1000.0)
               .arg(seconds)
               .arg(total)
               .arg(arrived)
               .arg(arrived / double(seconds), 0, 'f', 0)
               .arg(query.value(1).toDouble(), 0, 'f', 2)
               .arg(query.value(2).toDouble(), 0, 'f', 2)
               .arg(query.value(3).toDouble(), 0, 'f', 2)
               .arg(left)
               .arg(problems.load())
               .arg(someProblems.isEmpty()
                        ? QString()
                        : QStringLiteral(" (") + someProblems.join(QStringLiteral(" | ")) + u')')
        << Qt::endl;
    return 0;
}
}  // namespace

// Commands that open their own connections return first; the others share the one opened below.
// The exit code is 0 when done, 1 on a failure and 2 for an unknown command, so a script can tell
// them apart.
int main(int argc, char* argv[]) {
    // Must exist before the first connection, since Qt loads its database drivers as plugins
    // through the application object.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value() allows for a missing argument, so a call without a command runs on to the usage
    // line.
    const QString what = args.value(1);
    if (what == QStringLiteral("rate"))
        return rate(args.value(2, QStringLiteral("20")).toInt(),
                    args.value(3, QStringLiteral("1000")).toInt(),
                    args.value(4, QString::number(AnswerSender::DefaultBatchSize)).toInt());
    if (what == QStringLiteral("class"))
        return classTable(args.value(2, QStringLiteral("9")).toInt());
    if (what == QStringLiteral("pace"))
        return pace(args.value(2, QStringLiteral("600")).toInt(),
                    args.value(3, QStringLiteral("60")).toInt(),
                    args.value(4, QStringLiteral("5000")).toInt(),
                    args.value(5, QStringLiteral("pace")));
    if (what == QStringLiteral("teachers"))
        return teachers(args.value(2, QStringLiteral("9")).toInt(),
                        args.value(3, QStringLiteral("8")).toInt());

    // Also reached by an unknown command, so the usage line appears only when the server can be
    // reached.
    ServerConnection connection(settingsFor(BenchSchool, QStringLiteral("-")));
    if (!connection.open()) {
        out << connection.message() << Qt::endl;
        return 1;
    }
    if (what == QStringLiteral("init")) {
        const ServerSchema::State state = ServerSchema::install(connection.database());
        if (!state.ok()) out << state.error << Qt::endl;
        return state.ok() ? 0 : 1;
    }
    // No defaults here: a number left out or unreadable becomes 0.
    if (what == QStringLiteral("fill"))
        return fill(connection.database(), args.value(2).toInt(), args.value(3).toInt(),
                    args.value(4).toInt());
    if (what == QStringLiteral("size")) return size(connection.database());
    if (what == QStringLiteral("forget")) return forget(connection.database());
    if (what == QStringLiteral("retention")) return retention(connection.database());
    out << "usage: bench_schoolserver init | rate N A [B] | fill C D P | class R | size |"
           " pace N S I [L] | teachers R T | forget | retention"
        << Qt::endl;
    return 2;
}
