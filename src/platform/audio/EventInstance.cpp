/*
 * Forwards calls on a copyable handle to the instance data held by the audio core. A handle stores
 * only a weak reference, a slot and a generation, so each call locks the core and looks the
 * instance up again before touching it. The locked pointer lives until the method returns, which
 * keeps the core alive during the call. Playback changes go through the core, while position and
 * state are read or written directly on the instance.
 */
#include "platform/audio/EventInstance.h"

#include "platform/audio/AudioCore.h"

namespace pepper {

// Every member starts by resolving its handle to the live instance, or returns the fallback.
#define PEPPER_RESOLVE(fallback)                                                         \
    auto locked = core.lock();                                                           \
    audio_detail::InstanceData* inst = locked ? locked->Get(slot, generation) : nullptr; \
    if (!inst) return fallback

bool EventInstance::IsValid() const {
    auto locked = core.lock();
    return locked && locked->Get(slot, generation);
}

void EventInstance::Start() {
    PEPPER_RESOLVE();
    locked->Start(*inst);
}

void EventInstance::Stop(StopMode mode) {
    PEPPER_RESOLVE();
    locked->Stop(*inst, mode);
}

void EventInstance::Release() {
    PEPPER_RESOLVE();
    locked->Release(slot);
}

void EventInstance::Set3DAttributes(Vec3 position, Vec3 velocity) {
    PEPPER_RESOLVE();
    inst->position = position;
    inst->velocity = velocity;
}

Vec3 EventInstance::Get3DPosition() const {
    PEPPER_RESOLVE(Vec3{});
    return inst->position;
}

bool EventInstance::SetParameter(std::string_view name, float value) {
    PEPPER_RESOLVE(false);
    return locked->SetParameter(*inst, name, value);
}

float EventInstance::GetParameter(std::string_view name) const {
    PEPPER_RESOLVE(0.f);
    // A negative index means the instance has no event behind it, so there is no parameter list to
    // search.
    if (inst->event < 0) return 0.f;
    int index = locked->events[static_cast<size_t>(inst->event)].desc.ParameterIndex(name);
    // The index found in the event's description also selects the instance's value, so both lists
    // must keep the same order.
    return index < 0 ? 0.f : inst->parameters[static_cast<size_t>(index)];
}

bool EventInstance::HasParameter(std::string_view name) const {
    PEPPER_RESOLVE(false);
    return inst->event >= 0 &&
           locked->events[static_cast<size_t>(inst->event)].desc.ParameterIndex(name) >= 0;
}

PlaybackState EventInstance::GetPlaybackState() const {
    PEPPER_RESOLVE(PlaybackState::Stopped);
    return inst->state;
}

double EventInstance::GetTimelinePosition() const {
    PEPPER_RESOLVE(0.0);
    // The stored timeline is ignored for a stopped instance, whatever value it still holds.
    return inst->state == PlaybackState::Stopped ? 0.0 : inst->timeline;
}

std::string EventInstance::Path() const {
    PEPPER_RESOLVE(std::string());
    return inst->snapshot >= 0 ? locked->snapshots[static_cast<size_t>(inst->snapshot)].desc.path
                               : locked->events[static_cast<size_t>(inst->event)].desc.path;
}

bool EventInstance::IsSnapshot() const {
    PEPPER_RESOLVE(false);
    return inst->snapshot >= 0;
}

uint64_t EventInstance::Id() const {
    PEPPER_RESOLVE(0);
    return inst->id;
}

bool EventInstance::operator==(const EventInstance& other) const {
    // Neither owner ordering before the other means both share one core. This needs no lock, so it
    // still works once the core is gone, and two default handles compare equal.
    return !core.owner_before(other.core) && !other.core.owner_before(core) && slot == other.slot &&
           generation == other.generation;
}

#undef PEPPER_RESOLVE

}  // namespace pepper
