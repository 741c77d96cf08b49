#include "ui/common/systemfonts.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <chrono>
#include <future>

#include "core/base/startupmarks.h"

namespace {

std::future<void>& reading() {
    static std::future<void> instance;
    return instance;
}

// Families with stand-ins that are not installed, in lower case as Qt keeps them, with the
// stand-in to ask for instead. Written by the reading thread; read once the reading is done.
QHash<QString, QString>& standIns() {
    static QHash<QString, QString> instance;
    return instance;
}

void findStandIns() {
    const QStringList installed = QFontDatabase::families();
    const auto installedName = [&installed](const QString& family) {
        for (const QString& name : installed)
            if (name.compare(family, Qt::CaseInsensitive) == 0) return name;
        return QString();
    };
    for (const QString& family : QFont::substitutions()) {
        if (!installedName(family).isEmpty()) continue;
        for (const QString& standIn : QFont::substitutes(family)) {
            const QString name = installedName(standIn);
            if (name.isEmpty()) continue;
            standIns().insert(family.toLower(), name);
            break;
        }
    }
}

bool read() {
    return reading().valid() &&
           reading().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Without a cache folder fontconfig would look at every font file at each start; its own start
// then names default ones, with a warning.
bool namesCacheFolders(FcConfig* config) {
    FcStrList* folders = FcConfigGetCacheDirs(config);
    if (!folders) return false;
    const bool any = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return any;
}

// fontconfig's configuration, read as its own start reads it and made the one it and Qt use.
// Its own start also reads every configuration template the system has installed but not
// switched on (conf.avail), only to describe them to a listing tool: a third of its start-up
// work, left out here. Where the configuration cannot be read so, fontconfig's own start runs
// instead, with its fallbacks.
void loadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) {
        FcInit();
        return;
    }
    // No file named: fontconfig's own (FONTCONFIG_FILE, else fonts.conf), with all it includes,
    // the user's own configuration among them. A missing file is reported by fontconfig's own
    // start, which then runs.
    const bool loaded = FcConfigParseAndLoad(config, nullptr, FcFalse) &&
                        namesCacheFolders(config) && FcConfigBuildFonts(config) &&
                        FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
    if (!loaded) FcInit();
}

}  // namespace

namespace SystemFonts {

void startReading() {
    if (reading().valid()) return;
    reading() = std::async(std::launch::async, [] {
        loadFontConfiguration();
        findStandIns();
        StartupMarks::mark("font database read (second thread)");
    });
}

void waitUntilRead() {
    if (reading().valid()) reading().wait();
}

QString familyFor(const QString& family) {
    if (!read()) return family;
    return standIns().value(family.toLower(), family);
}

}  // namespace SystemFonts
