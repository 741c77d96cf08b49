/*
 * Puts a framed, word-wrapped label on the given screen and lets its owner show or hide it; the
 * wording has a single source, the static text(), so what is seen and what is spoken cannot drift
 * apart.
 */
#include "ui/main/changenotice.h"

#include <QLabel>

#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/screenstyle.h"

using namespace ScreenStyle;

ChangeNotice::ChangeNotice(QWidget* screen) : QObject(screen) {
    // As wide as the icon bar and framed like it, just above "Starten": where her eyes go next.
    lblVeranderd_ = label(screen, QStringLiteral("lblVeranderd"), text(), 16, 384, 345, 49,
                          arial(12, true), Palette::DeepBlue, Qt::AlignCenter);
    lblVeranderd_->setWordWrap(true);
    lblVeranderd_->setAttribute(Qt::WA_TranslucentBackground, false);
    setBackground(lblVeranderd_, Palette::PanelYellow);
    lblVeranderd_->setFrameShape(QFrame::Box);
    lblVeranderd_->setLineWidth(UiScale::px(1));
    lblVeranderd_->setAccessibleName(text());
    // Without this the label would appear together with its screen, since Qt shows child widgets
    // that were not explicitly hidden.
    lblVeranderd_->hide();
}

QString ChangeNotice::text() {
    return QStringLiteral("Je hebt iets veranderd. Klik op \"Starten\" voor een nieuwe reeks.");
}

void ChangeNotice::setShown(bool shown) { lblVeranderd_->setVisible(shown); }
