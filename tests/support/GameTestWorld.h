#pragma once
// A small world for the game's scene tests: the project's layers and physics settings, a fixed
// 0.02 s step and builders for the arena pieces the tests need.

#include <memory>
#include <vector>

#include "core/GameComponents.h"
#include "core/PepperSnapMain.h"
#include "platform/Platform.h"
#include "platform/core/Layers.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player/Camera2D.h"
#include "player/Player.h"

namespace pepper::test {

constexpr float STEP = 0.02f;

class GameTestWorld {
public:
    GameTestWorld() {
        PepperSnapMain::ResetForTests();
        RegisterPlatformComponents();
        RegisterGameComponents();
        LoadProjectSettings();
        Time::SetFixedDeltaTime(STEP);
    }
    ~GameTestWorld() {
        world.SetInputSource(nullptr);
        PepperSnapMain::ResetForTests();
    }

    /// Plays `events` through the input layer, as a person's input would arrive (replacing any
    /// script played before).
    void Play(std::vector<ScriptedInput::Event> events) {
        script_ = std::make_unique<ScriptedInput>(std::move(events));
        world.SetInputSource(script_.get());
    }
    /// Taps the world point `at` in the next frame and steps past the tap.
    void TapWorld(Vec2 at) {
        ScriptedInput::Event tap{};
        tap.kind = ScriptedInput::Event::Kind::TapWorld;
        tap.frame = Time::frameCount() + 1;
        tap.point = at;
        Play({tap});
        Step(2);
    }

    /// One frame of exactly one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(STEP);
    }

    /// Steps until `done` holds, at most `maxFrames` frames; whether it held.
    template <class Done>
    bool StepUntil(Done&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// A static box on the layer "Map".
    SceneObject* Block(Vec2 center, Vec2 size, const std::string& name = "Block") {
        SceneObject* o = world.CreateObject(name);
        o->layer = Layers::NameToLayer("Map");
        o->transform()->SetPosition({center.x, center.y, 0});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    /// A static circle on the layer "Map" (a map piece without corners).
    SceneObject* Round(Vec2 center, float radius) {
        SceneObject* o = world.CreateObject("Round");
        o->layer = Layers::NameToLayer("Map");
        o->transform()->SetPosition({center.x, center.y, 0});
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    /// A body with a circle collider on `layer`.
    Rigidbody2D* Ball(Vec2 at, float radius, float mass, const std::string& layer,
                      const std::string& name = "Ball") {
        SceneObject* o = world.CreateObject(name);
        o->layer = Layers::NameToLayer(layer);
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetMass(mass);
        rb->SetGravityScale(0);
        rb->SetDrag(0);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return rb;
    }

    /// The level camera, with bounds wide enough never to matter.
    Camera2D* GameCamera() {
        SceneObject* o = world.CreateObject("Camera2D");
        o->SetActive(false);
        o->AddComponent<Camera>();
        auto* camera = o->AddComponent<Camera2D>();
        camera->bounds = {-500, -500, 1000, 1000};
        o->SetActive(true);
        return camera;
    }
    /// A character built from code: a body without gravity or drag, a circle of radius 0.5 and
    /// Container/Sprite (with a sprite renderer when `drawn`), free to move.
    Player* Character(Vec2 at = {}, bool drawn = false) {
        SceneObject* o = world.CreateObject("Character");
        o->SetActive(false);
        o->layer = Layers::NameToLayer("Player");
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetDrag(0);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        SceneObject* container = world.CreateObject("Container", o->transform());
        SceneObject* sprite = world.CreateObject("Sprite", container->transform());
        if (drawn) sprite->AddComponent<SpriteRenderer>();
        auto* player = o->AddComponent<Player>();
        player->container = container->transform();
        player->spriteRenderer = sprite->transform();
        o->SetActive(true);
        player->StartMove();
        return player;
    }

    World world;

private:
    std::unique_ptr<ScriptedInput> script_;
};

}  // namespace pepper::test
