#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/school/classroom/classtable.h"
#include "core/school/server/schoolsettings.h"

class ClassLive;
class ClassReader;
class FocusPicker;
class LiveClassView;
class Clock;
class Dialogs;
class HistoryQueries;
class ProgressExport;
class QTimer;
class QWidget;
class frmOverzicht;

// The teacher's table of the progress screen and its files for the whole class. With a school
// server set, both read the whole class there and fall back to this computer's children, saying
// so, when it cannot be reached; without one they keep to this computer. With the teacher's
// login the class of today is shown above it, live, with her choice for op maat.
class TeacherTable : public QObject {
    Q_OBJECT
public:
    TeacherTable(QWidget* screen, const SchoolSettings& school, Dialogs& dialogs,
                 const HistoryQueries& queries, ProgressExport& files, const Clock& clock);
    ~TeacherTable() override;

    // Opens the table's window (made on first use) and reads it afresh.
    void open();
    // Reads it afresh when it is open (after a child's history is erased).
    void reload();
    void close();
    // The table's window; none till it is first opened.
    frmOverzicht* window() const;

private:
    void load();
    // The class's CSV or PDF, from the server's rows once they are read.
    void saveClass(bool pdf);
    void classRowsRead(const ClassTable::Rows& rows);
    QWidget* over() const;
    // On a teacher's computer (her login reads the class): the class today, live, and her
    // focus for op maat.
    void startLive();

    QWidget* screen_;
    SchoolSettings school_;
    Dialogs& dialogs_;
    const HistoryQueries& queries_;
    ProgressExport& files_;
    const Clock& clock_;
    QPointer<frmOverzicht> table_;
    ClassReader* reader_ = nullptr;  // only with a school server
    QString pendingFile_;            // the class's export, waiting for the server's rows
    bool pendingPdf_ = false;
    ClassLive* live_ = nullptr;
    QPointer<LiveClassView> liveView_;
    QPointer<FocusPicker> focusPicker_;
    // A table opened while the server was away asks again, waiting longer each time.
    static constexpr int FirstRetryMs = 5000;
    static constexpr int MaxRetryMs = 60000;
    QTimer* retry_ = nullptr;
    int retryMs_ = 0;
    // The 30 days' table read again after the class's live part was.
    static constexpr int ThirtyDaysMs = 10000;
    QTimer* followUp_ = nullptr;
    QElapsedTimer sinceThirtyDays_;
};
