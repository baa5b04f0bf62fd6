#pragma once
// PageDots: a small demonstration component of the "Widgets" scene. It marks which page of a
// horizontal scroll view is in view: of its `dots` (one per page, in order) the one nearest the
// view's normalised position takes `activeColor` and `activeSize`, the others the idle ones.
//
// Content: {"type": "PageDots", "scroll": {"ref": "Canvas/Panel/View"},
//           "dots": [{"ref": "Canvas/Panel/Dots/Dot1"}, ...], "activeColor": "#ffb43a",
//           "idleColor": "#c9bfd8", "activeSize": 30, "idleSize": 24}

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Image;
class ScrollRect;

class PageDots : public Component {
public:
    static constexpr const char* TYPE_NAME = "PageDots";
    static void Reflect(Fields<PageDots>& f);

    Ref<ScrollRect> scroll;
    std::vector<Ref<Image>> dots;
    Color activeColor{1, 0.706f, 0.227f, 1};
    Color idleColor{0.788f, 0.749f, 0.847f, 1};
    float activeSize = 30;
    float idleSize = 24;

    /// The page in view, 0 for the first.
    int current() const { return current_; }

    void LateUpdate() override;

private:
    int current_ = -1;
};

}  // namespace pepper
