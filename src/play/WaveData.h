#pragma once
// A level's waves: each wave is a list of (mob template, count) groups, in spawn order.

#include <vector>

#include "platform/core/Object.h"

namespace pepper {

class SceneObject;
template <class R>
class RecordFields;

struct WaveMobData {
    /// The mob template (its root carries the mob's component).
    Ref<SceneObject> mob;
    int count = 0;
    static void Reflect(RecordFields<WaveMobData>& f);
};

struct WaveData {
    std::vector<WaveMobData> waveDatas;
    static void Reflect(RecordFields<WaveData>& f);
};

}  // namespace pepper
