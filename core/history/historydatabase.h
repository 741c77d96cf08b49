#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <optional>

class Clock;

// The history file, history.sqlite in the user's data folder, and one connection to it: SQLite
// in WAL mode with synchronous=FULL and foreign keys, so that a commit is on the disk when it
// returns. Each thread that reads or writes the history opens its own.
//
// A history that cannot be opened or written never stops the game: the calls report false
// and the game goes on. A damaged file is moved aside (history.sqlite.damaged-<time>) and a
// new one started with every row that could still be read of it (see HistorySalvage). The
// first problem of a run leaves one notice for the player.
class HistoryDatabase : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Closed,       // not opened yet
        Open,         // reads and writes
        Unavailable,  // could not be opened: every call does nothing
    };

    // How long a write waits for another game's write before it gives up.
    static constexpr int BusyTimeoutMs = 2000;

    // The user's data folder (~/.local/share/Kwaffels).
    static QString defaultFolder();
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    // folder: where history.sqlite lives (made when missing).
    HistoryDatabase(QString folder, const Clock& clock, QObject* parent = nullptr);
    ~HistoryDatabase() override;
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // What open() does with a damaged file: the game moves it aside and starts a new one; a
    // reader beside the game (the school sync's thread) leaves that to the game.
    enum class Damaged { MoveAside, LeaveAlone };

    // Opens the file, making, migrating or replacing it as needed. False: Unavailable.
    bool open(Damaged damaged = Damaged::MoveAside);
    void close();

    Status status() const { return status_; }
    bool isOpen() const { return status_ == Status::Open; }
    QString path() const;
    // What went wrong last, in English, for the log.
    const QString& lastError() const { return lastError_; }
    // Where open() put a damaged file; empty when it found none.
    const QString& movedAside() const { return movedAside_; }
    // The answers saved from the last damaged file into the new one.
    int salvaged() const { return salvaged_; }
    // The last open() found the file damaged (also when it left it alone).
    bool foundDamaged() const { return foundDamaged_; }

    // The connection for reads; invalid unless open.
    QSqlDatabase connection() const;

    // A write: work runs inside BEGIN IMMEDIATE ... COMMIT and returns its first error (or
    // none). On any error the transaction is rolled back and false returned; a file found
    // damaged is moved aside and the work tried once more on a new one.
    using Work = std::function<QSqlError(QSqlDatabase&)>;
    bool write(const Work& work);

    // Records a problem a caller met while reading or writing.
    void reportProblem(const QString& what);

    // The message for the player about the first problem of this run, in Dutch: given once,
    // then never again.
    std::optional<QString> takeNotice();

    static const QString UnsavedText;
    static const QString DamagedText;
    // The notice when answers were saved from a damaged file.
    static QString salvagedText(int answers);

private:
    enum class Outcome { Ok, Failed, Damaged };
    Outcome tryOpen();
    Outcome prepareSchema();
    bool moveAside();
    bool replaceDamaged();
    void fail(const QString& what);
    static bool damaging(const QSqlError& error);

    QString folder_;
    const Clock& clock_;
    QString connectionName_;
    Status status_ = Status::Closed;
    QString lastError_;
    QString movedAside_;
    int salvaged_ = 0;
    bool foundDamaged_ = false;
    QString notice_;
    bool told_ = false;
};
