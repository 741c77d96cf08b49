#pragma once

#include "ui/common/designscreen.h"

class QListWidget;
class QPushButton;
class TopTen;

// The top 10 as ten aligned lines, following the table as the top 10 reads it. Its one button,
// "Sluiten", belongs to the leaving flow, which hears of it through closed().
class frmScores1 : public DesignScreen {
    Q_OBJECT
public:
    // Creating the screen is its load step: the caption, then the table read afresh.
    explicit frmScores1(TopTen& topTen, QWidget* parent = nullptr);

signals:
    // "Sluiten", by click, Enter, Escape or the window manager's close.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeAsked(QCloseEvent* event) override;

private:
    void FillScoreList();

    TopTen& topTen_;
    QListWidget* lstScores;
    QPushButton* cmdSluiten;
};
