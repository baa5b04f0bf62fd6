/*
 * Checks which renderers the render system draws, in what order, and when overlay callbacks run.
 * Small scenes compare the sorted list by object name; a randomised one compares it by pointer
 * with an independent walk of the tree. The overlay test is the one that draws, on a headless
 * device, while its callbacks log their names. Sorting layers are global, so the fixture sets its
 * own list before each test and reloads the project's afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/log/Log.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    // The place in this list is the draw order: Background is drawn first and FX last.
    void SetUp() override { SortingLayers::Set({"Background", "Default", "Characters", "FX"}); }
    void TearDown() override { SortingLayers::Load(Assets::root() / "project" / "sorting.json"); }

    SpriteRenderer* Add(World& world, const char* name, const char* layer, int order,
                        Transform* parent = nullptr) {
        auto* r = world.CreateObject(name, parent)->AddComponent<SpriteRenderer>();
        r->sortingLayer = layer;
        r->orderInLayer = order;
        return r;
    }
    // Names stand in for pointers so that a failure prints readable lists; this needs each object
    // in a scene to have its own name.
    static std::vector<std::string> NamesOf(const std::vector<Renderer*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->gameObject()->name);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(RenderSystemTest, DrawOrderIsSortingLayerThenOrderInLayerThenHierarchy) {
    World world;
    auto& rs = world.Module<RenderSystem>();
    Add(world, "fx", "FX", -5);
    Add(world, "back", "Background", 10);
    auto* parent = Add(world, "parent", "Default", 0);
    Add(world, "child", "Default", 0, parent->transform());
    Add(world, "early", "Default", -1);
    Add(world, "hero", "Characters", 0);
    auto* sibling = Add(world, "sibling", "Default", 0);
    // The layer decides first: fx comes last despite order -5 and back first despite 10. Within
    // Default, early (-1) leads, and the three tied at 0 follow the tree: parent, its child, then
    // the next root.
    EXPECT_EQ(NamesOf(rs.SortedRenderers()),
              (Names{"back", "early", "parent", "child", "sibling", "hero", "fx"}));

    // Hierarchy order is the tree's, not creation order: moving an object moves its renderer.
    sibling->transform()->SetParent(parent->transform(), true);
    // Puts sibling ahead of child although it was created later. No frame runs before the next
    // query, so the list has to follow the tree as it stands at the call.
    sibling->transform()->SetAsFirstSibling();
    EXPECT_EQ(NamesOf(rs.SortedRenderers()),
              (Names{"back", "early", "parent", "sibling", "child", "hero", "fx"}));

    // Inactive objects and disabled renderers are not drawn.
    world.Find("hero")->SetActive(false);
    // One renderer drops out through its object and the other through its own switch; both routes
    // must remove it.
    world.Find("fx")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(NamesOf(rs.SortedRenderers()), (Names{"back", "early", "parent", "sibling", "child"}));
}

// The draw order as a walk of the whole tree finds it: depth first in sibling order, each
// object's enabled renderers before its children's, then stably by layer and order in layer.
std::vector<Renderer*> WalkedOrder(const World& world) {
    std::vector<Renderer*> out;
    // A lambda cannot name itself, so it receives itself as `self` to recurse.
    auto visit = [&](auto&& self, const SceneObject& o) -> void {
        // Returning here skips the whole subtree, as nothing below an inactive object is active in
        // the hierarchy.
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->enabled()) out.push_back(r);
        for (const auto& child : o.children()) self(self, *child);
    };
    for (const auto& root : world.roots()) visit(visit, *root);
    // The sort must be stable: renderers with equal layer and order keep the order of the walk,
    // which is the tie-break under test.
    std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayerIndex() != b->sortingLayerIndex())
            return a->sortingLayerIndex() < b->sortingLayerIndex();
        return a->orderInLayer < b->orderInLayer;
    });
    return out;
}

TEST_F(RenderSystemTest, RegisteredRenderersDrawInTheOrderOfAWalkOfTheTree) {
    // A random tree with many ties of layer and order, changed between frames by enabling,
    // disabling, deactivating, destroying, moving objects and adding renderers.
    const char* layers[] = {"Background", "Default", "Characters"};
    // The output of mt19937 is fixed by the C++ standard, so this seed gives the same tree and
    // changes on every platform.
    std::mt19937 rng(7);
    // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    World world;
    auto& rs = world.Module<RenderSystem>();
    std::vector<SceneObject*> objects;
    auto addRenderer = [&](SceneObject* o) {
        auto* r = o->AddComponent<SpriteRenderer>();
        // Three layers and two orders make just 6 combinations for 120 objects, so ties are
        // plentiful and the tree order decides often.
        r->sortingLayer = layers[pick(3)];
        r->orderInLayer = pick(2);
    };
    for (int i = 0; i < 120; ++i) {
        // The empty check comes first so that `pick` is not called with 0 for the first object,
        // which becomes a root.
        Transform* parent = objects.empty() || pick(3) == 0
                                ? nullptr
                                : objects[pick(static_cast<int>(objects.size()))]->transform();
        SceneObject* o = world.CreateObject("o" + std::to_string(i), parent);
        objects.push_back(o);
        if (pick(4) != 0) addRenderer(o);
        if (pick(5) == 0) addRenderer(o);  // two on one object
    }
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        for (int change = 0; change < 6; ++change) {
            SceneObject* o = objects[pick(static_cast<int>(objects.size()))];
            // An object destroyed earlier in the same round stays in the list until the clean-up
            // below.
            if (o->isDestroyed()) continue;
            switch (pick(6)) {
                case 0:
                    if (auto* r = o->GetComponent<SpriteRenderer>()) r->SetEnabled(!r->enabled());
                    break;
                case 1:
                    o->SetActive(!o->activeSelf());
                    break;
                case 2:
                    o->transform()->SetSiblingIndex(pick(4));
                    break;
                case 3: {
                    SceneObject* p = objects[pick(static_cast<int>(objects.size()))];
                    // Moving an object under its own descendant would make a cycle, so such
                    // targets are skipped.
                    if (!p->isDestroyed() && !p->transform()->IsChildOf(o->transform()))
                        o->transform()->SetParent(pick(4) == 0 ? nullptr : p->transform(), true);
                    break;
                }
                case 4:
                    addRenderer(o);
                    break;
                case 5:
                    // Objects are destroyed just in rounds 4, 9, 14 and so on up to 29, so the
                    // tree shrinks slowly.
                    if (round % 5 == 4) world.Destroy(o);
                    break;
            }
        }
        // Objects going at the end of this frame (with their subtrees) leave the list first.
        std::erase_if(objects, [&](SceneObject* o) {
            // The whole parent chain is checked because a subtree goes with its destroyed
            // ancestor. This reads the objects, so it has to happen before Frame, after which
            // those pointers may dangle.
            for (const SceneObject* a = o; a; a = a->parent())
                if (a->isDestroyed()) return true;
            return false;
        });
        world.Frame(1.0 / 60.0);
        // An empty list would make the next round call `pick(0)`.
        ASSERT_FALSE(objects.empty());
        // Comparing pointers also checks the order of several renderers on one object, which names
        // could not tell apart.
        EXPECT_EQ(rs.SortedRenderers(), WalkedOrder(world));
    }
}

TEST_F(RenderSystemTest, UnknownSortingLayerDrawsAsDefaultAndWarnsOnce) {
    World world;
    auto& rs = world.Module<RenderSystem>();
    // Starts before any renderer exists, so a warning is caught whether it comes on adding or on
    // sorting.
    LogCapture log;
    Add(world, "a", "Nope", 1);
    Add(world, "b", "Default", 0);
    Add(world, "c", "Nope", -1);
    Add(world, "d", "Background", 0);
    // Taken as Default, the unknown layer sorts c (-1), b (0), a (1), after d in Background.
    EXPECT_EQ(NamesOf(rs.SortedRenderers()), (Names{"d", "c", "b", "a"}));
    // Sorts again: two renderers and two sorts must still give a single warning.
    rs.SortedRenderers();
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.text.find("'Nope'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderSystemTest, OverlaysRunAfterTheCamerasInOrderAndOnlyWithADevice) {
    std::vector<std::string> calls;
    {
        World world;  // no device
        world.Module<RenderSystem>().AddOverlay("ui", [&](RenderDevice&) { calls.push_back("ui"); });
        world.Frame(1 / 60.);
        EXPECT_TRUE(calls.empty());
    }
    test::HeadlessScene scene(Color::Black());
    auto& rs = scene.world.Module<RenderSystem>();
    auto fill = [&](const char* name, Color c) {
        // `name` and `c` are copied because the callback runs after `fill` has returned; `calls`
        // is held by reference and outlives the scene.
        return [&calls, name, c](RenderDevice& d) {
            calls.push_back(name);
            d.Clear(c);
        };
    };
    // Added as 100, 10, 100, so running them in the order added would fail: the lower number goes
    // first, and equal numbers keep their order of adding.
    rs.AddOverlay("imgui", fill("imgui", {0, 0, 1, 1}), 100);
    rs.AddOverlay("canvas", fill("canvas", {1, 0, 0, 1}), 10);
    rs.AddOverlay("debug", fill("debug", {0, 1, 0, 1}), 100);
    auto px = scene.Frame();
    EXPECT_EQ(calls, (Names{"canvas", "imgui", "debug"})) << "by order, then as added";
    // Each overlay clears the whole frame, so the pixel shows the last to run: debug's green, not
    // the camera's black.
    EXPECT_TRUE(test::Near(test::PixelAt(px, test::HeadlessScene::WIDTH, 5, 5), {0, 1, 0, 1}))
        << "drawn over the camera";

    calls.clear();
    // The new order counts too: at 200 it now runs after imgui at 100, where the replaced one ran
    // before it.
    rs.AddOverlay("canvas", fill("canvas2", {1, 0, 0, 1}), 200);  // same name: replaced
    rs.RemoveOverlay("debug");
    scene.Frame();
    EXPECT_EQ(calls, (Names{"imgui", "canvas2"}));
}

}  // namespace
}  // namespace pepper
