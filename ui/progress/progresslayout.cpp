/*
 * Places the labels, charts, combo boxes and buttons of the progress screen, and puts the figures
 * it is handed into them. Data comes in through the show functions; clicks and choices go out as
 * signals, and nothing is fetched here. The choices for the timeline are kept in the combo boxes
 * themselves: span() and step() read them for whoever fetches the periods, and showTimeline reads
 * them again for the caption. The periods handed in must therefore belong to the choices standing
 * at that moment. A child is identified by the stored name kept as item data, not by the text on
 * view.
 */
#include "ui/progress/progresslayout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/base/childname.h"
#include "core/screentext/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/designarea.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"
#include "ui/progress/barchart.h"
#include "ui/progress/progresscharts.h"
#include "ui/progress/timechart.h"

using namespace ScreenStyle;

namespace {

constexpr QSize ProgressDesign(960, 640);
const QColor Background(0xFF, 0xF8, 0xE0);
const QColor FrameBackground(0xFF, 0xFF, 0xFF);
const QColor Heading(0x00, 0x00, 0xC0);
// Five groups in the frame "Per vaardigheid", each line room for two lines of text.
constexpr int GroupTop = 92;
// Five rows of 34 from 92 end at 262, which is also the lower edge of their frame (62 + 200).
constexpr int GroupRow = 34;
constexpr int MistakeTop = 300;
// The frame of the mistakes ends at 544, which leaves room for three rows: the third label runs
// from 452 to 522, and a fourth would run past the edge.
constexpr int MistakeRow = 76;

}  // namespace

ProgressLayout::ProgressLayout(QWidget* screen) : QObject(screen) {
    // Stands before the first font and size, so that these are made at the scale fitting the
    // design to this screen. It needs a name: a temporary would be gone at the end of its own
    // line.
    const UiScale::Override scale(UiScale::forScreen(ProgressDesign));
    screen->setObjectName(QStringLiteral("frmVoortgang"));
    screen->setWindowTitle(QStringLiteral("Voortgang"));
    setBackground(screen, Background);
    screen->resize(UiScale::size(ProgressDesign.width(), ProgressDesign.height()));
    AccessibleTree::install();

    const QFont title = uiFont(QStringLiteral("Arial"), 18, true);
    const QFont caption = uiFont(QStringLiteral("Arial"), 11, true);
    const QFont plain = uiFont(QStringLiteral("Arial"), 10);
    const QFont buttons = uiFont(QStringLiteral("Arial"), 10, true);

    lblTitel =
        label(screen, QStringLiteral("lblTitel"), QString(), 20, 12, 600, 40, title, Heading);
    lblKind = label(screen, QStringLiteral("lblKind"), QStringLiteral("&Kind :"), 640, 20, 60, 28,
                    caption, Qt::black, Qt::AlignRight | Qt::AlignVCenter);
    cboKind = new QComboBox(screen);
    place(cboKind, QStringLiteral("cboKind"), 708, 18, 232, 30);
    cboKind->setFont(plain);
    cboKind->setAccessibleName(QStringLiteral("Kind"));
    // The buddy makes the "&" in the label work: Alt+K moves the focus to the combo box.
    lblKind->setBuddy(cboKind);

    // Each frame is made before what belongs in it, since of widgets with the same parent the
    // later one lies on top.
    frame(screen, QStringLiteral("fraGroepen"), QStringLiteral("Per vaardigheid"), 16, 62, 928, 200,
          caption, Heading, FrameBackground);
    for (int i = 0; i < Groups; ++i) {
        // The 4 taken off the height is the gap between two lines. The predicted share below uses
        // the same top and height, which keeps it level with its group.
        lblGroep[i] = label(screen, QStringLiteral("lblGroep%1").arg(i), QString(), 28,
                            GroupTop + i * GroupRow, 330, GroupRow - 4, plain, Qt::black,
                            Qt::AlignLeft | Qt::AlignVCenter);
        lblGroep[i]->setWordWrap(true);
        lblVoorspeld[i] =
            label(screen, QStringLiteral("lblVoorspeld%1").arg(i), QString(), 816,
                  GroupTop + i * GroupRow, 118, GroupRow - 4, caption, Heading, Qt::AlignCenter);
        lblVoorspeld[i]->hide();
    }
    lblVoorspeldKop = label(screen, QStringLiteral("lblVoorspeldKop"),
                            QStringLiteral("Zoveel procent heb je nu waarschijnlijk goed"), 806, 66,
                            134, 26, uiFont(QStringLiteral("Arial"), 7), Heading, Qt::AlignCenter);
    lblVoorspeldKop->setWordWrap(true);
    lblVoorspeldKop->hide();
    chtGroepen = new BarChart(screen);
    // The height is that of all rows less the last gap, 5 * 34 - 4 = 166, so the chart runs from
    // 92 to 258: from the top of the first label to the bottom of the last.
    place(chtGroepen, QStringLiteral("chtGroepen"), 366, GroupTop, 440, Groups * GroupRow - 4);
    chtGroepen->setAccessibleName(QStringLiteral("Per vaardigheid"));

    frame(screen, QStringLiteral("fraTijd"), QStringLiteral("Over de tijd"), 16, 272, 600, 272,
          caption, Heading, FrameBackground);
    cboPeriode = new QComboBox(screen);
    place(cboPeriode, QStringLiteral("cboPeriode"), 28, 298, 190, 28);
    // The order of the items in the three boxes has a meaning: span(), step() and showTimeline
    // take index 1 for "vanaf het begin", "per week" and "lijnen", and any other index for the
    // first choice. Whoever reorders the items must change those too.
    cboPeriode->addItems(
        {QStringLiteral("de laatste 30 dagen"), QStringLiteral("vanaf het begin")});
    cboPeriode->setAccessibleName(QStringLiteral("Periode"));
    cboStap = new QComboBox(screen);
    place(cboStap, QStringLiteral("cboStap"), 226, 298, 130, 28);
    cboStap->addItems({QStringLiteral("per dag"), QStringLiteral("per week")});
    cboStap->setAccessibleName(QStringLiteral("Per dag of per week"));
    cboSoort = new QComboBox(screen);
    place(cboSoort, QStringLiteral("cboSoort"), 364, 298, 130, 28);
    cboSoort->addItems({QStringLiteral("staafjes"), QStringLiteral("lijnen")});
    cboSoort->setAccessibleName(QStringLiteral("Soort grafiek"));
    for (QComboBox* box : {cboPeriode, cboStap, cboSoort}) box->setFont(plain);
    chtTijd = new TimeChart(screen);
    place(chtTijd, QStringLiteral("chtTijd"), 28, 334, 576, 200);
    chtTijd->setAccessibleName(QStringLiteral("Over de tijd"));

    frame(screen, QStringLiteral("fraFouten"), QStringLiteral("Wat het vaakst misgaat"), 628, 272,
          316, 272, caption, Heading, FrameBackground);
    for (int i = 0; i < ShownMistakes; ++i) {
        lblFout[i] = label(screen, QStringLiteral("lblFout%1").arg(i), QString(), 640,
                           MistakeTop + i * MistakeRow, 292, MistakeRow - 6, plain, Qt::black);
        lblFout[i]->setWordWrap(true);
    }

    cmdTabel = button(screen, QStringLiteral("cmdTabel"),
                      QStringLiteral("Tabel voor de &leerkracht"), 16, 556, 200, 40, buttons);
    cmdCsv = button(screen, QStringLiteral("cmdCsv"), QStringLiteral("Bewaren als &CSV"), 226, 556,
                    170, 40, buttons);
    cmdPdf = button(screen, QStringLiteral("cmdPdf"), QStringLiteral("Afdrukken / &PDF"), 406, 556,
                    170, 40, buttons);
    cmdWissen = button(screen, QStringLiteral("cmdWissen"), QStringLiteral("Geschiedenis &wissen"),
                       586, 556, 190, 40, buttons);
    cmdSluiten = button(screen, QStringLiteral("cmdSluiten"), QStringLiteral("&Sluiten"), 824, 556,
                        120, 40, buttons);
    // The accessible names leave out the "&" of the captions, and some say more than the button
    // has room for.
    cmdTabel->setAccessibleName(QStringLiteral("Tabel voor de leerkracht"));
    cmdCsv->setAccessibleName(QStringLiteral("Bewaren als CSV"));
    cmdPdf->setAccessibleName(QStringLiteral("Afdrukken of bewaren als PDF"));
    cmdWissen->setAccessibleName(QStringLiteral("Geschiedenis van dit kind wissen"));
    cmdSluiten->setAccessibleName(QStringLiteral("Sluiten"));
    lblSync =
        label(screen, QStringLiteral("lblSync"), QString(), 16, 606, 600, 24, plain, Qt::black);
    lblSync->hide();

    DesignArea::gather(screen, ProgressDesign);
    // Each call puts the second widget right behind the first, so the pairs have to form one
    // chain, in this order.
    QWidget::setTabOrder(cboKind, cboPeriode);
    QWidget::setTabOrder(cboPeriode, cboStap);
    QWidget::setTabOrder(cboStap, cboSoort);
    QWidget::setTabOrder(cboSoort, cmdTabel);
    QWidget::setTabOrder(cmdTabel, cmdCsv);
    QWidget::setTabOrder(cmdCsv, cmdPdf);
    QWidget::setTabOrder(cmdPdf, cmdWissen);
    QWidget::setTabOrder(cmdWissen, cmdSluiten);

    // activated comes only from a choice by the user, not from setCurrentIndex, so showing a child
    // from code does not count as choosing one. The stored name is sent, as the text on view may
    // have been changed by the cleaning.
    connect(cboKind, &QComboBox::activated, this,
            [this](int index) { emit childChosen(cboKind->itemData(index).toString()); });
    // Connected after the boxes were filled: the first item added moves the index from -1 to 0,
    // which would already count as a change. The signal does not say which box changed; the
    // receiver reads the choices back.
    for (QComboBox* box : {cboPeriode, cboStap, cboSoort})
        connect(box, &QComboBox::currentIndexChanged, this, &ProgressLayout::timeChoiceChanged);
    connect(cmdTabel, &QPushButton::clicked, this, &ProgressLayout::tableClicked);
    connect(cmdCsv, &QPushButton::clicked, this, &ProgressLayout::csvClicked);
    connect(cmdPdf, &QPushButton::clicked, this, &ProgressLayout::pdfClicked);
    connect(cmdWissen, &QPushButton::clicked, this, &ProgressLayout::eraseClicked);
    connect(cmdSluiten, &QPushButton::clicked, this, &ProgressLayout::closeClicked);
}

void ProgressLayout::setChildren(const QStringList& names) {
    // Emptying and refilling moves the index to -1 and then to 0, which listeners should not hear.
    // Afterwards the first child is selected, so selectChild has to follow to bring back another
    // one.
    const QSignalBlocker block(cboKind);
    cboKind->clear();
    // Shown as typed, without what would reorder it; the name as stored goes with it.
    for (const QString& name : names) cboKind->addItem(ChildName::clean(name), name);
}

// Compares the keys of the names and returns the name as the list holds it, which can differ from
// the one asked for. A name that is not in the list comes back unchanged, and the box stays where
// it was.
QString ProgressLayout::selectChild(const QString& name) {
    const QString key = ChildName::key(name);
    int index = -1;
    for (int i = 0; i < cboKind->count() && index < 0; ++i)
        if (ChildName::key(cboKind->itemData(i).toString()) == key) index = i;
    if (index < 0) return name;
    const QSignalBlocker block(cboKind);
    cboKind->setCurrentIndex(index);
    return cboKind->itemData(index).toString();
}

void ProgressLayout::showTitle(const QString& child) {
    lblTitel->setText(QStringLiteral("Voortgang van ") + ChildName::shown(child));
}

void ProgressLayout::showGroups(const QList<HistoryQueries::GroupFigures>& groups) {
    // Row i shows the i-th group, and showPredicted has to count its rows in the same order.
    // Groups past the last row get no line, but the chart does receive the whole list.
    for (int i = 0; i < Groups && i < groups.size(); ++i) {
        lblGroep[i]->setText(ProgressCharts::groupLine(groups[i]));
        lblGroep[i]->setAccessibleName(ProgressCharts::groupLine(groups[i]));
    }
    chtGroepen->setBars(ProgressCharts::groupBars(groups));
}

void ProgressLayout::showPredicted(int row, std::optional<double> share) {
    // Callers may pass a row that is not on the screen, such as -1; nothing changes then.
    if (row < 0 || row >= Groups) return;
    lblVoorspeld[row]->setText(share ? ProgressCharts::percent(*share) : QString());
    lblVoorspeld[row]->setAccessibleName(
        share ? QStringLiteral("Zoveel procent heb je nu waarschijnlijk goed: ") +
                    ProgressCharts::percent(*share)
              : QString());
    lblVoorspeld[row]->setVisible(share.has_value());
    // The heading stays as long as one row has a share: with rows 1 and 3 filled, emptying row 1
    // keeps it and emptying row 3 as well hides it. The texts are tested and not isVisible(),
    // which is false for every label while the screen itself is not shown yet.
    bool any = false;
    for (QLabel* l : lblVoorspeld) any = any || !l->text().isEmpty();
    lblVoorspeldKop->setVisible(any);
}

void ProgressLayout::showMistakes(const QList<HistoryQueries::MistakeFigures>& mistakes) {
    // Runs over all rows, also past the end of the list, so that nothing of an earlier child stays
    // behind. An empty list gives one sentence in the first row; that sentence names the last 30
    // days, so the list has to be of that span.
    for (int i = 0; i < ShownMistakes; ++i) {
        QString text;
        if (i < mistakes.size())
            text = QStringLiteral("%1. ").arg(i + 1) + ProgressCharts::mistakeLine(mistakes[i]);
        else if (i == 0)
            text = QStringLiteral("Geen fouten de laatste 30 dagen.");
        lblFout[i]->setText(text);
        lblFout[i]->setAccessibleName(text);
    }
}

HistoryQueries::Span ProgressLayout::span() const {
    return cboPeriode->currentIndex() == 1 ? HistoryQueries::Span::AllTime
                                           : HistoryQueries::Span::Recent;
}

HistoryQueries::Step ProgressLayout::step() const {
    return cboStap->currentIndex() == 1 ? HistoryQueries::Step::Week : HistoryQueries::Step::Day;
}

void ProgressLayout::showTimeline(const QList<HistoryQueries::Period>& periods) {
    chtTijd->setStyle(cboSoort->currentIndex() == 1 ? TimeChart::Style::Lines
                                                    : TimeChart::Style::Bars);
    // With "vanaf het begin" and "per week" chosen, the caption reads "Per week, vanaf het begin"
    // and the last argument is true.
    chtTijd->setPeriods(ProgressCharts::periods(periods),
                        ProgressCharts::timeCaption(span(), step()),
                        step() == HistoryQueries::Step::Week);
}

// The constructor hides this label, so the line takes part in the screen only from the first text
// on.
void ProgressLayout::showSyncText(const QString& text) {
    lblSync->setText(text);
    lblSync->setAccessibleName(text);
    lblSync->show();
}
