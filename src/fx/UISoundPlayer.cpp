/*
 * Turns a sound name into an id on each call and plays it through AudioUtils with this element's
 * transform, so a misspelt name shows up when the event fires, not when content loads.
 */
#include "fx/UISoundPlayer.h"

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/log/Log.h"

namespace pepper {

void UISoundPlayer::Reflect(Fields<UISoundPlayer>&) {}

void UISoundPlayer::Play(const std::string& sound) {
    const std::optional<Sounds> id = SoundExtensions::Parse(sound);
    if (!id) {
        Log::Error("UISoundPlayer on {}: '{}' is not a sound id", gameObject()->name, sound);
        return;
    }
    AudioUtils::Play(*id, false, transform());
}

}  // namespace pepper
