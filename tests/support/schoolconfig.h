#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/school/server/schoolsettings.h"

// A system settings folder for the tests: Kwaffels/Kwaffels.conf with a [school] group, found
// through XDG_CONFIG_DIRS as the real /etc/xdg one is.
class SchoolConfig {
public:
    SchoolConfig();

    // Writes the group; every key of `settings` that is empty is left out.
    void write(const SchoolSettings& settings) const;
    // Writes the file as given (for broken files).
    void writeRaw(const QByteArray& bytes) const;
    QString folder() const { return dir_.path(); }
    QString file() const;
    // Points XDG_CONFIG_DIRS of this process here.
    void use() const;
    // The environment of the game's program run as a command on these settings: no display,
    // and its history under `dataHome`.
    QProcessEnvironment commandEnvironment(const QString& dataHome) const;

    // What a command printed, and how it ended; exitCode -1 when it did not end within a minute.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs `program` with `arguments` on `settings`, in commandEnvironment(dataHome).
    static Run run(const QString& program, const SchoolSettings& settings,
                   const QStringList& arguments, const QString& dataHome);

private:
    QTemporaryDir dir_;
};
