#pragma once
// Canvas: the root of an interface drawn over the world (a screen-space overlay). It sizes its
// own RectTransform to the screen in canvas units: with `scaleWithScreenSize` a canvas unit is
// the reference resolution's pixel, scaled to the screen by a blend of the width and height
// ratios (`matchWidthOrHeight` 0 follows the width, 1 the height); otherwise a unit is
// `scaleFactor` pixels. Canvases draw after the world cameras, in increasing `sortingOrder`
// (equal orders: in the order they were enabled); a canvas under another canvas is part of it.
//
// World coordinates under a canvas are screen pixels from the bottom-left corner, y up.
//
// Content: {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1920, 1080],
//           "matchWidthOrHeight": 0.5, "scaleWithScreenSize": true}

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;
class RectTransform;

class Canvas : public Component {
public:
    static constexpr const char* TYPE_NAME = "Canvas";
    static void Reflect(Fields<Canvas>& f);

    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    /// Pixels per canvas unit when not scaling with the screen size.
    float constantScaleFactor = 1;
    /// Sprite pixels per canvas unit at which a sprite of `pixelsPerUnit` 100 shows its pixels 1:1.
    float referencePixelsPerUnit = 100;

    /// Screen pixels per canvas unit for a screen of `width` × `height` pixels.
    float ScaleFactorFor(int width, int height) const;
    /// The scale applied at the last layout (of the root canvas this one belongs to).
    float scaleFactor() const;
    /// True when no canvas is above this one.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    /// Sizes and places the root rectangle for a screen of `width` × `height` pixels (no effect on
    /// a nested canvas). The canvas system calls it before each layout.
    void FitScreen(int width, int height);

    void OnEnable() override;
    void OnDisable() override;

private:
    float appliedScale_ = 1;
};

}  // namespace pepper
