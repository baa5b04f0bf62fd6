#pragma once
// Field codecs of the animation types, for components whose content declares them. Include it
// next to platform/core/Fields.h in the .cpp that defines a component's Reflect:
//   curve       {"keys": [[time, value, inTangent, outTangent], ...]} ([time, value]: flat tangents)
//   clip        "player/punch"  → assets/anim/clips/player/punch.json (null: none)
//   controller  "player"        → assets/anim/controllers/player.json (null: none)
//   updateMode  "Normal", "UnscaledTime" or "Manual"
// Clips and controllers are shared through AnimationLibrary's cache.

#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Fields.h"

namespace pepper {

class AnimationClip;
class AnimatorController;
enum class AnimatorUpdateMode;

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx);
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CopyContext&) { to = from; }
};

template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const AnimationClip>& v, LoadContext& ctx);
    static void Copy(const std::shared_ptr<const AnimationClip>& from,
                     std::shared_ptr<const AnimationClip>& to, CopyContext&) {
        to = from;
    }
};

template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const AnimatorController>& v, LoadContext& ctx);
    static void Copy(const std::shared_ptr<const AnimatorController>& from,
                     std::shared_ptr<const AnimatorController>& to, CopyContext&) {
        to = from;
    }
};

template <>
struct FieldCodec<AnimatorUpdateMode> {
    static void Read(const nlohmann::json& j, AnimatorUpdateMode& v, LoadContext& ctx);
    static void Copy(const AnimatorUpdateMode& from, AnimatorUpdateMode& to, CopyContext&) { to = from; }
};

}  // namespace pepper
