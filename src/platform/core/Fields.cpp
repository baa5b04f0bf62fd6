/*
 * Turns JSON values into numbers, number lists, colours, rotations and object references, and
 * stops with a ContentError on input that does not fit. List entries, colour lists and angles all
 * pass through ReadNumber, which holds them to the range in the shared LoadContext. Callers
 * therefore set `range` and `place` before reading; the codecs here swap in their own range
 * through a FieldScope, which puts the old one back on return or throw.
 */
#include "platform/core/Fields.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace pepper {

using nlohmann::json;

namespace {
std::string Shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

// Mirrors the tests in Contains, so a range of {0, 10, true} reads "expected a number > 0 and <=
// 10".
std::string Range::Describe() const {
    std::string out = "expected a number ";
    out += (aboveMin ? "> " : ">= ") + Shown(min) + " and <= " + Shown(max);
    if (nonZero) out += ", not 0";
    return out;
}

double ReadNumber(const json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    // Read as double first: every JSON number fits, so the check comes before any narrowing.
    const double d = j.get<double>();
    if (!std::isfinite(d)) ctx.Fail("the number is not finite");
    if (!ctx.range.Contains(d)) ctx.Fail(Shown(d) + " is out of range (" + ctx.range.Describe() + ")");
    return d;
}

void ReadNumbers(const json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                      : "expected a list of " + std::to_string(minCount) + " to " +
                                            std::to_string(maxCount) + " numbers");
    }
    // Each entry extends this saved place, so an error in the second one ends in "/1". On failure
    // the place stays extended, but the exception already holds its own copy.
    const std::string base = ctx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.place = base + "/" + std::to_string(i);
        if (!j[i].is_number()) ctx.Fail("expected a number");
        // Slots past the end of a shorter list are not written, so the caller's initial values
        // remain as defaults.
        out[i] = static_cast<float>(ReadNumber(j[i], ctx));
    }
    ctx.place = base;
}

void FieldCodec<Color>::Read(const json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Both characters checked: stoi alone would take "-1" or the "1" of "1G".
        auto digit = [&](char c) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                ctx.Fail("expected hexadecimal digits in the colour");
            const int d = std::tolower(static_cast<unsigned char>(c));
            return std::isdigit(d) ? d - '0' : d - 'a' + 10;
        };
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
        auto hex = [&](size_t at) {
            return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.f;
        };
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
    }
    // Alpha starts at 1, so [r, g, b] is opaque.
    float f[4] = {1, 1, 1, 1};
    FieldScope scope(ctx, Range::Fraction());
    ReadNumbers(j, f, 3, 4, ctx);
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quat>::Read(const json& j, Quat& v, LoadContext& ctx) {
    // Replaces whatever range the field had, which is why this codec does not ask fields to state
    // one.
    FieldScope scope(ctx, Range::Angle());
    if (j.is_number()) {
        v = Quat::EulerZ(static_cast<float>(ReadNumber(j, ctx)));
        return;
    }
    float f[3] = {0, 0, 0};
    ReadNumbers(j, f, 3, 3, ctx);
    v = Quat::Euler(f[0], f[1], f[2]);
}

namespace detail {

SceneObject* ResolveObjectRef(const json& j, LoadContext& ctx) {
    // Exactly one key is accepted, so a misspelt or extra key is an error instead of being
    // ignored.
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        SceneObject* o = ctx.ResolvePath(j["ref"].get<std::string>());
        // Failing here lets the Ref codec use the result of a "ref" without a null check.
        if (!o) ctx.Fail("no object at path '" + j["ref"].get<std::string>() + "' in this file");
        return o;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string())
        return ctx.LoadTemplate(j["template"].get<std::string>());
    ctx.Fail("expected {\"ref\": \"path\"} or {\"template\": \"resource path\"}");
}

}  // namespace detail
}  // namespace pepper
