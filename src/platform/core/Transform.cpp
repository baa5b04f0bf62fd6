/*
 * Converts between an object's local placement and the world by walking the parent chain, and
 * edits the tree that this chain follows. Only the local position, rotation and scale are stored,
 * so world values are worked out on each call and cost grows with depth. World setters turn their
 * argument into parent space and go through the local setters, which advance the change stamp. The
 * hierarchy methods move the owning pointers between the child lists of scene objects and the root
 * list of the world.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace pepper {

void Transform::Reflect(Fields<Transform>& f) {
    // Writing goes through the setters rather than the fields, so a reflected change also advances
    // the change stamp.
    f.Property<Vec3>(
         "position", [](const Transform& t) { return t.localPosition_; },
         [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); }, Range::Position())
        .Property<Quat>(
            "rotation", [](const Transform& t) { return t.localRotation_; },
            [](Transform& t, const Quat& v) { t.SetLocalRotation(v); })
        .Property<Vec3>(
            "scale", [](const Transform& t) { return t.localScale_; },
            [](Transform& t, const Vec3& v) { t.SetLocalScale(v); }, Range::Scale());
}

namespace {
// An axis with scale 0 has no inverse; it gives 0 instead of infinity or NaN.
Vec3 InverseScale(Vec3 v, Vec3 s) {
    return {s.x != 0 ? v.x / s.x : 0.f, s.y != 0 ? v.y / s.y : 0.f, s.z != 0 ? v.z / s.z : 0.f};
}
}  // namespace

Transform* Transform::parent() const {
    SceneObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then translate. With position (10,0,0), a half turn about z and scale 2,
    // the point (1,0,0) becomes (2,0,0), then (-2,0,0), then (8,0,0) in the parent's space.
    Vec3 local = localPosition_ + localRotation_.Rotate(Scale(localScale_, p));
    Transform* par = parent();
    return par ? par->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Transform* par = parent();
    Vec3 inParent = par ? par->InverseTransformPoint(p) : p;
    // Undoes the steps of TransformPoint in reverse, after the ancestors have been undone: (8,0,0)
    // minus (10,0,0) is (-2,0,0), turned back (2,0,0), divided by scale 2 (1,0,0).
    return InverseScale(localRotation_.Inverse().Rotate(inParent - localPosition_), localScale_);
}

Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Scale(par->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::RenderTransformPoint(Vec3 p) const {
    Quat rot = renderAngleOffset != 0.f ? localRotation_ * Quat::EulerZ(renderAngleOffset) : localRotation_;
    // The offset is added in the parent's space, so this object's own scale and rotation leave it
    // alone while those of its ancestors apply to it.
    Vec3 local = localPosition_ + renderOffset + rot.Rotate(Scale(localScale_, p));
    Transform* par = parent();
    return par ? par->RenderTransformPoint(local) : local;
}

Quat Transform::RenderRotation() const {
    Quat rot = renderAngleOffset != 0.f ? localRotation_ * Quat::EulerZ(renderAngleOffset) : localRotation_;
    Transform* par = parent();
    return par ? par->RenderRotation() * rot : rot;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    SceneObject* self = gameObject();
    SceneObject* target = newParent ? newParent->gameObject() : nullptr;
    // The walk starts at the new parent itself, so parenting an object to itself is refused as
    // well.
    for (const Transform* t = newParent; t; t = t->parent())
        if (t == this) {
            assert(!"SetParent would make an object its own ancestor");
            return;
        }
    if (self->isTemplate() != (target ? target->isTemplate() : self->isTemplate())) {
        assert(!"SetParent between a template and a live object");
        return;
    }
    // Read before relinking, because these getters follow the parent links that are about to
    // change.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    World* world = self->world();
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* old = self->parent_) {
        auto& siblings = old->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == self; });
        // The pointer is moved out before its slot is erased; erasing a slot that still owned the
        // object would free it.
        owned = std::move(*it);
        siblings.erase(it);
    } else if (world && !self->isTemplate()) {
        owned = world->Detach(self);
    }
    if (!owned) {
        assert(!"SetParent on a template root");
        return;
    }
    self->parent_ = target;
    if (target)
        target->children_.push_back(std::move(owned));
    else
        world->roots_.push_back(std::move(owned));

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        SetLocalScale(InverseScale(worldScale, parentScale));
    }
    Touch();
    // The new parent may differ in active state from the old one; a root counts as having an
    // active parent.
    if (!self->isTemplate()) self->UpdateActiveInHierarchy(target ? target->activeInHierarchy() : true);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& ch = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[index]->transform();
}

namespace {
// The list that owns this object, or null for a template without a parent, which no list of the
// world holds.
std::vector<std::unique_ptr<SceneObject>>* SiblingList(SceneObject* self) {
    if (SceneObject* p = self->parent())
        return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&p->children());
    if (self->world() && !self->isTemplate())
        return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&self->world()->roots());
    return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(gameObject());
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(gameObject());
    if (!list) return;
    int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    auto* list = SiblingList(gameObject());
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = gameObject()->Find(path);
    return o ? o->transform() : nullptr;
}

// An object counts as a child of itself, since the walk begins here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace pepper
