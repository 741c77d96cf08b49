/*
 * Gathers the message, yes/no question and text prompt of Dialogs in one class without data
 * members.
 */
#pragma once

#include "ui/common/dialogs.h"

class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    QString inputBox(QWidget* parent, const QString& title, const QString& prompt) override;
};
