#pragma once
// The root of a level scene. The authored scene holds only the arena (walls, floor, elements), the
// spawn points, the teleporters and a placeholder camera; on its first frame the level builds the
// rest from templates (HUD, character, camera, shared particles, hit feedback), places the
// character on the ground under the placeholder camera and hands the level's data to the game state.

#include <string>
#include <vector>

#include "fx/Sounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "play/WaveData.h"

namespace pepper {

template <class T>
class Fields;
class SpriteRenderer;

class Level : public Component {
public:
    static constexpr const char* TYPE_NAME = "Level";
    static void Reflect(Fields<Level>& f);

    static Level* instance;

    /// The level's music.
    Sounds music = Sounds::musicLv01;
    std::vector<WaveData> waves;
    int scoreMedal = 0;
    /// Whole seconds.
    int timeMedal = 0;
    /// Every active sprite renderer below the level, gathered once (tinted by the death freeze).
    std::vector<Ref<SpriteRenderer>> sprites;

    /// Creates a copy of the template at `prefabPath` at `position`, named as the template, under
    /// the level when `changeParent`, active.
    SceneObject* Instantiate(const std::string& prefabPath, bool changeParent);
    SceneObject* Instantiate(const std::string& prefabPath, Vec3 position, bool changeParent);
    /// Creates "Particles/" + path under the character's container, so the effect follows it.
    SceneObject* AddParticle(const std::string& path);

    /// The level number of a scene name ("level12" → 12); throws std::invalid_argument when the
    /// tail is not an integer.
    static int ParseLevelNumber(const std::string& sceneName);
    /// The character's start: straight down from `from` onto the "Map" layer (the hit block's top
    /// plus the character's radius), or `from` itself above empty space.
    static Vec3 StartPosition(Vec3 from, float playerRadius);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace pepper
