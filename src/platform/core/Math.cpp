/*
 * Implements the quaternion conversions, interpolation and damped smoothing that are too long for
 * the header. Euler() and EulerAngles() share one rotation order and must change together. The
 * rotation code expects unit quaternions.
 */
#include "platform/core/Math.h"

namespace pepper {

namespace {
// fmod keeps the sign, so -30 becomes 330. A tiny negative value can round up to exactly 360 when
// 360 is added; the last test turns that into 0.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}
}  // namespace

Quat Quat::Euler(float ex, float ey, float ez) {
    // Rotations apply about z first, then x, then y: q = qy * qx * qz.
    Quat qx{std::sin(ex * DEG2RAD * 0.5f), 0, 0, std::cos(ex * DEG2RAD * 0.5f)};
    Quat qy{0, std::sin(ey * DEG2RAD * 0.5f), 0, std::cos(ey * DEG2RAD * 0.5f)};
    Quat qz = EulerZ(ez);
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): decompose q = qy * qx * qz.
    float sinX = 2.f * (w * x - y * z);
    sinX = Clamp(sinX, -1.f, 1.f);
    float ex, ey, ez;
    // Near 90 degrees about x, the y and z turns share an axis and cannot be told apart. The whole
    // turn goes to y and z becomes 0: Euler(90, 30, 10) comes back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * RAD2DEG;
        ez = 0.f;
    } else {
        ex = std::asin(sinX) * RAD2DEG;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * RAD2DEG;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * RAD2DEG;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float Quat::ZAngle() const {
    if (x == 0.f && y == 0.f) return Wrap360(2.f * std::atan2(z, w) * RAD2DEG);
    return EulerAngles().z;
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q*, expanded.
    float tx = 2.f * (y * v.z - z * v.y);
    float ty = 2.f * (z * v.x - x * v.z);
    float tz = 2.f * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b picks the shorter arc.
    if (cosom < 0.f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations the sine approaches zero and the division breaks down, so plain
    // linear weights are used and the result is normalised below.
    if (1.f - cosom > 1e-6f) {
        float omega = std::acos(Clamp(cosom, -1.f, 1.f));
        float sinom = std::sin(omega);
        s0 = std::sin((1.f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.f - t;
        s1 = t;
    }
    Quat r{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
    float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return len > 0.f ? Quat{r.x / len, r.y / len, r.z / len, r.w / len} : Quat{};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: a smoothTime of 0.5 and a step of 0.25 give x = 1
    // and a decay of about 0.368.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Moves the working target closer when the distance was limited; originalTo keeps the real one
    // for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float len = change.Length();
    // Limits the length rather than each axis, so the direction of travel is kept.
    if (len > maxChange && len > 0.f) change = change / len * maxChange;
    target = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;
    Vec3 toTarget = originalTo - current;
    Vec3 past = output - originalTo;
    // A positive dot product means the output lies beyond the target along the direction of
    // travel, so it snaps to the target and the velocity becomes zero.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.f) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : Vec3{};
    }
    return output;
}

}  // namespace pepper
