/*
 * Connects the physics types to content loading and reads the project-wide physics settings.
 * Registration makes the four components known to content, and the material codec turns a path in
 * their fields into a shared PhysicsMaterial2D. LoadPhysicsSettings checks its whole document
 * before storing it as the defaults, then brings a physics world that already exists into line.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Assets.h"
#include "platform/core/Component.h"  // before World.h, whose templates use it
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {

void RegisterPhysicsComponents() {
    Register<Rigidbody2D>();
    Register<BoxCollider2D>();
    Register<CircleCollider2D>();
    Register<PolygonCollider2D>();
}

void FieldCodec<std::shared_ptr<PhysicsMaterial2D>>::Read(const nlohmann::json& j,
                                                          std::shared_ptr<PhysicsMaterial2D>& v,
                                                          LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a physics material (\"Materials/Bouncy\")");
    std::string path = j.get<std::string>();
    // Checked here so that a wrong path is reported through the context of the field that holds
    // it, not as a failed read of the material file.
    if (!std::filesystem::exists(Assets::root() / "physics" / (path + ".json")))
        ctx.Fail("no physics material '" + path + "' (" + Assets::DisplayName("physics/" + path + ".json") +
                 ")");
    v = PhysicsMaterial2D::Load(path);  // a bad material file names itself
}

void LoadPhysicsSettings() {
    // Must come first: ResetLayerCollisions below, and each new PhysicsWorld, read the ignored
    // pairs from Layers.
    Layers::Load(Assets::root() / "project" / "layers.json");

    const std::string relative = "project/physics.json";
    const std::string shown = Assets::DisplayName(relative);
    nlohmann::json doc = ContentBuilder::Parse(Assets::ReadText(relative), shown);
    if (!doc.is_object()) throw ContentError(shown, "", "expected an object of physics settings");
    // Starts from the built-in values, not the current defaults, so a key left out of the file
    // returns to its built-in value on a reload.
    PhysicsSettings s;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string at = "/" + it.key();
        const auto& v = it.value();
        if (it.key() == "gravity") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                throw ContentError(shown, at, "expected [x, y]");
            s.gravity = {v[0].get<float>(), v[1].get<float>()};
        } else if (it.key() == "velocityIterations" || it.key() == "positionIterations") {
            // A value written as 8.0 is refused too, because JSON parsing stores it as a
            // floating-point number.
            if (!v.is_number_integer() || v.get<int>() < 1)
                throw ContentError(shown, at, "expected a whole number of 1 or more");
            (it.key() == "velocityIterations" ? s.velocityIterations : s.positionIterations) = v.get<int>();
        } else {
            throw ContentError(shown, at, "unknown setting '" + it.key() + "'");
        }
    }
    // Reached only when every key was accepted; an error above leaves the old defaults in place,
    // though the layers have already been loaded.
    PhysicsSettings::defaults() = s;

    // Uses GetModule so that no physics world is made just for this; one created later copies the
    // defaults in its constructor.
    if (World* w = World::Current())
        if (PhysicsWorld* physics = w->GetModule<PhysicsWorld>()) {
            physics->SetGravity(s.gravity);
            physics->velocityIterations = s.velocityIterations;
            physics->positionIterations = s.positionIterations;
            // Rebuilds the whole matrix, so changes made through IgnoreLayerCollision at run time
            // are lost.
            physics->ResetLayerCollisions();
        }
}

}  // namespace pepper
