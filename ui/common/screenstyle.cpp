/*
 * Builds the widgets of the screens from design coordinates. The builders create a child of the
 * given parent, which then owns it, and pass name and rectangle to place(), which does the
 * scaling; lengths inside style sheets go through pixels() instead. Fonts are set as they come, so
 * they must already be scaled, as those from arial() are. Labels and choices get their colours
 * through the palette and let the parent show through, while coloured buttons and frames get a
 * style sheet.
 */
#include "ui/common/screenstyle.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/screentext/uiscale.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/uifont.h"

namespace ScreenStyle {

// A style sheet knows nothing of the scale factor, so lengths are scaled here before they are
// written into one.
QString pixels(int design) { return QString::number(UiScale::px(design)) + QStringLiteral("px"); }

// The rectangle counts from the parent's top left corner. The object name matters beyond lookup:
// frame() uses it as the selector in its style sheet.
void place(QWidget* widget, const QString& name, int x, int y, int w, int h) {
    widget->setObjectName(name);
    widget->setGeometry(UiScale::rect(x, y, w, h));
}

// Window and Base are both set because a widget fills itself with one or the other, depending on
// its kind. A child widget paints no background of its own until auto-fill is switched on.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Labels, buttons and text fields take their colour from different roles, so three are set. The
// Disabled group is left out, which keeps the greyed look of a disabled control.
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
    // In a dialog a push button is an auto-default by nature, and Enter could then press it.
    b->setAutoDefault(false);
    // Once a style sheet styles the face and border, the native look is gone, so the sheet also
    // has to give the pressed, focused and disabled states.
    if (face.isValid()) {
        const QString f = face.name();
        // The edge colours follow from the face: a grey of 200 gives a dark edge of 125 (200 /
        // 1.6) and a white light edge, since 200 x 1.3 passes 255.
        const QString dark = face.darker(160).name();
        const QString light = face.lighter(130).name();
        // Border colours run top, right, bottom, left: light above and left with dark below and
        // right looks raised, and the pressed rule swaps them to look sunken.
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
    // Half the caption's height becomes the top margin, so the border runs through the middle of
    // the caption: 16 pixels give a margin of 8. The font must have a pixel size; one set in
    // points reports -1, which leaves no margin.
    const int line = captionFont.pixelSize() / 2;
    // The name in the selector keeps these rules off group boxes nested inside this one. The title
    // is placed in the margin area and has the frame's own background, which interrupts the border
    // behind the words.
    g->setStyleSheet(
        QStringLiteral(
            "QGroupBox#%1 { background-color: %2; border: %5 solid %8;"
            " margin-top: %3px; padding: 0px; }"
            "QGroupBox#%1::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: %6; top: 0px; padding: 0px %7; color: %4; background-color: %2; }")
            .arg(name.contains(QLatin1Char('(')) ? QStringLiteral("x") : name, background.name(),
                 QString::number(line), captionColour.name(), pixels(1), pixels(6), pixels(2),
                 Palette::LineGrey.name()));
    setBackground(g, background);
    return g;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
              const QFont& font, const QColor& colour, Qt::Alignment alignment) {
    auto* l = new QLabel(parent);
    // Without this QLabel guesses the format, and a text that looks like markup would be shown as
    // rich text.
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
    // The background argument changes nothing: the colour seen behind the choice is that of its
    // parent.
    choice->setFont(font);
    setTextColour(choice, text);
    choice->setAutoFillBackground(false);
}

// The result has a pixel size with the scale factor already in it; scaling it again would make the
// text too large.
QFont arial(double points, bool bold, bool underline) {
    return uiFont(QStringLiteral("Arial"), points, bold, underline);
}

AutoSizeLabel* autoLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int w, int h, const QFont& font, const QColor& colour) {
    auto* label = new AutoSizeLabel(parent);
    place(label, name, x, y, w, h);
    styleLabel(label, font, colour);
    // The text comes last, when the font and the left edge it is measured and placed by are set.
    label->setText(text);
    return label;
}

QLabel* picture(QWidget* parent, const QString& name, int x, int y, int w, int h, bool border) {
    auto* image = new QLabel(parent);
    place(image, name, x, y, w, h);
    // The picture fills the whole place, even where that changes its proportions. A border lies
    // inside the same rectangle and takes its width from the picture.
    image->setScaledContents(true);
    if (border) {
        image->setFrameShape(QFrame::Box);
        image->setLineWidth(UiScale::px(1));
    }
    return image;
}

QString logoFile() { return QStringLiteral(":/images/logo.gif"); }

QLabel* logoWithoutPicture(QWidget* parent, int x, int y, int w, int h) {
    QLabel* image = picture(parent, QStringLiteral("imgLogo"), x, y, w, h);
    image->setAccessibleName(QStringLiteral("Het teken van ZOPRAX"));
    return image;
}

QLabel* logo(QWidget* parent, int x, int y, int w, int h) {
    QLabel* image = logoWithoutPicture(parent, x, y, w, h);
    // The size is read after place() has set it, so the picture is loaded for the scaled size and
    // not the design size.
    image->setPixmap(loadPicture(logoFile(), image->size()));
    return image;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                     int w, int h, const QFont& font, const QColor& text) {
    // Radio buttons with the same parent switch each other off, so two independent questions need
    // two parents or button groups.
    auto* choice = new QRadioButton(caption, parent);
    place(choice, name, x, y, w, h);
    styleChoice(choice, font, text, Palette::PanelYellow);
    return choice;
}

QFrame* line(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* l = new QFrame(parent);
    place(l, name, x, y, w, h);
    // The line is a filled widget without a frame shape, so its smaller side is its thickness.
    setBackground(l, Palette::LineGrey);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);  // lines are drawn, not clicked
    return l;
}

}  // namespace ScreenStyle
