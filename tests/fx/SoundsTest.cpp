/*
 * Pins the table of sound ids: their numbers, event paths and parseable names. The first test
 * needs the table alone, while the second loads the game's banks and looks up the path of each id.
 */
#include "fx/Sounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"

namespace pepper {
namespace {

TEST(SoundsTest, IdsAreConsecutiveAndKeepTheirBankKeysAsSpelled) {
    EXPECT_EQ(SOUND_COUNT, 146);
    EXPECT_EQ(static_cast<int>(Sounds::uiPlaceHolder), 0);
    EXPECT_EQ(static_cast<int>(Sounds::musicMenu), 135);
    // Ids start at 0, so the last one is SOUND_COUNT - 1 = 145.
    EXPECT_EQ(static_cast<int>(Sounds::musicJingleNewWorld), 145);
    // The path, not the member name, is the bank key.
    EXPECT_EQ(SoundExtensions::GetPath(Sounds::bananapichonMove),
              "event:/Banana/Bananapichon/bananpichonMove");
    EXPECT_EQ(SoundExtensions::GetPath(Sounds::banazaiProj), "event:/Banana/Banazai/bananzaiVoiProjj");
    // One past the last id gives an empty path.
    EXPECT_EQ(SoundExtensions::GetPath(static_cast<Sounds>(SOUND_COUNT)), "");
    EXPECT_EQ(SoundExtensions::Parse("psHitWall"), Sounds::psHitWall);
    EXPECT_EQ(SoundExtensions::Parse("PsHitWall"), std::nullopt);

    std::set<std::string_view> paths;
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const auto sound = static_cast<Sounds>(i);
        // The round trip also shows that names are unique: of two ids sharing a name, Parse could
        // return only one. The insert below does the same for paths, as it reports false on a
        // duplicate.
        EXPECT_EQ(SoundExtensions::Parse(SoundExtensions::GetName(sound)), sound);
        EXPECT_TRUE(paths.insert(SoundExtensions::GetPath(sound)).second) << SoundExtensions::GetName(sound);
    }
}

TEST(SoundsTest, EveryIdHasAnEventInTheGamesBanks) {
    auto audio = AudioSystem::OpenNull();
    audio->LoadBanks(Assets::root() / "audio");
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const auto sound = static_cast<Sounds>(i);
        // Not fatal, so a single run lists all the ids without an event.
        EXPECT_TRUE(audio->HasEvent(SoundExtensions::GetPath(sound)))
            << "Sounds::" << SoundExtensions::GetName(sound) << " (" << SoundExtensions::GetPath(sound)
            << ") has no event in assets/audio";
    }
}

}  // namespace
}  // namespace pepper
