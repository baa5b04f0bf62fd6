#pragma once
// A small arena for the enemy tests: the character, an optional game camera, and builders for
// mobs and projectiles made in code (no templates, no art), on the project's layers.

#include <string>
#include <utility>
#include <vector>

#include <memory>
#include <nlohmann/json.hpp>

#include "enemies/Fire.h"
#include "enemies/Mob.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "support/GameTestWorld.h"

namespace pepper::test {

/// Notes the cause of a mob's explosion when its object goes.
class DeathWitness : public Component {
public:
    static constexpr const char* TYPE_NAME = "DeathWitness";
    std::vector<std::pair<std::string, int>>* log = nullptr;
    void OnDestroy() override {
        if (Mob* m = GetComponent<Mob>(); m && log && m->isExploded)
            log->push_back({gameObject()->name, m->destroyedBy});
    }
};

/// `W` is the game test world underneath (one with audio for the sound tests).
template <class W = GameTestWorld>
class BasicEnemyArena {
public:
    explicit BasicEnemyArena(bool withCamera = false) {
        Random::Seed(1);  // facings and station offsets are drawn
        if (withCamera) camera = env.GameCamera();
        player = env.Character();
        playerBody = player->GetComponent<Rigidbody2D>();
        env.Step();
    }
    ~BasicEnemyArena() {
        if (GameState::exists()) GameState::instance()->Destroy();
    }

    void PlacePlayer(Vec2 at, Vec2 velocity = {}) {
        player->transform()->SetPosition({at.x, at.y, 0});
        playerBody->SetVelocity(velocity);
    }

    /// A mob of kind K at `at`: a dynamic body without gravity, a solid circle, a sprite and an aim
    /// line; `setup` runs before it wakes. It is a current mob, as the game state's spawn makes it.
    template <class K, class Setup>
    K* SpawnWith(Vec2 at, Setup&& setup, const std::string& name = "", float radius = 1) {
        SceneObject* o = world().CreateObject(name.empty() ? std::string(K::TYPE_NAME) : name);
        o->SetActive(false);
        o->layer = Layers::NameToLayer("Mob");
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetMass(1);
        rb->SetGravityScale(0);
        rb->SetDrag(0);
        rb->SetFreezeRotation(true);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        SceneObject* visual = world().CreateObject("Visual", o->transform());
        visual->AddComponent<SpriteRenderer>();
        SceneObject* preview = world().CreateObject("Preview", o->transform());
        preview->AddComponent<LineRenderer>();
        K* mob = o->AddComponent<K>();
        o->AddComponent<DeathWitness>()->log = &deaths;
        setup(*mob);
        o->SetActive(true);
        GameState::instance()->currentMobs.push_back(mob);
        return mob;
    }
    template <class K>
    K* Spawn(Vec2 at, const std::string& name = "") {
        return SpawnWith<K>(
            at, [](K&) {}, name);
    }

    /// A projectile of kind F at `at`, heading `degrees`: a trigger circle (solid with `solid`).
    template <class F, class Setup>
    F* ShotWith(Vec2 at, float degrees, Setup&& setup, bool solid = false, float radius = 0.4f) {
        SceneObject* o = world().CreateObject(F::TYPE_NAME);
        o->SetActive(false);
        o->layer = Layers::NameToLayer("Projectile");
        o->transform()->SetPosition({at.x, at.y, 0});
        o->transform()->SetRotation(Quat::EulerZ(degrees));
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetMass(0.1f);
        rb->SetGravityScale(0);
        rb->SetDrag(0);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(!solid);
        F* f = o->AddComponent<F>();
        setup(*f);
        o->SetActive(true);
        return f;
    }
    template <class F>
    F* Shot(Vec2 at, float degrees) {
        return ShotWith<F>(at, degrees, [](F&) {});
    }

    /// A projectile template of kind `type` (trigger circle, no gravity) with extra `fields`.
    SceneObject* FireTemplate(const std::string& type, nlohmann::json fields = nlohmann::json::object(),
                              float gravity = 0) {
        fields["type"] = type;
        nlohmann::json doc = {
            {"name", type},
            {"layer", "Projectile"},
            {"components",
             {{{"type", "Rigidbody2D"}, {"mass", 0.1}, {"gravityScale", gravity}, {"drag", 0}},
              {{"type", "CircleCollider2D"}, {"radius", 0.4}, {"isTrigger", true}},
              fields}}};
        ContentBuilder builder(world(), false, "test template");
        templates.push_back(builder.BuildTemplate(doc));
        return templates.back().get();
    }
    /// The live projectiles of kind F.
    template <class F>
    std::vector<F*> Fires() const {
        std::vector<F*> out;
        for (const auto& f : GameState::instance()->currentFires)
            if (auto* k = dynamic_cast<F*>(f.get())) out.push_back(k);
        return out;
    }

    /// Steps until `done` or `maxFrames`; true if done.
    template <class P>
    bool StepUntil(P&& done, int maxFrames) {
        return env.StepUntil(std::forward<P>(done), maxFrames);
    }
    int DeathOf(const std::string& name) const {
        for (const auto& [n, cause] : deaths)
            if (n == name) return cause;
        return -1;
    }

    World& world() { return env.world; }

    // Declared first so that it outlives the world whose objects write into it.
    std::vector<std::pair<std::string, int>> deaths;
    W env;
    Camera2D* camera = nullptr;
    Player* player = nullptr;
    Rigidbody2D* playerBody = nullptr;
    std::vector<std::unique_ptr<SceneObject>> templates;
};

using EnemyArena = BasicEnemyArena<>;

}  // namespace pepper::test
