#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

// Checks one control of a screen: found by its name, at its place and size, with its caption
// (a button's text, a frame's title, or a label's text when one is expected).
inline void verifyControl(const QWidget& screen, const QString& name, const QRect& geometry,
                          const QString& text) {
    auto* widget = screen.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(b->text(), text);
    if (auto* g = qobject_cast<QGroupBox*>(widget)) QCOMPARE(g->title(), text);
    if (auto* l = qobject_cast<QLabel*>(widget); l && !text.isEmpty()) QCOMPARE(l->text(), text);
}
