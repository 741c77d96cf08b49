#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/history/historyqueries.h"

class BarChart;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TimeChart;

// The controls of the progress screen at their design places, and what they show. The screen
// hands it figures and hears its controls through the signals; nothing else reaches a control.
class ProgressLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int Groups = 5;  // SkillGroups::all()
    static constexpr int ShownMistakes = 3;

    // Builds the controls on `screen` (its title, colour and size too).
    explicit ProgressLayout(QWidget* screen);

    // The children of the combo box, in this order.
    void setChildren(const QStringList& names);
    // Selects a child of the list, matched without regard to case; returns the name as the list
    // writes it, or `name` itself when the list does not hold it.
    QString selectChild(const QString& name);

    void showTitle(const QString& child);
    void showGroups(const QList<HistoryQueries::GroupFigures>& groups);
    // The predicted share of the group in row `row`, or nothing.
    void showPredicted(int row, std::optional<double> share);
    void showMistakes(const QList<HistoryQueries::MistakeFigures>& mistakes);
    // The time chart's choices: the span, the step and bars or lines.
    HistoryQueries::Span span() const;
    HistoryQueries::Step step() const;
    void showTimeline(const QList<HistoryQueries::Period>& periods);
    // The line about the school's server; shown once there is one.
    void showSyncText(const QString& text);

signals:
    void childChosen(const QString& name);
    void timeChoiceChanged();
    void tableClicked();
    void csvClicked();
    void pdfClicked();
    void eraseClicked();
    void closeClicked();

private:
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
    QLabel* lblSync;
};
