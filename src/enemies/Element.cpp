#include "enemies/Element.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/Level.h"
#include "player/Camera2D.h"

namespace pepper {

void Element::Awake() {
    r2D = GetComponent<Rigidbody2D>();
    // The level root is the camera's parent; a level without a camera still has its Level object.
    Transform* root = nullptr;
    if (Camera2D::instance) root = Camera2D::instance->transform()->parent();
    if (!root && Level::instance) root = Level::instance->transform();
    if (root && transform()->parent() != root) transform()->SetParent(root, true);
}

void Element::Reset() {
    Destroy(gameObject());
}

void Element::ApplyShockwave(Vec2 force) {
    if (r2D) r2D->AddForce(force, ForceMode2D::Impulse);
}

}  // namespace pepper
