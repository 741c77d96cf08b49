// Exercises, answers and points on the main screen, and the top 10 after every judged answer.
// The rules live in the series; this shows its state and passes the child's input on.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/appglobals.h"
#include "core/exercisegenerator.h"
#include "ui/main/frmkwaffels.h"
#include "core/numbertext.h"
#include "core/picturetexts.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/dialogs.h"
#include "ui/common/pictures.h"
#include "core/randomsource.h"
#include "core/uiscale.h"
#include "ui/scores/frmscores1.h"
#include "core/scorestore.h"

namespace {

void showBox(Dialogs& dialogs, QWidget* parent, const Judgement::Box& box) {
    dialogs.message(parent, box.title, box.text,
                    box.exclamation ? Dialogs::Icon::Exclamation : Dialogs::Icon::Information);
}

const QString Operations = QStringLiteral("+-x:");

}  // namespace

void frmKwaffels::connectSeriesHandlers() {
    connect(&series_, &Series::changed, this, &frmKwaffels::ShowSeries);
    connect(cmdStarten, &QPushButton::clicked, this, &frmKwaffels::cmdStarten_Click);
    for (int i = 0; i < static_cast<int>(cmdOperand.size()); ++i)
        connect(cmdOperand[i], &QPushButton::clicked, this, [this, i] { cmdOperand_Click(i); });
    for (int i = 0; i < static_cast<int>(cmdGetal.size()); ++i)
        connect(cmdGetal[i], &QPushButton::clicked, this, [this, i] { cmdGetal_Click(i); });
    connect(cmdControle, &QPushButton::clicked, this, &frmKwaffels::cmdControle_Click);
    connect(cmdVolgende, &QPushButton::clicked, this, &frmKwaffels::cmdVolgende_Click);
    connect(cmdOpnieuw, &QPushButton::clicked, this, &frmKwaffels::cmdOpnieuw_Click);
}

// --- The screen as the series has it -----------------------------------------------------------

void frmKwaffels::ShowSeries() {
    const Series::State state = series_.state();
    const bool running = state != Series::State::NoSeries;
    const Exercise& e = series_.exercise();

    img01->setVisible(!running);
    for (QWidget* w : std::initializer_list<QWidget*>{
             img02, lblOpdracht, lblOpdracht2, lblOpdracht3, lblGetal, lblGetal1, lblGetal2,
             lblOperand, lbl1, lbl2, lblScore, lblMaxScore, fraBewerking, fraGetal1})
        w->setVisible(running);

    const ExerciseGenerator::Panels panels = ExerciseGenerator::PanelsFor(series_.difficulty());
    fraGetal2->setVisible(running && panels.getal2Shown);
    fraGetal3->setVisible(running && panels.getal3Touched && panels.getal3Shown);
    if (running) {
        cmdOperand[3]->setVisible(panels.divisionShown);
        fraBewerking->resize(UiScale::px(panels.bewerkingWidth), fraBewerking->height());
    }
    for (QGroupBox* panel : {fraBewerking, fraGetal1, fraGetal2, fraGetal3})
        panel->setEnabled(series_.choosing());

    lblGetal1->setText(running ? e.Getal1 : QString());
    lblGetal2->setText(running ? e.Getal2 : QString());
    lblGetal->setText(running ? series_.chosenNumber() : QString());
    if (running) lblOperand->setText(series_.chosenOperation());
    // Read as one sentence by assistive technology; the four parts after it are left out.
    lblGetal1->setAccessibleName(series_.exerciseLine());

    lblScore->setText(QString::number(series_.score()));
    lblMaxScore->setText(QString::number(series_.exerciseCount()));

    imgControle->setVisible(series_.hasVerdict());
    if (series_.hasVerdict()) {
        imgControle->setPixmap(series_.lastRight() ? imgGoed->pixmap() : imgFout->pixmap());
        imgControle->setAccessibleName(series_.lastRight() ? QStringLiteral("goed")
                                                           : QStringLiteral("fout"));
    }

    const auto offer = [](QPushButton* b, bool on) {
        b->setVisible(on);
        b->setEnabled(on);
    };
    offer(cmdStarten, state == Series::State::NoSeries);
    offer(cmdControle, state == Series::State::ChoiceMade);
    offer(cmdVolgende, state == Series::State::Judged);
    offer(cmdOpnieuw, state == Series::State::Ended);
}

// --- A new series and a new exercise -------------------------------------------------------

void frmKwaffels::cmdStarten_Click() {
    if (!series_.start()) return;
    img02->setPixmap(
        loadPicture(picturePath(QStringLiteral("kwaffel%1.jpg").arg(series_.pictureNumber())),
                    img02->contentsRect().size()));
    img02->setAccessibleName(PictureTexts::exercise(series_.pictureNumber()));
    cmdOperand[0]->setFocus();
}

// --- The child's choice and its judgement ----------------------------------------------------

void frmKwaffels::cmdOperand_Click(int index) {
    // "Juist ?" takes the focus, so that Enter judges the choice.
    if (series_.chooseOperation(Operations.mid(index, 1))) cmdControle->setFocus();
}

void frmKwaffels::cmdGetal_Click(int index) {
    if (series_.chooseNumber(cmdGetal[index]->text())) cmdControle->setFocus();
}

void frmKwaffels::cmdControle_Click() {
    // The options as they stand now, so a level changed in the open settings panel counts.
    const int pointsLevel = opt7->isChecked() ? 3 : opt6->isChecked() ? 2 : 1;
    const std::optional<Series::Verdict> verdict = series_.judge(pointsLevel);
    if (!verdict) return;
    // Repainting waits for the event loop, so the child hears the effect before the verdict
    // shows, and the box comes after both.
    PlayEffect(verdict->right ? GoodSound : WrongSound);
    showBox(*services_.dialogs, this, verdict->box);
    if (verdict->end) showBox(*services_.dialogs, this, *verdict->end);
    // Enter goes on from here.
    (verdict->end ? cmdOpnieuw : cmdVolgende)->setFocus();
    series_.offerScore();
}

void frmKwaffels::cmdVolgende_Click() {
    if (series_.next()) cmdOperand[0]->setFocus();
}

void frmKwaffels::cmdOpnieuw_Click() {
    if (series_.state() != Series::State::Ended) return;
    Load();
}

// --- The top 10 ----------------------------------------------------------------------------

void frmKwaffels::offerScore(int, int) {
    LoadScoreTable();
    InsertScore();
    WriteScoreTable();
    LoadScoreTable();
}

void frmKwaffels::LoadScoreTable() {
    frmScores1* screen = scoreScreen ? scoreScreen() : nullptr;
    if (screen) screen->lstScores->clear();
    ScoreStore(services_.folders()).read(Scores);
    if (!screen) return;
    for (int r = 1; r <= ScoreTable::Rows; ++r)
        screen->lstScores->addItem(FormatScoreLine(r, Scores.row(r)));
}

void frmKwaffels::InsertScore() {
    if (PlayerName.isEmpty()) PlayerName = DefaultPlayerName;
    Scores.insert({PlayerName, static_cast<double>(series_.score()),
                   static_cast<double>(series_.difficulty())});
}

void frmKwaffels::WriteScoreTable() {
    // The table is read afresh and the score offered again under the store's lock, since
    // another game may have written the file since LoadScoreTable.
    ScoreStore store(services_.folders());
    const ScoreEntry offered{PlayerName, static_cast<double>(series_.score()),
                             static_cast<double>(series_.difficulty())};
    if (store.update(Scores, offered) || scoreFailureReported_ || !services_.dialogs) return;
    // A table that cannot be written is no reason to stop the game; the old file stays. The
    // player hears of it once, not after every answer of the series.
    scoreFailureReported_ = true;
    qWarning("kwaffels: score not saved: %s", qPrintable(store.lastError()));
    services_.dialogs->message(this, ApplicationTitle, ScoreStore::failureText(store.failure()),
                               Dialogs::Icon::Exclamation);
}
