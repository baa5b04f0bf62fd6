#pragma once
// Content codecs of the physics types, for the Reflect functions of components with such fields:
//   bodyType:      "Dynamic" | "Kinematic" | "Static" or 0 | 1 | 2
//   interpolation: "None" | "Interpolate" or 0 | 1
//   material:      "Materials/Bouncy" (assets/physics/Materials/Bouncy.json) or null

#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic},
                        {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static})
PEPPER_NAMED_ENUM_CODEC(RigidbodyInterpolation2D, {"None", RigidbodyInterpolation2D::None},
                        {"Interpolate", RigidbodyInterpolation2D::Interpolate})

/// A shared material by resource path; copies share it.
template <>
struct FieldCodec<std::shared_ptr<PhysicsMaterial2D>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<PhysicsMaterial2D>& v, LoadContext& ctx);
    static void Copy(const std::shared_ptr<PhysicsMaterial2D>& from, std::shared_ptr<PhysicsMaterial2D>& to,
                     CopyContext&) {
        to = from;
    }
};

/// The fields every collider has: isTrigger, offset, material, enabled.
template <class T>
void ReflectColliderFields(Fields<T>& f) {
    f.template Property<bool>(
         "isTrigger", [](const T& c) { return c.isTrigger(); },
         [](T& c, const bool& v) { c.SetIsTrigger(v); })
        .template Property<Vec2>(
            "offset", [](const T& c) { return c.offset(); }, [](T& c, const Vec2& v) { c.SetOffset(v); },
            Range::Position())
        .template Property<std::shared_ptr<PhysicsMaterial2D>>(
            "material", [](const T& c) { return c.sharedMaterial(); },
            [](T& c, const std::shared_ptr<PhysicsMaterial2D>& v) { c.SetSharedMaterial(v); })
        .template Property<bool>(
            "enabled", [](const T& c) { return c.enabled(); }, [](T& c, const bool& v) { c.SetEnabled(v); });
}

}  // namespace pepper
