/*
 * Builds a tinted, shifted duplicate of a graphic's mesh and puts it ahead of the untouched
 * original, so that the original paints over it.
 */
#include "platform/ui/Shadow.h"

#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/UiMesh.h"

namespace pepper {

void Shadow::Reflect(Fields<Shadow>& f) {
    f.Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance, Range::Position())
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void Shadow::AppendCopy(const UiMesh& from, UiMesh& to, Vec2 offset, bool recolor) const {
    // Indices in `from` count from its own first vertex, so they shift by what `to` already holds:
    // the second copy of a 4-vertex quad uses 4 to 7.
    const int base = static_cast<int>(to.vertices.size());
    for (const UiVertex& v : from.vertices) {
        Color c = v.color;
        if (recolor) {
            c = effectColor;
            if (useGraphicAlpha) c.a *= v.color.a;
        }
        to.vertices.push_back({v.position + offset, c, v.uv});
    }
    for (const auto& seg : from.segments) {
        to.UseTexture(seg.texture);
        for (int k = 0; k < seg.indexCount; k += 3) {
            const auto* idx = &from.indices[static_cast<size_t>(seg.firstIndex + k)];
            to.AddTriangle(base + idx[0], base + idx[1], base + idx[2]);
        }
    }
}

void Shadow::ModifyMesh(UiMesh& mesh, UiMesh& scratch) const {
    scratch.Clear();
    AppendCopy(mesh, scratch, effectDistance, true);
    AppendCopy(mesh, scratch, {}, false);
    // `scratch` must be a different mesh from `mesh`; it leaves with the old triangles, which the
    // next call clears.
    std::swap(mesh, scratch);
}

}  // namespace pepper
