/*
 * Defines the sound ids from a single list that is expanded several times with different macros.
 * One expansion makes the members of `Sounds`, another adds up SOUND_COUNT, and Sounds.cpp makes
 * its table of names and paths from a third, so an entry added to the list reaches all of them at
 * once. SoundExtensions is the way from an id to its name or path and from a name back to its id.
 * Content may hold either the name or the number of an id, so both the spelling of a member and
 * its position in the list matter outside the code.
 */
#pragma once
// Every sound the game plays, by id, with the event path the sound banks know it by. The paths
// are the banks' keys exactly as written there, odd spellings included; ids are consecutive from 0.

#include <optional>
#include <string_view>

namespace pepper {

// X(member, path) for each id, in id order.
// clang-format off
#define PEPPER_SOUNDS(X) \
    /* interface */ \
    X(uiPlaceHolder, "event:/UI/Uis_placeHolder") \
    X(uiGameStart, "event:/UI/Uis_GameStart") \
    X(uiGamePause, "event:/UI/Uis_GamePause") \
    X(uiGrab, "event:/Player/_generic/playerGrabEnemie") \
    X(uiScoreCombo, "event:/UI/Uis_Combo") \
    X(uiScoreBlink, "event:/UI/Uis_ScoreBlink") \
    X(uiScoreMax, "event:/UI/Uis_ScoreMax") \
    X(uiScoreComplete, "event:/UI/Uis_ScoreComplete") \
    X(uiBanana, "event:/UI/Uis_ScoreBanana") \
    X(uiMobLeft, "event:/UI/Uis_MobLeft") \
    X(uiBananaIntro, "event:/UI/Uis_BananaIntro") \
    X(uiCurrentWaveIn, "event:/UI/Uis_CurrentWaveIn") \
    X(uiCurrentWaveOut, "event:/UI/Uis_CurrentWaveOut") \
    X(uiBtnStart, "event:/UI/Uis_BtnGameStart") \
    X(uiBtnHome, "event:/UI/Uis_BtnHome") \
    X(uiBtnScroll, "event:/UI/Uis_BtnScroll") \
    X(uiBtnScrollNo, "event:/UI/Uis_BtnScrollNo") \
    X(uiBtnValidation, "event:/UI/Uis_BtnValidation") \
    X(uiBtnRetry, "event:/UI/Uis_BtnRetry") \
    X(uiBtnGameCenter, "event:/UI/Uis_BtnGameCenter") \
    X(uiGrobSelection, "event:/UI/Uis_GrobSelection") \
    X(uiBtnLevel, "event:/UI/Uis_BtnLevel") \
    X(uiPannelGrobs, "event:/UI/Uis_PannelGrobs") \
    X(uiPannelOpen, "event:/UI/Uis_PannelSideOpen") \
    X(uiPannelClose, "event:/UI/Uis_PannelSideClose") \
    X(uiVictoryScore, "event:/UI/Uis_VictoryScore") \
    X(uiVictoryScoreEnd, "event:/UI/Uis_VictoryScoreEnd") \
    X(uiVictoryTime, "event:/UI/Uis_VictoryTime") \
    X(uiVictoryTimeEnd, "event:/UI/Uis_VictoryTimeEnd") \
    X(uiVictoryPannelClose, "event:/UI/Uis_VictoryPannelClose") \
    X(uiVictoryPannelOpen, "event:/UI/Uis_VictoryPannelOpen") \
    X(uiVictoryNewRecord, "event:/UI/Uis_VictoryNewRecord") \
    X(uiVictoryCrownNew, "event:/UI/Uis_VictoryCrownNew") \
    X(uiVictoryCrownAdd, "event:/UI/Uis_VictoryCrownAdd") \
    X(uiVictoryReward, "event:/UI/Uis_VictoryReward") \
    X(uiVictoryDrumroll, "event:/UI/Uis_VictoryDrumroll") \
    X(uiVictoryDrumrollEnd, "event:/UI/Uis_VictoryDrumrollEnd") \
    X(uiVictoryRewardEnd, "event:/UI/Uis_VictoryRewardEnd") \
    X(uiTutoWaitingPlayer, "event:/UI/Uis_TutoWaitingPlayer") \
    X(uiTutoActionPlayer, "event:/UI/Uis_TutoPlayerAction") \
    X(uiPowerFeedback, "event:/UI/Uis_PowerAvailable") \
    X(uiGameTransition, "event:/UI/Uis_GameTransition") \
    /* arena ambience */ \
    X(envBumper, "event:/Ambience/envBumperA") \
    X(envPortal, "event:/Ambience/envPortal") \
    X(envElectricTrap, "event:/Ambience/envElectricTrap") \
    /* character actions shared by every character */ \
    X(psBoost, "event:/Player/_generic/playerBoost") \
    X(psTongue, "event:/Player/_generic/playerTongue") \
    X(psTransform, "event:/Player/_generic/playerTransform") \
    X(psHitWall, "event:/Player/_generic/playerHitWall") \
    /* character voices and powers (0 PepperSnap, 1 ChiliSnap, 2 GingerSnap, 3 RoseSnap) */ \
    X(psLastPunch, "event:/Player/PepperSnap/playerPsLastPunch") \
    X(psDeath, "event:/Player/PepperSnap/playerPsDeath") \
    X(psPowerShockwave, "event:/Player/PepperSnap/playerPowerShockwave") \
    X(csLastPunch, "event:/Player/ChiliSnap/playerCsLastPunch") \
    X(csDeath, "event:/Player/ChiliSnap/playerCsDeath") \
    X(psPowerPaintball, "event:/Player/ChiliSnap/playerPowerPaintball") \
    X(gsLastPunch, "event:/Player/GingerSnap/playerGsLastPunch") \
    X(gsDeath, "event:/Player/GingerSnap/playerGsDeath") \
    X(psPowerNinja, "event:/Player/GingerSnap/playerPowerNinja") \
    X(psPowerNinjaLines, "event:/Player/GingerSnap/playerPowerNinjaLines") \
    X(psPowerNinjaUp, "event:/Player/GingerSnap/playerPowerNinjaUp") \
    X(psPowerNinjaEnd, "event:/Player/GingerSnap/playerPowerNinjaEnd") \
    X(rsLastPunch, "event:/Player/RoseSnap/playerRsLastPunch") \
    X(rsDeath, "event:/Player/RoseSnap/playerRsDeath") \
    X(rsPowerLoveIn, "event:/Player/RoseSnap/playerPowerLoveIn") \
    X(rsPowerLoveOut, "event:/Player/RoseSnap/playerPowerLoveOut") \
    X(rsPowerLoveParticules, "event:/Player/RoseSnap/playerPowerLoveParticules") \
    /* bananas and their projectiles */ \
    X(bananaSpawn, "event:/Banana/_generic/bananaSpawn") \
    X(bananaImpact, "event:/Banana/_generic/bananaImpact") \
    X(bananacopterMove, "event:/Banana/Bananacopter/bananacopterMove") \
    X(bananacopterHit, "event:/Banana/Bananacopter/bananacopterHit") \
    X(bananacopterFire, "event:/Banana/Bananacopter/bananacopterFire") \
    X(bananacopterFirePre, "event:/Banana/Bananacopter/bananacopterFirePre") \
    X(bananacopterMissile, "event:/Banana/Bananacopter/bananacopterMissile") \
    X(bananacopterMissileExplose, "event:/Banana/Bananacopter/bananacopterMissileExplose") \
    X(bananacopterExplose, "event:/Banana/Bananacopter/bananacopterExplose") \
    X(bananacopterSpawn, "event:/Banana/Bananacopter/bananacopterSpawn") \
    X(bananacopterProj, "event:/Banana/Bananacopter/bananacopterProjectile") \
    X(bananacopterVoShrtReac, "event:/Banana/Bananacopter/bananacopterVoShrt") \
    X(raroruvudevHit, "event:/Banana/Raroruvudev/raroruvudevHit") \
    X(raroruvudevFire, "event:/Banana/Raroruvudev/raroruvudevFire") \
    X(raroruvudevFirePre, "event:/Banana/Raroruvudev/raroruvudevFirePre") \
    X(raroruvudevMissileExplose, "event:/Banana/Raroruvudev/raroruvudevMissileExplose") \
    X(raroruvudevExplose, "event:/Banana/Raroruvudev/raroruvudevExplose") \
    X(raroruvudevVoiShrtReac, "event:/Banana/Raroruvudev/raroruvudevVoiShrt") \
    X(raroruvudevProj, "event:/Banana/Raroruvudev/raroruvudevVoiProj") \
    X(superbananaTransform, "event:/Banana/Superbanana/superbananaTransform") \
    X(superbananaDeath, "event:/Banana/Superbanana/superbananaExplose") \
    X(superbananaVoiShrtReac, "event:/Banana/Superbanana/superbananaVoiShrt") \
    X(superbananaHit, "event:/Banana/Superbanana/superbananaHit") \
    X(superbananaProj, "event:/Banana/Superbanana/superbananaVoiProj") \
    X(bananagrenadeVoiShrtReac, "event:/Banana/Bananagrenade/bananagrenadeVoiShrt") \
    X(bananagrenadeProj, "event:/Banana/Bananagrenade/bananagrenadeVoiProj") \
    X(bananagrenadeHit, "event:/Banana/Bananagrenade/bananagrenadeHit") \
    X(bananagrenadeExplose, "event:/Banana/Bananagrenade/bananagrenadeExplose") \
    X(bananagrenadeFire, "event:/Banana/Bananagrenade/bananagrenadeFire") \
    X(bananagrenadeFirePre, "event:/Banana/Bananagrenade/bananagrenadeFirePre") \
    X(bananagrenadeGrenadeExplose, "event:/Banana/Bananagrenade/bananagrenadeGrenadeExplose") \
    X(bananagrenadeGrenade, "event:/Banana/Bananagrenade/bananagrenadeGrenade") \
    X(bananabunkerVoShrtReac, "event:/Banana/Bananabunker/bananabunkerVoShrt") \
    X(bananabunkerClose, "event:/Banana/Bananabunker/bananabunkerClose") \
    X(bananabunkerOpen, "event:/Banana/Bananabunker/bananabunkerOpen") \
    X(bananabunkerHit, "event:/Banana/Bananabunker/bananabunkerHit") \
    X(bananabunkerExplose, "event:/Banana/Bananabunker/bananabunkerExplose") \
    X(bananapichonVoiShrtReac, "event:/Banana/Bananapichon/bananapichonVoiShrt") \
    X(bananapichonProj, "event:/Banana/Bananapichon/bananapichonVoiProj") \
    X(bananapichonHit, "event:/Banana/Bananapichon/bananapichonHit") \
    X(bananapichonExplose, "event:/Banana/Bananapichon/bananapichonExplose") \
    X(bananapichonFire, "event:/Banana/Bananapichon/bananapichonFire") \
    X(bananapichonFirePre, "event:/Banana/Bananapichon/bananapichonFirePre") \
    X(bananapichonMissile, "event:/Banana/Bananapichon/bananapichonMissile") \
    X(bananapichonProjectile, "event:/Banana/Bananapichon/bananapichonProjectile") \
    X(bananapichonMove, "event:/Banana/Bananapichon/bananpichonMove") \
    X(banazaiVoiShrtReac, "event:/Banana/Banazai/banazaiVoiShrt") \
    X(banazaiProj, "event:/Banana/Banazai/bananzaiVoiProjj") \
    X(banazaiHit, "event:/Banana/Banazai/banazaiHit") \
    X(banazaiExplose, "event:/Banana/Banazai/bananzaiExplose") \
    X(banazaiFire, "event:/Banana/Banazai/banazaiFire") \
    X(banazaiFirePre, "event:/Banana/Banazai/banazaiFirePre") \
    X(banazaiProjectile, "event:/Banana/Banazai/banazaiProjectile") \
    X(banazaiMove, "event:/Banana/Banazai/banazaiMove") \
    X(bananaballonVoShrt, "event:/Banana/Bananaballon/bananaballonVoShrt") \
    X(bananaballonVoProj, "event:/Banana/Bananaballon/bananaballonVoProj") \
    X(bananaballonHit, "event:/Banana/Bananaballon/bananaballonHit") \
    X(bananaballoExplose, "event:/Banana/Bananaballon/bananaballonExplose") \
    X(bananaballonFire, "event:/Banana/Bananaballon/bananaballonFire") \
    X(bananaballoFirePre, "event:/Banana/Bananaballon/bananaballonFirePre") \
    X(bananaballonMine, "event:/Banana/Bananaballon/bananaballonMine") \
    X(bananaballonProjectile, "event:/Banana/Bananaballon/bananaballonProjectile") \
    X(bananaballonMove, "event:/Banana/Bananaballon/bananaballonMove") \
    X(bananadinoVoiShrt, "event:/Banana/Bananadino/bananadinoVoiShrt") \
    X(bananadinoHit, "event:/Banana/Bananadino/bananadinoHit") \
    X(bananadinoExplose, "event:/Banana/Bananadino/bananadinoExplose") \
    X(bananadinoFire, "event:/Banana/Bananadino/bananadinoFire") \
    X(bananadinoFirePre, "event:/Banana/Bananadino/bananadinoFirePre") \
    X(bananadinoFsp, "event:/Banana/Bananadino/bananadinoFsp") \
    /* music and jingles */ \
    X(musicMenu, "event:/Music/PS_MUS00") \
    X(musicTuto, "event:/Music/PS_MUSb") \
    X(musicLv01, "event:/Music/PS_MUS01") \
    X(musicLv02, "event:/Music/PS_MUS02") \
    X(musicLv03, "event:/Music/PS_MUS03") \
    X(musicLv04, "event:/Music/PS_MUS04") \
    X(musicLv05, "event:/Music/PS_MUS05") \
    X(musicJingleWin, "event:/Music/jingles/Jingle_Victory") \
    X(musicJingleGameOver, "event:/Music/jingles/Jingle_Lose") \
    X(musicJingleNewRecord, "event:/Music/jingles/Jingle_NewRecord") \
    X(musicJingleNewWorld, "event:/Music/jingles/Jingle_NewWorld")
// clang-format on

enum class Sounds : int {
// Keeps the member and drops the path, so the list becomes "uiPlaceHolder, uiGameStart,
// uiGamePause, uiGrab," and so on; the comma left after the last member is allowed in an
// enumeration. No member is given a value, so its position is its number: uiPlaceHolder is 0 and
// uiGrab is 3. An entry inserted before uiGrab would make it 4, and content that wrote 3 would
// then name the new sound without any error. Adding at the end keeps the existing numbers.
// Renaming a member keeps its number but breaks content that uses the old name.
#define PEPPER_SOUND_MEMBER(member, path) member,
    // The list is one long macro line, so each entry except the last must end in a backslash; a
    // new last entry means adding one to the entry before it. Headings inside the list have to be
    // block comments, because a // comment would run on over the joined lines and swallow the
    // entries after it. The fixed underlying type int lets any int be cast to `Sounds` with a
    // defined result, which the range check in Sounds.cpp relies on. The macro is undefined right
    // after use so that it does not leak into files that include this header.
    PEPPER_SOUNDS(PEPPER_SOUND_MEMBER)
#undef PEPPER_SOUND_MEMBER
};

/// How many ids `Sounds` has.
inline constexpr int SOUND_COUNT = 0
#define PEPPER_SOUND_COUNT(member, path) +1
    PEPPER_SOUNDS(PEPPER_SOUND_COUNT);
#undef PEPPER_SOUND_COUNT

/// The event path attached to an id.
struct PathAttribute {
    // Views a string literal from the list, which lives as long as the program, so copies of the
    // view need no owner. The path has to be stored because it can't be worked out from the member
    // name: uiGrab points to "event:/Player/_generic/playerGrabEnemie", and psPowerNinja lies
    // under GingerSnap. A member can therefore be renamed without touching its path, and the other
    // way round. The struct has no constructor, so the table in Sounds.cpp can fill it with plain
    // braces at compile time.
    std::string_view path;
};

// Stateless lookups over the constant table in Sounds.cpp. For each id, Parse(GetName(id)) gives
// the same id back. A value outside the enumeration has an empty name, and Parse of an empty text
// gives no id, since no member name is empty. Parse knows names and not numbers: "uiBtnHome" gives
// id 14, but the text "14" gives nothing. The number form is handled by the content field reader,
// and there just for a JSON integer, not for a number in quotes. Callers decide what an unknown
// name means: the field reader reports a content error, while UISoundPlayer logs and carries on.
class SoundExtensions {
public:
    /// The event path of `sound` (the bank key); empty for a value outside the enumeration.
    static std::string_view GetPath(Sounds sound);
    /// The member's name as written in the code ("musicMenu").
    static std::string_view GetName(Sounds sound);
    /// The id whose member name is exactly `name` (letter case included).
    static std::optional<Sounds> Parse(std::string_view name);
};

}  // namespace pepper
