#pragma once

#include <QString>

class QWidget;
struct PlaceValueChart;
struct UnitChart;

// The modal boxes of the game. Screens ask for them here, so tests can answer from a script.
class Dialogs {
public:
    enum class Icon { Information, Exclamation };

    virtual ~Dialogs() = default;
    // A box with one OK button; returns when it is closed. A spoken note is not shown: a screen
    // reader says it with the button, after the text ("Je punten: 12").
    virtual void message(QWidget* parent, const QString& title, const QString& text, Icon icon,
                         const QString& spokenNote = QString()) = 0;
    // The same box, teaching: the place-value chart and its sentences stand under the line of
    // the text that states the chart's sum (at the end when no line does), the rest of the text
    // after them.
    virtual void chartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                              const PlaceValueChart& chart,
                              const QString& spokenNote = QString()) = 0;
    // The same for a conversion of measures, with the chart of units.
    virtual void unitChartMessage(QWidget* parent, const QString& title, const QString& text,
                                  Icon icon, const UnitChart& chart,
                                  const QString& spokenNote = QString()) = 0;
    // A box with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text,
                          Icon icon) = 0;
    // An input box with OK and Cancel; Cancel or closing gives the empty text.
    virtual QString inputBox(QWidget* parent, const QString& title, const QString& prompt) = 0;
    // Where to save a file: the caption, the suggested file, the filter ("CSV-bestanden
    // (*.csv)"); the empty text for Cancel.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
};
