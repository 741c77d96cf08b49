/*
 * Stands in for real boxes without ever waiting for a user. Each box is first recorded in shown,
 * then whileOpen runs, and only then is an answer taken from the front of its list. So a callback
 * can inspect the box and still add the answer it will get.
 */
#include "support/scripteddialogs.h"

void ScriptedDialogs::message(QWidget*, const QString& title, const QString& text, Icon icon,
                              const QString& spokenNote) {
    shown.append({Kind::Message, title, text, icon, spokenNote});
    if (whileOpen) whileOpen(shown.last());
}

void ScriptedDialogs::chartMessage(QWidget*, const QString& title, const QString& text, Icon icon,
                                   const PlaceValueChart& chart, const QString& spokenNote) {
    shown.append({Kind::Message, title, text, icon, spokenNote, chart});
    if (whileOpen) whileOpen(shown.last());
}

void ScriptedDialogs::unitChartMessage(QWidget*, const QString& title, const QString& text,
                                       Icon icon, const UnitChart& chart,
                                       const QString& spokenNote) {
    // The nullopt fills the place of the place-value chart, so that the chart of units lands in
    // its own field.
    shown.append({Kind::Message, title, text, icon, spokenNote, std::nullopt, chart});
    if (whileOpen) whileOpen(shown.last());
}

bool ScriptedDialogs::askYesNo(QWidget*, const QString& title, const QString& text, Icon icon) {
    shown.append({Kind::YesNo, title, text, icon});
    if (whileOpen) whileOpen(shown.last());
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

QString ScriptedDialogs::inputBox(QWidget*, const QString& title, const QString& prompt) {
    shown.append({Kind::Input, title, prompt, Icon::Information});
    if (whileOpen) whileOpen(shown.last());
    if (inputAnswers.isEmpty()) return QString();
    const std::optional<QString> answer = inputAnswers.takeFirst();
    // A scripted Cancel uses up its turn and gives the same null string as a script that has run
    // out.
    return answer.value_or(QString());
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString&,
                                      const QString&) {
    return saveAs ? saveAs(caption) : QString();
}
