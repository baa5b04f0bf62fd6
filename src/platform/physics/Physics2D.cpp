/*
 * Forwards static physics calls to the PhysicsWorld module of the current world. Queries go
 * through Existing() and fall back to defaults or empty results when there is no module; the
 * gravity and layer setters go through Created(), so their change has somewhere to live. Raycasts
 * become linecasts through CastEnd, and the single and All variants make the same backend call,
 * differing only in its `all` flag.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Component.h"  // before World.h, whose templates use it
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace pepper {

namespace {
PhysicsWorld* Existing() {
    World* w = World::Current();
    return w ? w->GetModule<PhysicsWorld>() : nullptr;
}
PhysicsWorld* Created() {
    World* w = World::Current();
    return w ? &w->Module<PhysicsWorld>() : nullptr;
}

/// An infinite or over-long cast is cut to MAX_CAST_DISTANCE (Box2D's ray cast needs a segment).
Vec2 CastEnd(Vec2 origin, Vec2 direction, float distance) {
    // The negated test also catches NaN: like INFINITY, it is not below the maximum, so it becomes
    // 100000.
    if (!(distance < Physics2D::MAX_CAST_DISTANCE)) distance = Physics2D::MAX_CAST_DISTANCE;
    // A negative distance becomes 0, which leaves only the backend's test of the start point.
    if (distance < 0.f) distance = 0.f;
    return origin + direction.Normalized() * distance;
}
}  // namespace

Vec2 Physics2D::gravity() {
    PhysicsWorld* p = Existing();
    return p ? p->gravity() : PhysicsSettings::defaults().gravity;
}

void Physics2D::SetGravity(Vec2 g) {
    // Without a current world the value is dropped; PhysicsSettings::defaults() is not changed
    // here.
    if (PhysicsWorld* p = Created()) p->SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* p = Created()) p->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (PhysicsWorld* p = Existing()) return p->GetIgnoreLayerCollision(a, b);
    // With no module yet, answer from the pairs a new PhysicsWorld builds its matrix from. Pairs
    // have no order, so (3, 5) also matches a query for (5, 3).
    for (auto [x, y] : Layers::ignoredPairs())
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                bool queryTriggers) {
    return Linecast(origin, CastEnd(origin, direction, distance), layerMask, queryTriggers);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                bool queryTriggers) {
    return LinecastAll(origin, CastEnd(origin, direction, distance), layerMask, queryTriggers);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, int layerMask, bool queryTriggers) {
    PhysicsWorld* p = Existing();
    if (!p) return {};
    std::vector<RaycastHit2D> hits;
    p->Cast(start, end, layerMask, queryTriggers, false, hits);
    // The default hit has a null collider, so it tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, int layerMask, bool queryTriggers) {
    std::vector<RaycastHit2D> hits;
    if (PhysicsWorld* p = Existing()) p->Cast(start, end, layerMask, queryTriggers, true, hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask, bool queryTriggers) {
    std::vector<Collider2D*> found;
    // With `all` false the search stops at its first match, so among several overlapping colliders
    // the result is not the nearest or topmost by any rule.
    if (PhysicsWorld* p = Existing()) p->OverlapPoint(point, layerMask, queryTriggers, false, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask, bool queryTriggers) {
    std::vector<Collider2D*> found;
    if (PhysicsWorld* p = Existing()) p->OverlapPoint(point, layerMask, queryTriggers, true, found);
    return found;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask, bool queryTriggers) {
    std::vector<Collider2D*> found;
    if (PhysicsWorld* p = Existing())
        p->OverlapCircle(center, radius, layerMask, queryTriggers, false, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                                     bool queryTriggers) {
    std::vector<Collider2D*> found;
    // A negative or NaN radius finds nothing.
    if (PhysicsWorld* p = Existing()) p->OverlapCircle(center, radius, layerMask, queryTriggers, true, found);
    return found;
}

void Physics2D::SyncTransforms() {
    // Does nothing while the world is stepping. Otherwise it may run game hooks before returning,
    // since contacts ended by a rebuilt collider are dispatched at once.
    if (PhysicsWorld* p = Existing()) p->SyncTransforms();
}

}  // namespace pepper
