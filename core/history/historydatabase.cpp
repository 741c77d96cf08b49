#include "core/history/historydatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>
#include <atomic>

#include "core/base/clock.h"
#include "core/base/counted.h"
#include "core/base/logcategories.h"
#include "core/files/symlinkcheck.h"
#include "core/history/historysalvage.h"
#include "core/history/historyschema.h"

namespace {

// SQLite's primary result codes: another connection holds the lock; the file is no (whole)
// database.
constexpr int SqliteBusy = 5;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;
constexpr int PrimaryCodeMask = 0xff;
constexpr int RetryMinUs = 200;
constexpr int RetryMaxUs = 2000;

std::atomic<int> connections{0};

QSqlError exec(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    query.exec(statement);
    return query.lastError();
}

// The first column of the first row of a statement; an invalid value on an error.
QVariant scalar(QSqlDatabase& db, const QString& statement, QSqlError* error) {
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next()) {
        *error = query.lastError();
        return {};
    }
    return query.value(0);
}

int primaryCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & PrimaryCodeMask;
}

// Takes the write lock. SQLite's own waiting doubles its pauses up to 100 ms, and a game that
// writes answer after answer keeps the lock nearly all the time, so the other game would
// hardly ever find it free; short, frequent tries get it in turn.
QSqlError beginImmediate(QSqlDatabase& db) {
    const QDeadlineTimer deadline(HistoryDatabase::BusyTimeoutMs);
    exec(db, QStringLiteral("PRAGMA busy_timeout=0"));
    QSqlError error = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    while (primaryCode(error) == SqliteBusy && !deadline.hasExpired()) {
        QThread::usleep(QRandomGenerator::global()->bounded(RetryMinUs, RetryMaxUs + 1));
        error = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    }
    exec(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(HistoryDatabase::BusyTimeoutMs));
    return error;
}

// Switches the file to a write-ahead log. Two games that open a new history at the same moment
// both ask for it, and SQLite answers the second "busy" at once instead of waiting: it is
// asked again, in short tries as for the write lock.
QString switchToWal(QSqlDatabase& db, QSqlError* error) {
    const QDeadlineTimer deadline(HistoryDatabase::BusyTimeoutMs);
    QString mode = scalar(db, QStringLiteral("PRAGMA journal_mode=WAL"), error).toString();
    while (mode != QLatin1String("wal") && primaryCode(*error) == SqliteBusy &&
           !deadline.hasExpired()) {
        QThread::usleep(QRandomGenerator::global()->bounded(RetryMinUs, RetryMaxUs + 1));
        *error = QSqlError();
        mode = scalar(db, QStringLiteral("PRAGMA journal_mode=WAL"), error).toString();
    }
    return mode;
}

}  // namespace

const QString HistoryDatabase::UnsavedText =
    QStringLiteral("Je antwoorden konden niet bewaard worden.\r\nJe kunt gewoon verder spelen.");
const QString HistoryDatabase::DamagedText = QStringLiteral(
    "Het bestand met je antwoorden was beschadigd.\r\nHet is opzij gezet en er is een nieuw "
    "begonnen.");

QString HistoryDatabase::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

HistoryDatabase::HistoryDatabase(QString folder, const Clock& clock, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      clock_(clock),
      connectionName_(QStringLiteral("kwaffels-history-%1").arg(++connections)) {}

HistoryDatabase::~HistoryDatabase() { close(); }

QString HistoryDatabase::path() const { return QDir(folder_).filePath(fileName()); }

QSqlDatabase HistoryDatabase::connection() const {
    return isOpen() ? QSqlDatabase::database(connectionName_, false) : QSqlDatabase();
}

bool HistoryDatabase::open(Damaged damaged) {
    close();
    movedAside_.clear();
    foundDamaged_ = false;
    Outcome outcome = tryOpen();
    foundDamaged_ = outcome == Outcome::Damaged;
    if (outcome == Outcome::Damaged && damaged == Damaged::LeaveAlone) outcome = Outcome::Failed;
    if (outcome == Outcome::Damaged) {
        qCWarning(lcHistory, "De geschiedenis is beschadigd: %s", qPrintable(lastError_));
        outcome = replaceDamaged() ? tryOpen() : Outcome::Failed;
    }
    if (outcome != Outcome::Ok) {
        close();
        status_ = Status::Unavailable;
        fail(lastError_);
        return false;
    }
    status_ = Status::Open;
    return true;
}

void HistoryDatabase::close() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
    status_ = Status::Closed;
}

HistoryDatabase::Outcome HistoryDatabase::tryOpen() {
    if (!QDir().mkpath(folder_)) {
        lastError_ = QStringLiteral("%1 kan niet gemaakt worden").arg(folder_);
        return Outcome::Failed;
    }
    // SQLite follows links, for the database and the files it keeps beside it.
    const QString file = path();
    const QString link =
        SymlinkCheck::firstLink({file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"),
                                 file + QStringLiteral("-journal")});
    if (!link.isEmpty()) {
        lastError_ =
            QStringLiteral("%1 is een symbolische koppeling; die blijft ongemoeid").arg(link);
        return Outcome::Failed;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    if (!db.isValid()) {
        lastError_ = QStringLiteral("het SQLite-stuurprogramma van Qt SQL ontbreekt");
        return Outcome::Failed;
    }
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        lastError_ =
            QStringLiteral("%1 kan niet geopend worden: %2").arg(file, db.lastError().text());
        return Outcome::Failed;
    }
    // Looked at before anything is changed: a file that is damaged, not a history, or from a
    // newer Kwaffels is left as it was found.
    QSqlError error;
    const QVariant check = scalar(db, QStringLiteral("PRAGMA quick_check(1)"), &error);
    if (check.toString() != QLatin1String("ok")) {
        lastError_ = QStringLiteral("%1 doorstaat de controle niet: %2")
                         .arg(file, error.isValid() ? error.text() : check.toString());
        return error.isValid() && !damaging(error) ? Outcome::Failed : Outcome::Damaged;
    }
    // The version and the tables in one statement, so both come from the same moment: another
    // game may be making the history between two reads.
    QSqlQuery state(db);
    if (!state.exec(QStringLiteral("SELECT user_version, (SELECT count(*) FROM sqlite_master)"
                                   " FROM pragma_user_version")) ||
        !state.next()) {
        lastError_ =
            QStringLiteral("%1 kan niet gelezen worden: %2").arg(file, state.lastError().text());
        return damaging(state.lastError()) ? Outcome::Damaged : Outcome::Failed;
    }
    const int version = state.value(0).toInt();
    const int tables = state.value(1).toInt();
    state.finish();
    if (version > HistorySchema::Version) {
        lastError_ =
            QStringLiteral("%1 heeft versie %2, van een nieuwere Kwaffels; die blijft ongemoeid")
                .arg(file)
                .arg(version);
        return Outcome::Failed;
    }
    if (version == 0 && tables > 0) {
        lastError_ = QStringLiteral("%1 heeft tabellen maar geen versie: dit is geen geschiedenis")
                         .arg(file);
        return Outcome::Damaged;
    }
    const QString mode = switchToWal(db, &error);
    if (mode != QLatin1String("wal")) {
        lastError_ = QStringLiteral("%1: geen WAL-journaal: %2").arg(file, error.text());
        return damaging(error) ? Outcome::Damaged : Outcome::Failed;
    }
    // A deleted child's rows are overwritten, not only unlinked.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("PRAGMA foreign_keys=ON"),
          QStringLiteral("PRAGMA secure_delete=ON")}) {
        error = exec(db, pragma);
        if (error.isValid()) {
            lastError_ = QStringLiteral("%1: %2").arg(pragma, error.text());
            return damaging(error) ? Outcome::Damaged : Outcome::Failed;
        }
    }
    if (version == HistorySchema::Version) return Outcome::Ok;
    return prepareSchema();
}

HistoryDatabase::Outcome HistoryDatabase::prepareSchema() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlError error;
    // Tables are rebuilt by a migration, which the foreign keys would stop halfway; they can
    // only be switched outside a transaction.
    exec(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
    QString failure;
    error = beginImmediate(db);
    bool done = !error.isValid();
    if (done) {
        // Another game may have made or migrated the file since the version was read.
        const int now = scalar(db, QStringLiteral("PRAGMA user_version"), &error).toInt();
        if (now == 0)
            done = HistorySchema::create(db, &failure);
        else if (now < HistorySchema::Version)
            done = HistorySchema::migrate(db, now, &failure);
        if (done && now != HistorySchema::Version)
            done = !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(HistorySchema::Version))
                        .isValid();
        QSqlQuery orphans(db);
        done = done && orphans.exec(QStringLiteral("PRAGMA foreign_key_check")) && !orphans.next();
        orphans.finish();
        if (done) error = exec(db, QStringLiteral("COMMIT"));
        done = done && !error.isValid();
        if (!done) exec(db, QStringLiteral("ROLLBACK"));
    }
    exec(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    if (done) return Outcome::Ok;
    lastError_ = QStringLiteral("%1 cannot be brought to version %2: %3")
                     .arg(path())
                     .arg(HistorySchema::Version)
                     .arg(failure.isEmpty() ? error.text() : failure);
    return Outcome::Failed;
}

bool HistoryDatabase::moveAside() {
    close();
    const QString file = path();
    const QString stamp = clock_.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (QFileInfo::exists(file) && !QFile::rename(file, target)) {
        lastError_ = QStringLiteral("%1 is damaged and cannot be moved aside").arg(file);
        return false;
    }
    // The log beside it belongs to the damaged file; the shared-memory index is rebuilt.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")})
        if (QFileInfo::exists(file + suffix)) QFile::rename(file + suffix, target + suffix);
    QFile::remove(file + QStringLiteral("-shm"));
    qCWarning(lcHistory, "De beschadigde geschiedenis staat nu in %s", qPrintable(target));
    movedAside_ = target;
    if (notice_.isEmpty()) notice_ = DamagedText;
    return true;
}

bool HistoryDatabase::replaceDamaged() {
    close();
    const QString file = path();
    // A name of this process's own, so two games that find the damage at once do not write
    // into one file.
    const QString fresh = QStringLiteral("%1.salvage-%2-%3")
                              .arg(file)
                              .arg(QCoreApplication::applicationPid())
                              .arg(connectionName_.section(u'-', -1));
    const HistorySalvage::Result saved = HistorySalvage::copy(file, fresh);
    if (!saved.copied) {
        qCWarning(lcHistory, "Uit de beschadigde geschiedenis is niets gered: %s",
                  qPrintable(saved.error));
        return moveAside();
    }
    if (notice_.isEmpty() && saved.answers > 0) notice_ = salvagedText(saved.answers);
    if (!moveAside() || !QFile::rename(fresh, file)) {
        QFile::remove(fresh);
        // Moved aside but no new file in its place: the next open starts an empty one.
        return !movedAside_.isEmpty();
    }
    salvaged_ = saved.answers;
    qCWarning(lcHistory, "%s uit de beschadigde geschiedenis gered in een nieuwe",
              qPrintable(Counted::of(saved.answers, QStringLiteral("antwoord"),
                                     QStringLiteral("antwoorden"))));
    return true;
}

QString HistoryDatabase::salvagedText(int answers) {
    return QStringLiteral(
               "Het bestand met je antwoorden was beschadigd.\r\n%1 %2 gered en in "
               "een nieuw bestand gezet; het oude is opzij gezet.")
        .arg(Counted::of(answers, QStringLiteral("antwoord"), QStringLiteral("antwoorden")),
             answers == 1 ? QStringLiteral("is") : QStringLiteral("zijn"));
}

bool HistoryDatabase::write(const Work& work) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isOpen()) {
            fail(QStringLiteral("%1 is not open").arg(path()));
            return false;
        }
        QSqlDatabase db = connection();
        QSqlError error = beginImmediate(db);
        if (!error.isValid()) {
            error = work(db);
            if (!error.isValid()) error = exec(db, QStringLiteral("COMMIT"));
            if (!error.isValid()) return true;
            exec(db, QStringLiteral("ROLLBACK"));
        }
        lastError_ = QStringLiteral("%1: %2").arg(path(), error.text());
        if (attempt == 0 && damaging(error)) {
            // Found damaged while playing: a new file takes this answer and the next ones.
            qCWarning(lcHistory, "De geschiedenis is beschadigd: %s", qPrintable(lastError_));
            db = QSqlDatabase();
            if (replaceDamaged() && tryOpen() == Outcome::Ok) {
                status_ = Status::Open;
                continue;
            }
            close();
            status_ = Status::Unavailable;
        }
        fail(lastError_);
        return false;
    }
    return false;
}

void HistoryDatabase::reportProblem(const QString& what) { fail(what); }

std::optional<QString> HistoryDatabase::takeNotice() {
    if (told_ || notice_.isEmpty()) return std::nullopt;
    told_ = true;
    return notice_;
}

void HistoryDatabase::fail(const QString& what) {
    lastError_ = what;
    qCWarning(lcHistory, "Geschiedenis: %s", qPrintable(what));
    if (notice_.isEmpty()) notice_ = UnsavedText;
}

bool HistoryDatabase::damaging(const QSqlError& error) {
    const int code = primaryCode(error);
    return code == SqliteCorrupt || code == SqliteNotADatabase;
}
