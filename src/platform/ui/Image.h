#pragma once
// Image: a graphic showing a sprite (or a flat colour without one) in its rectangle, tinted by
// `color`.
//   Simple  the sprite stretched over the rectangle (its aspect kept with `preserveAspect`).
//   Sliced  nine-slice: the sprite's border (SpriteLibrary's sidecar "border") keeps its size and
//           the middle stretches; borders wider than the rectangle shrink to fit.
//   Filled  only `fillAmount` (0..1) of the sprite shows, cut by `fillMethod`: Horizontal
//           (fillOrigin 0 left, 1 right), Vertical (0 bottom, 1 top) or Radial360 (a sweep round
//           the centre from fillOrigin 0 bottom, 1 right, 2 top, 3 left; clockwise by default).
// Sizes: a sprite of `pixelsPerUnit` p shows at (pixels × canvas referencePixelsPerUnit / p)
// canvas units; SetNativeSize gives the rectangle that size. `pixelsPerUnitMultiplier` scales
// the sliced borders down (2 halves them).
//
// Content ("type" names the component, so the image type is "imageType"):
//   {"type": "Image", "sprite": "ui/panel", "color": "#ffffff", "imageType": "Sliced",
//    "fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 1, "fillClockwise": true,
//    "fillCenter": true, "preserveAspect": false, "pixelsPerUnitMultiplier": 1, "raycastTarget": true}

#include <memory>
#include <string>

#include "platform/core/Animatable.h"
#include "platform/ui/Graphic.h"

namespace pepper {

template <class T>
class Fields;
class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public SpriteTarget {
public:
    static constexpr const char* TYPE_NAME = "Image";
    static void Reflect(Fields<Image>& f);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// 0..1 (clamped when drawn).
    float fillAmount = 1;
    bool fillClockwise = true;
    /// Sliced: draw the middle patch.
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    /// The sprite at a content path ("ui/button"); empty clears it.
    void SetSprite(const std::string& path);
    /// The content path of the sprite; empty for none or one made in code.
    std::string spritePath() const;
    void SetAnimSprite(const std::string& path) override { SetSprite(path); }
    std::string GetAnimSprite() const override { return spritePath(); }

    /// The sprite's size in canvas units (zero without a sprite).
    Vec2 nativeSize() const;
    /// Sizes the rectangle to the sprite's native size (the anchors are kept).
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh, const UiDrawInfo& info) override;

private:
    float ReferencePixelsPerUnit() const;
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace pepper
