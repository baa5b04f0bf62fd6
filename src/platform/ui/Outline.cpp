/*
 * Replaces a graphic's mesh with eight offset copies followed by the original, so that the
 * original is drawn over its outline.
 */
#include "platform/ui/Outline.h"

#include <cmath>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/UiMesh.h"

namespace pepper {

void Outline::Reflect(Fields<Outline>& f) {
    f.Base<Shadow>();
}

void Outline::ModifyMesh(UiMesh& mesh, UiMesh& scratch) const {
    // The sign of the distance makes no difference: (-3, 3) yields the same offsets as (3, 3).
    const float dx = std::fabs(effectDistance.x), dy = std::fabs(effectDistance.y);
    const Vec2 offsets[8] = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy},
                             {dx, 0},  {-dx, 0},  {0, dy},   {0, -dy}};
    scratch.Clear();
    for (const Vec2& o : offsets) AppendCopy(mesh, scratch, o, true);
    AppendCopy(mesh, scratch, {}, false);
    std::swap(mesh, scratch);
}

}  // namespace pepper
