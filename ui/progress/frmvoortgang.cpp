/*
 * Connects the widgets of one child's progress screen to the history behind them. Choosing a child
 * runs the queries, hands the results to the layout and remembers the name; the exports and the
 * erasing work on that remembered name. A change of time choice renews only the parts that depend
 * on it. The teacher's table is a separate object sharing the same queries, and it is closed,
 * reloaded and destroyed along with what happens here.
 */
#include "ui/progress/frmvoortgang.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>

#include "core/base/childname.h"
#include "core/base/clock.h"
#include "core/game/gamesession.h"
#include "core/history/historydatabase.h"
#include "core/history/historyratingstore.h"
#include "core/rating/skillratings.h"
#include "core/school/sync/syncstatus.h"
#include "ui/progress/progresslayout.h"
#include "ui/progress/teachertable.h"

namespace {

// The history opens on first use; one that cannot be opened reads as empty.
HistoryDatabase& opened(HistoryDatabase& history) {
    // Any status other than Closed is left alone, so a history that is already open is simply
    // passed through.
    if (history.status() == HistoryDatabase::Status::Closed) history.open();
    return history;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// history_ and clock_ must be declared before queries_, and those before the objects built from
// them. game.history() is dereferenced and must not be null.
frmVoortgang::frmVoortgang(const Services& services, GameSession& game, const QString& child,
                           QWidget* parent)
    : QWidget(parent),
      services_(services),
      history_(opened(*game.history())),
      clock_(game.clock()),
      queries_(history_, clock_),
      files_(*services_.dialogs, history_, queries_, clock_),
      eraser_(*services_.dialogs, history_, services_.school.serverSet()),
      child_(child),
      layout_(new ProgressLayout(this)),
      table_(
          new TeacherTable(this, services_.school, *services_.dialogs, queries_, files_, clock_)) {
    connect(&game, &GameSession::synced, this, &frmVoortgang::showLastSync);
    connect(layout_, &ProgressLayout::childChosen, this, &frmVoortgang::showChild);
    connect(layout_, &ProgressLayout::timeChoiceChanged, this, &frmVoortgang::refreshTime);
    connect(layout_, &ProgressLayout::tableClicked, this, &frmVoortgang::openTeacherTable);
    // Captures this rather than the name, so that the export uses the child selected at the moment
    // of the click.
    connect(layout_, &ProgressLayout::csvClicked, this, [this] { files_.askCsv(this, child_); });
    connect(layout_, &ProgressLayout::pdfClicked, this, [this] { files_.askPdf(this, child_); });
    connect(layout_, &ProgressLayout::eraseClicked, this, &frmVoortgang::eraseHistory);
    connect(layout_, &ProgressLayout::closeClicked, this, &QWidget::close);
    // The list has to be filled first, because showChild() selects from it.
    fillChildren();
    showChild(child);
    // Kept beside the history, by the sending thread.
    if (services_.school.serverSet())
        showLastSync(SyncStatus(QFileInfo(history_.path()).absolutePath()).lastSync());
}

// The table goes first: its window reads the figures of this screen.
frmVoortgang::~frmVoortgang() { delete table_; }

void frmVoortgang::showLastSync(const QDateTime& when) {
    // The synced signal is connected whether or not a server is set, so the check is needed here
    // too.
    if (!services_.school.serverSet()) return;
    layout_->showSyncText(SyncStatus::text(when, clock_.now()));
}

void frmVoortgang::fillChildren() {
    QStringList names;
    for (const HistoryQueries::Child& c : queries_.children()) names << c.name;
    // Compares keys rather than spelling, so a name that differs from a listed one but has the
    // same key is not added a second time.
    const auto known = [&](const QString& name) {
        for (const QString& n : names)
            if (ChildName::key(n) == ChildName::key(name)) return true;
        return false;
    };
    // The child playing now is there before her first answer is.
    if (!child_.trimmed().isEmpty() && !known(child_)) names << child_.trimmed();
    names.sort(Qt::CaseInsensitive);
    layout_->setChildren(names);
}

void frmVoortgang::showChild(const QString& child) {
    // Takes what the layout returns, not the argument, so the queries below match the child that
    // is actually selected.
    child_ = layout_->selectChild(child.trimmed());
    layout_->showTitle(child_);
    layout_->showGroups(queries_.groups(child_));
    // What she would have right now, from her rating and the skills' (practice "op maat").
    SkillRatings ratings;
    // Loaded anew for every child into a local object, so no ratings of the previous child linger.
    ratings.load(HistoryRatingStore(history_), child_);
    for (const SkillGroup group : SkillGroups::all())
        setPredicted(group, ratings.predictedShare(group));
    refreshTime();
}

// The timeline depends on both span and step, the mistakes on the span alone. Both are read from
// the layout at this moment, so the caller passes nothing.
void frmVoortgang::refreshTime() {
    layout_->showTimeline(queries_.timeline(child_, layout_->span(), layout_->step()));
    layout_->showMistakes(
        queries_.topMistakes(child_, ProgressLayout::ShownMistakes, layout_->span()),
        layout_->span());
}

// The layout addresses a group by its position in SkillGroups::all(). An absent share is passed on
// as it is, not turned into zero.
void frmVoortgang::setPredicted(SkillGroup group, std::optional<double> share) {
    layout_->showPredicted(int(SkillGroups::all().indexOf(group)), share);
}

void frmVoortgang::eraseHistory() {
    if (!eraser_.askAndErase(this, child_)) return;
    // Rebuilt before showing the child again: with her history gone the queries may no longer list
    // her, but fillChildren() adds the current child back, so she can still be selected.
    fillChildren();
    showChild(child_);
    table_->reload();
}

void frmVoortgang::openTeacherTable() { table_->open(); }

frmOverzicht* frmVoortgang::teacherTable() const { return table_->window(); }

void frmVoortgang::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reached by Escape and the close button alike, as both call close(). The table's window goes
// first, so that it does not stay behind on its own, and closed() is sent last.
void frmVoortgang::closeEvent(QCloseEvent* event) {
    table_->close();
    event->accept();
    emit closed();
}
