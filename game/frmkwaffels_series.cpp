// Exercises, answers and points on the main screen, and the top 10 after every judged answer.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/appglobals.h"
#include "game/exercisegenerator.h"
#include "game/frmkwaffels.h"
#include "game/judgement.h"
#include "game/numbertext.h"
#include "platform/autosizelabel.h"
#include "platform/dialogs.h"
#include "platform/pictures.h"
#include "platform/randomsource.h"
#include "platform/uiscale.h"
#include "scores/frmscores1.h"
#include "scores/scorestore.h"

namespace {

const QString UnsavedScoreText =
    QStringLiteral("Je score kon niet bewaard worden.\r\nDe top 10 blijft zoals hij was.");

void showBox(Dialogs& dialogs, QWidget* parent, const Judgement::Box& box) {
    dialogs.message(parent, box.title, box.text,
                    box.exclamation ? Dialogs::Icon::Exclamation : Dialogs::Icon::Information);
}

}  // namespace

void frmKwaffels::connectSeriesHandlers() {
    connect(cmdStarten, &QPushButton::clicked, this, &frmKwaffels::cmdStarten_Click);
    // The index is captured by value, as the click comes long after the loop has ended. It also
    // carries meaning: operation button i stands for operation code i + 1.
    for (int i = 0; i < static_cast<int>(cmdOperand.size()); ++i)
        connect(cmdOperand[i], &QPushButton::clicked, this, [this, i] { cmdOperand_Click(i); });
    for (int i = 0; i < static_cast<int>(cmdGetal.size()); ++i)
        connect(cmdGetal[i], &QPushButton::clicked, this, [this, i] { cmdGetal_Click(i); });
    connect(cmdControle, &QPushButton::clicked, this, &frmKwaffels::cmdControle_Click);
    connect(cmdVolgende, &QPushButton::clicked, this, &frmKwaffels::cmdVolgende_Click);
    connect(cmdOpnieuw, &QPushButton::clicked, this, &frmKwaffels::cmdOpnieuw_Click);
}

// --- A new series and a new exercise -------------------------------------------------------

void frmKwaffels::cmdStarten_Click() {
    cmdStarten->hide();
    cmdStarten->setEnabled(false);
    img01->hide();
    const int picture = services_.random->draw(8, 1);
    img02->setPixmap(loadPicture(picturePath(QStringLiteral("kwaffel%1.jpg").arg(picture)),
                                 img02->contentsRect().size()));
    // Shown before the exercise is drawn, so that PickNumber has the last word on the panels that
    // depend on the level.
    ShowExerciseArea();
    NewExercise();
}

void frmKwaffels::ShowExerciseArea() {
    // fraGetal2, fraGetal3 and the fourth operation button are left out here, because PickNumber
    // shows or hides them by level.
    for (QWidget* w : std::initializer_list<QWidget*>{
             img02, lblOpdracht, lblOpdracht2, lblOpdracht3, lblGetal, lblGetal1, lblGetal2,
             lblOperand, lbl1, lbl2, lblScore, lblMaxScore, fraBewerking, fraGetal1})
        w->show();
}

void frmKwaffels::NewExercise() {
    lblOperand->setText(QStringLiteral("?"));
    lblGetal->setText(QStringLiteral("?"));
    // cmdControle_Click disabled all four panels; only those the level uses are enabled again.
    fraBewerking->setEnabled(true);
    fraGetal1->setEnabled(true);
    if (Difficulty == 2 || Difficulty == 3) fraGetal2->setEnabled(true);
    if (Difficulty == 3) fraGetal3->setEnabled(true);
    // The order matters: PickOperation places the number drawn by PickNumber, and CompleteExercise
    // needs the operation, the number and the factor all in their text fields.
    PickNumber();
    PickOperation();
    PickFactor();
    CompleteExercise();
}

void frmKwaffels::PickNumber() {
    const ExerciseGenerator::Panels panels = ExerciseGenerator::PanelsFor(Difficulty);
    cmdOperand[3]->setVisible(panels.divisionShown);
    fraGetal2->setVisible(panels.getal2Shown);
    // At a level that does not touch this panel it keeps the visibility it had.
    if (panels.getal3Touched) fraGetal3->setVisible(panels.getal3Shown);
    // The width comes in design pixels and is scaled; the height is the panel's present one,
    // already in screen pixels, and must not be scaled again.
    fraBewerking->resize(UiScale::px(panels.bewerkingWidth), fraBewerking->height());
    baseNumber_ = ExerciseGenerator::DrawBaseNumber(Difficulty, *services_.random, &decimals_);
}

void frmKwaffels::PickOperation() {
    operationCode_ = ExerciseGenerator::DrawOperation(Difficulty, *services_.random);
    // CompleteExercise reads the code back from this field, so it must be filled before that runs.
    txtOperand->setText(QString::number(operationCode_));
    txtOperand2->setText(ExerciseGenerator::OperationSymbol(operationCode_));
    const QString number = NumberToText(baseNumber_);
    // The number has to land in the field its solver reads: txtGetal1 for adding and multiplying
    // (codes 1 and 3), txtGetal2 for subtracting and dividing (2 and 4). In the other field, the
    // solver would work with a number left from the previous exercise.
    if (ExerciseGenerator::DrawnNumberIsFirst(operationCode_)) {
        txtGetal1->setText(number);
        lblGetal1->setText(number);
    } else {
        txtGetal2->setText(number);
        lblGetal2->setText(number);
    }
}

void frmKwaffels::PickFactor() {
    factorIndex_ = ExerciseGenerator::DrawFactor(Difficulty, *services_.random);
    // The right factor goes into the txt field alone; lblGetal keeps its "?" until the child
    // chooses, and the judgement compares the two.
    txtGetal->setText(ExerciseGenerator::FactorText(factorIndex_));
}

void frmKwaffels::CompleteExercise() {
    // Comparing doubles exactly is sound here, since small whole numbers survive the trip through
    // text unchanged.
    const double code = TextToNumber(txtOperand->text());
    if (code == 1) SolveAdd();
    if (code == 2) SolveSubtract();
    if (code == 3) SolveMultiply();
    if (code == 4) SolveDivide();
}

void frmKwaffels::SolveAdd() {
    // The first number and the factor are known, and the result is worked out.
    txtGetal2->setText(ExerciseGenerator::Solve(1, txtGetal1->text(), txtGetal->text()));
    lblGetal2->setText(txtGetal2->text());
}

void frmKwaffels::SolveSubtract() {
    // Solved backwards: the drawn number is the result, and the first number is worked out from it
    // and the factor.
    txtGetal1->setText(ExerciseGenerator::Solve(2, txtGetal2->text(), txtGetal->text()));
    lblGetal1->setText(txtGetal1->text());
}

void frmKwaffels::SolveMultiply() {
    txtGetal2->setText(ExerciseGenerator::Solve(3, txtGetal1->text(), txtGetal->text()));
    lblGetal2->setText(txtGetal2->text());
}

void frmKwaffels::SolveDivide() {
    // Backwards as in SolveSubtract, from the result to the first number.
    txtGetal1->setText(ExerciseGenerator::Solve(4, txtGetal2->text(), txtGetal->text()));
    lblGetal1->setText(txtGetal1->text());
}

// --- The child's choice and its judgement ----------------------------------------------------

void frmKwaffels::cmdOperand_Click(int index) {
    lblOperand->setText(ExerciseGenerator::OperationSymbol(index + 1));
    offerControle();
}

void frmKwaffels::cmdGetal_Click(int index) {
    // The caption itself is what gets judged against the text in txtGetal.
    lblGetal->setText(cmdGetal[index]->text());
    offerControle();
}

void frmKwaffels::offerControle() {
    // Runs after either choice, so the button can appear while the other part still reads "?".
    // Choosing again simply replaces the part, up to the moment the button is pressed.
    cmdControle->show();
    cmdControle->setEnabled(true);
    cmdControle->setFocus();
}

void frmKwaffels::cmdControle_Click() {
    // Locks the choice before it is judged; the panels stay locked until NewExercise.
    for (QGroupBox* panel : {fraBewerking, fraGetal1, fraGetal2, fraGetal3})
        panel->setEnabled(false);
    cmdControle->hide();
    cmdControle->setEnabled(false);

    // Right and wrong answers count alike. Raised before SeriesEnded is asked, so that the answer
    // just given is included.
    ++ExerciseCount;
    lblMaxScore->setText(QString::number(ExerciseCount));

    if (Judgement::IsRight(lblGetal->text(), txtGetal->text(), lblOperand->text(),
                           txtOperand2->text())) {
        PlayEffect(GoodSound);
        // The options as they stand now, so a level changed in the open settings panel counts.
        Score += Judgement::Points(opt6->isChecked(), opt7->isChecked());
        // More than display: InsertScore and WriteScoreTable take the score from this label, so it
        // must be up to date before they run.
        lblScore->setText(QString::number(Score));
        imgControle->show();
        imgControle->setPixmap(imgGoed->pixmap());
        showBox(*services_.dialogs, this, Judgement::RightBox());
    } else {
        PlayEffect(WrongSound);
        lblScore->setText(QString::number(Score));
        imgControle->show();
        imgControle->setPixmap(imgFout->pixmap());
        // The box gets the whole right sum: first number, operation, factor and result, whatever
        // the child chose.
        showBox(*services_.dialogs, this,
                Judgement::WrongBox(txtGetal1->text(), txtOperand2->text(), txtGetal->text(),
                                    txtGetal2->text()));
    }

    // Exactly one way on is offered: the next exercise, or a new start once the series has ended.
    if (!Judgement::SeriesEnded(txtAantalOef->text(), ExerciseCount)) {
        cmdVolgende->show();
        cmdVolgende->setEnabled(true);
    } else {
        showBox(*services_.dialogs, this, Judgement::EndBox(txtAantalOef->text()));
        cmdOpnieuw->show();
        cmdOpnieuw->setEnabled(true);
    }

    // The table is read before the score is inserted, and read once more after the write, so that
    // an open score screen lists what the file then holds.
    LoadScoreTable();
    InsertScore();
    WriteScoreTable();
    LoadScoreTable();
}

void frmKwaffels::cmdVolgende_Click() {
    cmdVolgende->hide();
    cmdVolgende->setEnabled(false);
    NewExercise();
}

// Goes through Load, because NewExercise leaves ExerciseCount and Score as they are.
void frmKwaffels::cmdOpnieuw_Click() { Load(); }

// --- The top 10 ----------------------------------------------------------------------------

void frmKwaffels::LoadScoreTable() {
    // Both an unset scoreScreen and one that returns null mean there is no list to fill; the
    // scores are read all the same.
    frmScores1* screen = scoreScreen ? scoreScreen() : nullptr;
    // Without this the rows would be added below those of the previous call.
    if (screen) screen->lstScores->clear();
    ScoreStore(services_.folders()).read(Scores);
    if (!screen) return;
    for (int r = 1; r <= ScoreTable::Rows; ++r)
        screen->lstScores->addItem(FormatScoreLine(r, Scores.row(r)));
}

void frmKwaffels::InsertScore() {
    // The default name is stored, not just used here, so that WriteScoreTable offers the entry
    // under the same name.
    if (PlayerName.isEmpty()) PlayerName = DefaultPlayerName;
    Scores.insert({PlayerName, TextToNumber(lblScore->text()), static_cast<double>(Difficulty)});
}

void frmKwaffels::WriteScoreTable() {
    // The table is read afresh and the score offered again under the store's lock, since
    // another game may have written the file since LoadScoreTable.
    ScoreStore store(services_.folders());
    const ScoreEntry offered{PlayerName, TextToNumber(lblScore->text()),
                             static_cast<double>(Difficulty)};
    // The update stands first in the test and so is tried after every answer, even once a failure
    // was reported: only the message is held back, and a later score can still be saved.
    if (store.update(Scores, offered) || scoreFailureReported_) return;
    // A table that cannot be written is no reason to stop the game; the old file stays. The
    // player hears of it once, not after every answer of the series.
    scoreFailureReported_ = true;
    qWarning("kwaffels: score not saved: %s", qPrintable(store.lastError()));
    services_.dialogs->message(this, ApplicationTitle, UnsavedScoreText,
                               Dialogs::Icon::Exclamation);
}
