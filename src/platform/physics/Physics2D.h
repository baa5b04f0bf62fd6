#pragma once
// Physics2D: queries and settings of the current world's physics (World::Current()).
//
// Queries see the bodies where the last step (or SyncTransforms) left them: a transform moved by
// game code since then is seen at its new place only after the next step or a SyncTransforms().
//
// Casts: a cast that starts inside a collider, or exactly on its edge or corner (within 1e-4),
// reports that collider at the start point (distance 0, fraction 0, normal opposite to the cast).
// Box2D alone reports nothing there; the rope's wrapping depends on it. Every collider is reported
// at most once per cast, at its nearest point. Triggers are hit unless `queryTriggers` is false.

#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace pepper {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    /// World point where the cast meets the collider.
    Vec2 point;
    /// Surface normal at that point (opposite to the cast at a start-inside hit).
    Vec2 normal;
    /// From the cast's origin to `point`, world units.
    float distance = 0;
    /// distance / cast length (0..1).
    float fraction = 0;
    Collider2D* collider = nullptr;
    /// The collider's body (null for a static collider) and the collider's transform.
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;

    /// False when nothing was hit.
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int ALL_LAYERS = -1;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    /// Casts longer than this (INFINITY included) are cut to it.
    static constexpr float MAX_CAST_DISTANCE = 100000.f;
    /// Tolerance of the inside / on-the-edge test of casts and overlaps.
    static constexpr float POINT_TOLERANCE = 1e-4f;

    static Vec2 gravity();
    static void SetGravity(Vec2 g);

    /// Whether colliders on layers a and b never touch. Takes effect at once, also on contacts
    /// that already exist: a pair that becomes ignored gets its exit at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// First hit along `direction` (normalised here) up to `distance`.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                int layerMask = DEFAULT_RAYCAST_LAYERS, bool queryTriggers = true);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                                int layerMask = DEFAULT_RAYCAST_LAYERS,
                                                bool queryTriggers = true);
    /// First hit on the segment start → end.
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                 bool queryTriggers = true);
    /// Every collider on the segment, sorted by distance from `start`.
    static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                                 bool queryTriggers = true);
    /// A collider containing the point (edges included), or null.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                    bool queryTriggers = true);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                                    bool queryTriggers = true);
    /// A collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                     bool queryTriggers = true);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     int layerMask = DEFAULT_RAYCAST_LAYERS,
                                                     bool queryTriggers = true);

    /// Moves bodies and static colliders whose transforms game code moved since the last step.
    static void SyncTransforms();
};

}  // namespace pepper
