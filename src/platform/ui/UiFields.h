#pragma once
// Content reading shared by the interface components' .cpp files (not a public header): enums
// written as names, and the fields every graphic has.

#include <string>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/TextAnchor.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft},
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
