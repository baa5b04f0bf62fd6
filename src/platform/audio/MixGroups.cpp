/*
 * Reads and sets volumes on the core's bus and VCA lists through handles made of a weak reference
 * and an index. Each call locks the core, finds the entry and falls back to 0, false or an empty
 * string when there is none. Setters change only the entry's own volume; the effective values are
 * read as stored, not computed here.
 */
#include "platform/audio/MixGroups.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioCore.h"

namespace pepper {

namespace {
// Bounds-checked lookup: the default index -1 gives null. Callers test the core before the call,
// because naming its list already dereferences it. The result points into the vector, so use it
// only while the core is locked and the list is not resized.
template <typename T>
T* Find(const std::shared_ptr<audio_detail::Core>& core, std::vector<T>& list, int index) {
    return core && index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)]
                                                                       : nullptr;
}
}  // namespace

bool Bus::IsValid() const {
    auto c = core.lock();
    return c && Find(c, c->buses, index);
}

void Bus::SetVolume(float volume) {
    auto c = core.lock();
    // Not a number, or an endless one, would reach every voice of the bus: such a value is dropped.
    if (!std::isfinite(volume)) return;
    if (auto* b = c ? Find(c, c->buses, index) : nullptr) b->volume = std::max(0.f, volume);
}

float Bus::GetVolume() const {
    auto c = core.lock();
    auto* b = c ? Find(c, c->buses, index) : nullptr;
    return b ? b->volume : 0.f;
}

float Bus::GetEffectiveVolume() const {
    auto c = core.lock();
    auto* b = c ? Find(c, c->buses, index) : nullptr;
    return b ? b->effectiveVolume : 0.f;
}

float Bus::GetEffectivePitch() const {
    auto c = core.lock();
    auto* b = c ? Find(c, c->buses, index) : nullptr;
    return b ? b->effectivePitch : 0.f;
}

std::string Bus::Path() const {
    auto c = core.lock();
    auto* b = c ? Find(c, c->buses, index) : nullptr;
    return b ? b->desc.path : std::string();
}

bool Vca::IsValid() const {
    auto c = core.lock();
    return c && Find(c, c->vcas, index);
}

void Vca::SetVolume(float volume) {
    auto c = core.lock();
    if (std::isnan(volume)) return;  // std::clamp would let it through to every voice
    // Infinities need no check of their own: the clamp turns them into 1 or 0.
    if (auto* v = c ? Find(c, c->vcas, index) : nullptr) v->volume = std::clamp(volume, 0.f, 1.f);
}

float Vca::GetVolume() const {
    auto c = core.lock();
    auto* v = c ? Find(c, c->vcas, index) : nullptr;
    return v ? v->volume : 0.f;
}

std::string Vca::Path() const {
    auto c = core.lock();
    auto* v = c ? Find(c, c->vcas, index) : nullptr;
    return v ? v->desc.path : std::string();
}

}  // namespace pepper
