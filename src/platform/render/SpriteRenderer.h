#pragma once
// Draws a sprite at its object's drawn placement: tinted, optionally mirrored, simple or 9-slice.

#include <memory>
#include <string>

#include "platform/core/Animatable.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace pepper {

template <class T>
class Fields;
class Sprite;

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer, public ColorTarget, public SpriteTarget {
public:
    static constexpr const char* TYPE_NAME = "SpriteRenderer";
    static void Reflect(Fields<SpriteRenderer>& f);

    /// Tint; multiplies the sprite's pixels (and the material colour).
    Color color = Color::White();
    /// Mirror around the pivot.
    bool flipX = false, flipY = false;
    /// Sliced stretches the centre and edges of a sprite with borders, keeping its corners.
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Sliced: drawn size in world units (before the transform's scale); zero means the sprite's size.
    Vec2 size;

    /// Shows the sprite at `path` ("player/body"); "" shows nothing. A missing sprite shows nothing
    /// (the library warns once).
    void SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Sprite* sprite() const { return sprite_.get(); }
    const std::string& spritePath() const { return spritePath_; }

    /// Material colours by property name; "_Color" multiplies the tint. Other names are kept but
    /// change nothing drawn.
    void SetMaterialColor(const std::string& property, Color c);
    Color GetMaterialColor(const std::string& property) const;
    /// color × the material's "_Color".
    Color drawnColor() const;

    /// World-space box around the drawn sprite; zero-sized at the object without a sprite.
    Rect bounds() const;

    Color GetAnimColor() const override { return color; }
    void SetAnimColor(Color c) override { color = c; }
    void SetAnimSprite(const std::string& spritePath) override { SetSprite(spritePath); }
    std::string GetAnimSprite() const override { return spritePath_; }

    void Draw(RenderBatch& batch, const RenderView& view) override;

private:
    Vec2 DrawnSize() const;
    std::string spritePath_;
    std::shared_ptr<const Sprite> sprite_;
    Color materialColor_ = Color::White();
    std::string otherPropertyName_;
    Color otherPropertyColor_ = Color::White();
};

}  // namespace pepper
