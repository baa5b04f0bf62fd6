/*
 * Checks how physics is set up from JSON: project settings for layers, collision matrix and
 * gravity, and object templates with bodies, colliders and materials. Good input is read back
 * through the live components or the physics world. Bad input must raise a ContentError that
 * points to the mistake. The asset root, default settings and material cache are shared by the
 * whole process, so the fixture saves or clears them around each test, and a test that needs other
 * assets switches the root before it loads anything.
 */
#include "platform/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "support/TempDir.h"

namespace pepper::test {
namespace {

// Derived from this source file's own path, so the fixtures folder must sit beside it in the
// source tree when the tests run.
const std::filesystem::path FIXTURES = std::filesystem::path(__FILE__).parent_path() / "fixtures";

class PhysicsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any template is built, since the templates refer to physics components by
        // their type names.
        RegisterPhysicsComponents();
        savedRoot_ = Assets::root();
        savedSettings_ = PhysicsSettings::defaults();
        // Loaded materials are cached, so one read under another asset root could otherwise turn
        // up in this test.
        PhysicsMaterial2D::ClearCache();
    }
    void TearDown() override {
        Assets::SetRoot(savedRoot_);
        PhysicsSettings::defaults() = savedSettings_;
        PhysicsMaterial2D::ClearCache();
    }
    // Builds a template from JSON held in memory. The path just names the source for the parser
    // and the builder; nothing is read from it here. The caller owns the result, and gets a live
    // object from it through World::Instantiate.
    std::unique_ptr<SceneObject> Template(World& world, const std::string& text) {
        ContentBuilder builder(world, false, "assets/resources/Test.json");
        return builder.BuildTemplate(ContentBuilder::Parse(text, "assets/resources/Test.json"));
    }
    std::filesystem::path savedRoot_;
    PhysicsSettings savedSettings_;
};

TEST_F(PhysicsContentTest, ProjectSettingsNameTheLayersAndSetTheMatrixAndGravity) {
    World world;
    // Runs before this test first asks the world for its physics module, which is expected to
    // start out with the gravity from the file.
    LoadPhysicsSettings();
    struct Name {
        const char* name;
        int layer;
    };
    const Name names[] = {
        {"Default", 0},       {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},       {"UI", 5},
        {"Map", 8},           {"Mob", 9},           {"Player", 10},        {"Projectile", 11}, {"Pieces", 12},
        {"TriggerBumper", 13}};
    for (const Name& n : names) EXPECT_EQ(Layers::NameToLayer(n.name), n.layer) << n.name;

    // The expected gravity is read from the project file itself, so a new value there needs no
    // change here.
    nlohmann::json file = ContentBuilder::Parse(Assets::ReadText("project/physics.json"), "physics.json");
    Vec2 g{file["gravity"][0].get<float>(), file["gravity"][1].get<float>()};
    EXPECT_EQ(world.Module<PhysicsWorld>().gravity(), g) << "a new physics world starts from the file";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 9)) << "pieces pass through mobs";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 8)) << "the character hits the map";
}

TEST_F(PhysicsContentTest, BadSettingsNameTheFileAndPlace) {
    TempDir scratch("physics");
    const auto& dir = scratch.path;
    std::filesystem::create_directories(dir / "project");
    // The real layers file goes along so that physics.json is the one bad file under the scratch
    // root. It is copied from savedRoot_, as the current root is about to change.
    std::filesystem::copy_file(savedRoot_ / "project" / "layers.json", dir / "project" / "layers.json",
                               std::filesystem::copy_options::overwrite_existing);
    Assets::SetRoot(dir);
    struct Case {
        const char* text;
        const char* place;
    };
    // One case for each kind of mistake: a wrong number of elements, a value out of range and an
    // unknown key. The place is a slash followed by the key at fault.
    const Case cases[] = {{R"({"gravity": [0]})", "/gravity"},
                          {R"({"velocityIterations": 0})", "/velocityIterations"},
                          {R"({"gravty": [0, -10]})", "/gravty"}};
    for (const Case& c : cases) {
        // The temporary stream empties the previous case's file on opening and is closed at the
        // end of this statement, so the text is on disk before the load below.
        std::ofstream(dir / "project" / "physics.json") << c.text;
        try {
            LoadPhysicsSettings();
            // Reached when nothing was thrown. It records a failure without leaving the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "assets/project/physics.json");
            EXPECT_EQ(e.place(), c.place);
        }
    }
}

TEST_F(PhysicsContentTest, TemplatesSetBodyAndColliderFieldsAndShareMaterials) {
    Assets::SetRoot(FIXTURES);
    World world;
    auto crate = Template(world, R"({"name": "Crate", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2.5, "drag": 1, "angularDrag": 2,
         "gravityScale": 0, "freezeRotation": true, "interpolation": "Interpolate"},
        {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "material": "Materials/Bouncy", "isTrigger": true},
        {"type": "CircleCollider2D", "radius": 0.25, "material": "Materials/Bouncy", "enabled": false}]})");
    SceneObject* o = world.Instantiate(crate.get());
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 2.5f);
    EXPECT_EQ(rb->drag(), 1.f);
    EXPECT_EQ(rb->angularDrag(), 2.f);
    EXPECT_EQ(rb->gravityScale(), 0.f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation2D::Interpolate);
    auto* box = o->GetComponent<BoxCollider2D>();
    auto* circle = o->GetComponent<CircleCollider2D>();
    EXPECT_EQ(box->size(), (Vec2{2, 1}));
    EXPECT_EQ(box->offset(), (Vec2{0, 0.5f}));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(circle->radius(), 0.25f);
    // Stops the test on a missing material; two null pointers would pass the equality check below.
    ASSERT_TRUE(box->sharedMaterial());
    EXPECT_EQ(box->sharedMaterial(), circle->sharedMaterial()) << "one material, shared";
    EXPECT_EQ(box->sharedMaterial(), PhysicsMaterial2D::Load("Materials/Bouncy")) << "and cached";
    EXPECT_EQ(box->friction(), 0.1f);
    EXPECT_EQ(box->bounciness(), 0.8f);
    EXPECT_FALSE(circle->enabled());
    // Disabled in the template, the circle still has its radius and material but takes no part in
    // the simulation.
    EXPECT_FALSE(circle->isSimulated());
    EXPECT_TRUE(box->isSimulated());
    // Size (2, 1) and offset (0, 0.5) cover x from -1 to 1 and y from 0 to 1. The point is inside
    // that right after Instantiate, with no step or sync.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}), box);

    // An enum field also accepts its number, and 2 must mean Static.
    auto numbered =
        Template(world, R"({"name": "Post", "components": [{"type": "Rigidbody2D", "bodyType": 2}]})");
    EXPECT_EQ(numbered->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
}

TEST_F(PhysicsContentTest, BadPhysicsFieldsAreContentErrors) {
    Assets::SetRoot(FIXTURES);
    World world;
    struct Case {
        const char* component;
        const char* mentions;
    };
    // An unknown enum name, an enum number that is not accepted, a material that cannot be found,
    // a material of the wrong JSON type, and a material file with a bad key. The last must name
    // the key inside the material file, not just the file.
    const Case cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Sideways"})", "bodyType"},
        {R"({"type": "Rigidbody2D", "interpolation": 3})", "interpolation"},
        {R"({"type": "BoxCollider2D", "material": "Materials/Nope"})", "Materials/Nope"},
        {R"({"type": "BoxCollider2D", "material": 4})", "material"},
        {R"({"type": "CircleCollider2D", "material": "Materials/Broken"})", "bouncyness"},
    };
    for (const Case& c : cases) {
        try {
            Template(world, std::string(R"({"name": "X", "components": [)") + c.component + "]}");
            ADD_FAILURE() << c.component;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pepper::test
