#include "platform/core/Fields.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace pepper {

using nlohmann::json;

void ReadNumbers(const json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                      : "expected a list of " + std::to_string(minCount) + " to " +
                                            std::to_string(maxCount) + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected a list of numbers");
        out[i] = j[i].get<float>();
    }
}

void FieldCodec<Color>::Read(const json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto hex = [&](size_t at) {
            try {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f;
            } catch (...) {
                ctx.Fail("expected hexadecimal digits in the colour");
            }
        };
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    ReadNumbers(j, f, 3, 4, ctx);
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quat>::Read(const json& j, Quat& v, LoadContext& ctx) {
    if (j.is_number()) {
        v = Quat::EulerZ(j.get<float>());
        return;
    }
    float f[3] = {0, 0, 0};
    ReadNumbers(j, f, 3, 3, ctx);
    v = Quat::Euler(f[0], f[1], f[2]);
}

namespace detail {

SceneObject* ResolveObjectRef(const json& j, LoadContext& ctx) {
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        SceneObject* o = ctx.ResolvePath(j["ref"].get<std::string>());
        if (!o) ctx.Fail("no object at path '" + j["ref"].get<std::string>() + "' in this file");
        return o;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string())
        return ctx.LoadTemplate(j["template"].get<std::string>());
    ctx.Fail("expected {\"ref\": \"path\"} or {\"template\": \"resource path\"}");
}

}  // namespace detail
}  // namespace pepper
