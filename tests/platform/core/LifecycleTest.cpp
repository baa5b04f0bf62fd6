/*
 * Most of these tests record hook calls as "name.Hook" strings in one shared list and compare the
 * whole list, so a missing, extra or misplaced call fails. They cover activation down a hierarchy,
 * the order of hooks within a frame, late enabling, and destruction deferred to the end of the
 * frame. Tests often clear the list midway to drop the events of their own setup. The remaining
 * tests check component queries, input without a source, and the arithmetic of nested transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

// Shared by all Probe instances in this file, so the fixture empties it before each test. Events
// from different objects land in one list, which is what makes their relative order testable.
std::vector<std::string> events;

// Tags come from the object's name at the time of the call, so objects within one test need
// distinct names to be told apart.
struct Probe : Component {
    std::string Tag() const { return gameObject()->name; }
    void Awake() override { events.push_back(Tag() + ".Awake"); }
    void OnEnable() override { events.push_back(Tag() + ".OnEnable"); }
    void Start() override { events.push_back(Tag() + ".Start"); }
    void FixedUpdate() override { events.push_back(Tag() + ".FixedUpdate"); }
    void Update() override { events.push_back(Tag() + ".Update"); }
    void LateUpdate() override { events.push_back(Tag() + ".LateUpdate"); }
    void OnDisable() override { events.push_back(Tag() + ".OnDisable"); }
    void OnDestroy() override { events.push_back(Tag() + ".OnDestroy"); }
};

using Events = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // A template-like tree built from code: parent with two children, the second inactive.
    SceneObject* BuildFamily(World& world) {
        SceneObject* parent = world.CreateObject("parent");
        // Deactivating the parent before any Probe is attached keeps the whole tree silent. A test
        // can then activate it in one step and see the complete sequence of hooks.
        parent->SetActive(false);
        parent->AddComponent<Probe>();
        SceneObject* a = world.CreateObject("a", parent->transform());
        a->AddComponent<Probe>();
        SceneObject* b = world.CreateObject("b", parent->transform());
        b->AddComponent<Probe>();
        b->SetActive(false);
        return parent;
    }
};

TEST_F(LifecycleTest, ActivationRunsAwakeAndEnableParentFirstAndSkipsInactiveChildren) {
    World world;
    SceneObject* parent = BuildFamily(world);
    EXPECT_TRUE(events.empty()) << "nothing runs on an inactive object";
    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"parent.Awake", "parent.OnEnable", "a.Awake", "a.OnEnable"}));
    events.clear();
    // Child 1 is b. It was inactive itself when the parent woke, so its Awake is delayed until
    // now.
    parent->transform()->GetChild(1)->gameObject()->SetActive(true);
    EXPECT_EQ(events, (Events{"b.Awake", "b.OnEnable"}));
    events.clear();
    parent->SetActive(false);
    EXPECT_EQ(events, (Events{"parent.OnDisable", "a.OnDisable", "b.OnDisable"}));
    events.clear();
    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"parent.OnEnable", "a.OnEnable", "b.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateAndFrameOrderHolds) {
    World world;
    // With the fixed step equal to the frame time, each frame holds one FixedUpdate, and the
    // expected list has a fixed length.
    Time::SetFixedDeltaTime(1.f / 60.f);
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Probe>();
    // Drops the Awake and OnEnable that ran when the Probe was added to an active object.
    events.clear();
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(events, (Events{"o.Start", "o.FixedUpdate", "o.Update", "o.LateUpdate", "o.FixedUpdate",
                              "o.Update", "o.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoHooksAndStartsWhenEnabled) {
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    p->SetEnabled(false);
    events.clear();
    // Two frames of 0.005 s add up to 0.01 s, too little for a fixed step here, so FixedUpdate is
    // absent from the expected lists.
    world.Frame(0.005);
    EXPECT_EQ(events, (Events{})) << "no Update while disabled";
    p->SetEnabled(true);
    world.Frame(0.005);
    EXPECT_EQ(events, (Events{"o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
    World world;
    SceneObject* parent = BuildFamily(world);
    parent->SetActive(true);
    // Ref turns false once its target is gone, whereas the raw pointers parent and d->victim would
    // dangle. The checks after the frame therefore go through the two Refs.
    Ref<SceneObject> parentRef = parent;
    Ref<Probe> childProbe = parent->transform()->GetChild(0)->gameObject()->GetComponent<Probe>();
    struct Destroyer : Component {
        SceneObject* victim = nullptr;
        void Update() override {
            if (victim) World::Current()->Destroy(victim);
            // Cleared so that a later Update cannot pass a pointer to an object that no longer
            // exists.
            victim = nullptr;
        }
    };
    auto* d = world.CreateObject("destroyer")->AddComponent<Destroyer>();
    d->victim = parent;
    events.clear();
    // Destroy is called during Update, yet both LateUpdate calls are still expected afterwards.
    // That shows the removal waits for the end of the frame.
    world.Frame(0.01);
    ASSERT_FALSE(parentRef) << "gone after the frame";
    EXPECT_FALSE(childProbe);
    // Still updated in the frame it was destroyed; hooks at the end, disable before destroy.
    Events expected{"parent.Start",      "a.Start",      "parent.Update",    "a.Update",
                    "parent.LateUpdate", "a.LateUpdate", "parent.OnDisable", "a.OnDisable",
                    "parent.OnDestroy",  "a.OnDestroy"};  // b never woke: no OnDestroy
    EXPECT_EQ(events, expected);
    // Only the destroyer's own object is left: parent, a and the never-activated b are all
    // removed.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectsAHookCreatesUnderADyingObjectGetTheirHooksToo) {
    World world;
    // Adds a new active child while its parent is already being torn down, the case where a list
    // of dying objects gathered beforehand would miss the newcomer.
    struct Spawner : Component {
        void OnDisable() override {
            SceneObject* late = World::Current()->CreateObject("late", transform());
            late->AddComponent<Probe>();
        }
    };
    SceneObject* doomed = world.CreateObject("doomed");
    doomed->AddComponent<Spawner>();
    world.Frame(0.01);
    events.clear();
    world.Destroy(doomed);
    world.Frame(0.01);
    // The late object wakes and dies within the same frame, so it gets no Start or Update, but its
    // OnEnable is still paired with OnDisable and its Awake with OnDestroy.
    EXPECT_EQ(events, (Events{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, QueriesFollowHierarchyOrderAndCanIncludeInactive) {
    World world;
    SceneObject* parent = BuildFamily(world);
    parent->SetActive(true);
    EXPECT_EQ(parent->GetComponentsInChildren<Probe>().size(), 2u);
    auto all = parent->GetComponentsInChildren<Probe>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject()->name, "parent");
    EXPECT_EQ(all[2]->gameObject()->name, "b");
    // The child order changes from a, b to b, a. Index 1 of the query, just after the parent
    // itself, is now b, and a has become child 1.
    parent->transform()->GetChild(1)->SetAsFirstSibling();
    EXPECT_EQ(parent->GetComponentsInChildren<Probe>(true)[1]->gameObject()->name, "b");
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 2u) << "active objects only";
    EXPECT_EQ(parent->Find("a"), parent->transform()->GetChild(1)->gameObject());
}

TEST(InputTest, WithoutASourceLastFramesTapDoesNotRepeat) {
    World world;
    // Reports the pointer as down on every poll, so the press seen in the first frame comes from
    // the source alone.
    struct OneTap : InputSource {
        void Poll(long long, const InputFrame&, InputFrame& f) override { f.pointerDown = true; }
    } tap;
    world.SetInputSource(&tap);
    world.Frame(0.01);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // With no source nothing overwrites the last input, so the frame must itself stop reporting
    // the old press as new.
    world.SetInputSource(nullptr);
    world.Frame(0.01);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST(TransformTest, WorldPlacementThroughParentsWithRotationAndMirroring) {
    World world;
    SceneObject* parent = world.CreateObject("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalAngle(90);
    parent->transform()->SetLocalScale({2, 2, 1});
    SceneObject* child = world.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90
    // degrees to (0, 2), and moves to (10, 2).
    Vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Setting a world position has to undo the parent's placement. World (0, 0) is (-10, 0) from
    // the parent, (0, 10) after turning back, and local (0, 5) after dividing by 2.
    child->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 0, 1e-4);

    parent->transform()->SetLocalAngle(0);
    parent->transform()->SetLocalScale({-1, 1, 1});  // mirrored: local +x points to world -x
    child->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->transform()->position().x, 9, 1e-4);

    // Detaching with keepWorld folds the parent's placement into the child: local x becomes 10 - 1
    // = 9 and the mirrored scale 1 * -1 = -1.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 9, 1e-4) << "keepWorld";
    EXPECT_NEAR(child->transform()->localScale().x, -1, 1e-4);
    // ZAngle reports a negative turn as its positive equivalent: -90 + 360 = 270.
    EXPECT_FLOAT_EQ(Quat::EulerZ(-90).ZAngle(), 270);
}

}  // namespace
}  // namespace pepper
