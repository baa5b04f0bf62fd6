#pragma once
// A visible teleporter linked to a partner: anything with a rigid body that enters leaves from the
// partner at the same speed, in the direction the partner faces (its local x axis). When the
// character enters, the world freezes while the camera glides over to the exit.

#include <vector>

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Collider2D;
class SceneObject;
class Transform;

class Portal : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Portal";
    static void Reflect(Fields<Portal>& f);

    /// The partner where things come out.
    Ref<Portal> target;
    /// World units per second of the camera's glide when the character is teleported.
    float cameraSpeed = 100.f;
    /// Objects that just came out here and must leave the zone before it takes them again.
    std::vector<Ref<Transform>> canNotEnter;
    /// A character teleport is running (shared by all teleporters).
    static bool teleportingPlayer;

    /// Moves one object through: to the partner's position, its speed turned to the exit direction.
    void DoTeleport(SceneObject* item);

    void Reset() override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    bool IsBarred(const Transform* t) const;
    Routine TeleportPlayer();
};

}  // namespace pepper
