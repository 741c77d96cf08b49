/*
 * Builds a read-only table of the class with a status line above it, and refills both from what
 * the caller hands in. Two fields drive the line: the time of the last table and the current
 * problem. A fresh table sets the time and clears the problem; a problem leaves the time and the
 * rows alone, so old figures stay readable with their age above them. After a change to either
 * field the line has to be written again. The rows keep the order of the list that comes in.
 */
#include "ui/progress/liveclassview.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/childname.h"
#include "core/base/counted.h"
#include "core/screentext/uiscale.h"
#include "ui/common/uifont.h"
#include "ui/progress/verdictmarks.h"

namespace {

// Columns stands last and so equals the number of columns, 6 here. A new column goes before it and
// needs its header text at the same position in the constructor's list.
enum Column { Name, Playing, Answers, Share, Verdicts, Warning, Columns };

const QColor PlayingColour(0x2E, 0x9E, 0x44);
const QColor StuckColour(0xD6, 0x3A, 0x2F);

// The same words serve as tooltip and as accessible text, so a cell with just a sign, or with
// nothing in it, still says what it means. The table owns the item once it is set.
QTableWidgetItem* cell(const QString& text, const QString& words) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(words);
    item->setData(Qt::AccessibleTextRole, words);
    return item;
}

}  // namespace

LiveClassView::LiveClassView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("liveClassView"));
    lblBijgewerkt_ = new QLabel(this);
    lblBijgewerkt_->setObjectName(QStringLiteral("lblBijgewerkt"));
    lblBijgewerkt_->setFont(uiFont(QStringLiteral("Arial"), 10));
    lblBijgewerkt_->setWordWrap(true);
    tblVandaag_ = new QTableWidget(this);
    tblVandaag_->setObjectName(QStringLiteral("tblVandaag"));
    tblVandaag_->setAccessibleName(QStringLiteral("De klas vandaag"));
    tblVandaag_->setFont(uiFont(QStringLiteral("Arial"), 10));
    tblVandaag_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblVandaag_->setTabKeyNavigation(false);
    tblVandaag_->setColumnCount(Columns);
    tblVandaag_->setHorizontalHeaderLabels(
        {QStringLiteral("Kind"), QStringLiteral("Speelt nu"), QStringLiteral("Antwoorden vandaag"),
         QStringLiteral("Goed vandaag"), QStringLiteral("Laatste 10"), QStringLiteral("Let op")});
    tblVandaag_->horizontalHeader()->setFont(uiFont(QStringLiteral("Arial"), 10, true));
    tblVandaag_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The warning takes the width that the other columns leave. This has to follow the call for
    // all sections, which would otherwise set this column back to ResizeToContents.
    tblVandaag_->horizontalHeader()->setSectionResizeMode(Warning, QHeaderView::Stretch);
    tblVandaag_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblBijgewerkt_);
    layout->addWidget(tblVandaag_);
    showState();
}

QString LiveClassView::stateText() const {
    // A problem goes before everything else; whether a table was ever read decides if its time is
    // named. Without a problem, an invalid time means that the first table is still to come.
    if (!problem_.isEmpty())
        return readAt_.isValid()
                   ? QStringLiteral(
                         "Geen verbinding met de schoolserver; de tabel is van %1. "
                         "Kwaffels probeert het opnieuw. (%2)")
                         .arg(QLocale(QLocale::Dutch)
                                  .toString(readAt_.time(), QStringLiteral("HH:mm:ss")),
                              problem_)
                   : QStringLiteral(
                         "Geen verbinding met de schoolserver; Kwaffels probeert het "
                         "opnieuw. (%1)")
                         .arg(problem_);
    if (!readAt_.isValid()) return QStringLiteral("De klas van vandaag wordt gelezen ...");
    return QStringLiteral("Vandaag in de klas, bijgewerkt om %1; de tabel volgt vanzelf.")
        .arg(QLocale(QLocale::Dutch).toString(readAt_.time(), QStringLiteral("HH:mm:ss")));
}

void LiveClassView::showState() {
    const QString text = stateText();
    lblBijgewerkt_->setText(text);
    lblBijgewerkt_->setAccessibleName(text);
}

void LiveClassView::showProblem(const QString& problem) {
    problem_ = problem;
    showState();
}

void LiveClassView::showChildren(const QList<ClassToday::Child>& children,
                                 const QDateTime& readAt) {
    // Both fields change before showState, because the line is made from them.
    readAt_ = readAt;
    problem_.clear();
    showState();
    // Rows past the new count go, with their items and marks. The rows that stay get new items
    // below, and the table deletes the ones these replace.
    tblVandaag_->setRowCount(int(children.size()));
    for (int r = 0; r < children.size(); ++r) {
        const ClassToday::Child& c = children[r];
        // Alone in its cell without what would reorder it; isolated where words follow it.
        const QString who = ChildName::shown(c.name) + QStringLiteral(": ");
        auto* name = cell(ChildName::clean(c.name), ClassToday::description(c));
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tblVandaag_->setItem(r, Name, name);

        auto* playing = cell(
            c.playingNow ? QStringLiteral("● speelt") : QString(),
            who + (c.playingNow ? QStringLiteral("speelt nu") : QStringLiteral("speelt nu niet")));
        playing->setForeground(PlayingColour);
        tblVandaag_->setItem(r, Playing, playing);

        tblVandaag_->setItem(r, Answers,
                             cell(QString::number(c.answersToday),
                                  who +
                                      Counted::of(c.answersToday, QStringLiteral("antwoord"),
                                                  QStringLiteral("antwoorden")) +
                                      QStringLiteral(" vandaag")));
        // No percentage gives a dash, so a child without answers today is not taken for one with
        // 0% right.
        const std::optional<int> percent = c.percentRight();
        tblVandaag_->setItem(
            r, Share,
            cell(percent ? QStringLiteral("%1%").arg(*percent) : QStringLiteral("-"),
                 who + (percent ? QStringLiteral("%1 procent goed vandaag").arg(*percent)
                                : QStringLiteral("vandaag nog geen antwoorden"))));

        // The widget lies on top of the cell, and an empty item under it carries the same words
        // for the tooltip and for whoever reads the table itself. The child's name has to be put
        // in front first, as the item copies the finished name. The table takes over the widget.
        auto* marks = new VerdictMarks(c.lastVerdicts);
        marks->setAccessibleName(who + marks->accessibleName());
        tblVandaag_->setItem(r, Verdicts, cell(QString(), marks->accessibleName()));
        tblVandaag_->setCellWidget(r, Verdicts, marks);

        QTableWidgetItem* warning =
            c.stuck ? cell(QStringLiteral("⚠ ") + ClassToday::stuckText(*c.stuck),
                           who + QStringLiteral("loopt vast bij %1: %2 keer achter elkaar fout")
                                     .arg(SkillGroups::caption(c.stuck->group))
                                     .arg(c.stuck->wrongInARow))
                    : cell(QString(), who + QStringLiteral("loopt niet vast"));
        // An alpha of 60 out of 255 leaves about a quarter of the red, on which the darker red
        // text stays readable.
        if (c.stuck) {
            QColor back = StuckColour;
            back.setAlpha(60);
            warning->setBackground(back);
            warning->setForeground(StuckColour.darker(130));
        }
        tblVandaag_->setItem(r, Warning, warning);
    }
}
