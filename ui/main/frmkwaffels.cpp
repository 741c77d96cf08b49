#include "ui/main/frmkwaffels.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "core/base/appglobals.h"
#include "core/base/logcategories.h"
#include "core/base/randomsource.h"
#include "core/practice/levels.h"
#include "core/practice/placevaluechart.h"
#include "core/practice/unitchart.h"
#include "core/scores/topten.h"
#include "core/screentext/picturetexts.h"
#include "core/screentext/spokentext.h"
#include "core/screentext/titletext.h"
#include "core/screentext/uiscale.h"
#include "core/sound/backgroundmusic.h"
#include "core/sound/soundeffects.h"
#include "ui/common/accessibletree.h"
#include "ui/common/announcer.h"
#include "ui/common/designarea.h"
#include "ui/common/dialogs.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/main/changenotice.h"
#include "ui/main/exerciseline.h"
#include "ui/main/iconbar.h"
#include "ui/main/numberpanel.h"
#include "ui/main/operationpanel.h"
#include "ui/main/pictureondemand.h"
#include "ui/main/scoreboard.h"
#include "ui/main/seriesbuttons.h"
#include "ui/main/settingspanel.h"
#include "ui/main/tunepanel.h"

using namespace ScreenStyle;

namespace {

// In design pixels: the exercise picture alone, and beside the teacher's choice, shrunk to keep
// its shape (754 x 866) above the card.
constexpr QRect PictureAlone(416, 40, 377, 433);
constexpr QRect PictureBesideChoice(446, 40, 318, 365);
constexpr QRect TeacherChoicePlace(416, 409, 377, 60);

Dialogs::Icon iconOf(const Judgement::Box& box) {
    return box.exclamation ? Dialogs::Icon::Exclamation : Dialogs::Icon::Information;
}

void showBox(Dialogs& dialogs, QWidget* parent, const Judgement::Box& box,
             const QString& spokenNote) {
    dialogs.message(parent, box.title, box.text, iconOf(box), spokenNote);
}

}  // namespace

frmKwaffels::frmKwaffels(const Services& services, Series& series, TopTen& topTen,
                         BackgroundMusic& music, SoundEffects& effects, QWidget* parent)
    : DesignScreen(QStringLiteral("frmKwaffels"), Kind::Window, parent),
      services_(services),
      music_(music),
      effects_(effects),
      series_(series) {
    setWindowTitle(QStringLiteral("  KWAFFELS"));
    setDesignSize(QSize(1337, 808));
    // The scrolling title is no name to read out.
    setAccessibleName(QStringLiteral("Kwaffels"));

    // Built from the bottom of the stack upwards: the welcome picture lies under everything,
    // the settings and tune panels over everything.
    welcomePicture_ = new PictureOnDemand(this);
    place(welcomePicture_, QStringLiteral("img01"), 0, 0, 801, 561);
    welcomePicture_->setFrameShape(QFrame::Box);
    welcomePicture_->setLineWidth(UiScale::px(1));
    welcomePicture_->setAccessibleName(QStringLiteral("Welkom bij Kwaffels"));
    // Drawn lines are no controls.
    AccessibleTree::leaveOut(line(this, QStringLiteral("Line1"), 0, 559, 801, 2));
    AccessibleTree::leaveOut(line(this, QStringLiteral("Line2"), 799, 0, 2, 561));
    icons_ = new IconBar(this);
    exercisePicture_ = picture(this, QStringLiteral("img02"), PictureAlone.x(), PictureAlone.y(),
                               PictureAlone.width(), PictureAlone.height(), true);
    exercisePicture_->setAccessibleName(QStringLiteral("Kwaffel rekent mee"));
    exercisePicture_->hide();
    scoreBoard_ = new ScoreBoard(this);
    exerciseLine_ = new ExerciseLine(this);
    operations_ = new OperationPanel(this);
    numbers_ = new NumberPanel(this);
    buttons_ = new SeriesButtons(this);
    changeNotice_ = new ChangeNotice(this);
    // The teacher's choice has a place of its own, under the exercise picture (which then
    // shrinks): clear of every text of the screen, and over grass or floor in every welcome
    // picture. A card of its own, so that it reads over any picture.
    lblKeuze_ = ScreenStyle::label(
        this, QStringLiteral("lblKeuze"), QString(), TeacherChoicePlace.x(), TeacherChoicePlace.y(),
        TeacherChoicePlace.width(), TeacherChoicePlace.height(), ScreenStyle::arial(11.25, true),
        Palette::Blue, Qt::AlignLeft | Qt::AlignVCenter);
    lblKeuze_->setWordWrap(true);
    ScreenStyle::setBackground(lblKeuze_, Palette::PanelYellow);
    lblKeuze_->setAttribute(Qt::WA_TranslucentBackground, false);
    lblKeuze_->setFrameShape(QFrame::Box);
    lblKeuze_->setLineWidth(UiScale::px(1));
    lblKeuze_->setMargin(UiScale::px(3));
    lblKeuze_->hide();
    settings_ = new SettingsPanel(this);
    tunes_ = new TunePanel(this);
    // The design's pointing hand, kept as a picture and never shown on this screen.
    QLabel* hand = picture(this, QStringLiteral("curHand"), 0, 0, 31, 32);
    hand->setPixmap(loadPicture(QStringLiteral(":/images/hand.png"), hand->size()));
    hand->hide();

    announcer_ = new Announcer(this);
    tmrTitel_ = new QTimer(this);
    tmrTitel_->setObjectName(QStringLiteral("tmrTitel"));
    tmrTitel_->setInterval(600);

    gatherDesignArea(UiScale::MainDesign);
    orderFocus();
    connectPanels();
    connect(&topTen, &TopTen::writeFailed, this, &frmKwaffels::reportUnsavedScore);
    setUpSeries();
    tmrTitel_->start();
}

frmKwaffels::~frmKwaffels() = default;

void frmKwaffels::showTeacherChoice(const QString& line) {
    teacherChoice_ = line;
    lblKeuze_->setText(line);
    lblKeuze_->setAccessibleName(line);
    placeTeacherChoice();
}

void frmKwaffels::placeTeacherChoice() {
    // The choice acts on op maat only: at another level it would tell something untrue.
    const bool shown = !teacherChoice_.isEmpty() && series_.difficulty() == Levels::OpMaat;
    lblKeuze_->setVisible(shown);
    const QRect design = shown ? PictureBesideChoice : PictureAlone;
    const QRect place = UiScale::rect(design.x(), design.y(), design.width(), design.height());
    if (exercisePicture_->geometry() == place) return;
    exercisePicture_->setGeometry(place);
    if (series_.state() != Series::State::NoSeries) loadExercisePicture();
}

void frmKwaffels::loadExercisePicture() {
    exercisePicture_->setPixmap(
        loadPicture(picturePath(QStringLiteral("kwaffel%1.jpg").arg(series_.pictureNumber())),
                    exercisePicture_->contentsRect().size()));
}

void frmKwaffels::connectPanels() {
    connect(tmrTitel_, &QTimer::timeout, this, [this] {
        titleText_ = TitleScroll::rotated(titleText_);
        setWindowTitle(titleText_);
    });
    connect(&series_, &Series::changed, this, &frmKwaffels::showSeries);
    connect(icons_, &IconBar::infoClicked, this, &frmKwaffels::infoRequested);
    connect(icons_, &IconBar::musicClicked, this, [this] {
        music_.toggle();
        icons_->setMusicOn(music_.playing());
    });
    icons_->setMusicOn(music_.playing());
    connect(icons_, &IconBar::tunesClicked, this, &frmKwaffels::openTunes);
    connect(icons_, &IconBar::helpClicked, this, &frmKwaffels::helpRequested);
    connect(icons_, &IconBar::settingsClicked, settings_, &SettingsPanel::open);
    connect(icons_, &IconBar::progressClicked, this, &frmKwaffels::progressRequested);
    connect(icons_, &IconBar::exitClicked, this, &frmKwaffels::exitRequested);
    connect(buttons_, &SeriesButtons::startClicked, this, &frmKwaffels::start);
    connect(buttons_, &SeriesButtons::judgeClicked, this, &frmKwaffels::judge);
    connect(buttons_, &SeriesButtons::nextClicked, this, &frmKwaffels::next);
    connect(buttons_, &SeriesButtons::againClicked, this, &frmKwaffels::again);
    connect(operations_, &OperationPanel::operationChosen, this, &frmKwaffels::chooseOperation);
    connect(numbers_, &NumberPanel::numberChosen, this, &frmKwaffels::chooseNumber);
    connect(settings_, &SettingsPanel::closeClicked, this, &frmKwaffels::closeSettings);
    effects_.setEnabled(settings_->effectsOn());
    connect(settings_, &SettingsPanel::effectsToggled, this,
            [this](bool on) { effects_.setEnabled(on); });
    connect(tunes_, &TunePanel::tuneChosen, this, [this](int tune) { music_.setChosenTune(tune); });
    connect(tunes_, &TunePanel::okClicked, this, &frmKwaffels::closeTunes);
}

void frmKwaffels::orderFocus() {
    // Reading order: the panels from left to right, each from top to bottom; the action
    // buttons; the settings and tune panels; the icon bar.
    const QList<QWidget*> order = operations_->focusOrder() + numbers_->focusOrder() +
                                  buttons_->focusOrder() + settings_->focusOrder() +
                                  tunes_->focusOrder() + icons_->focusOrder();
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QString frmKwaffels::picturePath(const QString& fileName) const {
    return QDir(services_.programFolder).filePath(QStringLiteral("Beeld/") + fileName);
}

void frmKwaffels::setUpSeries() {
    titleText_ = TitleScroll::restarted(windowTitle());
    const int welcome = services_.random->draw(6, 1);
    welcomePicture_->setFile(picturePath(QStringLiteral("kwaffels%1.jpg").arg(welcome)));
    welcomePicture_->setAccessibleName(PictureTexts::welcome(welcome));
    welcomePicture_->show();
    exercisePicture_->hide();
    // Counters at 0, exercise area and the later buttons hidden, "Starten" on show and
    // focused, so that Enter starts.
    series_.reset(settings_->level(), settings_->length());
    buttons_->focusOffered(series_.state());
    effects_.load(services_.programFolder);
}

void frmKwaffels::showSeries() {
    const bool running = series_.state() != Series::State::NoSeries;
    if (running) endedBySettings_ = false;
    changeNotice_->setShown(endedBySettings_);
    welcomePicture_->setVisible(!running);
    exercisePicture_->setVisible(running);
    exerciseLine_->showSeries(series_);
    scoreBoard_->showSeries(series_);
    operations_->showSeries(series_);
    numbers_->showSeries(series_);
    buttons_->showSeries(series_);
    placeTeacherChoice();
}

void frmKwaffels::start() {
    if (!series_.start()) return;
    loadExercisePicture();
    exercisePicture_->setAccessibleName(PictureTexts::exercise(series_.pictureNumber()));
    operations_->focusFirst();
}

void frmKwaffels::chooseOperation(const QString& symbol) {
    if (series_.chooseOperation(symbol)) followChoice();
}

void frmKwaffels::chooseNumber(const QString& caption) {
    if (series_.chooseNumber(caption)) followChoice();
}

void frmKwaffels::followChoice() {
    const QString sum = SpokenText::exercise(series_);
    QWidget* focus = focusWidget();
    // An open panel lies over the number panels and the buttons: the keyboard stays in it.
    if (settings_->isOpen() || tunes_->isOpen()) {
        announcer_->sayWithFocus(focus, sum);
        return;
    }
    // Both parts chosen: "Juist ?", which describes the sum, so that Enter judges it. One part
    // chosen: the panel of the other part, whose name reads the sum as the focus comes in.
    if (series_.bothChosen()) {
        buttons_->focusOffered(series_.state());
        return;
    }
    const bool toNumbers = series_.operationChosen();
    if (toNumbers ? numbers_->holds(focus) : operations_->holds(focus))
        announcer_->sayWithFocus(focus, sum);  // already there: the sum is said where it is
    else
        (toNumbers ? numbers_->first() : operations_->first())->setFocus();
}

void frmKwaffels::judge() {
    // The level as the panel has it now, so a level changed in the open settings panel counts.
    const std::optional<Series::Verdict> verdict = series_.judge(settings_->level());
    if (!verdict) return;
    // Enter goes on from here; the focus is there before the boxes, so closing them comes back
    // to it.
    buttons_->focusOffered(series_.state());
    // Repainting waits for the event loop, so the child hears the effect before the verdict
    // shows, and the box comes after both. A screen reader says the score with each box.
    effects_.play(verdict->right);
    const QString points = SpokenText::points(series_.score());
    // A wrong answer shows on a place-value chart how the digits of the sum move; a conversion
    // on the chart of units.
    const Exercise& e = series_.exercise();
    const std::optional<UnitChart> units =
        verdict->right || !e.measures()
            ? std::nullopt
            : UnitChart::of(e, series_.chosenOperation(), series_.chosenNumber());
    const std::optional<PlaceValueChart> chart =
        verdict->right || e.measures()
            ? std::nullopt
            : PlaceValueChart::of(e, series_.chosenOperation(), series_.chosenNumber());
    if (units)
        services_.dialogs->unitChartMessage(this, verdict->box.title, verdict->box.text,
                                            iconOf(verdict->box), *units, points);
    else if (chart)
        services_.dialogs->chartMessage(this, verdict->box.title, verdict->box.text,
                                        iconOf(verdict->box), *chart, points);
    else
        showBox(*services_.dialogs, this, verdict->box, points);
    if (verdict->end) showBox(*services_.dialogs, this, *verdict->end, points);
    series_.offerScore();
}

void frmKwaffels::next() {
    if (series_.next()) operations_->focusFirst();
}

void frmKwaffels::again() {
    if (series_.state() == Series::State::Ended) setUpSeries();
}

void frmKwaffels::closeSettings() {
    if (!settings_->close()) return;
    // A series goes on unless its level or length changed; sounds on or off change none.
    const bool changed =
        settings_->level() != series_.difficulty() || settings_->length() != series_.seriesLength();
    if (!changed) {
        icons_->focusSettings();
        return;
    }
    const bool running =
        series_.state() != Series::State::NoSeries && series_.state() != Series::State::Ended;
    // A series cut off takes her points with it: she reads why above "Starten", and a screen
    // reader says it there. It stays said till she starts again.
    if (running) endedBySettings_ = true;
    setUpSeries();
    if (running)
        announcer_->sayWithFocus(buttons_->offered(Series::State::NoSeries), ChangeNotice::text());
}

void frmKwaffels::openTunes() {
    icons_->setTunesEnabled(false);
    tunes_->open(music_.chosenTune());
}

void frmKwaffels::closeTunes() {
    if (!tunes_->close()) return;
    icons_->setTunesEnabled(true);
    icons_->focusTunes();
    music_.playChosenTune();
    icons_->setMusicOn(music_.playing());
}

void frmKwaffels::reportUnsavedScore(const QString& text, const QString& reason) {
    // A table that cannot be written is no reason to stop the game; the old file stays. The
    // player hears of it once, not after every answer of the series.
    if (scoreFailureReported_ || !services_.dialogs) return;
    scoreFailureReported_ = true;
    qCWarning(lcScores, "De score is niet bewaard: %s", qPrintable(reason));
    services_.dialogs->message(this, ApplicationTitle, text, Dialogs::Icon::Exclamation);
}

void frmKwaffels::mousePressEvent(QMouseEvent* event) {
    // Clicks on controls reach their own handlers; only a left click on the bare surface counts.
    if (event->button() == Qt::LeftButton &&
        !DesignArea::controlAt(this, event->position().toPoint()))
        emit backgroundClicked();
    QWidget::mousePressEvent(event);
}

// Keys that the focused control leaves unused arrive here.
void frmKwaffels::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the focused button; elsewhere "Juist ?", the screen's default button,
        // while the series offers it.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        if (focused && focused->isVisible() && focused->isEnabled())
            focused->click();
        else if (series_.state() == Series::State::ChoiceMade)
            judge();
    } else if (key == Qt::Key_F1) {
        emit helpRequested();
    } else if (key == Qt::Key_F2) {
        emit progressRequested();
    } else if (key == Qt::Key_Escape) {
        if (settings_->isOpen())
            closeSettings();
        else if (tunes_->isOpen())
            closeTunes();
        else
            emit helpCloseRequested();
    } else if (const QString operation = OperationPanel::operationForKey(event->text());
               !operation.isEmpty()) {
        chooseOperation(operation);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool frmKwaffels::focusNextPrevChild(bool next) {
    // An open panel keeps Tab to itself, like a box: what lies under it takes no focus.
    const QList<QWidget*> panel = settings_->isOpen() ? settings_->focusOrder()
                                  : tunes_->isOpen()  ? tunes_->focusOrder()
                                                      : QList<QWidget*>();
    if (panel.isEmpty()) return DesignScreen::focusNextPrevChild(next);
    QList<QWidget*> reachable;
    for (QWidget* w : panel)
        if (w->isVisible() && w->isEnabled()) reachable.append(w);
    if (reachable.isEmpty()) return false;
    const int here = static_cast<int>(reachable.indexOf(focusWidget()));
    const int count = static_cast<int>(reachable.size());
    const int there = here < 0 ? 0 : (here + (next ? 1 : count - 1)) % count;
    reachable[there]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void frmKwaffels::closeEvent(QCloseEvent* event) {
    if (closingForGood()) tmrTitel_->stop();
    DesignScreen::closeEvent(event);
}

// The window has no close button; a close from the window manager asks to leave instead.
void frmKwaffels::closeAsked(QCloseEvent*) { emit exitRequested(); }
