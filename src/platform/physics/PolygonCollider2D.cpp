/*
 * Turns an outline of local points into the convex pieces that represent the collider. Setting the
 * points only stores them and reports the change; BuildShapes does the geometry when it is called.
 * It transforms the outline, drops repeated points, settles the winding, then emits one convex
 * piece or a run of triangles. The convexity and ear-clipping helpers read a positive cross
 * product as a left turn, so they depend on the counter-clockwise order that BuildShapes
 * establishes first.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsCodecs.h"

namespace pepper {

void PolygonCollider2D::Reflect(Fields<PolygonCollider2D>& f) {
    // Writing goes through SetPoints, so a reflected change also triggers ShapeChanged.
    f.Property<std::vector<Vec2>>(
        "points", [](const PolygonCollider2D& c) { return c.points(); },
        [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.SetPoints(v); }, Range::Position());
    ReflectColliderFields(f);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    // An identical outline returns early and causes no shape change.
    if (points == points_) return;
    points_ = std::move(points);
    ShapeChanged();
}

namespace {

bool IsConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // Straight corners (cross product 0) pass. The test needs counter-clockwise input: a unit
        // square walked clockwise gives -1 at its corners and fails.
        if (Cross(b - a, c - b) < 0.f) return false;
    }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside. In the L-shape (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), the
    // ear at (0,0) is refused because (1,1) lies on its diagonal.
    return Cross(b - a, p - a) >= 0.f && Cross(c - b, p - b) >= 0.f && Cross(a - c, p - c) >= 0.f;
}

void AddPiece(std::vector<ColliderShape>& out, const Vec2* pts, int count) {
    ColliderShape s;
    s.count = count;
    // The count is not checked here; callers pass 3, or at most MAX_POINTS.
    for (int i = 0; i < count; ++i) s.points[i] = pts[i];
    out.push_back(s);
}

/// Ear clipping of a counter-clockwise simple polygon into triangles.
void Triangulate(const std::vector<Vec2>& pts, std::vector<ColliderShape>& out) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            if (Cross(b - a, c - b) <= 0.f) continue;  // reflex or straight: not an ear
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                Vec2 p = pts[j];
                // Another vertex at the same position as a corner would count as inside and block
                // the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            const Vec2 tri[3] = {a, b, c};
            AddPiece(out, tri, 3);
            // Cutting off the tip b makes a–c an edge of the remaining ring. Each pass removes one
            // vertex or returns, so the loop ends.
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: straight runs or a self-crossing outline. Drop a straight vertex and go on, or stop.
        bool dropped = false;
        for (size_t i = 0; i < m && !dropped; ++i) {
            Vec2 a = pts[ring[(i + m - 1) % m]], b = pts[ring[i]], c = pts[ring[(i + 1) % m]];
            if (std::fabs(Cross(b - a, c - b)) <= 1e-9f) {
                ring.erase(ring.begin() + static_cast<long>(i));
                dropped = true;
            }
        }
        // Triangles already added stay in `out`.
        if (!dropped) return;
    }
    if (ring.size() == 3) {
        const Vec2 tri[3] = {pts[ring[0]], pts[ring[1]], pts[ring[2]]};
        // The last three vertices may be collinear, and a piece without area is not emitted.
        if (Cross(tri[1] - tri[0], tri[2] - tri[1]) > 0.f) AddPiece(out, tri, 3);
    }
}

}  // namespace

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    if (points_.size() < 3) return;
    std::vector<Vec2> pts;
    pts.reserve(points_.size());
    for (Vec2 p : points_) {
        Vec2 q = frame.Apply(p + offset());
        // Duplicates are compared after the transform, so points that it brings together also
        // count as one.
        if (pts.empty() || !(q == pts.back())) pts.push_back(q);
    }
    while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    if (pts.size() < 3) return;
    float area2 = 0;
    // Shoelace sum: twice the signed area, so a counter-clockwise unit square gives 2 and a
    // clockwise one -2.
    for (size_t i = 0; i < pts.size(); ++i) area2 += Cross(pts[i], pts[(i + 1) % pts.size()]);
    if (std::fabs(area2) < 1e-9f) return;
    if (area2 < 0.f) std::reverse(pts.begin(), pts.end());
    if (pts.size() <= static_cast<size_t>(ColliderShape::MAX_POINTS) && IsConvex(pts)) {
        AddPiece(out, pts.data(), static_cast<int>(pts.size()));
        return;
    }
    Triangulate(pts, out);
}

}  // namespace pepper
