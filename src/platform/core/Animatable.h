#pragma once
// What animation clips can drive on a component besides its transform and active flag.
// Renderers and widgets implement these; the animator finds them with dynamic_cast.

#include <string>

#include "platform/core/Math.h"

namespace pepper {

/// A component with a colour (sprite renderers, images, texts). Alpha tracks change `a` only.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetAnimColor() const = 0;
    virtual void SetAnimColor(Color c) = 0;
};

/// A component showing a sprite chosen by path (relative to assets/sprites, without extension).
class SpriteTarget {
public:
    virtual ~SpriteTarget() = default;
    virtual void SetAnimSprite(const std::string& spritePath) = 0;
    /// The sprite shown now, so an animator can put it back; empty when it cannot tell.
    virtual std::string GetAnimSprite() const { return {}; }
};

}  // namespace pepper
