#pragma once
// PhysicsMaterial2D: friction and bounciness shared by the colliders that name it.
// Content: a collider field "material": "Materials/Bouncy" reads assets/physics/Materials/Bouncy.json,
//   {"friction": 0.4, "bounciness": 0.2}
// Each file is read once; every collider naming it shares the same object.

#include <memory>
#include <string>

namespace pepper {

class PhysicsMaterial2D {
public:
    /// Coulomb friction, usually 0..1. Two touching colliders use the geometric mean of theirs.
    float friction = 0.4f;
    /// Restitution 0 (no bounce) .. 1 (elastic). Two touching colliders use the larger of theirs.
    float bounciness = 0.f;
    /// The resource path it was loaded from ("" for one made in code).
    std::string name;

    /// The material at assets/physics/<path>.json, loaded once and cached. Throws ContentError
    /// naming the file when it is missing or bad.
    static std::shared_ptr<PhysicsMaterial2D> Load(const std::string& path);
    /// Forgets the cached materials (colliders keep the ones they hold).
    static void ClearCache();
};

}  // namespace pepper
