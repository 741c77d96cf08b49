#pragma once

#include <QString>

class QWidget;

// The modal boxes of the game. Screens ask for them here, so tests can answer from a script.
class Dialogs {
public:
    enum class Icon { Information, Exclamation };

    virtual ~Dialogs() = default;
    // A box with one OK button; returns when it is closed. A spoken note is not shown: a screen
    // reader says it with the button, after the text ("Je punten: 12").
    virtual void message(QWidget* parent, const QString& title, const QString& text, Icon icon,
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
