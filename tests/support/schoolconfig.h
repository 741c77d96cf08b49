#pragma once

#include <QString>
#include <QTemporaryDir>

#include "core/school/schoolsettings.h"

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

private:
    QTemporaryDir dir_;
};
