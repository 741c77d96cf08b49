/*
 * Shows the score, the exercise count and the last verdict of a series, copying them afresh at
 * each showSeries. The right and wrong faces are loaded once, in the constructor, into two labels
 * that stay hidden; a verdict only copies one of their pixmaps to the visible picture.
 */
#include "ui/main/scoreboard.h"

#include <QLabel>

#include "core/practice/series.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

ScoreBoard::ScoreBoard(QWidget* screen) : QObject(screen) {
    lbl1_ = label(screen, QStringLiteral("lbl1"), QStringLiteral("Je punten :"), 512, 488, 129, 25,
                  arial(15.75, true), Palette::Blue);
    lblScore_ = autoLabel(screen, QStringLiteral("lblScore"), QStringLiteral("0"), 640, 472, 41, 41,
                          arial(27.75, true), Palette::DarkRed);
    lbl2_ = label(screen, QStringLiteral("lbl2"), QStringLiteral("Oefening :"), 512, 528, 121, 25,
                  arial(15.75, true), Palette::Blue);
    lblMaxScore_ = label(screen, QStringLiteral("lblMaxScore"), QStringLiteral("0"), 640, 512, 49,
                         41, arial(27.75, true), Palette::DarkRed);
    // Never narrower than designed; the score widens to its text for 100 and more.
    lblScore_->setMinimumSize(41, 41);
    lblScore_->setText(lblScore_->text());
    lblMaxScore_->setMinimumWidth(49);
    // The captions and values stay hidden until showSeries finds a series that is running or
    // ended.
    for (QLabel* label : std::initializer_list<QLabel*>{lbl1_, lblScore_, lbl2_, lblMaxScore_})
        label->hide();

    imgControle_ = picture(screen, QStringLiteral("imgControle"), 432, 488, 57, 57);
    imgControle_->hide();
    imgControle_->setAccessibleName(QStringLiteral("goed"));
    // The faces are loaded at the size of imgControle_, not at the 32 by 32 of the labels that
    // hold them, so imgControle_ must be placed before this.
    const QSize verdict = imgControle_->size();
    imgGoed_ = picture(screen, QStringLiteral("imgGoed"), 0, 0, 32, 32);
    imgGoed_->setPixmap(loadPicture(QStringLiteral(":/images/goed.bmp"), verdict));
    imgGoed_->hide();
    imgFout_ = picture(screen, QStringLiteral("imgFout"), 0, 0, 32, 32);
    imgFout_->setPixmap(loadPicture(QStringLiteral(":/images/fout.bmp"), verdict));
    imgFout_->hide();

    // The score and the count are read with their captions.
    lbl1_->setBuddy(lblScore_);
    lbl2_->setBuddy(lblMaxScore_);
}

void ScoreBoard::showSeries(const Series& series) {
    const bool running = series.state() != Series::State::NoSeries;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1_, lbl2_, lblScore_, lblMaxScore_})
        w->setVisible(running);
    // The texts are set even while the labels are hidden, so no old score appears when they come
    // back.
    lblScore_->setText(QString::number(series.score()));
    lblMaxScore_->setText(QString::number(series.exerciseCount()));

    imgControle_->setVisible(series.hasVerdict());
    // The last answer is looked at only when there is a verdict; otherwise the picture is hidden
    // and keeps its old face.
    if (series.hasVerdict()) {
        imgControle_->setPixmap(series.lastRight() ? imgGoed_->pixmap() : imgFout_->pixmap());
        // The spoken name has to change along with the face, or a screen reader would still say
        // the previous verdict.
        imgControle_->setAccessibleName(series.lastRight() ? QStringLiteral("goed")
                                                           : QStringLiteral("fout"));
    }
}
