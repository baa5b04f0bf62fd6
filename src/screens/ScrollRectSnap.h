#pragma once
// Snaps a scroll view to whole screens: a release glides to the nearest one, a flick moves one
// screen even when the finger did not cross half of it, and a button can set the target directly.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class ScrollRect;

class ScrollRectSnap : public Component {
public:
    static constexpr const char* TYPE_NAME = "ScrollRectSnap";
    static void Reflect(Fields<ScrollRectSnap>& f);

    /// Normalised snap positions, one per screen.
    std::vector<float> points;
    int screens = 1;
    /// Glide rate per second.
    float snapSpeed = 10;
    /// Swipe speed (canvas units per second) above which a flick moves one screen.
    float inertiaCutoffMagnitude = 800;
    float stepSize = 0;
    Ref<ScrollRect> scroll;
    bool LerpH = false, LerpV = false;
    float targetH = 0, targetV = 0;
    bool snapInH = true, snapInV = true;
    bool dragInit = true;
    int dragStartNearest = 0;
    bool manualTarget = false;

    void SetScreenCount(int n);
    void SetTargetH(int index);
    /// The index of the point closest to `position`; the first one on a tie.
    static int FindNearest(float position, const std::vector<float>& points);
    void OnDrag();
    void DragEnd();

    void Start() override;
    void Update() override;

private:
    void SetUp();
};

}  // namespace pepper
