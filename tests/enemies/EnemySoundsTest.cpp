// What the fight sounds like: each kind's ids, played as its blows, launches and deaths happen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/FireKinds.h"
#include "enemies/SimpleBananas.h"
#include "fx/AudioTestWorld.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using Arena = test::BasicEnemyArena<test::AudioTestWorld>;

// Searches the whole play history by event path, so a sound counts however long ago it started and
// whether or not it has ended.
bool Played(Sounds sound) {
    const std::string path(SoundExtensions::GetPath(sound));
    const auto history = Audio().History();
    return std::any_of(history.begin(), history.end(),
                       [&](const AudioPlayRecord& r) { return r.path == path; });
}
// A record's stopTime stays negative until that play has stopped, so this is true once at least
// one play of the sound has ended.
bool Stopped(Sounds sound) {
    const std::string path(SoundExtensions::GetPath(sound));
    const auto history = Audio().History();
    return std::any_of(history.begin(), history.end(),
                       [&](const AudioPlayRecord& r) { return r.path == path && r.stopTime >= 0; });
}

TEST(EnemySoundsTest, ALaunchedMobLoopsUntilItBurstsThenPlaysItsHitDeathAndCombo) {
    Arena a;
    a.PlacePlayer({0, -30});
    a.env.Block({10, 0}, {1, 20}, "Wall");
    Mob* m = a.Spawn<Raroruvudev>({0, 0});
    a.env.Step();
    // The loop is expected as soon as SetProjectile has run, which is why it is checked before the
    // next step. At 60 units per second the mob covers 1.2 units a frame, so 20 frames are ample
    // to reach the wall's near face at 9.5.
    m->SetProjectile();
    m->r2D->SetVelocity({60, 0});
    EXPECT_TRUE(Played(Sounds::raroruvudevProj));
    a.env.Step(20);
    EXPECT_TRUE(Played(Sounds::raroruvudevHit)) << "a launched mob not kicked by the character";
    EXPECT_TRUE(Played(Sounds::raroruvudevExplose));
    EXPECT_TRUE(Played(Sounds::uiScoreCombo));
    EXPECT_TRUE(Stopped(Sounds::raroruvudevProj)) << "its loop ends with it";
}

TEST(EnemySoundsTest, AMissileLoopsInFlightAndBurstsWithItsOwnSound) {
    Arena a;
    a.PlacePlayer({0, -30});
    a.env.Block({6, 0}, {1, 20}, "Wall");
    // At 30 units per second the missile moves 0.6 a frame. After two frames it is still well
    // short of the wall face at 5.5, so its loop can be checked before the burst.
    a.ShotWith<HomingFire>({0, 0}, 0, [](HomingFire& f) { f.startSpeed = f.speed = 30; });
    a.env.Step(2);
    EXPECT_TRUE(Played(Sounds::bananacopterMissile));
    a.env.Step(20);
    EXPECT_TRUE(Played(Sounds::bananacopterMissileExplose));
    EXPECT_TRUE(Stopped(Sounds::bananacopterMissile));
}

}  // namespace
}  // namespace pepper
