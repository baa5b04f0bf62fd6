/*
 * Reads the animation types of component fields from JSON: curves, clip and controller references,
 * and the update mode. Each codec checks the form of the value and reports a bad one through
 * ctx.Fail at ctx.place. Clips and controllers are given by path and come from AnimationLibrary,
 * so fields naming the same file share one object while it stays cached.
 */
#include "platform/anim/AnimationFields.h"

#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace pepper {

using nlohmann::json;

void FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& v, LoadContext& ctx) {
    // The place is rewritten below to point at the part being read, so the caller's place is kept
    // here and put back before returning.
    const std::string base = ctx.place;
    if (!j.is_object()) ctx.Fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "keys") continue;
        ctx.place = base + "/" + it.key();
        ctx.Fail("unknown key '" + it.key() + "' (a curve has only 'keys')");
    }
    ctx.place = base + "/keys";
    auto keys = j.find("keys");
    if (keys == j.end()) {
        ctx.place = base;
        ctx.Fail("missing 'keys'");
    }
    if (!keys->is_array()) ctx.Fail("expected a list of keys");
    std::vector<Keyframe> out;
    for (size_t i = 0; i < keys->size(); ++i) {
        ctx.place = base + "/keys/" + std::to_string(i);
        const json& k = (*keys)[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
        // A key of two numbers leaves the last two at 0, which gives flat tangents.
        float f[4] = {0, 0, 0, 0};
        ReadNumbers(k, f, 2, 4, ctx);  // each finite and within bounds
        // Equal times pass and make a jump in the curve. The added "/0" points the error at the
        // key's time, as in "/keys/3/0".
        if (!out.empty() && f[0] < out.back().time) {
            ctx.place += "/0";
            ctx.Fail("keys must be in time order");
        }
        out.push_back({f[0], f[1], f[2], f[3]});
    }
    ctx.place = base;
    // An empty list of keys is accepted; such a curve evaluates to 0.
    v = AnimationCurve(std::move(out));
}

void FieldCodec<std::shared_ptr<const AnimationClip>>::Read(const json& j,
                                                            std::shared_ptr<const AnimationClip>& v,
                                                            LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a clip path (\"player/punch\") or null");
    const std::string path = j.get<std::string>();
    // Checking first puts the error at the field that names the clip, together with the file it
    // expects. Errors inside an existing clip come from LoadClip and name the clip's own file.
    if (!AnimationLibrary::ClipExists(path))
        ctx.Fail("no clip '" + path + "' (" + AnimationLibrary::ClipDisplayName(path) + " is missing)");
    v = AnimationLibrary::LoadClip(path);
}

void FieldCodec<std::shared_ptr<const AnimatorController>>::Read(const json& j,
                                                                 std::shared_ptr<const AnimatorController>& v,
                                                                 LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a controller path (\"player\") or null");
    const std::string path = j.get<std::string>();
    // The same early check as for clips, so a mistyped path is reported where it is written.
    if (!AnimationLibrary::ControllerExists(path))
        ctx.Fail("no animator controller '" + path + "' (" + AnimationLibrary::ControllerDisplayName(path) +
                 " is missing)");
    v = AnimationLibrary::LoadController(path);
}

void FieldCodec<AnimatorUpdateMode>::Read(const json& j, AnimatorUpdateMode& v, LoadContext& ctx) {
    // A value that is not a string ends in the same error as an unknown mode.
    const std::string mode = j.is_string() ? j.get<std::string>() : "";
    if (mode == "Normal")
        v = AnimatorUpdateMode::Normal;
    else if (mode == "UnscaledTime")
        v = AnimatorUpdateMode::UnscaledTime;
    else if (mode == "Manual")
        v = AnimatorUpdateMode::Manual;
    else
        ctx.Fail("expected \"Normal\", \"UnscaledTime\" or \"Manual\"");
}

}  // namespace pepper
