/*
 * Turns JSON content into objects and checks both the results and the errors. Text goes through
 * ContentBuilder::Parse and then BuildTemplate, while Resources::Load and the scene manager read
 * fixture files by name. Templates stay inert and cached; Instantiate copies them into the world
 * and points their inner references at the copy. Failures arrive as ContentError with a file, a
 * place and a problem. Component types have to be registered and the asset root set before content
 * is read, which the fixture does for each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Platform.h"
#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

// A component with a field for each case the tests need: limited numbers, text, a list, and
// references to an object, to itself and to a template. The JSON keys are the names given in
// Reflect.
struct Gun : Component {
    static constexpr const char* TYPE_NAME = "Gun";
    static void Reflect(Fields<Gun>& f) {
        // The ranges are part of what is tested: power must lie in 0 to 100 and rounds may not
        // exceed 50. Required makes a null bullet an error, while muzzle and self may stay empty.
        f.Field("power", &Gun::power, Range::NonNegative(100))
            .Field("rounds", &Gun::rounds, Range::Count(50))
            .Field("label", &Gun::label)
            .Field("muzzle", &Gun::muzzle)
            .Field("self", &Gun::self)
            .Field("bullet", &Gun::bullet, Required{})
            .Field("colors", &Gun::colors);
    }
    float power = 0;
    int rounds = 0;
    std::string label;
    Ref<SceneObject> muzzle;
    Ref<Gun> self;
    Ref<Gun> bullet;
    std::vector<Color> colors;
    // Left out of Reflect, so content cannot set it. It counts the Awake calls of this one object:
    // 0 on a template, 1 on its copy.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register<Gun>();
        RegisterPlatformComponents();
        // The asset root is shared by the whole process, so the old one is kept and put back in
        // TearDown; otherwise later tests would look for their files among these fixtures.
        saved_ = Assets::root();
        Assets::SetRoot(PEPPER_TEST_FIXTURES "/content");
    }
    void TearDown() override { Assets::SetRoot(saved_); }
    std::filesystem::path saved_;
};

TEST_F(ContentTest, TemplateRoundTripCopiesFieldsAndRemapsInternalReferences) {
    World world;
    SceneObject* proto = Resources::Load("Prefabs/Turret");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->isTemplate());
    EXPECT_EQ(proto->GetComponent<Gun>()->awakeCount, 0) << "templates never run";
    EXPECT_EQ(Resources::Load("Prefabs/Turret"), proto) << "cached";

    SceneObject* copy = Instantiate(proto, Vec3{10, 0, 0}, Quat::Identity());
    EXPECT_EQ(copy->name, "Turret") << "named exactly as the template";
    EXPECT_EQ(copy->layer, 8);
    auto* gun = copy->GetComponent<Gun>();
    EXPECT_EQ(gun->awakeCount, 1);
    EXPECT_FLOAT_EQ(gun->power, 3.5f);
    EXPECT_EQ(gun->label, "left");
    ASSERT_EQ(gun->colors.size(), 2u);
    EXPECT_NEAR(gun->colors[0].a, 128 / 255.f, 1e-6);
    EXPECT_EQ(gun->muzzle.get(), copy->Find("Barrel/Muzzle"))
        << "a reference inside the tree points into the copy";
    EXPECT_EQ(gun->self.get(), gun);
    // Bullet lies outside the copied tree, so the reference is carried over unchanged. Remapping
    // is for targets inside the tree, such as the muzzle and the gun itself.
    EXPECT_EQ(gun->bullet.get(), Resources::Load<Gun>("Prefabs/Bullet"))
        << "a template reference stays a template";
    EXPECT_FALSE(gun->muzzle->activeSelf());
    EXPECT_NEAR(copy->Find("Barrel")->transform()->position().y, 1, 1e-4) << "placed with the rotation given";

    // A copy of a live object is a copy of its current fields.
    gun->power = 7;
    SceneObject* second = Instantiate(copy);
    EXPECT_FLOAT_EQ(second->GetComponent<Gun>()->power, 7);
    EXPECT_EQ(second->GetComponent<Gun>()->muzzle.get(), second->Find("Barrel/Muzzle"));
}

TEST_F(ContentTest, SceneLoadsTemplatesWithOverridesAndReleasesUnusedTemplates) {
    World world;
    world.scenes().LoadNow("Arena");
    EXPECT_EQ(world.scenes().activeSceneName(), "Arena");
    SceneObject* tower = world.Find("Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->GetComponent<Gun>()->power, 9) << "scene override";
    EXPECT_EQ(tower->GetComponent<Gun>()->muzzle.get(), tower->Find("Barrel/Muzzle"));
    // A reference may also lead from one object of the scene to a child of another, so it can be
    // resolved only once both exist.
    EXPECT_EQ(world.Find("Ground")->GetComponent<Gun>()->muzzle.get(), world.Find("Tower/Barrel/Muzzle"));
    // Bullet is referenced by the live tower; Turret itself by nothing once copied.
    EXPECT_TRUE(world.resources().IsCached("Prefabs/Bullet"));
    EXPECT_FALSE(world.resources().IsCached("Prefabs/Turret"));

    // An asynchronous load swaps at the next frame and keeps objects marked to survive.
    SceneObject* keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    // The call just queues the load. The swap happens inside Frame, so isDone is still false here.
    auto op = world.scenes().Load("Arena");
    EXPECT_FALSE(op->isDone);
    world.Frame(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    // Keeper and the two roots of the new Arena. If the old scene had stayed there would be five.
    EXPECT_EQ(world.roots().size(), 3u);
}

// The place must match in full, while the problem need only contain the given words. Errors in the
// JSON syntax are placed by line and column, those in valid JSON by the path of keys and indexes
// down to the value.
struct ErrorCase {
    const char* text;
    const char* place;
    const char* problem;
};
// Several numbers are picked to catch a check made too late. 4294967301 is 2^32 + 5: cut to 32
// bits first, it would become 5 and pass as a number of rounds. 1e39 fits a double but not a
// float, and 1e999 fits neither, so the parser refuses it. The colors "#1G0000" and "#-10000"
// would slip through a reader that stops at the first bad digit or accepts a sign.
const ErrorCase kErrorCases[] = {
    {R"({"name": "x",)", "line 1, column 14", "malformed JSON"},
    {R"({"name": "x", "components": [{"type": "Nope"}]})", "/components/0/type",
     "unknown component type 'Nope'"},
    {R"({"name": "x", "components": [{"type": "Gun", "powr": 1}]})", "/components/0/powr",
     "unknown field 'powr' of Gun"},
    {R"({"name": "x", "components": [{"type": "Gun", "power": "high"}]})", "/components/0/power",
     "expected a number"},
    {R"({"components": [{"type": "Gun", "muzzle": {"ref": "Nowhere"}}]})", "/components/0/muzzle",
     "no object at path 'Nowhere'"},
    {R"({"name": "x", "colour": 1})", "/colour", "unknown key 'colour'"},
    {R"({"children": [{"layer": "NoSuchLayer"}]})", "/children/0/layer", "unknown layer 'NoSuchLayer'"},
    {R"({"components": [{"type": "Gun", "colors": ["#GG0000"]}]})", "/components/0/colors/0", "hexadecimal"},
    {R"({"components": [{"type": "Gun", "colors": ["#1G0000"]}]})", "/components/0/colors/0", "hexadecimal"},
    {R"({"components": [{"type": "Gun", "colors": ["#-10000"]}]})", "/components/0/colors/0", "hexadecimal"},
    {R"({"children": [{"template": "Prefabs/Nope"}]})", "/children/0/template",
     "no template 'Prefabs/Nope' (assets/resources/Prefabs/Nope.json is missing)"},
    {R"({"components": [{"type": "Gun", "bullet": {"template": "Prefabs/Nope"}}]})", "/components/0/bullet",
     "no template 'Prefabs/Nope'"},
    // Hostile numbers: each checked before it is converted or reaches the engine.
    {R"({"name": "x", "transform": {"position": 1e999}})", "line 1, column 41", "number out of range: 1e999"},
    {R"({"components": [{"type": "Gun", "power": 1e300}]})", "/components/0/power", "1e+300 is out of range"},
    {R"({"components": [{"type": "Gun", "power": -1}]})", "/components/0/power",
     "expected a number >= 0 and <= 100"},
    {R"({"components": [{"type": "Gun", "rounds": 1e300}]})", "/components/0/rounds", "out of range"},
    {R"({"components": [{"type": "Gun", "rounds": 4294967301}]})", "/components/0/rounds", "out of range"},
    {R"({"components": [{"type": "Gun", "rounds": 2.5}]})", "/components/0/rounds",
     "expected a whole number"},
    {R"({"components": [{"type": "Gun", "colors": [[2, 0, 0]]}]})", "/components/0/colors/0/0",
     "out of range"},
    {R"({"transform": {"position": [1e39, 0]}})", "/transform/position/0", "out of range"},
    {R"({"children": [{"transform": {"scale": [1, 0]}}]})", "/children/0/transform/scale/1", "not 0"},
    {R"({"transform": {"rotation": 1e30}})", "/transform/rotation", "out of range"},
    {R"({"components": [{"type": "BoxCollider2D", "size": [0, 1]}]})", "/components/0/size/0", "> 0"},
    {R"({"components": [{"type": "BoxCollider2D", "size": [2, -1]}]})", "/components/0/size/1", "> 0"},
    {R"({"components": [{"type": "CircleCollider2D", "radius": 1e30}]})", "/components/0/radius",
     "out of range"},
    {R"({"components": [{"type": "CircleCollider2D", "radius": 0}]})", "/components/0/radius", "> 0"},
    {R"({"components": [{"type": "Rigidbody2D", "mass": 0}]})", "/components/0/mass", "> 0"},
    {R"({"components": [{"type": "Rigidbody2D", "mass": -3}]})", "/components/0/mass", "> 0"},
    {R"({"components": [{"type": "Rigidbody2D", "bodyType": 7}]})", "/components/0/bodyType", "out of range"},
    {R"({"components": [{"type": "Camera", "orthographicSize": 0}]})", "/components/0/orthographicSize",
     "> 0"},
    {R"({"components": [{"type": "LineRenderer", "numCapVertices": 2147483647}]})",
     "/components/0/numCapVertices", "out of range"},
    {R"({"components": [{"type": "TrailRenderer", "numCapVertices": 1e7}]})", "/components/0/numCapVertices",
     "out of range"},
    {R"({"components": [{"type": "ParticleSystem", "maxParticles": 1e9}]})", "/components/0/maxParticles",
     "out of range"},
    {R"({"components": [{"type": "ParticleSystem", "bursts": [{"count": 1e8}]}]})",
     "/components/0/bursts/0/count", "out of range"},
    {R"({"components": [{"type": "Gun", "bullet": null}]})", "/components/0/bullet",
     "this reference is required"},
};

TEST_F(ContentTest, ContentErrorsNameTheFileThePlaceAndTheProblem) {
    World world;
    for (const auto& c : kErrorCases) {
        try {
            // A new builder for each case, so nothing carries over from the one that failed
            // before. Both steps get the file name, because either can raise the error.
            ContentBuilder builder(world, false, "assets/resources/Test.json");
            builder.BuildTemplate(ContentBuilder::Parse(c.text, "assets/resources/Test.json"));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "assets/resources/Test.json");
            EXPECT_EQ(e.place(), c.place) << c.text;
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContentTest, DeepNestingIsRefusedAtItsLimitWithoutExhaustingTheStack) {
    // Far past the limit: a recursive reader would overflow the stack long before the end.
    constexpr int LEVELS = 200000;
    std::string text;
    // A level takes 14 characters to open and 2 to close.
    text.reserve(LEVELS * 16);
    for (int i = 0; i < LEVELS; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < LEVELS; ++i) text += "]}";
    std::string place;
    // One step more than MAX_DEPTH: the root is level 0 and level 100 is still allowed, so the
    // error belongs to the object at level 101.
    for (int i = 0; i <= ContentBuilder::MAX_DEPTH; ++i) place += "/children/0";

    World world;
    ContentBuilder builder(world, false, "assets/resources/Deep.json");
    try {
        builder.BuildTemplate(ContentBuilder::Parse(text, "assets/resources/Deep.json"));
        ADD_FAILURE() << "a tree " << LEVELS << " levels deep was built";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.place(), place);
        // The number is written out here, while the loops use MAX_DEPTH; a new limit needs a new
        // text as well.
        EXPECT_EQ(e.problem(), "objects nested deeper than 100 levels");
    }
    // At the limit it still builds.
    std::string atLimit;
    for (int i = 0; i < ContentBuilder::MAX_DEPTH; ++i) atLimit += R"({"children": [)";
    atLimit += "{}";
    for (int i = 0; i < ContentBuilder::MAX_DEPTH; ++i) atLimit += "]}";
    ContentBuilder ok(world, false, "assets/resources/Deep.json");
    EXPECT_NE(ok.BuildTemplate(ContentBuilder::Parse(atLimit, "assets/resources/Deep.json")), nullptr);
}

TEST_F(ContentTest, MissingFilesAndSelfContainingTemplatesAreErrors) {
    World world;
    // Runs the call and looks for the message inside what(), which joins the file and the problem.
    // An exception of another type is not caught and fails the test.
    auto expectError = [](auto&& f, const std::string& message) {
        try {
            f();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    };
    expectError([] { Resources::Load("Prefabs/Missing"); },
                "assets/resources/Prefabs/Missing.json: file not found");
    // A template that holds itself would be built without end, so the builder has to notice that
    // it is already at work on it.
    expectError([] { Resources::Load("Prefabs/Loop"); }, "the template contains itself");
    expectError([&] { world.scenes().LoadNow("Nope"); }, "assets/scenes/Nope.json: file not found");
    // The missing file does not show at the call, which stands outside expectError. The error
    // comes out of the Frame that carries out the load.
    auto op = world.scenes().Load("Nope");
    expectError([&] { world.Frame(0.016); }, "assets/scenes/Nope.json: file not found");
}

}  // namespace
}  // namespace pepper
