#pragma once
// A curve of Hermite keys: between two keys the value follows the cubic Hermite spline set by the
// left key's out-tangent and the right key's in-tangent (slopes in value per unit of time);
// outside the keys it holds the first or last value. An infinite tangent on either side of a
// segment makes it a step: the segment holds its left value.
//
// Content declares a curve as {"keys": [[time, value, inTangent, outTangent], ...]} (a key of two
// numbers has flat tangents); see AnimationFields.h.

#include <vector>

namespace pepper {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys are sorted by time; keys at the same time keep their order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The straight line from (t0, v0) to (t1, v1), flat outside it.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value `v` over [t0, t1].
    static AnimationCurve Constant(float t0, float t1, float v);
    /// From (t0, v0) to (t1, v1) with flat tangents at both ends (smoothstep shaped).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The value at `time`: 0 without keys, the key's value with one key.
    float Evaluate(float time) const;

    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the last key (0 without keys).
    float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace pepper
