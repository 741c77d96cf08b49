/*
 * Shows the game's messages, questions and prompts as modal Qt boxes; each call blocks until the
 * user has answered.
 */
#pragma once

#include "ui/common/dialogs.h"

class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& title, const QString& text, Icon icon,
                 const QString& spokenNote = QString()) override;
    /* The text is split after the line equal to the chart's sum; without such a line all of it
       stays above the chart. */
    void chartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                      const PlaceValueChart& chart, const QString& spokenNote = QString()) override;
    void unitChartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                          const UnitChart& chart, const QString& spokenNote = QString()) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    /* Cancelling gives an empty string, just as accepting an empty field does. */
    QString inputBox(QWidget* parent, const QString& title, const QString& prompt) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
};
