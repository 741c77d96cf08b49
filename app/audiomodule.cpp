/*
 * Plays sound effects and music through a backend that comes from a library loaded on first use.
 * The player methods go through effects() or music(), which call load() and then hand out the
 * backend's player, or a silent one when there is no backend. open() loads in the same way and
 * then has the backend open the device.
 */
#include "app/audiomodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/sound/audiobackend.h"
#include "core/base/startupmarks.h"

namespace {

constexpr char ModuleFileName[] = "kwaffels-sdlaudio.so";

}  // namespace

AudioModule::AudioModule(const QString& modulePath, const QString& soundFont)
    : soundFont_(soundFont) {
    if (!modulePath.isEmpty()) library_.setFileName(modulePath);
}

// The backend closes the device before the module could go; the module itself stays loaded
// until the process ends, as QLibrary leaves it.
AudioModule::~AudioModule() = default;

QString AudioModule::locate() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& folder : {QStringLiteral("."), QStringLiteral(KWAFFELS_MODULE_DIR)}) {
        // QDir::filePath() keeps an absolute folder as it is and resolves a relative one against
        // the program's folder, so KWAFFELS_MODULE_DIR may be either.
        const QString candidate =
            QDir::cleanPath(programDir.filePath(folder + u'/' + QLatin1String(ModuleFileName)));
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

void AudioModule::load() {
    if (tried_) return;
    // Set before the attempt, so that a failed load is not repeated at the next sound.
    tried_ = true;
    if (library_.fileName().isEmpty()) {
        loadError_ = QStringLiteral("no sound module");
        return;
    }
    // resolve() loads the library first if needed, so an unloadable file and a missing symbol both
    // give null here.
    const auto create =
        reinterpret_cast<CreateAudioBackend>(library_.resolve(CreateAudioBackendName));
    if (!create) {
        loadError_ = library_.errorString();
        return;
    }
    backend_.reset(create(soundFont_));
    StartupMarks::mark("sound module loaded");
}

void AudioModule::open() {
    load();
    if (backend_) backend_->ensureOpen();
}

EffectPlayer& AudioModule::effects() {
    load();
    return backend_ ? backend_->effects() : static_cast<EffectPlayer&>(silentEffects_);
}

MusicPlayer& AudioModule::music() {
    load();
    return backend_ ? backend_->music() : static_cast<MusicPlayer&>(silentMusic_);
}

void AudioModule::playSync(const QByteArray& image) { effects().playSync(image); }
void AudioModule::setFileName(const QString& path) { music().setFileName(path); }
MusicPlayer::PlayState AudioModule::playState() { return music().playState(); }
void AudioModule::play() { music().play(); }
void AudioModule::stop() { music().stop(); }
