#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/school/classtable.h"
#include "core/history/historyqueries.h"
#include "ui/common/services.h"
#include "ui/progress/frmoverzicht.h"

class BarChart;
class ClassReader;
class Clock;
class HistoryDatabase;
class QComboBox;
class QLabel;
class QPushButton;
class TimeChart;

// The progress screen: how the child playing now (or any other child in the history) does per
// skill group, over time, and which mistakes come back most; with the teacher's table, the
// exports and the deletion of a child's history. Every figure comes from HistoryQueries.
class frmVoortgang : public QWidget {
    Q_OBJECT
public:
    static constexpr int Groups = 4;
    static constexpr int ShownMistakes = 3;

    frmVoortgang(const Services& services, HistoryDatabase& history, const Clock& clock,
                 const QString& child, QWidget* parent = nullptr);
    ~frmVoortgang() override;

    // Shows a child's figures; the combo box follows.
    void showChild(const QString& child);
    QString shownChild() const { return child_; }

    // "zo veel % zou je nu goed hebben": the predicted share right of a skill group (0 to 1),
    // shown beside its bar; nothing clears it.
    void setPredicted(SkillGroup group, std::optional<double> share);

    // Asks where to save: caption, suggested file name, filter; empty for Cancel. A file
    // dialog by default; tests answer it themselves.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> askFileName;

    // The exports of the two buttons, also used by the teacher's table for every child.
    bool saveCsv(const QString& file, const QString& child);
    bool savePdf(const QString& file, const QStringList& children);

    frmOverzicht* teacherTable() const { return table_; }
    // With a school server set, the table reads the whole class there (falling back to this
    // computer's children when it cannot be reached), and so does its CSV.
    void openTeacherTable();
    // When this computer's answers last all reached the school's server; shown only where a
    // server is set.
    void showLastSync(const QDateTime& when);

    QLabel* lblTitel;
    QLabel* lblKind;
    QComboBox* cboKind;
    std::array<QLabel*, Groups> lblGroep{};
    std::array<QLabel*, Groups> lblVoorspeld{};
    QLabel* lblVoorspeldKop;
    BarChart* chtGroepen;
    QComboBox* cboPeriode;
    QComboBox* cboStap;
    QComboBox* cboSoort;
    TimeChart* chtTijd;
    std::array<QLabel*, ShownMistakes> lblFout{};
    QPushButton* cmdTabel;
    QPushButton* cmdCsv;
    QPushButton* cmdPdf;
    QPushButton* cmdWissen;
    QPushButton* cmdSluiten;
    // The school sync's last time goes here once there is one; empty and hidden till then.
    QLabel* lblSync;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void fillChildren();
    void refreshTime();
    void askCsv();
    void askPdf();
    void deleteHistory();
    void loadTeacherTable();
    // The class's CSV or PDF, from the server's rows once they are read.
    void saveClass(const QString& file, bool pdf);
    void classRowsRead(const ClassTable::Rows& rows);

    Services services_;
    HistoryDatabase& history_;
    const Clock& clock_;
    HistoryQueries queries_;
    QString child_;
    QPointer<frmOverzicht> table_;
    ClassReader* reader_ = nullptr;  // only with a school server
    bool tableFromServer_ = false;
    QString pendingFile_;  // the class's export, waiting for the server's rows
    bool pendingPdf_ = false;
};
