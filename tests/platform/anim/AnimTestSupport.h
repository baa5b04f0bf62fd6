#pragma once
// Shared by the animation tests: the content root pointed at tests/fixtures (clips and
// controllers in tests/fixtures/anim), a receiver of clip events, a colour/sprite target, and a
// small animated character.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/AnimationComponents.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Animatable.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper::animtest {

/// Records the clip events it receives, in order. `stopOn` deactivates its object on that event.
struct Recorder : Component {
    static constexpr const char* TYPE_NAME = "AnimTestRecorder";
    static void Reflect(Fields<Recorder>& f) {
        f.Method("Begin", &Recorder::Begin)
            .Method("A", &Recorder::A)
            .Method("B", &Recorder::B)
            .Method("StartPunch", &Recorder::StartPunch)
            .Method("EndPunch", &Recorder::EndPunch)
            .Method("ApparitionComplete", &Recorder::ApparitionComplete);
    }
    std::vector<std::string> calls;
    std::string stopOn;
    void Note(const char* name) {
        calls.push_back(name);
        if (stopOn == name) gameObject()->SetActive(false);
    }
    void Begin() { Note("Begin"); }
    void A() { Note("A"); }
    void B() { Note("B"); }
    void StartPunch() { Note("StartPunch"); }
    void EndPunch() { Note("EndPunch"); }
    void ApparitionComplete() { Note("ApparitionComplete"); }
};

struct Plain : Component {
    static constexpr const char* TYPE_NAME = "AnimTestPlain";
};

/// What a sprite renderer offers the animator.
struct Swatch : Component, ColorTarget, SpriteTarget {
    static constexpr const char* TYPE_NAME = "AnimTestSwatch";
    Color color = Color::White();
    std::vector<std::string> sprites;
    std::string shown = "hero/rest";
    Color GetAnimColor() const override { return color; }
    void SetAnimColor(Color c) override { color = c; }
    void SetAnimSprite(const std::string& path) override {
        sprites.push_back(path);
        shown = path;
    }
    std::string GetAnimSprite() const override { return shown; }
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationComponents();
        Register<Recorder>();
        Register<Swatch>();
        saved_ = Assets::root();
        Assets::SetRoot(PEPPER_TEST_FIXTURES);
        AnimationLibrary::Clear();
    }
    void TearDown() override {
        AnimationLibrary::Clear();
        Assets::SetRoot(saved_);
    }

    /// Hero (Animator, Recorder) with children Body/Sprite (Plain, Swatch) and Fx; the animator is
    /// driven by hand unless `mode` says otherwise, and plays `controller`.
    struct Hero {
        SceneObject* root;
        SceneObject* body;
        SceneObject* fx;
        Animator* animator;
        Recorder* recorder;
        Swatch* swatch;
    };
    Hero MakeHero(World& world, AnimatorUpdateMode mode = AnimatorUpdateMode::Manual,
                  const char* controller = "hero") {
        Hero h{};
        h.root = world.CreateObject("Hero");
        h.body = world.CreateObject("Body", h.root->transform());
        SceneObject* sprite = world.CreateObject("Sprite", h.body->transform());
        sprite->AddComponent<Plain>();
        h.swatch = sprite->AddComponent<Swatch>();
        h.fx = world.CreateObject("Fx", h.root->transform());
        h.recorder = h.root->AddComponent<Recorder>();
        h.animator = h.root->AddComponent<Animator>();
        h.animator->updateMode = mode;
        h.animator->SetController(controller);
        return h;
    }

private:
    std::filesystem::path saved_;
};

}  // namespace pepper::animtest
