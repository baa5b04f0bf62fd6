/*
 * Holds the settings of a body and mirrors them onto a Box2D body while one exists. Simple values
 * such as damping and velocity go straight to the body, while type, mass and frozen rotation go
 * through PhysicsWorld. Enabling fetches the physics module, and the other lifecycle methods hand
 * the component back to it. Getters of simulated state read the live body and otherwise fall back
 * to stored fields or the transform. Angles are degrees outside and radians in Box2D, converted
 * here.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/physics/PhysicsWorld.h"

namespace pepper {

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& f) {
    using R = Rigidbody2D;
    // Values pass through the setters, so their clamps and body updates apply. bodyType and
    // isKinematic write the same field: setting isKinematic to false turns a Static body into a
    // Dynamic one.
    f.Property<RigidbodyType2D>(
         "bodyType", [](const R& r) { return r.bodyType(); },
         [](R& r, const RigidbodyType2D& v) { r.SetBodyType(v); })
        .Property<bool>(
            "isKinematic", [](const R& r) { return r.isKinematic(); },
            [](R& r, const bool& v) { r.SetIsKinematic(v); })
        .Property<float>(
            "mass", [](const R& r) { return r.mass(); }, [](R& r, const float& v) { r.SetMass(v); },
            Range::Positive(1e6))
        .Property<float>(
            "drag", [](const R& r) { return r.drag(); }, [](R& r, const float& v) { r.SetDrag(v); },
            Range::NonNegative(1e4))
        .Property<float>(
            "angularDrag", [](const R& r) { return r.angularDrag(); },
            [](R& r, const float& v) { r.SetAngularDrag(v); }, Range::NonNegative(1e4))
        .Property<float>(
            "gravityScale", [](const R& r) { return r.gravityScale(); },
            [](R& r, const float& v) { r.SetGravityScale(v); }, Range::Between(-1000, 1000))
        .Property<bool>(
            "freezeRotation", [](const R& r) { return r.freezeRotation(); },
            [](R& r, const bool& v) { r.SetFreezeRotation(v); })
        .Property<RigidbodyInterpolation2D>(
            "interpolation", [](const R& r) { return r.interpolation(); },
            [](R& r, const RigidbodyInterpolation2D& v) { r.SetInterpolation(v); })
        .Property<Vec2>(
            "velocity", [](const R& r) { return r.velocity(); },
            [](R& r, const Vec2& v) { r.SetVelocity(v); }, Range::Between(-1e4, 1e4))
        .Property<bool>(
            "enabled", [](const R& r) { return r.enabled(); }, [](R& r, const bool& v) { r.SetEnabled(v); });
}

namespace {
b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Only a body that is still attached has to be removed, and this route dispatches no
    // callbacks.
    if (physics_ && body_) physics_->ForgetBody(*this);
}

void Rigidbody2D::OnEnable() {
    // OnDisable does not reset this pointer itself, so it must not be read as a sign that the
    // component is enabled.
    physics_ = &gameObject()->world()->Module<PhysicsWorld>();
    physics_->EnableBody(*this);
}

void Rigidbody2D::OnDisable() {
    // The pointer is null if the component was never enabled.
    if (physics_) physics_->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (physics_) physics_->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Applying a type ends the body's contacts, so an unchanged type must not get that far.
    if (type == bodyType_) return;
    // Stored first, because ApplyBodyType receives only the component and has to find the new type
    // in it.
    bodyType_ = type;
    if (physics_) physics_->ApplyBodyType(*this);
}

void Rigidbody2D::SetMass(float mass) {
    // Written so that NaN also fails the comparison and becomes MIN_MASS, as 0 and negative masses
    // do.
    mass_ = mass > MIN_MASS ? mass : MIN_MASS;
    if (physics_) physics_->ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative values and NaN become 0, so damping cannot add speed.
    drag_ = drag > 0.f ? drag : 0.f;
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag > 0.f ? drag : 0.f;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not wake a body when its gravity scale changes; a sleeping one would stay
        // where it is. Only dynamic bodies respond to gravity.
        if (bodyType_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (physics_) physics_->ApplyFreezeRotation(*this);
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode) {
    interpolation_ = mode;
}

Vec2 Rigidbody2D::velocity() const {
    // Without a body, the last value set is reported.
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    // Box2D ignores this on a static body and wakes others only if the velocity is not zero.
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * RAD2DEG : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // For example, 180 degrees/s reaches Box2D as about 3.14 rad/s, and angularVelocity() converts
    // it back.
    if (body_) body_->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform()->position2D();
    // This is the simulated position, without any render offset from interpolation.
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * RAD2DEG : transform()->rotation().ZAngle();
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.f;
    // Box2D reports the inertia about the body origin.
    b2Vec2 c = body_->GetLocalCenter();
    // Parallel axis theorem: with mass 2, the centre at (3, 0) and a reported inertia of 20, the
    // result is 20 - 2 × 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    // With no body there is no mass data, so the object's origin stands in.
    if (!body_) return transform()->position2D();
    const b2Vec2& c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // A push on a body that is not simulated is dropped, not kept for later.
    if (!body_ || !simulated_) return;
    // With mass 2, an impulse of 6 changes the velocity by 3 at once; a force of 6 adds about 0.06
    // over a 0.02 s step. The `true` arguments wake the body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (!body_ || !simulated_) return;
    // The turn comes from the lever arm between the point and the centre of mass; at the centre
    // itself this acts like AddForce.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(point), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(point), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !simulated_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the forces and torques gathered for the next step.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
    // Without a body this is false, so IsAwake() returns true even for a component that has no
    // body.
    return body_ && !body_->IsAwake();
}

}  // namespace pepper
