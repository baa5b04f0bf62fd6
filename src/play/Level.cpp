/*
 * Builds a playable level around the authored arena and hands it to the game state. Awake
 * publishes the level and records its sprites; Start then creates the interface, reads the level
 * number from the scene name, swaps the placeholder camera for the real one and creates the
 * character. The order matters: the placeholder's position decides where the character starts, and
 * the shared particles attach to the character's container, so both must exist before they are
 * used. OnDestroy passes the end of the scene on to the game state.
 */
#include "play/Level.h"

#include <charconv>
#include <stdexcept>

#include "fx/SoundFields.h"
#include "platform/core/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "progress/Save.h"

namespace pepper {

Level* Level::instance = nullptr;

namespace {
constexpr int DEVELOPMENT_LEVEL = 2;
constexpr int TUTORIAL_LEVEL = 1;
const char* const SHARED_PARTICLES[] = {"hitWall", "powerReady", "finish", "portal"};
}  // namespace

void Level::Reflect(Fields<Level>& f) {
    f.Field("music", &Level::music)
        .Field("waves", &Level::waves)
        .Field("scoreMedal", &Level::scoreMedal, Range::NonNegative(1e9))
        .Field("timeMedal", &Level::timeMedal, Range::NonNegative(1e6))
        .OnePerScene();
}

// The sprite list is filled before Start puts the character, feedback and camera under the level,
// so their renderers are not in it.
void Level::Awake() {
    instance = this;
    sprites.clear();
    for (SpriteRenderer* s : gameObject()->GetComponentsInChildren<SpriteRenderer>()) sprites.push_back(s);
}

void Level::OnDestroy() {
    if (GameState* state = GameState::current()) state->Destroy();
    // Cleared only if it still points here, so a level that has registered since then keeps its
    // place.
    if (instance == this) instance = nullptr;
}

SceneObject* Level::Instantiate(const std::string& prefabPath, bool changeParent) {
    return Instantiate(prefabPath, Vec3{}, changeParent);
}

SceneObject* Level::Instantiate(const std::string& prefabPath, Vec3 position, bool changeParent) {
    SceneObject* proto = Resources::Load(prefabPath);
    SceneObject* copy = World::Current()->Instantiate(proto, position, Quat::Identity(),
                                                      changeParent ? transform() : nullptr);
    copy->name = proto->name;
    // Activated explicitly, so a template stored inactive still yields a live copy.
    copy->SetActive(true);
    return copy;
}

// The copy is created at the origin and parented without keeping its world position, so it sits at
// the container's own origin. Without a character or container it stays unparented.
SceneObject* Level::AddParticle(const std::string& path) {
    SceneObject* particle = Instantiate("Particles/" + path, false);
    if (Player::instance && Player::instance->container)
        particle->transform()->SetParent(Player::instance->container.get(), false);
    return particle;
}

// The first five characters are skipped without being compared, and the rest must be an integer to
// its last character: "level12" gives 12, while "level", "level12b" and a number too large for an
// int throw.
int Level::ParseLevelNumber(const std::string& sceneName) {
    const std::string tail = sceneName.size() > 5 ? sceneName.substr(5) : "";
    int number = 0;
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), number);
    if (tail.empty() || ec != std::errc() || end != tail.data() + tail.size())
        throw std::invalid_argument("the scene name '" + sceneName + "' does not end in a level number");
    return number;
}

// For an unscaled block at y 2 with no offset and height 1, the top is 2.5; a radius of 0.5 puts
// the character's centre at 3. The x and z of `from` are kept.
Vec3 Level::StartPosition(Vec3 from, float playerRadius) {
    RaycastHit2D hit = Physics2D::Raycast({from.x, from.y}, {0, -1}, INFINITY, Layers::GetMask({"Map"}));
    if (!hit) return from;
    auto* box = hit.collider ? hit.collider->gameObject()->GetComponent<BoxCollider2D>() : nullptr;
    if (!box) {
        // Ground is authored with box colliders; anything else starts on the hit point.
        Log::Warning("The ground under the start has no box collider: " + hit.collider->gameObject()->name);
        return {from.x, hit.point.y + playerRadius, from.z};
    }
    float top = box->transform()->position().y + box->offset().y + box->size().y * 0.5f;
    return {from.x, top + playerRadius, from.z};
}

void Level::Start() {
    // The analytics client holds its traffic here while a level runs, once it exists.
    SceneObject* hud = Instantiate("Prefabs/HUD", false);
    // The result, pause, reward and restart-flash panels: beside the HUD, outside the level root,
    // so that the clean-up behind the victory panel never resets the panel itself.
    Instantiate("Prefabs/Screens", false);

    const std::string& scene = World::Current()->scenes().activeSceneName();
    int levelNumber = DEVELOPMENT_LEVEL;
    // In development a scene whose name does not begin with "level" runs as DEVELOPMENT_LEVEL; any
    // other case needs a number in the name. If parsing fails, Start stops with the HUD and
    // screens built but no character, and the game state is not initialised.
    if (!Application::isDevelopment() || scene.rfind("level", 0) == 0) {
        try {
            levelNumber = ParseLevelNumber(scene);
        } catch (const std::invalid_argument& e) {
            Log::Error(e.what());
            return;
        }
    }
    if (levelNumber == TUTORIAL_LEVEL) {
        // Drawn over the HUD, as its last child.
        SceneObject* tutorial = Instantiate("Prefabs/Tutorial", false);
        tutorial->transform()->SetParent(hud->transform(), false);
    }

    Instantiate("Prefabs/Feedback", true);

    Vec3 cameraPosition;
    Rect bounds;
    // Looked up before the real camera is created, so the search cannot return that one. Position
    // and bounds are copied out before the placeholder is destroyed.
    if (Camera2D* placeholder = World::Current()->FindObjectOfType<Camera2D>()) {
        cameraPosition = placeholder->transform()->position();
        bounds = placeholder->bounds;
        // Deactivated at once so it neither follows nor draws for the rest of this frame.
        placeholder->gameObject()->SetActive(false);
        World::Current()->Destroy(placeholder->gameObject());
    } else {
        Log::Warning("The level has no placeholder camera; the character starts at the origin");
    }

    // The tutorial always teaches with the first character.
    const int characterIndex = levelNumber == TUTORIAL_LEVEL ? 0 : Save::instance()->GetPreferredPlayer();
    SceneObject* playerObject =
        Instantiate("Prefabs/Player/PepperSnap" + std::to_string(characterIndex), true);
    Player* player = playerObject->GetComponent<Player>();
    Vec3 start = StartPosition(cameraPosition, player ? player->Radius() : 0.f);

    SceneObject* cameraObject = Instantiate("Prefabs/Camera2D", true);
    if (auto* camera = cameraObject->GetComponent<Camera2D>()) camera->bounds = bounds;
    cameraObject->transform()->SetAsFirstSibling();

    if (Shoot::instance) Shoot::instance->transform()->SetParent(transform(), true);
    for (const char* p : SHARED_PARTICLES) AddParticle(p);

    Ref<SceneObject> mobScore = Resources::Load("Prefabs/MobScore");
    // Comes last, when the character, camera and particles the run relies on are in place. `start`
    // is not applied to the character here, only passed on.
    GameState::instance()->Init(levelNumber, characterIndex, scoreMedal, timeMedal, waves, mobScore, music,
                                start);
}

}  // namespace pepper
