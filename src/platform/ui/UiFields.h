#pragma once
// Content reading shared by the interface components' .cpp files (not a public header): enums
// written as names, and the fields every graphic has.

#include <string>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/TextAnchor.h"

namespace pepper {

/// Reads an enum written as one of `names` or as its integer value.
template <class E, size_t N>
void ReadUiEnum(const nlohmann::json& j, E& v, LoadContext& ctx,
                const std::pair<const char*, E> (&names)[N]) {
    if (j.is_number_integer()) {
        const int i = j.get<int>();
        if (i < 0 || i >= static_cast<int>(N)) ctx.Fail("value out of range");
        v = static_cast<E>(i);
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a name");
    const std::string s = j.get<std::string>();
    for (const auto& [name, value] : names)
        if (s == name) {
            v = value;
            return;
        }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    ctx.Fail("unknown value '" + s + "' (expected one of: " + known + ")");
}

#define PEPPER_UI_ENUM_CODEC(Type, ...)                                            \
    template <>                                                                    \
    struct FieldCodec<Type> {                                                      \
        static void Read(const nlohmann::json& j, Type& v, LoadContext& ctx) {     \
            static constexpr std::pair<const char*, Type> NAMES[] = {__VA_ARGS__}; \
            ReadUiEnum(j, v, ctx, NAMES);                                          \
        }                                                                          \
        static void Copy(const Type& from, Type& to, CopyContext&) { to = from; }  \
    };

PEPPER_UI_ENUM_CODEC(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft},
                     {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight},
                     {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter},
                     {"MiddleRight", TextAnchor::MiddleRight}, {"LowerLeft", TextAnchor::LowerLeft},
                     {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight})

/// The fields of Graphic, for the Reflect of each concrete graphic.
template <class T>
void ReflectGraphic(Fields<T>& f) {
    f.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

/// The fields of Selectable (include Selectable.h and its codecs first), for each widget's Reflect.
template <class T>
void ReflectSelectable(Fields<T>& f) {
    f.template Property<bool>(
         "interactable", [](const T& s) { return s.interactable(); },
         [](T& s, const bool& v) { s.SetInteractable(v); })
        .Field("transition", &T::transition)
        .Field("colors", &T::colors)
        .Field("targetGraphic", &T::targetGraphic);
}

}  // namespace pepper
