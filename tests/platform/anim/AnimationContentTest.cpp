/*
 * Feeds faulty clips, controllers and prefabs to the animation loaders and checks that the
 * ContentError names the right file, the place inside it and the problem. The first test parses
 * text held in a table, with small functions standing in for the loaders of clips and bases. The
 * later tests use the AnimTest fixture, which points the content root at the test fixtures and
 * clears the library's cache before and after. They cover loading by name, the sharing and release
 * of cached content, and an animator built from a prefab.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"

namespace pepper::animtest {
namespace {

// Chooses which parser reads a case and which file name its error must carry.
enum class Kind { Clip, Controller };

struct ErrorCase {
    Kind kind;
    const char* text;
    // Compared in full. It is a path into the document with array indexes from 0, or empty when
    // the fault belongs to the document as a whole. For text that cannot be read it is a line and
    // column: the unfinished tracks array is 27 characters long, so its error is at column 28.
    const char* place;
    const char* problem;  // part of the message
};

// The parsers are handed the text directly, so these names serve only to be repeated in the
// errors.
constexpr const char* CLIP_FILE = "assets/anim/clips/x.json";
constexpr const char* CONTROLLER_FILE = "assets/anim/controllers/x.json";

// A controller's clips: "ok" exists, anything else is missing.
std::shared_ptr<const AnimationClip> OnlyOk(const std::string& path) {
    // A null result means that there is no such clip. The parser turns it into the message that
    // names the missing file.
    if (path != "ok") return nullptr;
    return AnimationClip::Parse(R"({"duration": 1})", "assets/anim/clips/ok.json");
}

// A controller's bases: "base" has states A and B, a group G and a bool On; anything else is missing.
std::shared_ptr<const AnimatorController> OnlyBase(const std::string& path) {
    if (path != "base") return nullptr;
    // Parsed without a loader for bases, since this controller names no base of its own.
    return AnimatorController::Parse(
        R"({"parameters": {"On": "bool"}, "states": [{"name": "A"}, {"name": "B"}], "groups": {"G": ["A"]}})",
        "assets/anim/controllers/base.json", OnlyOk);
}

TEST(AnimationContentTest, ErrorsNameTheFileAndThePlace) {
    // Where a text holds two faulty tracks, the first one is reported. The integer cases lie
    // outside 32 bits: 4294967296 is 2^32, which would wrap to 0, and -2147483649 is one below the
    // smallest int. The cases standing on "base" show that a derived controller shares its names,
    // so declaring state B, group G or parameter On again is an error.
    const ErrorCase cases[] = {
        {Kind::Clip, R"({"duration": 1, "tracks": [)", "line 1, column 28", "malformed JSON"},
        {Kind::Clip, R"({"duration": 1e999})", "line 1, column 14", "number out of range: 1e999"},
        {Kind::Clip, R"({"loop": true})", "", "missing 'duration'"},
        {Kind::Clip, R"({"duration": 0})", "/duration", "above 0"},
        {Kind::Clip, R"({"duration": 1, "lop": true})", "/lop", "unknown key 'lop'"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
         "/tracks/0/property", "unknown property 'colour'"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{}, {"property": "alpha"}]})", "/tracks/0",
         "missing 'property'"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "alpha"}]})", "/tracks/0", "exactly one of"},
        {Kind::Clip,
         R"({"duration": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, 2]]}]})",
         "/tracks/0/keys/1/1", "expected [x, y] or [x, y, z]"},
        {Kind::Clip,
         R"({"duration": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 0, 1]]]}]})",
         "/tracks/0/keys/1/1", "expected 2 components"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "/tracks/0/keys/1/0", "time order"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "color", "keys": [[0, "#12"]]}]})",
         "/tracks/0/keys/0/1", "colour"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "active", "keys": [[0, 1]]}]})",
         "/tracks/0/keys/0/1", "true or false"},
        {Kind::Clip,
         R"({"duration": 1, "tracks": [{"property": "active", "interpolation": "linear", "keys": [[0, true]]}]})",
         "/tracks/0/interpolation", "always \"constant\""},
        {Kind::Clip,
         R"({"duration": 1, "tracks": [{"property": "rotation", "curve": {"keys": [[0, 0], [1, 1, 0]]}}]})",
         "/tracks/0/curve/keys/1", "[time, value, inTangent, outTangent]"},
        {Kind::Clip, R"({"duration": 1, "tracks": [{"property": "scale", "curves": {"w": {"keys": []}}}]})",
         "/tracks/0/curves/w", "unknown component 'w'"},
        {Kind::Clip, R"({"duration": 1, "events": [{"time": 2, "name": "Hit"}]})", "/events/0/time",
         "within the clip"},
        {Kind::Clip, R"({"duration": 1, "events": [{"time": 0.5}]})", "/events/0", "missing 'name'"},

        {Kind::Controller, R"({"states": []})", "/states", "at least one state"},
        {Kind::Controller, R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "already used"},
        {Kind::Controller, R"({"states": [{"name": "A", "clip": "gone"}]})", "/states/0/clip",
         "no clip 'gone' (assets/anim/clips/gone.json is missing)"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "entry": "B"})", "/entry", "no state 'B'"},
        {Kind::Controller,
         R"({"parameters": {"N": {"type": "int", "default": 4294967296}}, "states": [{"name": "A"}]})",
         "/parameters/N/default", "does not fit an integer"},
        {Kind::Controller,
         R"({"parameters": {"N": "int"}, "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "N", "less": -2147483649}]}]})",
         "/transitions/0/conditions/0/less", "does not fit an integer"},
        {Kind::Controller, R"({"parameters": {"Speed": "double"}, "states": [{"name": "A"}]})",
         "/parameters/Speed", "unknown parameter type 'double'"},
        {Kind::Controller,
         R"({"parameters": {"Go": {"type": "trigger", "default": true}}, "states": [{"name": "A"}]})",
         "/parameters/Go/default", "no default"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0", "needs conditions or an exit time"},
        {Kind::Controller,
         R"({"states": [{"name": "A"}], "transitions": [{"from": "Nowhere", "to": "A", "exitTime": 1}]})",
         "/transitions/0/from", "no state 'Nowhere'"},
        {Kind::Controller,
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Fast"}]}]})",
         "/transitions/0/conditions/0/param", "no parameter 'Fast'"},
        {Kind::Controller,
         R"({"parameters": {"Speed": "float"}, "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Speed", "equals": 1}]}]})",
         "/transitions/0/conditions/0/equals", "does not apply to float parameter 'Speed'"},
        {Kind::Controller,
         R"({"parameters": {"Level": "int"}, "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Level", "greater": 1.5}]}]})",
         "/transitions/0/conditions/0/greater", "expected an integer"},
        {Kind::Controller,
         R"({"parameters": {"On": "bool"}, "states": [{"name": "A", "clip": "ok"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "On"}]}]})",
         "/transitions/0/conditions/0", "missing \"is\""},
        {Kind::Controller,
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "canTransitionToSelf": true}]})",
         "/transitions/0/canTransitionToSelf", "\"Any State\""},
        {Kind::Controller,
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "except": []}]})",
         "/transitions/0/except", "only to transitions from \"Any State\""},
        {Kind::Controller,
         R"({"states": [{"name": "A"}], "transitions": [{"from": "Any State", "to": "A", "exitTime": 1, "except": ["A", "Nope"]}]})",
         "/transitions/0/except/1", "no state or group 'Nope'"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "groups": {"G": ["A", "X"]}})", "/groups/G/1",
         "no state 'X'"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "groups": {"A": []}})", "/groups/A",
         "already a state's or a group's"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "restPose": 1})", "/restPose", "true or false"},
        {Kind::Controller, R"({"states": [{"name": "A"}], "clips": {"A": "ok"}})", "/clips", "names none"},
        {Kind::Controller, R"({"base": "gone"})", "/base",
         "no controller 'gone' (assets/anim/controllers/gone.json is missing)"},
        {Kind::Controller, R"({"base": "base", "clips": {"C": "ok"}})", "/clips/C",
         "no state 'C' to give a clip"},
        {Kind::Controller, R"({"base": "base", "clips": {"A": "gone"}})", "/clips/A", "no clip 'gone'"},
        {Kind::Controller, R"({"base": "base", "parameters": {"On": "bool"}})", "/parameters/On",
         "already has parameter 'On'"},
        {Kind::Controller, R"({"base": "base", "states": [{"name": "B"}]})", "/states/0/name",
         "already used"},
        {Kind::Controller, R"({"base": "base", "groups": {"G": ["B"]}})", "/groups/G",
         "already a state's or a group's"},
        {Kind::Controller, R"({"base": "base", "states": [{"name": "G"}]})", "/states/0/name",
         "already a group's"},
    };
    for (const auto& c : cases) {
        const char* file = c.kind == Kind::Clip ? CLIP_FILE : CONTROLLER_FILE;
        try {
            // The controller parser gets the two functions above as its loaders, so a reference
            // resolves to "ok" or "base" or counts as missing, without the library or the disk.
            if (c.kind == Kind::Clip)
                AnimationClip::Parse(c.text, file);
            else
                AnimatorController::Parse(c.text, file, OnlyOk, OnlyBase);
            // Reached only when the parser accepted the text. It does not stop the loop, so the
            // other cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), file) << c.text;
            EXPECT_EQ(e.place(), c.place) << e.what();
            // Only a part of the message is looked for, so its wording may change around that
            // part. File and place have to match exactly.
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimTest, TheLibraryNamesTheFileThatIsBad) {
    struct Case {
        // The load is wrapped in a function so that it throws inside the try below and not while
        // the table is built.
        std::function<void()> load;
        const char* file;
        const char* place;
    };
    // Errors name files under assets/ although the fixture has moved the content root elsewhere. A
    // file that is absent has no place inside it, hence the empty string. In the last case loop-a
    // asks for loop-b, whose base is loop-a again, so the error points at the base entry of
    // loop-b.
    const Case cases[] = {
        {[] { AnimationLibrary::LoadClip("broken"); }, "assets/anim/clips/broken.json", "/tracks/0/keys/1/1"},
        {[] { AnimationLibrary::LoadClip("absent"); }, "assets/anim/clips/absent.json", ""},
        {[] { AnimationLibrary::LoadController("missing-clip"); },
         "assets/anim/controllers/missing-clip.json", "/states/1/clip"},
        // A bad clip is reported in its own file, not in the controller that names it.
        {[] { AnimationLibrary::LoadController("broken-clip"); }, "assets/anim/clips/broken.json",
         "/tracks/0/keys/1/1"},
        // Two controllers that stand on each other: named where the circle closes.
        {[] { AnimationLibrary::LoadController("loop-a"); }, "assets/anim/controllers/loop-b.json", "/base"},
    };
    for (const auto& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file) << e.what();
            EXPECT_EQ(e.place(), c.place) << e.what();
        }
    }
}

TEST_F(AnimTest, TheLibraryCachesByPathAndReleasesWhatNothingHolds) {
    auto hero = AnimationLibrary::LoadController("hero");
    // The name with its extension leads to the same cache entry, so both loads return the same
    // pointer.
    EXPECT_EQ(AnimationLibrary::LoadController("hero.json"), hero);
    EXPECT_EQ(hero->states[hero->FindState("Jump")].clip, AnimationLibrary::LoadClip("idle"))
        << "clips are shared";
    // This pointer is held until the test ends, which is why the clip outlives both unloads.
    auto fade = AnimationLibrary::LoadClip("fade");

    // Nothing may be dropped here that is still in use: the controller is held by the local
    // pointer, and its clip by the controller.
    AnimationLibrary::UnloadUnused();
    EXPECT_TRUE(AnimationLibrary::IsControllerCached("hero"));
    EXPECT_TRUE(AnimationLibrary::IsClipCached("idle")) << "held by the controller";
    hero.reset();
    // A single call has to free both. The idle clip loses its last holder only when the controller
    // goes, so the controller must be released before the clip is judged.
    AnimationLibrary::UnloadUnused();
    EXPECT_FALSE(AnimationLibrary::IsControllerCached("hero"));
    EXPECT_FALSE(AnimationLibrary::IsClipCached("idle"));
    EXPECT_TRUE(AnimationLibrary::IsClipCached("fade"));
}

TEST_F(AnimTest, AnAnimatorReadFromContentKeepsItsFieldsWhenInstantiated) {
    World world;
    const char* text = R"({"name": "Mob", "components": [
        {"type": "Animator", "controller": "hero", "updateMode": "UnscaledTime", "speed": 2}],
        "children": [{"name": "Body"}]})";
    ContentBuilder builder(world, false, "assets/resources/Mob.json");
    // The fields are read into a template here and have to survive the copy that Instantiate makes
    // from it.
    auto proto = builder.BuildTemplate(ContentBuilder::Parse(text, "assets/resources/Mob.json"));
    SceneObject* mob = world.Instantiate(proto.get());
    auto* a = mob->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FLOAT_EQ(a->speed, 2.f);
    EXPECT_EQ(a->controller(), AnimationLibrary::LoadController("hero"));
    // The state is already set right after Instantiate, before a frame has run.
    EXPECT_TRUE(a->IsInState("Appear"));
    // With scaled time frozen, only an animator that kept its UnscaledTime mode can move in the
    // next frame.
    Time::SetTimeScale(0);
    world.Frame(0.25);
    // 0.25 s at speed 2 is 0.5 s of clip time, and half of the state if its clip lasts 1 s. Losing
    // the speed in the copy would give 0.25.
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);

    struct Case {
        const char* fields;
        const char* place;
        const char* problem;
    };
    // A wrong mode must be answered with a message that contains an accepted value, here
    // UnscaledTime.
    const Case bad[] = {
        {R"("controller": "nobody")", "/components/0/controller",
         "assets/anim/controllers/nobody.json is missing"},
        {R"("updateMode": "Fast")", "/components/0/updateMode", "\"UnscaledTime\""},
    };
    for (const auto& c : bad) {
        // The case supplies only the fields. The text before them opens the component, and the
        // closing part ends the component, the array and the object.
        const std::string doc =
            std::string(R"({"name": "Mob", "components": [{"type": "Animator", )") + c.fields + "}]}";
        try {
            ContentBuilder b(world, false, "assets/resources/Mob.json");
            b.BuildTemplate(ContentBuilder::Parse(doc, "assets/resources/Mob.json"));
            ADD_FAILURE() << "accepted " << c.fields;
        } catch (const ContentError& e) {
            // A missing controller is the mistake of the prefab that names it, so the error
            // carries the prefab's file, and the missing path appears only in the message.
            EXPECT_EQ(e.file(), "assets/resources/Mob.json");
            EXPECT_EQ(e.place(), c.place) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pepper::animtest
