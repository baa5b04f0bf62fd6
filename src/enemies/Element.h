#pragma once
// Base of everything the character fights: a physics body that the shockwave pushes and the
// tongue can hook. Mobs and enemy projectiles are elements. Every element is created during a
// run, so a restart simply destroys it.

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

class Rigidbody2D;

class Element : public Component, public Resetable {
public:
    /// The element's own body (set at Awake; null if the template has none).
    Rigidbody2D* r2D = nullptr;

    /// Destroys the element: nothing an element is survives a restart.
    void Reset() override;
    /// Takes the body and moves the element under the level root, where the restart sweep finds it.
    void Awake() override;
    /// `force` is an impulse (mass × units/s) at the centre of mass.
    virtual void ApplyShockwave(Vec2 force);
    /// The tongue attached to this element.
    virtual void OnHooked() = 0;
};

}  // namespace pepper
