#include "ui/common/screenstyle.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/uiscale.h"

namespace ScreenStyle {

QString pixels(int design) { return QString::number(UiScale::px(design)) + QStringLiteral("px"); }

void place(QWidget* widget, const QString& name, int x, int y, int w, int h) {
    widget->setObjectName(name);
    widget->setGeometry(UiScale::rect(x, y, w, h));
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
        palette.setColor(group, QPalette::Text, colour);
    }
    widget->setPalette(palette);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                    int w, int h, const QFont& font, const QColor& face) {
    auto* b = new QPushButton(caption, parent);
    place(b, name, x, y, w, h);
    b->setFont(font);
    b->setAutoDefault(false);
    if (face.isValid()) {
        const QString f = face.name();
        const QString dark = face.darker(160).name();
        const QString light = face.lighter(130).name();
        b->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: black; border: %4 solid;"
                           " border-color: %3 %2 %2 %3; }"
                           "QPushButton:pressed { border-color: %2 %3 %3 %2; }"
                           "QPushButton:focus { border: %4 solid black; }"
                           "QPushButton:disabled { color: #808080; }")
                .arg(f, dark, light, pixels(2)));
    }
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w,
                 int h, const QFont& captionFont, const QColor& captionColour,
                 const QColor& background) {
    auto* g = new QGroupBox(caption, parent);
    place(g, name, x, y, w, h);
    g->setFont(captionFont);
    const int line = captionFont.pixelSize() / 2;
    g->setStyleSheet(
        QStringLiteral(
            "QGroupBox#%1 { background-color: %2; border: %5 solid #808080;"
            " margin-top: %3px; padding: 0px; }"
            "QGroupBox#%1::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: %6; top: 0px; padding: 0px %7; color: %4; background-color: %2; }")
            .arg(name.contains(QLatin1Char('(')) ? QStringLiteral("x") : name, background.name(),
                 QString::number(line), captionColour.name(), pixels(1), pixels(6), pixels(2)));
    setBackground(g, background);
    return g;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
              const QFont& font, const QColor& colour, Qt::Alignment alignment) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    place(l, name, x, y, w, h);
    styleLabel(l, font, colour, alignment);
    return l;
}

void styleLabel(QLabel* label, const QFont& font, const QColor& colour, Qt::Alignment alignment) {
    label->setFont(font);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(label, colour);
    label->setAlignment(alignment);
}

void styleChoice(QAbstractButton* choice, const QFont& font, const QColor& text,
                 const QColor& background) {
    // Drawn straight onto the frame's colour, which the background argument names.
    Q_UNUSED(background);
    choice->setFont(font);
    setTextColour(choice, text);
    choice->setAutoFillBackground(false);
}

}  // namespace ScreenStyle
