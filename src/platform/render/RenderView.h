#pragma once
// How a camera maps the world onto the device: world units to screen pixels (origin top-left,
// y down), and the 2D affine placements renderers draw with.

#include "platform/core/Math.h"

namespace pepper {

/// A 2D affine map: p ↦ origin + axisX·p.x + axisY·p.y.
struct Affine2 {
    Vec2 origin;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
};

struct RenderView {
    Vec2 cameraPosition;
    float cosAngle = 1, sinAngle = 0;  // the camera's z rotation
    float pixelsPerUnit = 72;          // screen pixels per world unit
    int width = 1280, height = 720;    // screen pixels

    /// World point to screen pixels.
    Vec2 ToScreen(Vec2 w) const { return ScreenCentre() + ToScreenVector(w - cameraPosition); }
    /// World vector (no translation) to screen pixels.
    Vec2 ToScreenVector(Vec2 d) const {
        const float x = d.x * cosAngle + d.y * sinAngle;
        const float y = -d.x * sinAngle + d.y * cosAngle;
        return {x * pixelsPerUnit, -y * pixelsPerUnit};
    }
    /// Screen pixels to world point.
    Vec2 ToWorld(Vec2 s) const {
        const Vec2 c = ScreenCentre();
        const float x = (s.x - c.x) / pixelsPerUnit, y = -(s.y - c.y) / pixelsPerUnit;
        return cameraPosition + Vec2{x * cosAngle - y * sinAngle, x * sinAngle + y * cosAngle};
    }
    /// A world-space affine placement composed into screen pixels.
    Affine2 ToScreen(const Affine2& world) const {
        return {ToScreen(world.origin), ToScreenVector(world.axisX), ToScreenVector(world.axisY)};
    }
    Vec2 ScreenCentre() const { return {width * 0.5f, height * 0.5f}; }
    /// True when an axis-aligned screen box [lo, hi] touches the screen.
    bool Overlaps(Vec2 lo, Vec2 hi) const {
        return hi.x >= 0 && hi.y >= 0 && lo.x <= width && lo.y <= height;
    }
};

}  // namespace pepper
