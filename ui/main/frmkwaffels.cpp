// Set-up of a series, the settings panel, the scrolling title and the screen's own events.
#include "ui/main/frmkwaffels.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "core/picturetexts.h"
#include "core/titletext.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/clickableimage.h"
#include "ui/common/designarea.h"
#include "ui/common/pictures.h"
#include "core/randomsource.h"
#include "core/uiscale.h"
#include "core/geluid.h"

frmKwaffels::frmKwaffels(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), series_(*services.random, *this) {
    buildLayout();
    nameControls();
    orderFocus();
    connectHandlers();
    Load();
    tmrTitel->start();
}

frmKwaffels::~frmKwaffels() = default;

void frmKwaffels::connectHandlers() {
    connect(tmrTitel, &QTimer::timeout, this, &frmKwaffels::tmrTitel_Timer);
    connect(imgInstellen, &ClickableImage::clicked, this, &frmKwaffels::imgInstellen_Click);
    connect(cmdInstellen, &QPushButton::clicked, this, &frmKwaffels::cmdInstellen_Click);
    connect(imgInfo, &ClickableImage::clicked, this, &frmKwaffels::infoRequested);
    connect(imgHelp, &ClickableImage::clicked, this, &frmKwaffels::helpRequested);
    connect(imgSluiten, &ClickableImage::clicked, this, &frmKwaffels::exitRequested);
    for (AutoSizeLabel* label : {lblGetal1, lblGetal, lblGetal2})
        connect(label, &AutoSizeLabel::resized, this, &frmKwaffels::layoutExerciseLine);
    connectSeriesHandlers();
    connectMusicHandlers();
}

QString frmKwaffels::picturePath(const QString& fileName) const {
    return QDir(services_.programFolder).filePath(QStringLiteral("Beeld/") + fileName);
}

void frmKwaffels::Load() {
    TitleText = TitleScroll::restarted(windowTitle());

    const int welcome = services_.random->draw(6, 1);
    img01->setPixmap(loadPicture(picturePath(QStringLiteral("kwaffels%1.jpg").arg(welcome)),
                                 img01->contentsRect().size()));
    img01->setAccessibleName(PictureTexts::welcome(welcome));
    img01->show();
    img02->hide();

    QString length = series_.seriesLength();
    if (opt1->isChecked()) length = QStringLiteral("10");
    if (opt2->isChecked()) length = QStringLiteral("20");
    if (opt3->isChecked()) length = QStringLiteral("30");
    if (opt4->isChecked()) length = QStringLiteral("50");

    int difficulty = series_.difficulty();
    if (opt5->isChecked()) difficulty = 1;
    if (opt6->isChecked()) difficulty = 2;
    if (opt7->isChecked()) difficulty = 3;

    // Counters at 0, exercise area and the later buttons hidden, "Starten" on show and
    // focused, so that Enter starts.
    series_.reset(difficulty, length);
    cmdStarten->setFocus();

    GoodSound = LoadSound(services_.programFolder, QStringLiteral("goed.wav"));
    WrongSound = LoadSound(services_.programFolder, QStringLiteral("fout.wav"));
}

// A closed panel is disabled as well, so that nothing can tick its options unseen.
void frmKwaffels::imgInstellen_Click() {
    for (QGroupBox* panel : {fraInstellen, fraInstellen2, fraInstellen3}) {
        panel->setEnabled(true);
        panel->show();
        panel->raise();
    }
    for (QRadioButton* level : {opt5, opt6, opt7})
        if (level->isChecked()) level->setFocus();
}

void frmKwaffels::cmdInstellen_Click() {
    if (fraInstellen->isHidden()) return;
    for (QGroupBox* panel : {fraInstellen, fraInstellen2, fraInstellen3}) {
        panel->hide();
        panel->setEnabled(false);
    }
    Load();
}

void frmKwaffels::tmrTitel_Timer() {
    TitleText = TitleScroll::rotated(TitleText);
    setWindowTitle(TitleText);
}

// Numbers wider than their design boxes push the rest of the sum to the right instead of
// running into it; ordinary numbers keep the design places.
void frmKwaffels::layoutExerciseLine() {
    const auto right = [](const QWidget* w) { return w->x() + w->width(); };
    const auto px = UiScale::px;
    lblOperand->move(std::max(px(120), right(lblGetal1) + px(4)), lblOperand->y());
    lblGetal->move(std::max(px(144), right(lblOperand) + px(9)), lblGetal->y());
    lblOpdracht2->move(std::max(px(232), right(lblGetal) + px(10)), lblOpdracht2->y());
    lblGetal2->move(std::max(px(256), right(lblOpdracht2) + px(9)), lblGetal2->y());
}

void frmKwaffels::closeForGood() {
    closingForGood_ = true;
    tmrTitel->stop();
    close();
}

void frmKwaffels::mousePressEvent(QMouseEvent* event) {
    // Clicks on controls reach their own handlers; only a left click on the bare surface counts.
    if (event->button() == Qt::LeftButton &&
        !DesignArea::controlAt(this, event->position().toPoint()))
        emit backgroundClicked();
    QWidget::mousePressEvent(event);
}

void frmKwaffels::closeEvent(QCloseEvent* event) {
    if (closingForGood_) {
        tmrTitel->stop();
        event->accept();
        return;
    }
    // The window has no close button; a close from the window manager asks to leave instead.
    event->ignore();
    emit exitRequested();
}
