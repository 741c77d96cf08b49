#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "core/scoreoffer.h"
#include "core/series.h"
#include "ui/common/services.h"
#include "core/scoretable.h"

class AutoSizeLabel;
class ClickableImage;
class frmMuziek;
class frmScores1;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// The main screen: the exercise line, the button panels, the score, the pictures, the icon bar,
// the settings panel and the tune panel. It is the home screen for the whole run. It shows the
// state of its series and hands every input to it.
class frmKwaffels : public QWidget, private ScoreOffer {
    Q_OBJECT
public:
    explicit frmKwaffels(const Services& services, QWidget* parent = nullptr);
    ~frmKwaffels() override;

    // Set-up of a series: runs when the screen is created, when the settings panel is closed
    // and when "Nog eens" is pressed.
    void Load();

    // The hidden music holder whose player the music icons and the tune panel drive.
    void setMusicHolder(frmMuziek* holder) { musicHolder_ = holder; }

    // Plays a sound effect from memory while chkGeluid is ticked (read at every call) and
    // returns once it has sounded.
    void PlayEffect(const QByteArray& image);

    // Lets the leaving flow close the screen; any other close request asks to leave instead.
    void closeForGood();

    // The series: level, length, exercise, choice, count and score.
    const Series& series() const { return series_; }

    QString TitleText;
    QByteArray GoodSound;
    QByteArray WrongSound;

    // The top 10 as last read from the score file.
    ScoreTable Scores;
    // The score screen, created hidden on first use; the screens' registry fills this in.
    // Left empty, the table is still read and written, only no list is filled.
    std::function<frmScores1*()> scoreScreen;

    // The top 10 after every judged answer (frmkwaffels_series.cpp).
    void LoadScoreTable();
    void InsertScore();
    void WriteScoreTable();

signals:
    void infoRequested();
    void helpRequested();
    void exitRequested();
    // A click on the screen's own surface, outside all of its controls.
    void backgroundClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildExerciseArea();
    void buildSettingsPanel();
    void buildTunePanel();
    void buildIconBar();
    void buildScoreAndPictures();
    void connectHandlers();
    void nameControls();  // names for assistive technology (frmkwaffels_access.cpp)
    void orderFocus();    // Tab order and arrow keys in the panels
    bool moveInPanel(QWidget* button, int key);
    void offerScore(int score, int level) override;
    void layoutExerciseLine();
    void connectSeriesHandlers();  // exercises and answers
    void connectMusicHandlers();   // music icons and tune panel
    void imgMuziek_Click();
    void imgMuziek2_Click();
    void optMuziek_Click(int index);
    void cmdMuziekKeuze_Click();
    QString picturePath(const QString& fileName) const;

    void tmrTitel_Timer();
    void imgInstellen_Click();
    void cmdInstellen_Click();

    void cmdStarten_Click();
    void ShowSeries();  // the screen as the series' state has it
    void cmdOperand_Click(int index);
    void cmdGetal_Click(int index);
    void cmdControle_Click();
    void cmdVolgende_Click();
    void cmdOpnieuw_Click();

public:
    // Controls, named as the screen's design names them.
    AutoSizeLabel* lblOpdracht = nullptr;
    AutoSizeLabel* lblGetal1 = nullptr;
    QLabel* lblOperand = nullptr;
    AutoSizeLabel* lblGetal = nullptr;
    QLabel* lblOpdracht2 = nullptr;
    AutoSizeLabel* lblGetal2 = nullptr;
    AutoSizeLabel* lblOpdracht3 = nullptr;

    QGroupBox* fraBewerking = nullptr;
    std::array<QPushButton*, 4> cmdOperand{};
    QGroupBox* fraGetal1 = nullptr;
    QGroupBox* fraGetal2 = nullptr;
    QGroupBox* fraGetal3 = nullptr;
    std::array<QPushButton*, 9> cmdGetal{};

    QPushButton* cmdStarten = nullptr;
    QPushButton* cmdControle = nullptr;
    QPushButton* cmdVolgende = nullptr;
    QPushButton* cmdOpnieuw = nullptr;

    QGroupBox* fraInstellen3 = nullptr;
    QGroupBox* fraInstellen2 = nullptr;
    QGroupBox* fraInstellen = nullptr;
    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QRadioButton* opt3 = nullptr;
    QRadioButton* opt4 = nullptr;
    QRadioButton* opt5 = nullptr;
    QRadioButton* opt6 = nullptr;
    QRadioButton* opt7 = nullptr;
    QCheckBox* chkGeluid = nullptr;
    QPushButton* cmdInstellen = nullptr;

    QGroupBox* fraMuziek = nullptr;
    std::array<QRadioButton*, 7> optMuziek{};
    QPushButton* cmdMuziekKeuze = nullptr;

    QFrame* shp1 = nullptr;
    ClickableImage* imgInfo = nullptr;
    ClickableImage* imgMuziek = nullptr;
    ClickableImage* imgMuziek2 = nullptr;
    ClickableImage* imgHelp = nullptr;
    ClickableImage* imgInstellen = nullptr;
    ClickableImage* imgSluiten = nullptr;

    QLabel* lbl1 = nullptr;
    AutoSizeLabel* lblScore = nullptr;  // grows with its text: 150 at most
    QLabel* lbl2 = nullptr;
    QLabel* lblMaxScore = nullptr;
    QLabel* imgControle = nullptr;

    QLabel* img01 = nullptr;
    QLabel* img02 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;

    QLabel* imgGoed = nullptr;
    QLabel* imgFout = nullptr;
    QLabel* curHand = nullptr;
    QTimer* tmrTitel = nullptr;

private:
    Services services_;
    bool closingForGood_ = false;
    bool scoreFailureReported_ = false;  // a top 10 that could not be written is told once
    frmMuziek* musicHolder_ = nullptr;
    Series series_;
};
