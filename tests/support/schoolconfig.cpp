/*
 * Builds a throwaway settings folder around one INI file and runs programs against it. The
 * constructor makes the subfolder first, since write() and writeRaw() create only the file that
 * file() names. Then use() directs this process to the folder, or commandEnvironment() a child
 * process. run() does the whole round on a folder of its own, which is gone when it returns.
 */
#include "support/schoolconfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

SchoolConfig::SchoolConfig() { QDir(dir_.path()).mkpath(QStringLiteral("Kwaffels")); }

QString SchoolConfig::file() const {
    return dir_.filePath(QStringLiteral("Kwaffels/Kwaffels.conf"));
}

void SchoolConfig::write(const SchoolSettings& settings) const {
    // QSettings keeps the keys already in a file, so without this a key left out now would survive
    // from an earlier write.
    QFile::remove(file());
    QSettings ini(file(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("school"));
    const auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) ini.setValue(QString::fromLatin1(key), value);
    };
    put("host", settings.host);
    if (settings.port > 0) ini.setValue(QStringLiteral("port"), settings.port);
    put("database", settings.database);
    put("user", settings.user);
    put("passwordFile", settings.passwordFile);
    put("school", settings.school);
    put("class", settings.className);
    put("sslmode", settings.sslMode);
    put("sslRootCert", settings.sslRootCert);
    put("channelBinding", settings.channelBinding);
    ini.endGroup();
    ini.sync();
}

void SchoolConfig::writeRaw(const QByteArray& bytes) const {
    QFile out(file());
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(bytes);
}

// Replaces the whole list of folders, and stays in force after this object is gone.
void SchoolConfig::use() const { qputenv("XDG_CONFIG_DIRS", dir_.path().toLocal8Bit()); }

QProcessEnvironment SchoolConfig::commandEnvironment(const QString& dataHome) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), folder());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}

SchoolConfig::Run SchoolConfig::run(const QString& program, const SchoolSettings& settings,
                                    const QStringList& arguments, const QString& dataHome) {
    SchoolConfig config;
    config.write(settings);
    // Declared after config and so destroyed before it: a program still running is killed before
    // its folder is removed.
    QProcess process;
    process.setProcessEnvironment(config.commandEnvironment(dataHome));
    process.start(program, arguments);
    Run run;
    // Also false when the program could not be started; the texts then stay empty.
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
