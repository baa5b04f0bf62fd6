/*
 * Turns a polyline in screen pixels into a triangle strip inside a RenderBatch. MakeLineStyle
 * scales widths to pixels and a sprite's rectangle to texture coordinates, and Build takes the
 * resulting style. Build drops near-coincident points, measures how far along the line the kept
 * ones lie, writes a pair of edge vertices per point with two triangles per segment, then adds the
 * caps. The caps reuse the edge vertices at the line's ends, so both parts depend on the same
 * vertex layout.
 */
#include "platform/render/LineMesh.h"

#include <cmath>
#include <numbers>

#include "platform/render/RenderBatch.h"
#include "platform/render/Sprite.h"

namespace pepper {

bool MakeLineStyle(LineStyle& style, float startWidth, float endWidth, float widthMultiplier,
                   float pixelsPerUnit, Color startColor, Color endColor, int capVertices, bool additive,
                   const Sprite* texture) {
    // 0.1 units with a multiplier of 1 at 100 pixels per unit gives 10 pixels.
    style.startWidth = startWidth * widthMultiplier * pixelsPerUnit;
    style.endWidth = endWidth * widthMultiplier * pixelsPerUnit;
    style.startColor = startColor;
    style.endColor = endColor;
    style.capVertices = capVertices;
    style.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    // Without a sprite the style keeps the texture and coordinates it came with.
    if (!texture) return true;
    style.texture = texture->texture();
    if (!style.texture) return false;
    const float tw = static_cast<float>(style.texture->width()),
                th = static_cast<float>(style.texture->height());
    // The rectangle is in texture pixels: x 32 and width 16 in a texture 64 wide give u from 0.5
    // to 0.75.
    style.u0 = texture->rect.x / tw;
    style.u1 = (texture->rect.x + texture->rect.width) / tw;
    style.v0 = texture->rect.y / th;
    style.v1 = (texture->rect.y + texture->rect.height) / th;
    return true;
}

namespace {
// A sharp joint's mitre would reach far out; past this many half-widths it is cut short.
constexpr float MITRE_LIMIT = 3.f;
constexpr float SAME_POINT = 0.01f;  // pixels
Vec2 Perp(Vec2 d) {
    return {-d.y, d.x};
}
}  // namespace

void LineMesh::Build(RenderBatch& batch, const Vec2* points, int count, const LineStyle& style) {
    points_.clear();
    // Compares with the last kept point, not the previous input, so a run of tiny steps still adds
    // a point once it has moved far enough. A zero-length segment would have no direction for the
    // joints below.
    for (int i = 0; i < count; ++i)
        if (points_.empty() || (points[i] - points_.back()).SqrLength() > SAME_POINT * SAME_POINT)
            points_.push_back(points[i]);
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;

    along_.resize(static_cast<size_t>(n));
    float total = 0;
    along_[0] = 0;
    for (int i = 1; i < n; ++i) {
        total += Distance(points_[i], points_[i - 1]);
        along_[i] = total;
    }
    for (int i = 0; i < n; ++i) along_[i] = total > 0 ? along_[i] / total : 0;

    const int caps = style.capVertices > 0 ? style.capVertices : 0;
    const int capCount = caps > 0 ? 2 * (caps + 1) : 0;  // centre + fan points per end
    // The layout is n edge pairs, then the start fan, then the end fan: 5 points with 3 cap
    // vertices take 10 + 8 = 18.
    const int base = batch.BeginMesh(style.texture, style.blend, 2 * n + capCount);
    const float vMid = (style.v0 + style.v1) * 0.5f;

    for (int i = 0; i < n; ++i) {
        const float t = along_[i];
        const float half = LerpUnclamped(style.startWidth, style.endWidth, t) * 0.5f;
        const Color c = Lerp(style.startColor, style.endColor, t);
        const Vec2 dPrev =
            i > 0 ? Normalize(points_[i] - points_[i - 1]) : Normalize(points_[1] - points_[0]);
        const Vec2 dNext = i < n - 1 ? Normalize(points_[i + 1] - points_[i]) : dPrev;
        Vec2 offset = Perp(dNext) * half;
        if (i > 0 && i < n - 1) {
            const Vec2 m = Perp(dPrev) + Perp(dNext);
            // Where the line doubles back the two normals cancel and give no mitre direction, so
            // the next segment's plain offset stays.
            if (m.SqrLength() > 1e-6f) {
                const Vec2 mitre = Normalize(m);
                // Dividing by this cosine keeps the strip's width through the joint: a right-angle
                // turn has 0.707, so the offset is 1.41 half-widths. The floor of 1/3 holds it to
                // 3.
                const float cosHalf = std::max(Dot(mitre, Perp(dNext)), 1.f / MITRE_LIMIT);
                offset = mitre * (half / cosHalf);
            }
        }
        const float u = LerpUnclamped(style.u0, style.u1, t);
        batch.vertex(base + 2 * i) = {points_[i] + offset, c, {u, style.v0}};
        batch.vertex(base + 2 * i + 1) = {points_[i] - offset, c, {u, style.v1}};
        if (i > 0) {
            const int a = base + 2 * (i - 1);
            batch.Triangle(a, a + 1, a + 3);
            batch.Triangle(a, a + 3, a + 2);
        }
    }
    if (caps == 0) return;

    // Round ends: a half-disc fan around each end point, from its left edge vertex to its right.
    for (int end = 0; end < 2; ++end) {
        const int i = end == 0 ? 0 : n - 1;
        const Vec2 d =
            end == 0 ? Normalize(points_[1] - points_[0]) : Normalize(points_[n - 1] - points_[n - 2]);
        const Vec2 out = end == 0 ? -d : d;
        const float half = (end == 0 ? style.startWidth : style.endWidth) * 0.5f;
        const Color c = end == 0 ? style.startColor : style.endColor;
        const float u = end == 0 ? style.u0 : style.u1;
        const int centre = base + 2 * n + end * (caps + 1);
        batch.vertex(centre) = {points_[i], c, {u, vMid}};
        const Vec2 left = Perp(d);
        // With 3 cap vertices the angles are 45, 90 and 135 degrees, swinging from the left edge
        // through straight outwards.
        for (int k = 0; k < caps; ++k) {
            // Angles strictly between the two edge vertices.
            const float a =
                std::numbers::pi_v<float> * static_cast<float>(k + 1) / static_cast<float>(caps + 1);
            const Vec2 dir = left * std::cos(a) + out * std::sin(a);
            batch.vertex(centre + 1 + k) = {points_[i] + dir * half, c, {u, vMid}};
        }
        const int leftVertex = base + 2 * i, rightVertex = base + 2 * i + 1;
        // Starting and finishing on the strip's own edge vertices leaves no gap between cap and
        // line; 3 cap vertices make 4 triangles.
        int prev = leftVertex;
        for (int k = 0; k < caps; ++k) {
            batch.Triangle(centre, prev, centre + 1 + k);
            prev = centre + 1 + k;
        }
        batch.Triangle(centre, prev, rightVertex);
    }
}

}  // namespace pepper
