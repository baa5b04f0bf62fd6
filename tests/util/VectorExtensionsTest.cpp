/*
 * Checks the conversions between Vec2 and Vec3 and the tolerant comparison EqualTo. To2D drops z,
 * and To3D sets it to 0. Each comparison case runs with both arguments in 3D, both in 2D, and
 * mixed either way, and the four answers must agree.
 */
#include "util/VectorExtensions.h"

#include <gtest/gtest.h>

namespace pepper {
namespace {

TEST(VectorExtensionsTest, ConvertsBetween2DAnd3D) {
    EXPECT_EQ(To2D(Vec3(1.5f, -2.f, 7.f)), Vec2(1.5f, -2.f));
    EXPECT_EQ(To3D(Vec2(1.5f, -2.f)), Vec3(1.5f, -2.f, 0.f));
}

struct EqualCase {
    Vec3 a, b;
    bool equal;
};
// The cases place the tolerance between 0.0009 and 0.0011 on one axis.
constexpr EqualCase EQUAL_CASES[] = {
    {{1, 2, 0}, {1, 2, 0}, true},
    {{0, 0, 0}, {0.0009f, 0, 0}, true},
    {{0, 0, 0}, {0.0011f, 0, 0}, false},
    {{0, 0, 0}, {0, -0.0011f, 0}, false},
    {{0, 0, 0}, {0.0006f, 0.0006f, 0}, true},   // 0.00085 apart
    {{0, 0, 0}, {0.0008f, 0.0008f, 0}, false},  // each axis within 0.001, but 0.00113 apart
    {{5, 5, -10}, {5, 5, 10}, true},            // z is not part of the distance
};

TEST(VectorExtensionsTest, EqualToComparesThe2DDistance) {
    for (const auto& c : EQUAL_CASES) {
        SCOPED_TRACE(testing::Message() << "(" << c.b.x << ", " << c.b.y << ", " << c.b.z << ")");
        EXPECT_EQ(EqualTo(c.a, c.b), c.equal);
        EXPECT_EQ(EqualTo(To2D(c.a), To2D(c.b)), c.equal);
        EXPECT_EQ(EqualTo(c.a, To2D(c.b)), c.equal);
        EXPECT_EQ(EqualTo(To2D(c.a), c.b), c.equal);
    }
}

}  // namespace
}  // namespace pepper
