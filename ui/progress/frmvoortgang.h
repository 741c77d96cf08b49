#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/history/historyqueries.h"
#include "core/practice/skill.h"
#include "ui/common/services.h"
#include "ui/progress/historyeraser.h"
#include "ui/progress/progressexport.h"

class Clock;
class GameSession;
class HistoryDatabase;
class ProgressLayout;
class TeacherTable;
class frmOverzicht;

// The progress screen: how the child playing now (or any other child in the history) does per
// skill group, over time, and which mistakes come back most; with the teacher's table, the
// exports and the deletion of a child's history. Every figure comes from HistoryQueries; the
// controls live in ProgressLayout, the table in TeacherTable, the files in ProgressExport.
class frmVoortgang : public QWidget {
    Q_OBJECT
public:
    // The session's history (there must be one; it is opened here when still closed) and clock;
    // its school sync's rounds show as they end.
    frmVoortgang(const Services& services, GameSession& game, const QString& child,
                 QWidget* parent = nullptr);
    ~frmVoortgang() override;

    // Shows a child's figures; the combo box follows.
    void showChild(const QString& child);
    QString shownChild() const { return child_; }

    // "Zoveel procent heb je nu waarschijnlijk goed": the predicted share right of a skill group (0
    // to 1), shown beside its bar; nothing clears it.
    void setPredicted(SkillGroup group, std::optional<double> share);

    // With a school server set, the table reads the whole class there (falling back to this
    // computer's children when it cannot be reached), and so does its CSV.
    void openTeacherTable();
    // The teacher's table's window, once opened.
    frmOverzicht* teacherTable() const;
    // When this computer's answers last all reached the school's server; shown only where a
    // server is set.
    void showLastSync(const QDateTime& when);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillChildren();
    void refreshTime();
    void eraseHistory();

    Services services_;
    HistoryDatabase& history_;
    const Clock& clock_;
    HistoryQueries queries_;
    ProgressExport files_;
    HistoryEraser eraser_;
    QString child_;
    ProgressLayout* layout_;
    TeacherTable* table_;
};
