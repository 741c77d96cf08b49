/*
 * Lets the user pick skill groups and a last day and turns them into a PracticeFocus. The box for
 * everything and the group boxes exclude each other through their toggled handlers, which also
 * switch the date field on and off. A given focus is written into the controls, and the button
 * reads them back and emits the result. An empty list of groups stands for everything. Nothing is
 * stored here beyond the state of the controls.
 */
#include "ui/progress/focuspicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/uifont.h"

namespace {
// Counts today as the first day, so the date starts at today plus 6: on the 3rd it proposes the
// 9th.
constexpr int DefaultDays = 7;

QString dutchDate(const QDate& date) {
    return QLocale(QLocale::Dutch, QLocale::Netherlands)
        .toString(date, QStringLiteral("d MMMM yyyy"));
}
}  // namespace

FocusPicker::FocusPicker(const QDate& today, QWidget* parent) : QWidget(parent), today_(today) {
    setObjectName(QStringLiteral("focusPicker"));
    const QFont plain = uiFont(QStringLiteral("Arial"), 10);
    auto* title = new QLabel(QStringLiteral("Op maat oefent de klas:"), this);
    title->setFont(uiFont(QStringLiteral("Arial"), 10, true));
    auto* row = new QHBoxLayout;
    row->addWidget(title);
    chkAlles_ = new QCheckBox(QStringLiteral("alles"), this);
    chkAlles_->setObjectName(QStringLiteral("chkAlles"));
    chkAlles_->setFont(plain);
    row->addWidget(chkAlles_);
    // The boxes are appended in the order of SkillGroups::all(); showCurrent() and choose() rely
    // on that to pair box i with group i.
    for (const SkillGroup g : SkillGroups::all()) {
        auto* box = new QCheckBox(SkillGroups::caption(g), this);
        box->setObjectName(QStringLiteral("chkGroep_") + SkillGroups::key(g));
        box->setFont(plain);
        box->setAccessibleName(QStringLiteral("Alleen ") + SkillGroups::caption(g));
        groups_ << box;
        row->addWidget(box);
        // Reacts to ticking only. Unticking the last group leaves "alles" off too, and choose()
        // then reports an empty list, the same as for "alles".
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            if (on) chkAlles_->setChecked(false);
        });
    }
    row->addStretch();
    auto* until = new QLabel(QStringLiteral("tot en met"), this);
    until->setFont(plain);
    dtmTot_ = new QDateEdit(today_.addDays(DefaultDays - 1), this);
    dtmTot_->setObjectName(QStringLiteral("dtmTot"));
    dtmTot_->setFont(plain);
    dtmTot_->setCalendarPopup(true);
    dtmTot_->setMinimumDate(today_);
    dtmTot_->setDisplayFormat(QStringLiteral("d-M-yyyy"));
    dtmTot_->setAccessibleName(QStringLiteral("Tot en met"));
    until->setBuddy(dtmTot_);
    cmdKeuze_ = new QPushButton(QStringLiteral("Keuze &bewaren"), this);
    cmdKeuze_->setObjectName(QStringLiteral("cmdKeuze"));
    cmdKeuze_->setFont(uiFont(QStringLiteral("Arial"), 10, true));
    cmdKeuze_->setAccessibleName(QStringLiteral("Keuze voor op maat bewaren"));
    auto* second = new QHBoxLayout;
    second->addWidget(until);
    second->addWidget(dtmTot_);
    second->addWidget(cmdKeuze_);
    lblKeuze_ = new QLabel(this);
    lblKeuze_->setObjectName(QStringLiteral("lblKeuzeNu"));
    lblKeuze_->setFont(plain);
    lblKeuze_->setWordWrap(true);
    second->addWidget(lblKeuze_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addLayout(second);

    // Connected before the tick below, so that this first tick runs everythingToggled() and the
    // date field starts disabled.
    connect(chkAlles_, &QCheckBox::toggled, this, &FocusPicker::everythingToggled);
    connect(cmdKeuze_, &QPushButton::clicked, this, &FocusPicker::choose);
    chkAlles_->setChecked(true);
}

// Also runs with false when ticking a group clears "alles"; the groups then keep their ticks and
// only the date is enabled. The two handlers cannot chase each other, since setChecked() emits
// toggled only on a real change.
void FocusPicker::everythingToggled(bool on) {
    if (on)
        for (QCheckBox* box : groups_) box->setChecked(false);
    dtmTot_->setEnabled(!on);
}

void FocusPicker::showCurrent(const PracticeFocus& focus) {
    const bool holds = focus.holdsOn(today_);
    // A focus that does not hold today is shown as "alles": the groups are cleared and the date
    // keeps its old value, disabled.
    chkAlles_->setChecked(!holds);
    const QList<SkillGroup> all = SkillGroups::all();
    for (qsizetype i = 0; i < all.size(); ++i)
        groups_[i]->setChecked(holds && focus.groups.contains(all[i]));
    if (holds) dtmTot_->setDate(focus.until);
    const QString text =
        holds
            ? QStringLiteral("Nu: %1, tot en met %2.").arg(focus.caption(), dutchDate(focus.until))
            : QStringLiteral("Nu: alles.");
    lblKeuze_->setText(text);
    lblKeuze_->setAccessibleName(text);
}

// An error replaces the "Nu: ..." line and stays until showCurrent() writes it again; the ticks
// and the date are left as they are.
void FocusPicker::showWritten(const QString& error) {
    if (error.isEmpty()) return;  // the current choice follows from the server
    lblKeuze_->setText(error);
    lblKeuze_->setAccessibleName(error);
}

// "alles" itself is not consulted: ticking it has already cleared the groups, so the group boxes
// decide alone. Without a group the date is left at its default.
void FocusPicker::choose() {
    PracticeFocus focus;
    const QList<SkillGroup> all = SkillGroups::all();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (groups_[i]->isChecked()) focus.groups << all[i];
    if (!focus.groups.isEmpty()) focus.until = dtmTot_->date();
    emit focusChosen(focus);
}
