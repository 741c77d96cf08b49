#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

// A control of a screen by the name its design gives it; a missing one stops the test program,
// since every check after it would be about nothing.
template <class T>
T* control(const QObject* screen, const QString& name) {
    T* found = screen->findChild<T*>(name);
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(screen->objectName()),
               T::staticMetaObject.className(), qPrintable(name));
    return found;
}
