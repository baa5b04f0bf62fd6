/*
 * Checks the level's static helpers: placing the character on the ground under a given point,
 * reading the number out of a scene name, and turning a number into a display name. Only the
 * placement test needs a world, since the ground has to be found among its colliders.
 */
#include "play/Level.h"

#include <gtest/gtest.h>

#include "play/GameState.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

TEST(LevelTest, CharacterStartsOnTheGroundBelowThePlaceholderCamera) {
    test::GameTestWorld env;
    env.Block({0, -5}, {20, 2}, "Floor");  // 2 high, centred at y = −5
    env.Step();
    // The floor's top is at −5 + 1 = −4, and the 0.5 passed in lifts the result to −3.5.
    Vec3 onFloor = Level::StartPosition({3, 10, -10}, 0.5f);
    EXPECT_NEAR(onFloor.x, 3, 1e-5);
    EXPECT_NEAR(onFloor.y, -3.5f, 1e-5);
    EXPECT_FLOAT_EQ(onFloor.z, -10) << "z is the placeholder's";
    // The floor spans x from −10 to 10, so there is nothing below x = 30.
    Vec3 overVoid = Level::StartPosition({30, 10, -10}, 0.5f);
    EXPECT_EQ(overVoid, (Vec3{30, 10, -10})) << "above empty space: the placeholder's own position";
}

TEST(LevelTest, LevelNumbersAndNames) {
    EXPECT_EQ(Level::ParseLevelNumber("level12"), 12);
    EXPECT_EQ(Level::ParseLevelNumber("level0"), 0);
    EXPECT_THROW(Level::ParseLevelNumber("levelx"), std::invalid_argument);
    EXPECT_THROW(Level::ParseLevelNumber("Main"), std::invalid_argument);
    struct NameCase {
        int level;
        const char* name;
    };
    // Levels from 1 up are grouped in tens: 11 gives group (11 − 1) / 10 + 1 = 2 and place (11 −
    // 1) % 10 + 1 = 1. Level 0 has its own name.
    for (auto c : {NameCase{0, "Infinite Level"}, NameCase{1, "Level 1 - 1"}, NameCase{10, "Level 1 - 10"},
                   NameCase{11, "Level 2 - 1"}, NameCase{40, "Level 4 - 10"}})
        EXPECT_EQ(GameState::GetLevelName(c.level), c.name) << c.level;
}

}  // namespace
}  // namespace pepper
