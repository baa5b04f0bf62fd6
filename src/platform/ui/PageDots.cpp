/*
 * Each late update turns the scroll position into a page index and restyles the dots when that
 * index changes.
 */
#include "platform/ui/PageDots.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace pepper {

void PageDots::Reflect(Fields<PageDots>& f) {
    f.Field("scroll", &PageDots::scroll)
        .Field("dots", &PageDots::dots)
        .Field("activeColor", &PageDots::activeColor)
        .Field("idleColor", &PageDots::idleColor)
        .Field("activeSize", &PageDots::activeSize, Range::NonNegative(Range::WORLD_EXTENT))
        .Field("idleSize", &PageDots::idleSize, Range::NonNegative(Range::WORLD_EXTENT));
}

void PageDots::LateUpdate() {
    const ScrollRect* view = scroll.get();
    if (!view || dots.empty()) return;
    const int last = static_cast<int>(dots.size()) - 1;
    // With five dots, a position of 0.4 gives 1.6 and rounds to page 2. The clamp covers positions
    // outside 0..1.
    const int page = std::clamp(
        static_cast<int>(std::lround(view->horizontalNormalizedPosition() * static_cast<float>(last))), 0,
        last);
    // current_ starts at -1, so the first pass styles the dots. Later colour or size edits show
    // only once the page changes.
    if (page == current_) return;
    current_ = page;
    for (int i = 0; i <= last; ++i) {
        Image* dot = dots[static_cast<size_t>(i)].get();
        // An unresolved dot is skipped but still counts as a page.
        if (!dot) continue;
        const bool on = i == page;
        dot->color = on ? activeColor : idleColor;
        if (RectTransform* rt = dot->rectTransform())
            rt->SetSizeDelta({on ? activeSize : idleSize, on ? activeSize : idleSize});
    }
}

}  // namespace pepper
