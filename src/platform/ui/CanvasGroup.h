#pragma once
// CanvasGroup: fades and disables a whole interface subtree at once. `alpha` multiplies the
// alpha of every graphic below (groups nest by multiplying); without `interactable` the
// selectables below ignore the pointer; without `blocksRaycasts` the pointer goes through.
//
// Content: {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class CanvasGroup : public Component {
public:
    static constexpr const char* TYPE_NAME = "CanvasGroup";
    static void Reflect(Fields<CanvasGroup>& f);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace pepper
