/*
 * Integrates a one-dimensional jump on unscaled time: Hop changes the speed, and Update applies
 * gravity, clamps the height between rest and ceiling and writes the anchored y.
 */
#include "screens/HomeHop.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace pepper {

void HomeHop::Reflect(Fields<HomeHop>& f) {
    f.Field("hop", &HomeHop::hop, Range::NonNegative(1e5))
        .Field("gravity", &HomeHop::gravity, Range::NonNegative(1e6))
        .Field("ceiling", &HomeHop::ceiling, Range::NonNegative(1e5));
}

void HomeHop::Start() {
    if (auto* r = gameObject()->GetComponent<RectTransform>()) restY_ = y_ = r->anchoredPosition().y;
    if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { Hop(); });
}

void HomeHop::Hop() {
    // Speed carries over only in mid-air: with hop = 1100, a tap while falling at -500 gives 600,
    // while one at rest gives 1100.
    speed_ = (y_ > restY_ ? speed_ : 0.f) + hop;
}

void HomeHop::Update() {
    if (y_ <= restY_ && speed_ <= 0) return;
    const float dt = Time::unscaledDeltaTime();
    speed_ -= gravity * dt;
    y_ += speed_ * dt;
    if (y_ > restY_ + ceiling) {
        y_ = restY_ + ceiling;
        // Drops upward speed at the ceiling so that the fall starts at once instead of hanging
        // there until gravity has used it up.
        speed_ = std::min(speed_, 0.f);
    }
    if (y_ <= restY_) {
        y_ = restY_;
        speed_ = 0;
    }
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (r) r->SetAnchoredPosition({r->anchoredPosition().x, y_});
}

}  // namespace pepper
