#include "audio/sdlbackend.h"

#include <type_traits>

// The module's only visible symbol; everything else in it stays inside.
extern "C" __attribute__((visibility("default"))) AudioBackend* kwaffelsCreateAudioBackend(
    const QString& soundFont) {
    return new SdlBackend(soundFont);
}
static_assert(std::is_same_v<decltype(&kwaffelsCreateAudioBackend), CreateAudioBackend>);
