#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <memory>

#include "core/practice/practicefocus.h"
#include "core/school/classroom/classtoday.h"
#include "core/school/server/schoolsettings.h"

class QTimer;
class ServerConnection;

// The background side of the teacher's live table, on a thread of its own (see ClassLive):
// asks the server once a second how far the class's answers have come (each child's newest
// answer number, summed, and how many children the class has), and reads the class's answers
// of today again when that changed. The question is one step down an index per child, and it
// also tells a lost connection, which is made again, waiting longer each time. Two computers
// sending for one child at the same moment may commit out of order; ClassLive's refresh, now
// and then, shows such an answer then at the latest.
class ClassLiveWorker : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int pollMs = 1000;        // how often the class's newest answer is asked
        int firstRetryMs = 1000;  // after a failure; doubled up to maxRetryMs
        int maxRetryMs = 30000;
    };

    ClassLiveWorker(SchoolSettings settings, Timing timing);
    ~ClassLiveWorker() override;

    // How far the class's answers have come; two values differ when something changed.
    struct Progress {
        qint64 newest = 0;  // the sum of each child's newest answer number
        qint64 children = 0;
        QString error;  // in Dutch; empty when read
        friend bool operator==(const Progress& a, const Progress& b) {
            return a.newest == b.newest && a.children == b.children;
        }
    };
    static Progress readProgress(QSqlDatabase db, const QString& school, const QString& className);

    // The children of the class (all, also those without answers today) and today's answers,
    // as the login may read them.
    struct Read {
        QStringList children;
        QList<ClassToday::Answer> answers;
        QString error;  // the server's own words; empty when read
    };
    static Read readToday(QSqlDatabase db, const QString& school, const QString& className,
                          const QDateTime& now);

public slots:
    void start();
    void stop();
    // Reads the class and its focus afresh, though no answer came (a child erased, a focus
    // set from elsewhere); nothing while the server is away, which retries by itself.
    void refresh();
    // Stores the teacher's focus for the class (no groups: clears it); then focusWritten.
    void writeFocus(const PracticeFocus& focus);

signals:
    // A fresh table, read at `readAt`.
    void tableRead(const QList<ClassToday::Child>& children, const QDateTime& readAt);
    // The server is away or refuses (in Dutch); the worker tries again by itself.
    void problem(const QString& message);
    void stopped();
    // The class's focus as the server holds it, after each connecting and each change.
    void focusRead(const PracticeFocus& focus);
    // Empty when stored; else why not, in Dutch.
    void focusWritten(const QString& error);

private:
    void connectAndRead();
    void read();
    void poll();
    void lost(const QString& message);

    SchoolSettings settings_;
    Timing timing_;
    std::unique_ptr<ServerConnection> connection_;
    QTimer* pollTimer_ = nullptr;
    QTimer* retryTimer_ = nullptr;
    QElapsedTimer sinceRead_;
    Progress seen_;
    int retryMs_ = 0;
};
