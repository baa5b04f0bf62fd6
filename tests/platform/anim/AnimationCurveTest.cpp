/*
 * Evaluates curves built from timed keys and compares the results with values worked out by hand.
 * A key is {time, value, tangent into the key, tangent out of it}: inside a segment the result
 * comes from the left key's value and outgoing tangent and the right key's value and incoming
 * tangent, and outside the keys the nearest end value holds. A second test builds a curve key by
 * key and checks that the order of insertion does not matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/AnimationCurve.h"

namespace pepper {
namespace {

// As an outgoing tangent it turns the segment into a step, which keeps the left value until the
// right key's time.
constexpr float INF = std::numeric_limits<float>::infinity();

struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutsideTheKeys) {
    const AnimationCurve flash({{0, 0, 0, 4}, {1, 0, -4, 0}});  // 4t(1 − t)
    const AnimationCurve square({{0, 0, 0, 0}, {1, 1, 2, 2}});  // t²
    const CurveCase cases[] = {
        {"4t(1-t) at 0", flash, 0.f, 0.f},
        {"4t(1-t) at 0.25", flash, 0.25f, 0.75f},
        {"4t(1-t) peaks at 0.5", flash, 0.5f, 1.f},
        {"4t(1-t) at 0.9", flash, 0.9f, 0.36f},
        {"4t(1-t) back to 0 at 1", flash, 1.f, 0.f},
        {"clamped before the first key", flash, -1.f, 0.f},
        {"clamped after the last key", flash, 3.f, 0.f},
        {"t^2 at 0.3", square, 0.3f, 0.09f},
        {"t^2 at 0.5", square, 0.5f, 0.25f},
        {"t^2 holds 1 after the end", square, 1.5f, 1.f},
        // The tangent is a slope per second: over a 2 s segment it counts twice.
        {"tangents scale with the segment length", AnimationCurve({{0, 0, 0, 1}, {2, 0, 0, 0}}), 1.f, 0.25f},
        {"an infinite tangent holds the left value", AnimationCurve({{0, 1, 0, INF}, {1, 2, 0, 0}}), 0.99f,
         1.f},
        {"the step lands at the right key", AnimationCurve({{0, 1, 0, INF}, {1, 2, 0, 0}}), 1.f, 2.f},
        {"Linear", AnimationCurve::Linear(0, 2, 2, 4), 1.f, 3.f},
        {"Linear flat after", AnimationCurve::Linear(0, 2, 2, 4), 5.f, 4.f},
        {"Constant", AnimationCurve::Constant(0, 1, 5), 0.4f, 5.f},
        {"EaseInOut is smoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"EaseInOut midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"one key", AnimationCurve({{3, 7, 1, 1}}), 0.f, 7.f},
        {"no keys", AnimationCurve(), 1.f, 0.f},
        {"keys given out of order are sorted", AnimationCurve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

// AddKey returns the index where the key ends up: 2 s goes in at 0, 0 s goes in front of it at 0,
// and 1 s lands between them at 1.
TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({2, 4, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({1, 1, 0, 0}), 1);
    EXPECT_FLOAT_EQ(c.endTime(), 2.f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 1.f);
}

}  // namespace
}  // namespace pepper
