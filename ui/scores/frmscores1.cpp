#include "ui/scores/frmscores1.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/appglobals.h"
#include "core/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

namespace {

const QColor Background(224, 224, 224);
const QColor Navy(0, 0, 128);
const QColor ListBackground(255, 255, 192);
const QColor ListText(0, 0, 192);
constexpr int RowHeight = 18;  // Courier New 12 pt at 96 dpi

}  // namespace

frmScores1::frmScores1(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("frmScores1"));
    // A tool window: no close box, no minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(UiScale::size(429, 287));
    setBackground(this, Background);

    const QFont heading = uiFont(QStringLiteral("Arial"), 15.75, false, true);
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Gebruikers :"), 40, 8, 129, 25,
                   heading, Navy);
    Label5 =
        label(this, QStringLiteral("Label5"), QStringLiteral("S"), 320, 8, 17, 25, heading, Navy);
    Label6 =
        label(this, QStringLiteral("Label6"), QStringLiteral("N"), 368, 8, 33, 25, heading, Navy);

    // The holder of the list. The list takes the keyboard, so a screen reader reads the top 10
    // row by row with the arrows; it cannot scroll, since all ten rows fit.
    picDisabled = new QWidget(this);
    place(picDisabled, QStringLiteral("picDisabled"), 16, 40, 393, 185);

    lstScores = new QListWidget(picDisabled);
    place(lstScores, QStringLiteral("lstScores"), 0, 0, 393, 184);
    lstScores->setFont(uiFont(QStringLiteral("Courier New"), 12, true));
    lstScores->setFocusPolicy(Qt::StrongFocus);
    lstScores->setSelectionMode(QAbstractItemView::SingleSelection);
    lstScores->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstScores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstScores->setFrameShape(QFrame::Box);
    lstScores->setLineWidth(UiScale::px(1));
    // Rows as high as the font itself, so all ten fit the list's height.
    lstScores->setGridSize(QSize(lstScores->width() - 2 * UiScale::px(1), UiScale::px(RowHeight)));
    // Its own colours in every state; the row being read is marked in the list's text colour.
    QPalette colours = lstScores->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, ListBackground);
        colours.setColor(group, QPalette::Text, ListText);
        colours.setColor(group, QPalette::WindowText, ListText);
        colours.setColor(group, QPalette::Highlight, ListText);
        colours.setColor(group, QPalette::HighlightedText, ListBackground);
    }
    lstScores->setPalette(colours);
    lstScores->installEventFilter(this);

    const QFont legend = uiFont(QStringLiteral("Arial"), 12, true);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("S = Score"), 24, 232, 137, 25,
                   legend, Qt::black);
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("N = Niveau"), 24, 256, 185, 25,
                   legend, Qt::black);

    cmdSluiten = button(this, QStringLiteral("cmdSluiten"), QStringLiteral("Sluiten"), 216, 240, 97,
                        39, uiFont(QStringLiteral("Arial"), 18), QColor(192, 255, 255));
    cmdSluiten->setDefault(true);
    AccessibleTree::install();
    lstScores->setAccessibleName(QStringLiteral("De 10 hoogste scores"));
    lstScores->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setWindowTitle(QStringLiteral("  ") + ApplicationTitle + QStringLiteral("  -  DE TOP 10."));
    FillScoreList();
}

void frmScores1::FillScoreList() {
    lstScores->clear();
    Scores.readFile(services_.folders().scoreFileToRead());
    showTable(Scores);
}

void frmScores1::showTable(const ScoreTable& table) {
    lstScores->clear();
    for (int r = 1; r <= ScoreTable::Rows; ++r) {
        // Both texts before the row joins the list, since a screen reader keeps the name it
        // first hears of.
        auto* row = new QListWidgetItem(FormatScoreLine(r, table.row(r)));
        row->setData(Qt::AccessibleTextRole, SpokenScoreLine(r, table.row(r)));
        lstScores->addItem(row);
    }
    // Reading starts at the top.
    lstScores->setCurrentRow(0);
}

bool frmScores1::eventFilter(QObject* watched, QEvent* event) {
    // Getting the keyboard, the list is announced as a whole; the row to start reading at is
    // announced right after it, as the arrows announce every next one.
    if (watched == lstScores && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, lstScores, [list = lstScores] {
            if (!list->hasFocus() || list->currentRow() < 0) return;
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(list->currentRow());
            QAccessible::updateAccessibility(&focus);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void frmScores1::closeForGood() {
    closingForGood_ = true;
    close();
}

void frmScores1::keyPressEvent(QKeyEvent* event) {
    // "Sluiten" is the default button: Enter presses it wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdSluiten->click();
        event->accept();
        return;
    }
    // Escape closes the screen the way "Sluiten" does.
    if (event->key() == Qt::Key_Escape) {
        cmdSluiten->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmScores1::closeEvent(QCloseEvent* event) {
    if (closingForGood_) {
        event->accept();
        return;
    }
    event->ignore();
    // There is no close box, yet a window manager can still ask (Alt+F4): that goes on the way
    // "Sluiten" does, so the program never stays behind without a window. Other closes are
    // refused: Qt also closes this window when the main screen goes at the exit question, which
    // would skip the top 10 the child asked to see.
    if (event->spontaneous() && isVisible()) cmdSluiten->click();
}
