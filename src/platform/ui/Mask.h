#pragma once
// Mask: clips the object's children to its rectangle (the on-screen bounding box of it, so a
// rotated mask clips to the box around it) and keeps the pointer from hitting them outside it.
// Masks nest: a child is clipped by every mask above it. The object's own graphic shows unless
// `showMaskGraphic` is false.
//
// Content: {"type": "Mask", "showMaskGraphic": true}

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class Mask : public Component {
public:
    static constexpr const char* TYPE_NAME = "Mask";
    static void Reflect(Fields<Mask>& f);

    bool showMaskGraphic = true;
};

}  // namespace pepper
