/*
 * Shows a table with a row per child and a column per skill group, in a window of its own. Rows
 * come either from the local queries or from a caller, and both ways end in the same function,
 * which rebuilds the whole table and the list of children beside it. The export buttons only send
 * signals; whoever handles them can ask for the children in table order. An extra widget can be
 * put on top, after which the window grows to a larger design size.
 */
#include "ui/progress/frmoverzicht.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/base/childname.h"
#include "core/practice/numbertext.h"
#include "core/screentext/uiscale.h"
#include "ui/common/uifont.h"
#include "ui/progress/progresscharts.h"

namespace {

// Unscaled design sizes; UiScale turns them into real ones, and the second applies once a live
// part has been added.
constexpr QSize TableDesign(860, 520);
constexpr QSize LiveDesign(960, 800);

QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// A long caption on two lines broken at the space nearest its middle, so that its column
// need not be as wide as the whole caption.
QString inTwoLines(const QString& caption) {
    // Traced for "kommagetallen optellen en aftrekken": 35 characters, middle 17, spaces at 13, 22
    // and 25. Their distances are 4, 5 and 8, so the break falls after "kommagetallen". On a tie
    // the earlier space wins, and a caption without spaces stays whole.
    if (caption.size() < 20) return caption;
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] == u' ' &&
            (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2)))
            best = i;
    if (best < 0) return caption;
    return caption.left(best) + u'\n' + caption.mid(best + 1);
}

}  // namespace

// Qt::Window keeps this a separate window even when it has a parent. The queries are held by
// reference, so they must outlive it.
frmOverzicht::frmOverzicht(const HistoryQueries& queries, QWidget* parent)
    : QWidget(parent, Qt::Window), queries_(queries) {
    // A named local, so that it lives until the constructor returns and spans the UiScale calls
    // below; as an unnamed temporary it would be gone at once.
    const UiScale::Override scale(UiScale::forScreen(TableDesign));
    setObjectName(QStringLiteral("frmOverzicht"));
    setWindowTitle(QStringLiteral("Voortgang van alle kinderen"));
    resize(UiScale::size(TableDesign.width(), TableDesign.height()));
    const QFont plain = uiFont(QStringLiteral("Arial"), 10);
    const QFont bold = uiFont(QStringLiteral("Arial"), 10, true);

    lblBron = new QLabel(this);
    lblBron->setObjectName(QStringLiteral("lblBron"));
    lblBron->setFont(plain);
    lblBron->setWordWrap(true);
    lblBron->hide();
    tblKinderen = new QTableWidget(this);
    tblKinderen->setObjectName(QStringLiteral("tblKinderen"));
    tblKinderen->setAccessibleName(QStringLiteral("Alle kinderen per vaardigheid"));
    tblKinderen->setFont(plain);
    tblKinderen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of stepping through every cell; the arrow keys
    // still move between cells.
    tblKinderen->setTabKeyNavigation(false);
    tblKinderen->horizontalHeader()->setFont(bold);
    // Every column as wide as its header and cells, never clipped; the last takes what room
    // is left, and a narrow window scrolls.
    tblKinderen->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblKinderen->horizontalHeader()->setStretchLastSection(true);

    const auto makeButton = [&](const QString& name, const QString& caption,
                                const QString& accessible) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(bold);
        b->setAccessibleName(accessible);
        b->setMinimumHeight(UiScale::px(36));
        return b;
    };
    cmdCsv = makeButton(QStringLiteral("cmdCsv"), QStringLiteral("Bewaren als &CSV"),
                        QStringLiteral("Alle kinderen bewaren als CSV"));
    cmdPdf = makeButton(QStringLiteral("cmdPdf"), QStringLiteral("Afdrukken / &PDF"),
                        QStringLiteral("Alle kinderen afdrukken of bewaren als PDF"));
    cmdSluiten = makeButton(QStringLiteral("cmdSluiten"), QStringLiteral("&Sluiten"),
                            QStringLiteral("Sluiten"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCsv);
    buttons->addWidget(cmdPdf);
    buttons->addStretch();
    buttons->addWidget(cmdSluiten);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(UiScale::px(12), UiScale::px(12), UiScale::px(12), UiScale::px(12));
    layout_->addWidget(lblBron);
    layout_->addWidget(tblKinderen);
    layout_->addLayout(buttons);

    connect(cmdCsv, &QPushButton::clicked, this, &frmOverzicht::csvRequested);
    connect(cmdPdf, &QPushButton::clicked, this, &frmOverzicht::pdfRequested);
    connect(cmdSluiten, &QPushButton::clicked, this, &QWidget::close);
}

void frmOverzicht::addLivePart(QWidget* part) {
    part->setParent(this);
    // Today first: during a lesson that is what the teacher looks for.
    layout_->insertWidget(0, part, 3);
    // Together with the 3 above, spare height is shared 3 to 2 between the live part and the
    // table; the source label and the buttons have no stretch.
    layout_->setStretchFactor(tblKinderen, 2);
    const UiScale::Override scale(UiScale::forScreen(LiveDesign));
    // Only ever grows the window: at scale 1 a window of 860 x 1000 becomes 960 x 1000.
    resize(size().expandedTo(UiScale::size(LiveDesign.width(), LiveDesign.height())));
}

void frmOverzicht::refresh() { showRows(queries_.teacherTable()); }

void frmOverzicht::setSourceText(const QString& text) {
    lblBron->setText(text);
    lblBron->setAccessibleName(text);
    lblBron->setVisible(!text.isEmpty());
}

void frmOverzicht::showRows(const QList<HistoryQueries::ChildGroups>& table) {
    const QList<SkillGroup> groups = SkillGroups::all();
    QStringList headers;
    for (const SkillGroup g : groups) headers << inTwoLines(capitalised(SkillGroups::caption(g)));
    // Deletes the old items and headers but keeps the row and column counts, so both are set again
    // below. The column count has to precede the labels, because labels are only set for columns
    // that exist.
    tblKinderen->clear();
    tblKinderen->setColumnCount(int(groups.size()));
    tblKinderen->setHorizontalHeaderLabels(headers);
    tblKinderen->setRowCount(int(table.size()));
    children_.clear();
    for (int r = 0; r < table.size(); ++r) {
        const HistoryQueries::ChildGroups& row = table[r];
        // Keeps the name as it came, while the row header shows a cleaned form. Entry r always
        // belongs to row r, which children() depends on.
        children_ << row.child;
        tblKinderen->setVerticalHeaderItem(r, new QTableWidgetItem(ChildName::clean(row.child)));
        // Figures are matched to columns by position. A row with fewer groups leaves its last
        // cells empty, and surplus figures are ignored.
        for (int c = 0; c < row.groups.size() && c < groups.size(); ++c) {
            const HistoryQueries::GroupFigures& g = row.groups[c];
            // A group without recent answers shows a dash, since there is no share to speak of; 18
            // right out of 24 gives "18 van 24" with the percentage in brackets.
            const QString text =
                g.recentAnswers == 0
                    ? QStringLiteral("-")
                    : GroupThousands(QStringLiteral("%1 van %2 (%3)")
                                         .arg(g.recentRight)
                                         .arg(g.recentAnswers)
                                         .arg(ProgressCharts::percent(g.recentShare())));
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            QColor colour = ProgressCharts::standingColour(g.standing());
            // 90 of 255 is about 35 percent opacity, a tint that leaves the text on top legible.
            colour.setAlpha(90);
            item->setBackground(colour);
            const QString words = ChildName::shown(row.child) + QStringLiteral(", ") +
                                  g.description() + QStringLiteral(", ") +
                                  HistoryQueries::standingText(g.standing());
            item->setToolTip(words);
            // The standing is otherwise given by colour alone, so a screen reader gets it in
            // words, together with the child's name and the figures.
            item->setData(Qt::AccessibleTextRole, words);
            // The table takes ownership of the item, and the next clear() deletes it.
            tblKinderen->setItem(r, c, item);
        }
    }
}

void frmOverzicht::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
