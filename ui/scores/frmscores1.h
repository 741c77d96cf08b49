#pragma once

#include <QWidget>

#include "core/scoretable.h"
#include "ui/common/services.h"

class QLabel;
class QListWidget;
class QPushButton;

// The top 10 as ten aligned lines. Its one button, "Sluiten", belongs to the leaving flow,
// which connects to its click.
class frmScores1 : public QWidget {
    Q_OBJECT
public:
    // Creating the screen is its load step: the caption, then FillScoreList.
    explicit frmScores1(const Services& services, QWidget* parent = nullptr);

    // Fills the list from the score file with the screen's own copy of the table.
    void FillScoreList();
    // Shows a table as the ten lines of the list, each read out as a sentence.
    void showTable(const ScoreTable& table);

    // Lets the leaving flow close the screen; the window manager's close presses "Sluiten".
    void closeForGood();

    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QWidget* picDisabled = nullptr;
    QListWidget* lstScores = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdSluiten = nullptr;

    // The screen's own rows, read by FillScoreList.
    ScoreTable Scores;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Services services_;
    bool closingForGood_ = false;
};
