#include "ui/progress/teachertable.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/base/clock.h"
#include "core/history/historyqueries.h"
#include "core/school/classroom/classlive.h"
#include "ui/common/dialogs.h"
#include "ui/progress/classreader.h"
#include "ui/progress/focuspicker.h"
#include "ui/progress/frmoverzicht.h"
#include "ui/progress/liveclassview.h"
#include "ui/progress/progressexport.h"

TeacherTable::TeacherTable(QWidget* screen, const SchoolSettings& school, Dialogs& dialogs,
                           const HistoryQueries& queries, ProgressExport& files, const Clock& clock)
    : QObject(screen),
      screen_(screen),
      school_(school),
      dialogs_(dialogs),
      queries_(queries),
      files_(files),
      clock_(clock) {
    if (!school_.serverSet()) return;
    followUp_ = new QTimer(this);
    followUp_->setSingleShot(true);
    connect(followUp_, &QTimer::timeout, this, [this] {
        if (!table_) return;
        sinceThirtyDays_.start();
        reader_->readTable(clock_.now());
    });
    reader_ = new ClassReader(school_, this);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, [this] {
        if (table_ && table_->isVisible()) reader_->readTable(clock_.now());
    });
    connect(reader_, &ClassReader::tableRead, this, [this](const ClassTable::Table& table) {
        if (!table_) return;
        if (table.error.isEmpty()) {
            retryMs_ = 0;
            table_->showRows(table.rows);
            table_->setSourceText(ClassTable::serverText(school_));
            startLive();
        } else if (live_) {
            // The live part above says that the server is away; this table stays as last
            // read, and the next fresh read of the class brings it up to date.
        } else {
            table_->refresh();
            // A pupil's computer reads its own children only; a teacher's says why the server
            // is not read, and tries again by itself while the table is open.
            table_->setSourceText(ClassTable::fallbackText(table));
            if (!table.notTeacher) {
                retryMs_ = retryMs_ == 0 ? FirstRetryMs : std::min(retryMs_ * 2, MaxRetryMs);
                retry_->start(retryMs_);
            }
        }
    });
    connect(reader_, &ClassReader::rowsRead, this, &TeacherTable::classRowsRead);
}

TeacherTable::~TeacherTable() {
    // The live reading first: it reports into the table's window.
    delete live_;
    delete table_;
}

void TeacherTable::startLive() {
    if (live_ || !table_) return;
    live_ = new ClassLive(school_);
    live_->setClock(clock_);
    // The 30 days' table follows the class too, read again after a fresh read of the class
    // (at most once per ThirtyDaysMs, since it reads every answer of a month).
    sinceThirtyDays_.start();
    connect(live_, &ClassLive::freshRead, this, [this] {
        if (!table_ || followUp_->isActive()) return;
        followUp_->start(int(std::max<qint64>(0, ThirtyDaysMs - sinceThirtyDays_.elapsed())));
    });
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    liveView_ = new LiveClassView(part);
    focusPicker_ = new FocusPicker(clock_.now().date(), part);
    layout->addWidget(liveView_, 1);
    layout->addWidget(focusPicker_);
    table_->addLivePart(part);
    connect(live_, &ClassLive::changed, this, [this] {
        if (!liveView_) return;
        if (live_->problem().isEmpty())
            liveView_->showChildren(live_->children(), live_->readAt());
        else
            liveView_->showProblem(live_->problem());
    });
    connect(live_, &ClassLive::focusChanged, this, [this] {
        if (focusPicker_ && live_->focus()) focusPicker_->showCurrent(*live_->focus());
    });
    connect(live_, &ClassLive::focusWritten, this, [this](const QString& error) {
        if (focusPicker_) focusPicker_->showWritten(error);
    });
    connect(focusPicker_, &FocusPicker::focusChosen, live_, &ClassLive::writeFocus);
    live_->start();
}

frmOverzicht* TeacherTable::window() const { return table_; }

void TeacherTable::open() {
    if (!table_) {
        table_ = new frmOverzicht(queries_);
        connect(table_, &frmOverzicht::csvRequested, this, [this] { saveClass(false); });
        connect(table_, &frmOverzicht::pdfRequested, this, [this] { saveClass(true); });
    }
    load();
    table_->show();
    table_->raise();
    table_->activateWindow();
}

void TeacherTable::reload() {
    if (table_) load();
}

void TeacherTable::close() {
    if (table_) table_->close();
}

void TeacherTable::load() {
    if (!reader_) {
        table_->refresh();
        return;
    }
    // The network answers on its own time; till then the table says what it waits for.
    table_->showRows({});
    table_->setSourceText(QStringLiteral("De klas wordt van de schoolserver gelezen ..."));
    reader_->readTable(clock_.now());
}

QWidget* TeacherTable::over() const { return table_ ? static_cast<QWidget*>(table_) : screen_; }

void TeacherTable::saveClass(bool pdf) {
    const QString file = files_.askClassFile(table_, pdf);
    if (file.isEmpty()) return;
    if (!reader_) {
        if (pdf)
            files_.savePdf(screen_, file, table_->children());
        else
            files_.saveCsv(screen_, file, QString());
        return;
    }
    pendingFile_ = file;
    pendingPdf_ = pdf;
    reader_->readRows();
}

void TeacherTable::classRowsRead(const ClassTable::Rows& rows) {
    const QString file = std::exchange(pendingFile_, QString());
    if (file.isEmpty()) return;
    if (!rows.error.isEmpty()) {
        // The file still comes, with what this computer holds, and says so.
        QStringList here;
        for (const HistoryQueries::Child& c : queries_.children()) here << c.name;
        const bool saved = pendingPdf_ ? files_.savePdf(screen_, file, here)
                                       : files_.saveCsv(screen_, file, QString());
        if (saved)
            dialogs_.message(over(), ProgressExport::caption(pendingPdf_),
                             rows.notTeacher ? ClassTable::thisComputerText()
                                             : ClassTable::fallbackText(rows.error),
                             Dialogs::Icon::Exclamation);
        return;
    }
    files_.saveRows(over(), file, pendingPdf_, rows.rows);
}
