#include "ui/common/systemfonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <future>

#include "core/startupmarks.h"

namespace {

std::future<void>& reading() {
    static std::future<void> instance;
    return instance;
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
    // the user's own configuration among them.
    const bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue) &&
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
        QFontDatabase::families();
        StartupMarks::mark("font database read (second thread)");
    });
}

void waitUntilRead() {
    if (reading().valid()) reading().wait();
}

}  // namespace SystemFonts
