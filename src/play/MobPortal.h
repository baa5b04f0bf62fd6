#pragma once
// An invisible spawn point: the game state creates each mob of a wave at one of these and makes
// it appear here. A point serves either walking or flying mobs, and can sit out given waves.

#include <vector>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;
class SceneObject;

class MobPortal : public Component {
public:
    static constexpr const char* TYPE_NAME = "MobPortal";
    static void Reflect(Fields<MobPortal>& f);

    /// Serves flying mobs (true) or walking ones (false): only mobs whose own flag is equal.
    bool flying = false;
    /// Waves (the game state's `currentWave`) for which this point is left out.
    std::vector<int> unusedForWaves;

    /// Whether this point may serve `wave`.
    bool IsUsedFor(int wave) const;
    /// Makes the mob appear here: activates its object (and plays the spawn sound).
    void Spawn(SceneObject* mob);
};

}  // namespace pepper
