/*
 * Creates a sound event, sets its parameters and starts it on one of two paths. The public
 * overloads only pack their name and value arguments into a list; the private Play does the work.
 * There the event is either handed to a new emitter on the transform's object, or positioned,
 * started and released on the spot.
 */
#include "fx/AudioUtils.h"

#include "fx/OneShotEventEmitter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace pepper {

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, const Parameters& parameters,
                               Transform* transform) {
    EventInstance evt = Audio().CreateInstance(SoundExtensions::GetPath(sound));
    // Parameters go in before either path starts the event, so its very first moment already uses
    // them. The list holds views of the names, not copies, so the caller's text must outlive the
    // call.
    for (const auto& [name, value] : parameters) evt.SetParameter(name, value);
    if (transform && update3DAttributes) {
        // Each attached sound gets an emitter of its own, so several can play on one object. The
        // early return matters: the emitter owns the event, and the release below must not touch
        // it.
        transform->gameObject()->AddComponent<OneShotEventEmitter>()->Init(evt);
        return evt;
    }
    // Positioned before the start, and only once: the sound stays here if the transform moves.
    evt.Set3DAttributes(transform ? transform->position() : Vec3{});
    evt.Start();
    evt.Release();
    return evt;
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, Transform* transform) {
    // The `Parameters` argument selects the private overload, so this does not call itself.
    return Play(sound, update3DAttributes, Parameters{}, transform);
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, std::string_view paramName,
                               float paramValue, Transform* transform) {
    return Play(sound, update3DAttributes, Parameters{{paramName, paramValue}}, transform);
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                               float param1Value, std::string_view param2Name, float param2Value,
                               Transform* transform) {
    // The list is walked front to back, so the first pair is set first.
    return Play(sound, update3DAttributes, Parameters{{param1Name, param1Value}, {param2Name, param2Value}},
                transform);
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                               float param1Value, std::string_view param2Name, float param2Value,
                               std::string_view param3Name, float param3Value, Transform* transform) {
    // Exchanging two names still compiles, but gives each the other's value.
    return Play(sound, update3DAttributes,
                Parameters{{param1Name, param1Value}, {param2Name, param2Value}, {param3Name, param3Value}},
                transform);
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                               float param1Value, std::string_view param2Name, float param2Value,
                               std::string_view param3Name, float param3Value, std::string_view param4Name,
                               float param4Value, Transform* transform) {
    return Play(sound, update3DAttributes,
                Parameters{{param1Name, param1Value},
                           {param2Name, param2Value},
                           {param3Name, param3Value},
                           {param4Name, param4Value}},
                transform);
}

EventInstance AudioUtils::Play(Sounds sound, bool update3DAttributes, std::string_view param1Name,
                               float param1Value, std::string_view param2Name, float param2Value,
                               std::string_view param3Name, float param3Value, std::string_view param4Name,
                               float param4Value, std::string_view param5Name, float param5Value,
                               Transform* transform) {
    // This is the longest public form. A sixth parameter needs another overload, since the list
    // version is private.
    return Play(sound, update3DAttributes,
                Parameters{{param1Name, param1Value},
                           {param2Name, param2Value},
                           {param3Name, param3Value},
                           {param4Name, param4Value},
                           {param5Name, param5Value}},
                transform);
}

}  // namespace pepper
