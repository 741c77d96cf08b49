/*
 * Builds three frames on a screen from two option tables and turns the checked buttons back into
 * plain values. A button's id in its group is the value itself, so reading a choice needs no
 * translation. Opening and closing walk the same list of frames and change visibility and the
 * enabled state together. Whether the panel is open is not stored; it is read from the hidden flag
 * of one frame. The close button and the check box only send signals, so the frames stay until
 * close() is called.
 */
#include "ui/main/settingspanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/practice/levels.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

namespace {

// An option of a group: its id is the value it stands for.
struct Option {
    // Must be unique within its table and must not be -1: QButtonGroup takes -1 as a request to
    // assign an id, and checkedId() returns it when nothing is checked.
    int id;
    const char* name;
    const char* caption;
    int x, y, w, h;
};

// One line per level, top to bottom in their frame; "op maat" (level 4) and "meten" (level 5)
// below the three.
// clang-format off
constexpr Option LevelOptions[] = {
    {1, "opt5", "gemakkelijk", 8, 24, 161, 26},
    {2, "opt6", "iets moeilijker", 8, 56, 177, 25},
    {3, "opt7", "extra moeilijk", 8, 88, 185, 25},
    {4, "opt8", "op maat", 8, 120, 185, 25},
    {5, "opt9", "meten", 8, 152, 185, 25},
};
// clang-format on
constexpr Option Lengths[] = {
    {10, "opt1", "10", 8, 24, 49, 26},
    {20, "opt2", "20", 64, 24, 49, 26},
    {30, "opt3", "30", 128, 24, 49, 26},
    {50, "opt4", "50", 192, 24, 49, 26},
};
// Both starting values have to occur as an id in their table; otherwise no button would start
// checked and level() or length() would give -1.
constexpr int FirstLevel = 1;
constexpr int FirstLength = 10;

}  // namespace

SettingsPanel::SettingsPanel(QWidget* screen) : QObject(screen) {
    const QFont caption = arial(14.25);
    // Grown upwards by a line for "meten": the frames below it stand just above the icon bar.
    fraInstellen3_ = frame(screen, QStringLiteral("fraInstellen3"),
                           QStringLiteral("hoe wil je de oefeningen ? "), 64, 192, 249, 185,
                           caption, Palette::DeepBlue, Palette::PanelYellow);
    // Each frame starts one unit above the bottom of the one before it: 192 + 185 = 377 against a
    // top of 376 here, and 376 + 57 = 433 against 432 for the next.
    fraInstellen2_ =
        frame(screen, QStringLiteral("fraInstellen2"), QStringLiteral("hoeveel oefeningen ? "), 64,
              376, 249, 57, caption, Palette::DeepBlue, Palette::PanelYellow);
    fraInstellen_ = frame(screen, QStringLiteral("fraInstellen"), QStringLiteral("geluiden ?"), 64,
                          432, 249, 57, caption, Palette::DeepBlue, Palette::PanelYellow);

    const QFont choice = arial(15.75, true);
    // The generic parameter lets one function take both tables, whatever their length. The group
    // only keeps the buttons exclusive and maps them to ids; it does not own them.
    const auto group = [&](QGroupBox* frame, const auto& options, int checked) {
        auto* g = new QButtonGroup(this);
        for (const Option& o : options) {
            QRadioButton* b =
                option(frame, QString::fromLatin1(o.name), QString::fromUtf8(o.caption), o.x, o.y,
                       o.w, o.h, choice, Palette::DarkRed);
            g->addButton(b, o.id);
            if (o.id == checked) b->setChecked(true);
        }
        return g;
    };
    levels_ = group(fraInstellen3_, LevelOptions, FirstLevel);
    // button() looks up by id, not by position, and returns null for an unknown one, so both
    // Levels values used here must remain ids in LevelOptions.
    levels_->button(Levels::OpMaat)->setAccessibleName(QString::fromLatin1(Levels::OpMaatCaption));
    levels_->button(Levels::Meten)->setAccessibleName(QString::fromLatin1(Levels::MetenCaption));
    lengths_ = group(fraInstellen2_, Lengths, FirstLength);

    chkGeluid_ = new QCheckBox(QStringLiteral("aan / uit"), fraInstellen_);
    // Centred on the design box (8, 32, 105 x 17), tall enough for its bold text.
    place(chkGeluid_, QStringLiteral("chkGeluid"), 8, 28, 105, 25);
    styleChoice(chkGeluid_, choice, Palette::DarkRed, Palette::PanelYellow);
    // Ticked before the signal is connected, so building the panel does not emit effectsToggled.
    chkGeluid_->setChecked(true);
    cmdInstellen_ = button(fraInstellen_, QStringLiteral("cmdInstellen"), QStringLiteral("Sluiten"),
                           168, 16, 73, 33, arial(15.75), Palette::GreenFace);
    connect(chkGeluid_, &QCheckBox::toggled, this, &SettingsPanel::effectsToggled);
    connect(cmdInstellen_, &QPushButton::clicked, this, &SettingsPanel::closeClicked);

    // frames() reads the three members, so this loop can only run once all of them are assigned.
    for (QGroupBox* panel : frames()) {
        panel->hide();
        panel->setEnabled(false);  // a closed panel takes no input, whichever way it comes
    }
}

int SettingsPanel::level() const { return levels_->checkedId(); }

int SettingsPanel::length() const { return lengths_->checkedId(); }

bool SettingsPanel::effectsOn() const { return chkGeluid_->isChecked(); }

// isHidden() tells whether the frame itself was hidden, so an open panel counts as open even while
// the screen around it is not visible.
bool SettingsPanel::isOpen() const { return !fraInstellen_->isHidden(); }

void SettingsPanel::open() {
    for (QGroupBox* panel : frames()) {
        panel->setEnabled(true);
        panel->show();
        panel->raise();
    }
    // Comes after the loop because a disabled widget does not accept the focus.
    if (QAbstractButton* selected = levels_->checkedButton()) selected->setFocus();
}

bool SettingsPanel::close() {
    if (!isOpen()) return false;
    for (QGroupBox* panel : frames()) {
        panel->hide();
        panel->setEnabled(false);
    }
    return true;
}

// The groups return their buttons in the order they were added, which is table order: 5 levels, 4
// lengths, then the check box and the close button, 11 widgets in all.
QList<QWidget*> SettingsPanel::focusOrder() const {
    QList<QWidget*> order;
    for (QAbstractButton* b : levels_->buttons()) order.append(b);
    for (QAbstractButton* b : lengths_->buttons()) order.append(b);
    order.append({chkGeluid_, cmdInstellen_});
    return order;
}
