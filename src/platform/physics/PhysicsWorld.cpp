#include "platform/physics/PhysicsWorld.h"

// The Box2D backend: the only place that knows how bodies, fixtures and contacts are kept.
//
// [SECTION] Helpers
// [SECTION] Impl: the b2World, its contact filter and listener
// [SECTION] Settings and layer matrix
// [SECTION] Bodies
// [SECTION] Colliders
// [SECTION] The step: sync, simulate, write back
// [SECTION] Contacts
// [SECTION] Queries
// [SECTION] Interpolation

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {

// [SECTION] Helpers

namespace {

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
Rigidbody2D* BodyOwner(b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

/// Radians of the z rotation (the body angle).
float AngleOf(const Quat& q) {
    if (q.x == 0.f && q.y == 0.f) return 2.f * std::atan2(q.z, q.w);
    return q.ZAngle() * DEG2RAD;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

/// The object's own placement as a 2D affine map (parent-local ← local).
ShapeFrame LocalFrame(const Transform& t) {
    Quat q = t.localRotation();
    Vec3 s = t.localScale();
    ShapeFrame f;
    f.ex = q.Rotate({s.x, 0, 0}).xy();
    f.ey = q.Rotate({0, s.y, 0}).xy();
    f.t = t.localPosition().xy();
    return f;
}

/// outer ∘ inner.
ShapeFrame Compose(const ShapeFrame& outer, const ShapeFrame& inner) {
    ShapeFrame r;
    r.ex = outer.ex * inner.ex.x + outer.ey * inner.ex.y;
    r.ey = outer.ex * inner.ey.x + outer.ey * inner.ey.y;
    r.t = outer.Apply(inner.t);
    return r;
}

/// Collider-local → body frame. The body frame is the body object's world position and rotation,
/// so its scale (lossy, as the transform reports it) still applies to the shapes. False when the
/// body's object is not an ancestor of the collider's (the hierarchy changed under it).
bool FrameInBody(const Transform& collider, const Transform& body, ShapeFrame& out) {
    if (&collider == &body) {  // the common case: collider and body on one object
        Vec3 s = body.lossyScale();
        out = ShapeFrame{};
        out.ex = {s.x, 0};
        out.ey = {0, s.y};
        return true;
    }
    ShapeFrame m;
    const Transform* t = &collider;
    while (t && t != &body) {
        m = Compose(LocalFrame(*t), m);
        t = t->parent();
    }
    if (!t) return false;
    Vec3 s = body.lossyScale();
    ShapeFrame scale;
    scale.ex = {s.x, 0};
    scale.ey = {0, s.y};
    out = Compose(scale, m);
    return true;
}

/// Changes with any move, turn, scale or re-parenting of an ancestor of `t` (the transforms up
/// the chain and their change stamps); 0 for a root. A parented object whose key and own stamp
/// are unchanged has kept its world pose and scale.
uint64_t ParentKey(const Transform* t) {
    uint64_t key = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        key = (key ^ reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull + p->changeStamp() + 1;
    return key;
}

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

bool LayerInMask(int layer, int mask) {
    return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}

bool Passes(const Collider2D* c, int layerMask, bool queryTriggers) {
    return LayerInMask(c->gameObject()->layer, layerMask) && (queryTriggers || !c->isTrigger());
}

/// Inside or on the edge of the fixture's shape, within `tol`. Polygons are tested without
/// Box2D's skin, so the edge is where the collider's size puts it.
bool FixtureContains(const b2Fixture* f, const b2Vec2& p, float tol) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    b2Vec2 local = b2MulT(xf, p);
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(shape);
        float r = c->m_radius + tol;
        return (local - c->m_p).LengthSquared() <= r * r;
    }
    if (shape->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < poly->m_count; ++i)
            if (b2Dot(poly->m_normals[i], local - poly->m_vertices[i]) > tol) return false;
        return true;
    }
    return false;
}

/// Box2D welds points closer than half a linear slop and falls back to a unit box when fewer than
/// three remain; such pieces are skipped instead.
bool UsablePolygon(const ColliderShape& s) {
    if (s.count < 3) return false;
    Vec2 kept[ColliderShape::MAX_POINTS];
    int n = 0;
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    for (int i = 0; i < s.count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j)
            if ((s.points[i] - kept[j]).SqrLength() < weld) unique = false;
        if (unique) kept[n++] = s.points[i];
    }
    if (n < 3) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) area += Cross(kept[i], kept[(i + 1) % n]);
    return std::fabs(area) > 1e-7f;
}

bool Usable(const ColliderShape& s) {
    return s.circle ? s.radius > 0.f : UsablePolygon(s);
}

void SetShape(b2Shape* shape, const ColliderShape& s) {
    if (s.circle) {
        auto* c = static_cast<b2CircleShape*>(shape);
        c->m_p = ToB2(s.center);
        c->m_radius = s.radius;
    } else {
        b2Vec2 pts[ColliderShape::MAX_POINTS];
        for (int i = 0; i < s.count; ++i) pts[i] = ToB2(s.points[i]);
        static_cast<b2PolygonShape*>(shape)->Set(pts, s.count);
    }
}

/// A fixture contact that began or ended, as Box2D reported it.
struct RawContact {
    bool begin = false;
    bool sensor = false;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Rigidbody2D* rbA = nullptr;
    Rigidbody2D* rbB = nullptr;
    Vec2 velA, velB;
    int count = 0;
    Vec2 normal;  // from a into b
    Vec2 points[Collision2D::MAX_CONTACTS];
    float separations[Collision2D::MAX_CONTACTS] = {0, 0};
};

enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

struct ContactEvent {
    EventKind kind;
    RawContact data;
};

/// A pair of colliders that touch through one or more fixture contacts.
struct PairState {
    int touching = 0;
    bool sensor = false;
    long long beganStep = -1;
    int triggerIndex = -1;  // in the list of overlapping trigger pairs
    RawContact last;        // who and whose bodies (for the stay events)
};

}  // namespace

PhysicsSettings& PhysicsSettings::defaults() {
    static PhysicsSettings s;
    return s;
}

// [SECTION] Impl: the b2World, its contact filter and listener

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(PhysicsWorld& o) : owner(o), world(ToB2(PhysicsSettings::defaults().gravity)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    PhysicsWorld& owner;
    b2World world;
    uint32_t collides[Layers::COUNT] = {};  // bit b of collides[a]: layers a and b touch
    std::vector<RawContact> raw;
    std::unordered_map<uint64_t, PairState> pairs;
    std::vector<uint64_t> triggerPairs;  // overlapping trigger pairs, in the order they began
    std::vector<std::function<void()>> deferred;
    std::vector<ColliderShape> shapes;  // scratch
    int hold = 0;                       // > 0: the world walks its own lists; dispatch waits
    bool dispatching = false;

    // b2ContactFilter: the layer matrix.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        return (collides[a->layer_ & 31] >> (b->layer_ & 31)) & 1u;
    }

    // b2ContactListener. Only records: game code never runs while Box2D steps.
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

    void Record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        RawContact r;
        r.begin = begin;
        r.sensor = fa->IsSensor() || fb->IsSensor();
        r.a = ColliderOf(fa);
        r.b = ColliderOf(fb);
        r.rbA = BodyOwner(fa->GetBody());
        r.rbB = BodyOwner(fb->GetBody());
        // Contacts begin in the collide phase (or a time-of-impact sub-step), before the solver
        // has responded to them: these are the velocities at impact.
        r.velA = FromB2(fa->GetBody()->GetLinearVelocity());
        r.velB = FromB2(fb->GetBody()->GetLinearVelocity());
        if (begin && !r.sensor) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            r.count = std::min<int>(c->GetManifold()->pointCount, Collision2D::MAX_CONTACTS);
            r.normal = FromB2(wm.normal);
            for (int i = 0; i < r.count; ++i) {
                r.points[i] = FromB2(wm.points[i]);
                r.separations[i] = wm.separations[i];
            }
        }
        raw.push_back(r);
    }

    /// True (and `fn` queued for after the step) when Box2D is stepping.
    bool DeferIfLocked(std::function<void()> fn) {
        if (!world.IsLocked()) return false;
        deferred.push_back(std::move(fn));
        return true;
    }
    void RunDeferred() {
        while (!deferred.empty()) {
            auto list = std::move(deferred);
            deferred.clear();
            for (auto& fn : list) fn();
        }
    }

    static uint64_t Key(const Collider2D* a, const Collider2D* b) {
        unsigned lo = std::min(a->serial_, b->serial_), hi = std::max(a->serial_, b->serial_);
        return (static_cast<uint64_t>(lo) << 32) | hi;
    }

    static Rigidbody2D* FindAttached(const Collider2D& c) {
        for (SceneObject* o = c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
                    if (!rb->gone_) return rb;
        return nullptr;
    }

    // Colliders.
    void BuildFixtures(Collider2D& c, b2Body* body, const ShapeFrame& frame);
    void DestroyFixtures(Collider2D& c);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    b2Body* BodyOf(const Collider2D& c) const {
        if (c.ownBody_) return c.ownBody_;
        return c.attached_ ? c.attached_->body_ : nullptr;
    }
    const Transform* BodyTransform(const Collider2D& c) const {
        return c.attached_ ? c.attached_->tf_ : c.tf_;
    }

    // Bodies.
    void Teleport(Rigidbody2D& rb, Vec2 p, const Quat& q);

    // Contacts.
    void Process(std::vector<RawContact>& batch, long long step, std::vector<ContactEvent>& out);
    void Deliver(const ContactEvent& e);
    void DeliverList(const std::vector<ContactEvent>& events);
    void Flush();
    void DispatchStep(long long step);
    void Purge(const Collider2D* c);

    void Drain(long long step);
};

/// While alive, contact dispatch waits (the world is walking its own lists); the caller flushes after.
struct PhysicsHold {
    explicit PhysicsHold(int& h) : hold(h) { ++hold; }
    ~PhysicsHold() { --hold; }
    PhysicsHold(const PhysicsHold&) = delete;
    PhysicsHold& operator=(const PhysicsHold&) = delete;
    int& hold;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    velocityIterations = PhysicsSettings::defaults().velocityIterations;
    positionIterations = PhysicsSettings::defaults().positionIterations;
    ResetLayerCollisions();
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the module goes; cut the links of any that did not.
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->index_ = -1;
        rb->simulated_ = false;
    }
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->index_ = -1;
    }
    impl_->world.SetContactListener(nullptr);
}

bool PhysicsWorld::isLocked() const {
    return impl_->world.IsLocked();
}

// [SECTION] Settings and layer matrix

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(ToB2(g));
    // Resting bodies sleep; a new gravity must reach them.
    for (Rigidbody2D* rb : bodies_)
        if (rb->simulated_ && rb->bodyType_ == RigidbodyType2D::Dynamic) rb->body_->SetAwake(true);
}

void PhysicsWorld::ResetLayerCollisions() {
    for (auto& row : impl_->collides) row = 0xFFFFFFFFu;
    for (auto [a, b] : Layers::ignoredPairs()) {
        impl_->collides[a & 31] &= ~(1u << (b & 31));
        impl_->collides[b & 31] &= ~(1u << (a & 31));
    }
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) {
            f->Refilter();
            f->GetBody()->SetAwake(true);
        }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return ((impl_->collides[a & 31] >> (b & 31)) & 1u) == 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    if (impl_->DeferIfLocked([this, a, b, ignore] { IgnoreLayerCollision(a, b, ignore); })) return;
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        impl_->collides[a] &= ~(1u << b);
        impl_->collides[b] &= ~(1u << a);
    } else {
        impl_->collides[a] |= 1u << b;
        impl_->collides[b] |= 1u << a;
    }
    // Box2D keeps a contact until it is filtered again: flag the contacts of both layers so the
    // next step ends (or finds) them, and wake the bodies so that sleeping ones are looked at.
    for (Collider2D* c : colliders_) {
        if (c->layer_ != a && c->layer_ != b) continue;
        for (b2Fixture* f : c->fixtures_) {
            f->Refilter();
            f->GetBody()->SetAwake(true);
        }
    }
}

// [SECTION] Bodies

void PhysicsWorld::EnableBody(Rigidbody2D& rb) {
    if (impl_->DeferIfLocked([this, &rb] {
            if (rb.isActiveAndEnabled()) EnableBody(rb);
        }))
        return;
    rb.physics_ = this;
    rb.gone_ = false;
    rb.tf_ = rb.transform();
    Transform* t = rb.tf_;
    Vec3 p = t->position();
    Quat q = t->rotation();
    if (rb.body_) {
        // Back from being disabled: the transform may have moved meanwhile.
        rb.body_->SetEnabled(true);
        rb.simulated_ = true;
        impl_->Teleport(rb, p.xy(), q);
        return;
    }
    {
        PhysicsHold hold(impl_->hold);
        b2BodyDef def;
        def.type = ToB2(rb.bodyType_);
        def.position = ToB2(p.xy());
        def.angle = AngleOf(q);
        def.linearVelocity = ToB2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * DEG2RAD;
        def.linearDamping = rb.drag_;
        def.angularDamping = rb.angularDrag_;
        def.gravityScale = rb.gravityScale_;
        def.fixedRotation = rb.freezeRotation_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = impl_->world.CreateBody(&def);
        rb.simulated_ = true;
        rb.writtenPos_ = rb.bodyPos_ = rb.prevPos_ = p.xy();
        rb.writtenRot_ = q;
        rb.bodyAngle_ = rb.prevAngle_ = def.angle;
        rb.stamp_ = t->changeStamp();
        rb.depth_ = Depth(t);
        rb.index_ = static_cast<int>(bodies_.size());
        bodies_.push_back(&rb);
        bodyOrderDirty_ = true;

        // Colliders of the subtree that were waiting for this body, or sat on an outer body or
        // on their own static one, move onto it.
        for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>())
            if (c->physics_ == this && c->index_ >= 0 && Impl::FindAttached(*c) == &rb) {
                impl_->Detach(*c);
                impl_->Attach(*c);
            }
        ApplyMass(rb);
    }
    impl_->Flush();
}

void PhysicsWorld::DisableBody(Rigidbody2D& rb) {
    if (!rb.body_ || !rb.simulated_) return;
    if (impl_->DeferIfLocked([this, &rb] {
            if (!rb.isActiveAndEnabled()) DisableBody(rb);
        }))
        return;
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * RAD2DEG;
    rb.simulated_ = false;
    rb.body_->SetEnabled(false);  // ends its contacts
    if (rb.offsetWritten_) {
        rb.transform()->renderOffset = {};
        rb.transform()->renderAngleOffset = 0;
        rb.offsetWritten_ = false;
    }
    impl_->Flush();
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    rb.gone_ = true;
    if (!rb.body_) return;
    if (impl_->DeferIfLocked([this, &rb] { DestroyBody(rb); })) return;
    {
        PhysicsHold hold(impl_->hold);
        std::vector<Collider2D*> riders;
        for (Collider2D* c : colliders_)
            if (c->attached_ == &rb) {
                impl_->Detach(*c);
                riders.push_back(c);
            }
        impl_->world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
        rb.simulated_ = false;
        int i = rb.index_;
        bodies_.erase(bodies_.begin() + i);
        for (size_t k = i; k < bodies_.size(); ++k) bodies_[k]->index_ = static_cast<int>(k);
        rb.index_ = -1;
        // A body removed on its own leaves its colliders in the world: on an outer body, or static.
        for (Collider2D* c : riders) impl_->Attach(*c);
    }
    impl_->Flush();
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
    if (!rb.body_) return;
    if (impl_->DeferIfLocked([this, &rb] { ApplyBodyType(rb); })) return;
    rb.body_->SetType(ToB2(rb.bodyType_));  // ends the body's contacts; they begin again if they may
    ApplyMass(rb);
    impl_->Flush();
}

void PhysicsWorld::ApplyFreezeRotation(Rigidbody2D& rb) {
    if (!rb.body_) return;
    if (impl_->DeferIfLocked([this, &rb] { ApplyFreezeRotation(rb); })) return;
    rb.body_->SetFixedRotation(rb.freezeRotation_);
    ApplyMass(rb);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || rb.bodyType_ != RigidbodyType2D::Dynamic) return;
    if (impl_->DeferIfLocked([this, &rb] { ApplyMass(rb); })) return;
    // Box2D derives mass from density × area; colliders here have no density, so the mass is the
    // body's own and the shapes only give the centre of mass and the inertia, scaled to it.
    // Triggers shape the inertia only when the body has nothing else.
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (int pass = 0; pass < 2 && area == 0.f; ++pass)
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (pass == 0 && f->IsSensor()) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.f);
            area += md.mass;
            center += md.mass * md.center;
            inertia += md.I;
        }
    b2MassData data;
    data.mass = rb.mass_;
    data.center.SetZero();
    data.I = 0;
    if (area > 0.f) {
        data.center = (1.f / area) * center;
        data.I = inertia * (rb.mass_ / area);  // about the body origin, as Box2D takes it
    }
    body->SetMassData(&data);
}

void PhysicsWorld::Impl::Teleport(Rigidbody2D& rb, Vec2 p, const Quat& q) {
    float angle = q == rb.writtenRot_ ? rb.body_->GetAngle() : AngleOf(q);
    rb.body_->SetTransform(ToB2(p), angle);
    if (rb.bodyType_ != RigidbodyType2D::Static) rb.body_->SetAwake(true);
    rb.writtenPos_ = rb.bodyPos_ = rb.prevPos_ = p;
    rb.writtenRot_ = q;
    rb.bodyAngle_ = rb.prevAngle_ = angle;
}

// [SECTION] Colliders

void PhysicsWorld::Impl::BuildFixtures(Collider2D& c, b2Body* body, const ShapeFrame& frame) {
    shapes.clear();
    c.BuildShapes(frame, shapes);
    c.frame_ = frame;
    c.layer_ = c.gameObject()->layer & 31;
    for (const ColliderShape& s : shapes) {
        if (!Usable(s)) continue;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2Shape* shape = s.circle ? static_cast<b2Shape*>(&circle) : &polygon;
        SetShape(shape, s);
        b2FixtureDef def;
        def.shape = shape;
        def.density = 0.f;  // mass is set explicitly (ApplyMass)
        def.friction = c.friction();
        def.restitution = c.bounciness();
        def.isSensor = c.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_.push_back(body->CreateFixture(&def));
    }
}

void PhysicsWorld::Impl::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);  // ends its contacts
    c.fixtures_.clear();
}

void PhysicsWorld::Impl::Attach(Collider2D& c) {
    Rigidbody2D* rb = FindAttached(c);
    c.attached_ = rb;
    c.stamp_ = c.transform()->changeStamp();
    if (rb) {
        ShapeFrame frame;
        if (!rb->body_ || !FrameInBody(*c.transform(), *rb->transform(), frame)) return;  // waits for it
        BuildFixtures(c, rb->body_, frame);
        owner.ApplyMass(*rb);
        return;
    }
    Transform* t = c.transform();
    Vec3 p = t->position();
    Quat q = t->rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(p.xy());
    def.angle = AngleOf(q);
    c.ownBody_ = world.CreateBody(&def);
    c.writtenPos_ = p.xy();
    c.writtenRot_ = q;
    ShapeFrame frame;
    FrameInBody(*t, *t, frame);
    BuildFixtures(c, c.ownBody_, frame);
}

void PhysicsWorld::Impl::Detach(Collider2D& c) {
    Rigidbody2D* rb = c.attached_;
    if (c.ownBody_) {
        world.DestroyBody(c.ownBody_);  // its fixtures and contacts go with it
        c.ownBody_ = nullptr;
        c.fixtures_.clear();
    } else {
        DestroyFixtures(c);
        if (rb) owner.ApplyMass(*rb);
    }
    c.attached_ = nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (impl_->DeferIfLocked([this, &c] {
            if (c.isActiveAndEnabled()) AddCollider(c);
        }))
        return;
    if (c.index_ >= 0) return;
    c.physics_ = this;
    c.tf_ = c.transform();
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    {
        PhysicsHold hold(impl_->hold);
        impl_->Attach(c);
    }
    impl_->Flush();
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.index_ < 0) return;
    if (impl_->DeferIfLocked([this, &c] {
            if (!c.isActiveAndEnabled()) RemoveCollider(c);
        }))
        return;
    {
        PhysicsHold hold(impl_->hold);
        impl_->Detach(c);
        int i = c.index_;
        colliders_[i] = colliders_.back();
        colliders_[i]->index_ = i;
        colliders_.pop_back();
        c.index_ = -1;
    }
    impl_->Flush();
}

void PhysicsWorld::RebuildCollider(Collider2D& c, bool inPlace) {
    if (c.index_ < 0) return;
    if (impl_->DeferIfLocked([this, &c, inPlace] { RebuildCollider(c, inPlace); })) return;
    b2Body* body = impl_->BodyOf(c);
    ShapeFrame frame;
    if (!body || !FrameInBody(*c.transform(), *impl_->BodyTransform(c), frame)) {
        // Not on its body any more (the hierarchy changed): find its new home.
        {
            PhysicsHold hold(impl_->hold);
            impl_->Detach(c);
            impl_->Attach(c);
        }
        impl_->Flush();
        return;
    }
    auto& shapes = impl_->shapes;
    shapes.clear();
    c.BuildShapes(frame, shapes);
    shapes.erase(
        std::remove_if(shapes.begin(), shapes.end(), [](const ColliderShape& s) { return !Usable(s); }),
        shapes.end());
    bool sameKinds = shapes.size() == c.fixtures_.size();
    for (size_t i = 0; sameKinds && i < shapes.size(); ++i)
        sameKinds = shapes[i].circle == (c.fixtures_[i]->GetType() == b2Shape::e_circle);
    if (inPlace && sameKinds && !shapes.empty()) {
        // Same pieces, new geometry (a scale, a flip, a resize): edit the shapes and keep the
        // contacts, so a mob turning round is not a new touch of everything it rests on.
        for (size_t i = 0; i < shapes.size(); ++i) SetShape(c.fixtures_[i]->GetShape(), shapes[i]);
        c.frame_ = frame;
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        if (c.attached_) ApplyMass(*c.attached_);
        return;
    }
    {
        PhysicsHold hold(impl_->hold);
        impl_->DestroyFixtures(c);
        impl_->BuildFixtures(c, body, frame);
        if (c.attached_) ApplyMass(*c.attached_);
    }
    impl_->Flush();
}

void PhysicsWorld::ApplyMaterial(Collider2D& c) {
    if (impl_->DeferIfLocked([this, &c] { ApplyMaterial(c); })) return;
    float friction = c.friction(), restitution = c.bounciness();
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(friction);
        f->SetRestitution(restitution);
        // Existing contacts mixed the old values when they began.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
    }
}

bool PhysicsWorld::ColliderContains(const Collider2D& c, Vec2 p) const {
    for (const b2Fixture* f : c.fixtures_)
        if (FixtureContains(f, ToB2(p), Physics2D::POINT_TOLERANCE)) return true;
    return false;
}

// [SECTION] The step: sync, simulate, write back

void PhysicsWorld::SyncTransforms() {
    if (isLocked()) return;
    {
        PhysicsHold hold(impl_->hold);
        for (size_t i = 0; i < bodies_.size(); ++i) {
            Rigidbody2D& rb = *bodies_[i];
            if (!rb.simulated_) continue;
            Transform* t = rb.tf_;
            const bool touched = t->changeStamp() != rb.stamp_;
            // A transform moves only when it or an ancestor is touched.
            if (!touched && (!t->parent() || ParentKey(t) == rb.parentKey_)) continue;
            rb.parentKey_ = ParentKey(t);
            if (touched) {
                rb.stamp_ = t->changeStamp();
                int d = Depth(t);
                if (d != rb.depth_) {
                    rb.depth_ = d;
                    bodyOrderDirty_ = true;
                }
            }
            Vec3 p = t->position();
            Quat q = t->rotation();
            if (p.xy() != rb.writtenPos_ || !(q == rb.writtenRot_)) impl_->Teleport(rb, p.xy(), q);
        }
        // Index loop: a rebuild may re-home a collider, never remove one.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            Collider2D& c = *colliders_[i];
            Transform* t = c.tf_;
            // Only the last write-back of the body on this very object moved it since: its
            // fixtures moved with the body and nothing needs doing.
            if (const Rigidbody2D* rb = c.attached_;
                rb && rb->tf_ == t && c.stamp_ == rb->writeFrom_ && t->changeStamp() == rb->writeTo_)
                c.stamp_ = t->changeStamp();
            const bool touched = t->changeStamp() != c.stamp_;
            const bool parentMoved = t->parent() && ParentKey(t) != c.parentKey_;
            if (parentMoved) c.parentKey_ = ParentKey(t);
            if (touched) {
                c.stamp_ = t->changeStamp();
                if (Impl::FindAttached(c) != c.attached_) {
                    impl_->Detach(c);
                    impl_->Attach(c);
                    continue;
                }
            }
            if ((c.gameObject()->layer & 31) != c.layer_ && !c.fixtures_.empty()) {
                c.layer_ = c.gameObject()->layer & 31;
                for (b2Fixture* f : c.fixtures_) {
                    f->Refilter();
                    f->GetBody()->SetAwake(true);
                }
            }
            // Pose and shape of an object on its own body change only when it or an ancestor is
            // touched.
            if (!touched && !parentMoved && impl_->BodyTransform(c) == t) continue;
            if (c.ownBody_) {
                Vec3 p = t->position();
                Quat q = t->rotation();
                if (p.xy() != c.writtenPos_ || !(q == c.writtenRot_)) {
                    c.ownBody_->SetTransform(ToB2(p.xy()),
                                             q == c.writtenRot_ ? c.ownBody_->GetAngle() : AngleOf(q));
                    c.writtenPos_ = p.xy();
                    c.writtenRot_ = q;
                }
            }
            if (c.fixtures_.empty() && !c.ownBody_ && !(c.attached_ && c.attached_->body_)) continue;
            ShapeFrame frame;
            if (!FrameInBody(*t, *impl_->BodyTransform(c), frame) || !(frame == c.frame_))
                RebuildCollider(c, true);
        }
    }
    impl_->Flush();
}

void PhysicsWorld::FixedStep(float dt) {
    ++stepCount_;
    impl_->RunDeferred();
    SyncTransforms();
    for (Rigidbody2D* rb : bodies_) {
        rb->prevPos_ = rb->bodyPos_;
        rb->prevAngle_ = rb->bodyAngle_;
    }

    impl_->world.Step(dt, velocityIterations, positionIterations);
    impl_->RunDeferred();

    // Write back, parents before children: a child's local pose is taken against its parent's new one.
    if (bodyOrderDirty_) {
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = static_cast<int>(i);
        bodyOrderDirty_ = false;
    }
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->simulated_ || rb->bodyType_ == RigidbodyType2D::Static) continue;
        b2Vec2 p = rb->body_->GetPosition();
        float a = rb->body_->GetAngle();
        Vec2 pos = FromB2(p);
        if (pos == rb->bodyPos_ && a == rb->bodyAngle_) continue;
        Transform* t = rb->tf_;
        rb->writeFrom_ = t->changeStamp();
        if (pos != rb->bodyPos_) t->SetPosition({pos.x, pos.y, t->position().z});
        if (a != rb->bodyAngle_) t->SetRotation(Quat::EulerZ(a * RAD2DEG));
        rb->bodyPos_ = pos;
        rb->bodyAngle_ = a;
        rb->writtenPos_ = t->position().xy();
        rb->writtenRot_ = t->rotation();
        rb->stamp_ = rb->writeTo_ = t->changeStamp();
        rb->parentKey_ = ParentKey(t);  // parents were written back first
    }
    impl_->DispatchStep(stepCount_);
}

// [SECTION] Contacts

void PhysicsWorld::Impl::Process(std::vector<RawContact>& batch, long long step,
                                 std::vector<ContactEvent>& out) {
    for (const RawContact& r : batch) {
        uint64_t key = Key(r.a, r.b);
        if (r.begin) {
            PairState& st = pairs[key];
            if (st.touching++ > 0) continue;  // another piece of the same pair already touches
            st.sensor = r.sensor;
            st.beganStep = step;
            st.last = r;
            if (r.sensor) {
                st.triggerIndex = static_cast<int>(triggerPairs.size());
                triggerPairs.push_back(key);
            }
            out.push_back({r.sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter, r});
        } else {
            auto it = pairs.find(key);
            if (it == pairs.end()) continue;
            PairState& st = it->second;
            if (--st.touching > 0) continue;
            bool sensor = st.sensor;
            if (st.triggerIndex >= 0) {
                int i = st.triggerIndex;
                triggerPairs[i] = triggerPairs.back();
                pairs[triggerPairs[i]].triggerIndex = i;
                triggerPairs.pop_back();
            }
            pairs.erase(it);
            out.push_back({sensor ? EventKind::TriggerExit : EventKind::CollisionExit, r});
        }
    }
}

namespace {
/// Calls `hook` on the enabled components of the collider's object and, if the collider belongs
/// to a body on another object, of that object too.
template <class F>
void CallOnSide(Collider2D* own, Rigidbody2D* ownBody, F&& hook) {
    SceneObject* o = own->gameObject();
    auto callAll = [&](SceneObject* target) {
        if (!target->activeInHierarchy()) return;
        const auto& list = target->components();
        const size_t n = list.size();  // components added by a hook wait for the next contact
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            Component* comp = list[i].get();
            if (comp->isActiveAndEnabled()) hook(comp);
        }
    };
    callAll(o);
    if (ownBody && ownBody->gameObject() != o) callAll(ownBody->gameObject());
}

Collision2D MakeCollision(const RawContact& r, bool sideA, bool enter) {
    Collision2D c;
    Collider2D* own = sideA ? r.a : r.b;
    Collider2D* other = sideA ? r.b : r.a;
    c.collider = other;
    c.otherCollider = own;
    c.rigidbody = sideA ? r.rbB : r.rbA;
    c.otherRigidbody = sideA ? r.rbA : r.rbB;
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    c.relativeVelocity = sideA ? r.velB - r.velA : r.velA - r.velB;
    if (enter) {
        // Box2D's normal points from A into B; each side reads it from the other into itself.
        Vec2 n = sideA ? -r.normal : r.normal;
        c.contactCount = r.count;
        for (int i = 0; i < r.count; ++i) c.contacts[i] = {r.points[i], n, r.separations[i]};
    }
    return c;
}
}  // namespace

void PhysicsWorld::Impl::Deliver(const ContactEvent& e) {
    const RawContact& r = e.data;
    switch (e.kind) {
        case EventKind::CollisionEnter:
        case EventKind::CollisionExit: {
            bool enter = e.kind == EventKind::CollisionEnter;
            Collision2D forA = MakeCollision(r, true, enter);
            Collision2D forB = MakeCollision(r, false, enter);
            if (enter) {
                CallOnSide(r.a, r.rbA, [&](Component* c) {
                    c->RunHook("OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(forA); });
                });
                CallOnSide(r.b, r.rbB, [&](Component* c) {
                    c->RunHook("OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(forB); });
                });
            } else {
                CallOnSide(r.a, r.rbA, [&](Component* c) {
                    c->RunHook("OnCollisionExit2D", [&] { c->OnCollisionExit2D(forA); });
                });
                CallOnSide(r.b, r.rbB, [&](Component* c) {
                    c->RunHook("OnCollisionExit2D", [&] { c->OnCollisionExit2D(forB); });
                });
            }
            break;
        }
        case EventKind::TriggerEnter:
            CallOnSide(r.a, r.rbA, [&](Component* c) {
                c->RunHook("OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(r.b); });
            });
            CallOnSide(r.b, r.rbB, [&](Component* c) {
                c->RunHook("OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(r.a); });
            });
            break;
        case EventKind::TriggerStay:
            CallOnSide(r.a, r.rbA, [&](Component* c) {
                c->RunHook("OnTriggerStay2D", [&] { c->OnTriggerStay2D(r.b); });
            });
            CallOnSide(r.b, r.rbB, [&](Component* c) {
                c->RunHook("OnTriggerStay2D", [&] { c->OnTriggerStay2D(r.a); });
            });
            break;
        case EventKind::TriggerExit:
            CallOnSide(r.a, r.rbA, [&](Component* c) {
                c->RunHook("OnTriggerExit2D", [&] { c->OnTriggerExit2D(r.b); });
            });
            CallOnSide(r.b, r.rbB, [&](Component* c) {
                c->RunHook("OnTriggerExit2D", [&] { c->OnTriggerExit2D(r.a); });
            });
            break;
    }
}

void PhysicsWorld::Impl::DeliverList(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) Deliver(e);
}

namespace {
struct DispatchGuard {
    bool& flag;
    explicit DispatchGuard(bool& f) : flag(f) { flag = true; }
    ~DispatchGuard() { flag = false; }
};
}  // namespace

void PhysicsWorld::Impl::Drain(long long step) {
    std::vector<ContactEvent> events;
    while (!raw.empty()) {
        std::vector<RawContact> batch = std::move(raw);
        raw.clear();
        events.clear();
        Process(batch, step, events);
        DeliverList(events);  // hooks may end more contacts: the loop takes them too
    }
}

void PhysicsWorld::Impl::Flush() {
    // Contacts that end outside the step (a collider disabled, a body removed or retyped) are
    // dispatched at once, while both objects still exist.
    if (hold > 0 || dispatching || world.IsLocked() || raw.empty()) return;
    DispatchGuard guard(dispatching);
    Drain(owner.stepCount_);
}

void PhysicsWorld::Impl::DispatchStep(long long step) {
    DispatchGuard guard(dispatching);
    Drain(step);
    // Stay: at every step after the enter while the pair overlaps.
    std::vector<uint64_t> stays;
    for (uint64_t key : triggerPairs)
        if (pairs[key].beganStep != step) stays.push_back(key);
    for (uint64_t key : stays) {
        Drain(step);  // a pair a hook just ended gets its exit, not a stay
        auto it = pairs.find(key);
        if (it != pairs.end()) Deliver({EventKind::TriggerStay, it->second.last});
    }
    Drain(step);
}

void PhysicsWorld::Impl::Purge(const Collider2D* c) {
    raw.erase(
        std::remove_if(raw.begin(), raw.end(), [c](const RawContact& r) { return r.a == c || r.b == c; }),
        raw.end());
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.last.a == c || it->second.last.b == c) {
            if (it->second.triggerIndex >= 0) {
                int i = it->second.triggerIndex;
                triggerPairs[i] = triggerPairs.back();
                if (triggerPairs[i] != it->first) pairs[triggerPairs[i]].triggerIndex = i;
                triggerPairs.pop_back();
            }
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::ForgetCollider(Collider2D& c) {
    if (c.index_ < 0) return;
    PhysicsHold hold(impl_->hold);
    impl_->Detach(c);
    impl_->Purge(&c);
    int i = c.index_;
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = i;
    colliders_.pop_back();
    c.index_ = -1;
    c.physics_ = nullptr;
}

void PhysicsWorld::ForgetBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    PhysicsHold hold(impl_->hold);
    for (Collider2D* c : colliders_)
        if (c->attached_ == &rb) {
            impl_->Detach(*c);
            impl_->Purge(c);
        }
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.simulated_ = false;
    bodies_.erase(bodies_.begin() + rb.index_);
    for (size_t k = 0; k < bodies_.size(); ++k) bodies_[k]->index_ = static_cast<int>(k);
    rb.index_ = -1;
    rb.physics_ = nullptr;
}

// [SECTION] Queries

namespace {

class AabbCollector : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

class RayCollector : public b2RayCastCallback {
public:
    RayCollector(int mask, bool triggers, bool all, std::vector<RaycastHit2D>& hits)
        : mask_(mask), triggers_(triggers), all_(all), hits_(hits) {}
    float length = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask_, triggers_)) return -1.f;  // look through it
        for (RaycastHit2D& h : hits_)
            if (h.collider == c) {
                if (fraction < h.fraction) Fill(h, point, normal, fraction);
                return all_ ? 1.f : fraction;
            }
        if (!all_ && !hits_.empty()) {
            // Closest only: keep the one hit, nearer pieces replace it.
            if (fraction < hits_[0].fraction) {
                hits_[0].collider = c;
                Fill(hits_[0], point, normal, fraction);
            }
            return hits_[0].fraction;
        }
        RaycastHit2D h;
        h.collider = c;
        Fill(h, point, normal, fraction);
        hits_.push_back(h);
        return all_ ? 1.f : fraction;
    }

private:
    void Fill(RaycastHit2D& h, const b2Vec2& point, const b2Vec2& normal, float fraction) const {
        h.point = FromB2(point);
        h.normal = FromB2(normal);
        h.fraction = fraction;
        h.distance = fraction * length;
    }
    int mask_;
    bool triggers_, all_;
    std::vector<RaycastHit2D>& hits_;
};

void FillBodyAndTransform(RaycastHit2D& h) {
    h.rigidbody = h.collider->attachedRigidbody();
    h.transform = h.collider->transform();
}

}  // namespace

void PhysicsWorld::Cast(Vec2 start, Vec2 end, int layerMask, bool queryTriggers, bool all,
                        std::vector<RaycastHit2D>& out) {
    out.clear();
    Vec2 d = end - start;
    float length = d.Length();
    Vec2 dir = length > 0.f ? d / length : Vec2{};

    // Box2D does not report a shape the segment starts in (or on): test the start point first.
    std::vector<Collider2D*> inside;
    OverlapPoint(start, layerMask, queryTriggers, all, inside);
    for (Collider2D* c : inside) {
        RaycastHit2D h;
        h.point = start;
        h.normal = -dir;
        h.collider = c;
        out.push_back(h);
    }
    if ((all || out.empty()) && length > 1e-6f) {
        RayCollector ray(layerMask, queryTriggers, all, out);
        ray.length = length;
        impl_->world.RayCast(&ray, ToB2(start), ToB2(end));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    if (!all && out.size() > 1) out.resize(1);
    for (RaycastHit2D& h : out) FillBodyAndTransform(h);
}

void PhysicsWorld::OverlapPoint(Vec2 p, int layerMask, bool queryTriggers, bool all,
                                std::vector<Collider2D*>& out) {
    out.clear();
    const float tol = Physics2D::POINT_TOLERANCE;
    AabbCollector near;
    b2AABB box;
    box.lowerBound = ToB2(p - Vec2{tol, tol});
    box.upperBound = ToB2(p + Vec2{tol, tol});
    impl_->world.QueryAABB(&near, box);
    for (b2Fixture* f : near.found) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, layerMask, queryTriggers) || !FixtureContains(f, ToB2(p), tol)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        out.push_back(c);
        if (!all) return;
    }
}

void PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask, bool queryTriggers, bool all,
                                 std::vector<Collider2D*>& out) {
    out.clear();
    if (!(radius >= 0.f)) return;
    const float tol = Physics2D::POINT_TOLERANCE;
    AabbCollector near;
    b2AABB box;
    box.lowerBound = ToB2(center - Vec2{radius + tol, radius + tol});
    box.upperBound = ToB2(center + Vec2{radius + tol, radius + tol});
    impl_->world.QueryAABB(&near, box);
    b2CircleShape probe;
    probe.m_p.SetZero();
    probe.m_radius = radius;
    b2Transform probeXf(ToB2(center), b2Rot(0.f));
    for (b2Fixture* f : near.found) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, layerMask, queryTriggers)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        // Distance between the cores (no Box2D skin on polygons), then the radii by hand.
        b2DistanceInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&probe, 0);
        in.transformA = f->GetBody()->GetTransform();
        in.transformB = probeXf;
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput result;
        b2Distance(&result, &cache, &in);
        float reach = radius + tol + (f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.f);
        if (result.distance > reach) continue;
        out.push_back(c);
        if (!all) return;
    }
}

// [SECTION] Interpolation

void PhysicsWorld::Animate(float, float) {
    const Time::State& time = Time::state();
    float f = time.fixedDeltaTime > 0.f
                  ? Clamp01(static_cast<float>(time.fixedAccumulator / time.fixedDeltaTime))
                  : 1.f;
    for (Rigidbody2D* rb : bodies_) {
        Transform* t = rb->tf_;
        // Moved by game code since the step: drawn where it was put until the next step.
        const bool moved = t->changeStamp() != rb->stamp_;
        if (rb->interpolation_ != RigidbodyInterpolation2D::Interpolate || !rb->simulated_ || moved) {
            if (rb->offsetWritten_) {
                t->renderOffset = {};
                t->renderAngleOffset = 0;
                rb->offsetWritten_ = false;
            }
            continue;
        }
        // Drawn between the last two steps: at the previous pose right after a step, reaching the
        // current one just before the next.
        Vec2 drawn = rb->prevPos_ + (rb->bodyPos_ - rb->prevPos_) * f;
        Vec3 offset{drawn - rb->bodyPos_, 0};
        if (Transform* parent = t->parent())
            offset = parent->InverseTransformPoint(Vec3{drawn, 0}) -
                     parent->InverseTransformPoint(Vec3{rb->bodyPos_, 0});
        t->renderOffset = offset;
        t->renderAngleOffset = (rb->prevAngle_ - rb->bodyAngle_) * (1.f - f) * RAD2DEG;
        rb->offsetWritten_ = true;
    }
}

}  // namespace pepper
