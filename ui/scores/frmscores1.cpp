#include "ui/scores/frmscores1.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/base/appglobals.h"
#include "core/scores/topten.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

namespace {

constexpr int RowHeight = 18;  // Courier New 12 pt at 96 dpi

}  // namespace

frmScores1::frmScores1(TopTen& topTen, QWidget* parent)
    : DesignScreen(QStringLiteral("frmScores1"), Kind::Tool, parent), topTen_(topTen) {
    // A tool window: no close box, no minimise or maximise button, no taskbar entry.
    setDesignSize(QSize(429, 287));

    const QFont heading = arial(15.75, false, true);
    label(this, QStringLiteral("Label3"), QStringLiteral("Gebruikers :"), 40, 8, 129, 25, heading,
          Palette::Navy);
    label(this, QStringLiteral("Label5"), QStringLiteral("S"), 320, 8, 17, 25, heading,
          Palette::Navy);
    label(this, QStringLiteral("Label6"), QStringLiteral("N"), 368, 8, 33, 25, heading,
          Palette::Navy);

    // The holder of the list. The list takes the keyboard, so a screen reader reads the top 10
    // row by row with the arrows; it cannot scroll, since all ten rows fit.
    auto* picDisabled = new QWidget(this);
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
        colours.setColor(group, QPalette::Base, Palette::PanelYellow);
        colours.setColor(group, QPalette::Text, Palette::DeepBlue);
        colours.setColor(group, QPalette::WindowText, Palette::DeepBlue);
        colours.setColor(group, QPalette::Highlight, Palette::DeepBlue);
        colours.setColor(group, QPalette::HighlightedText, Palette::PanelYellow);
    }
    lstScores->setPalette(colours);
    lstScores->installEventFilter(this);

    const QFont legend = arial(12, true);
    label(this, QStringLiteral("Label2"), QStringLiteral("S = Score"), 24, 232, 137, 25, legend,
          Qt::black);
    label(this, QStringLiteral("Label4"), QStringLiteral("N = Niveau"), 24, 256, 185, 25, legend,
          Qt::black);

    cmdSluiten = button(this, QStringLiteral("cmdSluiten"), QStringLiteral("Sluiten"), 216, 240, 97,
                        39, arial(18), Palette::LightCyanFace);
    cmdSluiten->setDefault(true);
    connect(cmdSluiten, &QPushButton::clicked, this, &frmScores1::closed);
    lstScores->setAccessibleName(QStringLiteral("De 10 hoogste scores"));
    lstScores->setFocus();

    centreOnScreen();

    setWindowTitle(QStringLiteral("  ") + ApplicationTitle + QStringLiteral("  -  DE TOP 10."));
    connect(&topTen_, &TopTen::changed, this, &frmScores1::FillScoreList);
    topTen_.reload();
}

void frmScores1::FillScoreList() {
    lstScores->clear();
    for (int r = 1; r <= ScoreTable::Rows; ++r) {
        const ScoreEntry entry = topTen_.table().row(r);
        // Both texts before the row joins the list, since a screen reader keeps the name it
        // first hears of.
        auto* row = new QListWidgetItem(FormatScoreLine(r, entry));
        row->setData(Qt::AccessibleTextRole, SpokenScoreLine(r, entry));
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
    return DesignScreen::eventFilter(watched, event);
}

void frmScores1::keyPressEvent(QKeyEvent* event) {
    // "Sluiten" is the default button: Enter presses it wherever the focus is, and Escape
    // closes the screen the same way.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        cmdSluiten->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmScores1::closeAsked(QCloseEvent* event) {
    // There is no close box, yet a window manager can still ask (Alt+F4): that goes on the way
    // "Sluiten" does, so the program never stays behind without a window. Other closes are
    // refused: Qt also closes this window when the main screen goes at the exit question, which
    // would skip the top 10 the child asked to see.
    if (event->spontaneous() && isVisible()) cmdSluiten->click();
}
