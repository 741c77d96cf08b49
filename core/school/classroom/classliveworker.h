#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSqlDriver>
#include <memory>

#include "core/practice/practicefocus.h"
#include "core/school/classroom/classtoday.h"
#include "core/school/server/schoolsettings.h"

class QTimer;
class ServerConnection;

// The background side of the teacher's live table, on a thread of its own (see ClassLive):
// listens on the class's channel, and after a notice reads the class's answers of today again,
// at most once per redraw interval however many notices come. A quiet connection is checked
// now and then; a lost one is made again, waiting longer each time, and the table is read
// afresh, since notices sent meanwhile are gone.
class ClassLiveWorker : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int redrawMs = 1000;      // at most one read in this time
        int checkMs = 5000;       // a quiet connection is checked this often
        int firstRetryMs = 1000;  // after a failure; doubled up to maxRetryMs
        int maxRetryMs = 30000;
    };

    ClassLiveWorker(SchoolSettings settings, Timing timing);
    ~ClassLiveWorker() override;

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
    void noticed(const QString& channel);
    void read();
    void check();
    void lost(const QString& message);

    SchoolSettings settings_;
    Timing timing_;
    QString channel_;
    std::unique_ptr<ServerConnection> connection_;
    QTimer* readTimer_ = nullptr;
    QTimer* checkTimer_ = nullptr;
    QTimer* retryTimer_ = nullptr;
    QElapsedTimer sinceRead_;
    int retryMs_ = 0;
};
