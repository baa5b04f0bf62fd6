#include "fx/OneShotEventEmitter.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {

void OneShotEventEmitter::Reflect(Fields<OneShotEventEmitter>&) {}

void OneShotEventEmitter::Init(EventInstance instance) {
    evt = instance;
    evt.Start();
    evt.Set3DAttributes(transform()->position());
}

void OneShotEventEmitter::Update() {
    if (evt.GetPlaybackState() == PlaybackState::Stopped) {
        Destroy(this);
        return;
    }
    evt.Set3DAttributes(transform()->position());
}

void OneShotEventEmitter::OnDestroy() {
    Finish();
}

// An emitter added to an object that never became active gets no OnDestroy: its sound must still
// be let go, or a looping one would play on forever.
OneShotEventEmitter::~OneShotEventEmitter() {
    Finish();
}

void OneShotEventEmitter::Finish() {
    if (!evt.IsValid()) return;
    evt.Stop(StopMode::AllowFadeOut);
    evt.Release();
    evt = {};
}

}  // namespace pepper
