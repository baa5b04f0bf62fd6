#pragma once
// Plays a sound id once. A sound is either attached, following a scene object until it ends (an
// OneShotEventEmitter on that object carries it and fades it out if the object goes first), or
// placed, positioned once and released so that it frees itself when it has played.

#include <string_view>
#include <utility>
#include <vector>

#include "fx/Sounds.h"
#include "platform/audio/EventInstance.h"

namespace pepper {

class Transform;

class AudioUtils {
public:
    /// With `update3DAttributes` and a transform the sound is attached to the transform's object;
    /// otherwise it is placed at the transform's position, or at the world origin without one.
    /// The returned instance is already started. A placed one is released (its handle reads invalid
    /// once it has ended); an attached one belongs to its emitter: do not release it yourself.
    static EventInstance Play(Sounds sound, bool update3DAttributes, Transform* transform = nullptr);
    /// The same with event parameters, set in the order given before the sound starts.
    static EventInstance Play(Sounds sound, bool update3DAttributes, std::string_view paramName,
                              float paramValue, Transform* transform = nullptr);
    static EventInstance Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                              float param1Value, std::string_view param2Name, float param2Value,
                              Transform* transform = nullptr);
    static EventInstance Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                              float param1Value, std::string_view param2Name, float param2Value,
                              std::string_view param3Name, float param3Value, Transform* transform = nullptr);
    static EventInstance Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                              float param1Value, std::string_view param2Name, float param2Value,
                              std::string_view param3Name, float param3Value, std::string_view param4Name,
                              float param4Value, Transform* transform = nullptr);
    static EventInstance Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                              float param1Value, std::string_view param2Name, float param2Value,
                              std::string_view param3Name, float param3Value, std::string_view param4Name,
                              float param4Value, std::string_view param5Name, float param5Value,
                              Transform* transform = nullptr);

private:
    using Parameters = std::vector<std::pair<std::string_view, float>>;
    static EventInstance Play(Sounds sound, bool update3DAttributes, const Parameters& parameters,
                              Transform* transform);
};

}  // namespace pepper
