#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class AutoSizeLabel;
class QAbstractButton;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// Small builders for the classic look of the screens: absolute places, flat coloured button
// faces, captioned frames and transparent labels.
namespace ScreenStyle {

// Names a control and puts it at its design place, grown by the run's scale factor.
void place(QWidget* widget, const QString& name, int x, int y, int w, int h);
// A length in design pixels as a style sheet writes it at the run's scale factor ("2px").
QString pixels(int design);
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);

// A button with a coloured face; an invalid colour keeps the system's button face.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                    int w, int h, const QFont& font, const QColor& face = QColor());

// A frame with an optional caption drawn over its top edge.
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w,
                 int h, const QFont& captionFont, const QColor& captionColour,
                 const QColor& background);

// A transparent label of plain text at a fixed place.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
              const QFont& font, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Makes a label transparent with the given font and text colour.
void styleLabel(QLabel* label, const QFont& font, const QColor& colour,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Option buttons and check boxes on a coloured frame.
void styleChoice(QAbstractButton* choice, const QFont& font, const QColor& text,
                 const QColor& background);

// Arial at a size in points, as the screens are designed.
QFont arial(double points, bool bold = false, bool underline = false);

// A label that takes the size of its text, keeping its left edge.
AutoSizeLabel* autoLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int w, int h, const QFont& font, const QColor& colour);

// A picture stretched over its place, with a thin black edge when asked.
QLabel* picture(QWidget* parent, const QString& name, int x, int y, int w, int h,
                bool border = false);

// The maker's logo, read out as what it is.
QLabel* logo(QWidget* parent, int x, int y, int w, int h);
// The same without its picture yet, for a screen that has it decoded elsewhere (the splash).
QLabel* logoWithoutPicture(QWidget* parent, int x, int y, int w, int h);
// The file of the maker's logo.
QString logoFile();

// An option button on a frame of the panel colour.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                     int w, int h, const QFont& font, const QColor& text);

// A drawn grey line; clicks go through it.
QFrame* line(QWidget* parent, const QString& name, int x, int y, int w, int h);

}  // namespace ScreenStyle
