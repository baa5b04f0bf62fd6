#pragma once
// A sprite: a rectangle of a texture placed in the world by a pivot and a pixels-per-unit
// scale, with optional 9-slice borders. Sprites from content come from SpriteLibrary by path.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace pepper {

class Texture;

/// 9-slice insets in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// 9-slice borders `lo` + `hi` drawn across `size`: when they are wider than it, both shrink in
/// proportion so the corners still meet.
inline void FitSliceBorders(float& lo, float& hi, float size) {
    if (lo + hi > size && lo + hi > 0) {
        const float k = size / (lo + hi);
        lo *= k;
        hi *= k;
    }
}

class Sprite {
public:
    /// Content path ("player/body": below assets/sprites, without extension); empty when made in code.
    std::string path;
    /// Pixels within the texture, from its top-left corner.
    Rect rect;
    /// The point the sprite turns around and is placed by: 0..1 of the rect, from its bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 128.f;
    SpriteBorder border;

    /// Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    /// The texture to draw with on the current device (loaded on first use); null without a device
    /// or when the image cannot be read.
    const Texture* texture() const;

    /// A sprite showing all of `texture` (made in code: text, generated images).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 128.f,
                                               Vec2 pivot = {0.5f, 0.5f});

private:
    friend class SpriteLibrary;
    std::string file_;  // the image, for sprites from content
    mutable std::shared_ptr<Texture> texture_;
    mutable unsigned generation_ = 0;  // device generation texture_ was made for
    bool fromCode_ = false;
};

}  // namespace pepper
