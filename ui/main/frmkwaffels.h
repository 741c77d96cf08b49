#pragma once

#include <QString>

#include "core/practice/series.h"
#include "ui/common/designscreen.h"
#include "ui/common/services.h"

class Announcer;
class BackgroundMusic;
class ChangeNotice;
class ExerciseLine;
class IconBar;
class NumberPanel;
class OperationPanel;
class QLabel;
class PictureOnDemand;
class QTimer;
class ScoreBoard;
class SeriesButtons;
class SettingsPanel;
class SoundEffects;
class TopTen;
class TunePanel;

// The main screen, home for the whole run: a composer of panels around the series. The panels
// show the series' state and report the child's input, which goes to the series; what the series
// makes of it comes back through its changed signal.
class frmKwaffels : public DesignScreen {
    Q_OBJECT
public:
    // The screen shows the series and hands it the child's input, tells a top 10 that could not
    // be written, plays the background music and the effects; all of them outlive it.
    frmKwaffels(const Services& services, Series& series, TopTen& topTen, BackgroundMusic& music,
                SoundEffects& effects, QWidget* parent = nullptr);
    ~frmKwaffels() override;

    // The series: level, length, exercise, choice, count and score.
    const Series& series() const { return series_; }
    // The window title as it scrolls.
    const QString& titleText() const { return titleText_; }
    // The one line saying what the class's teacher chose for op maat; empty hides it. Shown
    // only while the level is op maat, the one level it acts on.
    void showTeacherChoice(const QString& line);

signals:
    void infoRequested();
    void helpRequested();
    void progressRequested();
    void exitRequested();
    // A click on the screen's own surface, outside all of its controls.
    void backgroundClicked();
    // Escape with no panel open: the help beside the screen, if open, closes.
    void helpCloseRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void closeAsked(QCloseEvent* event) override;

private:
    void connectPanels();
    void orderFocus();
    // Set-up of a series: when the screen is created, when the settings panel is closed and when
    // "Nog eens" is pressed.
    void setUpSeries();
    void showSeries();
    void start();
    void chooseOperation(const QString& symbol);
    void chooseNumber(const QString& caption);
    // After a choice the focus goes where the child goes on, saying the sum.
    void followChoice();
    void judge();
    void next();
    void again();
    void closeSettings();
    void openTunes();
    void closeTunes();
    void reportUnsavedScore(const QString& text, const QString& reason);
    QString picturePath(const QString& fileName) const;
    void loadExercisePicture();
    // The teacher's choice, and the exercise picture that makes room for it.
    void placeTeacherChoice();

    Services services_;
    BackgroundMusic& music_;
    SoundEffects& effects_;
    Series& series_;
    QString titleText_;
    bool scoreFailureReported_ = false;  // a top 10 that could not be written is told once
    bool endedBySettings_ = false;
    QString teacherChoice_;  // empty: none holds  // the settings ended her series; told till she
                             // starts again

    PictureOnDemand* welcomePicture_;  // the welcome picture, under everything
    QLabel* exercisePicture_;          // the series' exercise picture
    QLabel* lblKeuze_;                 // what the teacher chose for op maat
    IconBar* icons_;
    ScoreBoard* scoreBoard_;
    ExerciseLine* exerciseLine_;
    OperationPanel* operations_;
    NumberPanel* numbers_;
    SeriesButtons* buttons_;
    ChangeNotice* changeNotice_;
    SettingsPanel* settings_;
    TunePanel* tunes_;
    QTimer* tmrTitel_;
    Announcer* announcer_;
};
