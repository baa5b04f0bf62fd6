#pragma once
// PhysicsWorld: the engine module that runs Box2D for one World. Created on first use by the first
// body or collider (World::Module<PhysicsWorld>()).
//
// Each fixed step:
//   1. transforms that game code moved or re-parented teleport their bodies; colliders whose
//      shape, scale or layer changed are rebuilt or re-filtered
//   2. Box2D steps (8 velocity and 3 position iterations)
//   3. body poses are written back to their transforms, parents before children
//   4. the contacts collected during the step are dispatched: collision enter / exit, trigger
//      enter / stay / exit, to the components of both objects (the collider's object, and its
//      body's object if that is another one). Stay is sent at every step after the enter while
//      the pair still overlaps.
// Box2D forbids changing the world while it steps, so nothing runs game code inside the step.
// Changes made by callbacks take effect at once; any that reaches the world while it is locked is
// queued and applied right after the step.
// Each frame (Animate), interpolating bodies set their transform's render offsets.

#include <memory>
#include <vector>

#include "platform/core/Component.h"  // before World.h, whose templates use it
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace pepper {

class Rigidbody2D;
class Collider2D;

/// Defaults every new PhysicsWorld starts from (LoadPhysicsSettings fills them).
struct PhysicsSettings {
    Vec2 gravity{0.f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    static PhysicsSettings& defaults();
};

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void Animate(float dt, float unscaledDt) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The matrix as Layers::ignoredPairs() lists it (every other pair collides).
    void ResetLayerCollisions();

    /// See Physics2D.
    void SyncTransforms();
    void Cast(Vec2 start, Vec2 end, int layerMask, bool queryTriggers, bool all,
              std::vector<RaycastHit2D>& out);
    void OverlapPoint(Vec2 p, int layerMask, bool queryTriggers, bool all, std::vector<Collider2D*>& out);
    void OverlapCircle(Vec2 c, float r, int layerMask, bool queryTriggers, bool all,
                       std::vector<Collider2D*>& out);
    bool ColliderContains(const Collider2D& c, Vec2 p) const;

    /// True while Box2D steps.
    bool isLocked() const;
    /// Fixed steps run so far.
    long long stepCount() const { return stepCount_; }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

    // Engine side, called by the components.
    void EnableBody(Rigidbody2D& rb);
    void DisableBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void ApplyBodyType(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void ApplyFreezeRotation(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    /// Rebuilds the collider's shapes; `inPlace` keeps its contacts when the pieces keep their kinds.
    void RebuildCollider(Collider2D& c, bool inPlace);
    void ApplyMaterial(Collider2D& c);
    /// A component freed without its OnDisable / OnDestroy: removed without dispatching anything.
    void ForgetBody(Rigidbody2D& rb);
    void ForgetCollider(Collider2D& c);

private:
    struct Impl;
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody2D*> bodies_;    // simulated bodies, parents before children
    std::vector<Collider2D*> colliders_;  // colliders in the world
    bool bodyOrderDirty_ = false;
    unsigned nextSerial_ = 1;
    long long stepCount_ = 0;
};

}  // namespace pepper
