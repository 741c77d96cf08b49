#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/practice/placevaluechart.h"
#include "core/practice/unitchart.h"
#include "ui/common/dialogs.h"

// Answers the game's boxes from a script and records every box shown.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, YesNo, Input };
    struct Box {
        Kind kind;
        QString title;
        QString text;
        Icon icon = Icon::Information;
        QString spokenNote;
        std::optional<PlaceValueChart> chart;  // a box that teaches with a place-value chart
        std::optional<UnitChart> unitChart;    // or with the chart of units
    };

    // Answers for input boxes in order; std::nullopt stands for Cancel. When the script runs
    // out, the box is answered with Cancel.
    QList<std::optional<QString>> inputAnswers;
    // Answers for Yes/No boxes in order; when the script runs out, the answer is No.
    QList<bool> yesNoAnswers;
    // Called while a box is open, before it is answered (to look at the screens meanwhile).
    std::function<void(const Box&)> whileOpen;

    QList<Box> shown;

    // The file a save dialog answers, from its caption; unset or empty stands for Cancel. Not
    // kept in `shown`, which holds the boxes that speak to the child.
    std::function<QString(const QString& caption)> saveAs;

    void message(QWidget* parent, const QString& title, const QString& text, Icon icon,
                 const QString& spokenNote = QString()) override;
    void chartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                      const PlaceValueChart& chart, const QString& spokenNote = QString()) override;
    void unitChartMessage(QWidget* parent, const QString& title, const QString& text, Icon icon,
                          const UnitChart& chart, const QString& spokenNote = QString()) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    QString inputBox(QWidget* parent, const QString& title, const QString& prompt) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
};
