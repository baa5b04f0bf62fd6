#pragma once
// Content reading shared by the render components' .cpp files (not a public header): the sorting
// fields every renderer has, enums written as names, and value ranges.

#include <utility>

#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace pepper {

template <class T>
void ReflectSorting(Fields<T>& f) {
    f.Field("sortingLayer", &Renderer::sortingLayer)
        .Field("orderInLayer", &Renderer::orderInLayer, Range::Between(-32768, 32767));
}

/// A range: a number (both ends), [min, max] or {"min": a, "max": b}.
template <>
struct FieldCodec<FloatRange> {
    static constexpr bool NEEDS_RANGE = true;
    static void Read(const nlohmann::json& j, FloatRange& v, LoadContext& ctx) {
        if (j.is_number()) {
            v.min = v.max = static_cast<float>(ReadNumber(j, ctx));
        } else if (j.is_array()) {
            float f[2];
            ReadNumbers(j, f, 2, 2, ctx);
            v = {f[0], f[1]};
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!it->is_number()) ctx.Fail("expected a number for '" + it.key() + "'");
                if (it.key() == "min")
                    v.min = static_cast<float>(ReadNumber(*it, ctx));
                else if (it.key() == "max")
                    v.max = static_cast<float>(ReadNumber(*it, ctx));
                else
                    ctx.Fail("unknown field '" + it.key() + "'");
            }
        } else {
            ctx.Fail("expected a number, [min, max] or {\"min\", \"max\"}");
        }
    }
    static void Copy(const FloatRange& from, FloatRange& to, CopyContext&) { to = from; }
};

}  // namespace pepper
