#pragma once
// The achievement catalogue: the game's own names and ids. The identifiers each platform's game
// service uses for them are configuration of that service.

#include <span>
#include <string_view>

namespace pepper {

struct Achievment {
    int id = 0;
    /// Also the identifier on services that take the name itself.
    std::string_view name;
};

struct Achievments {
    static constexpr Achievment completeWorld1{1, "completeWorld1"};
    static constexpr Achievment completeWorld2{2, "completeWorld2"};
    static constexpr Achievment completeWorld3{3, "completeWorld3"};
    static constexpr Achievment completeWorld4{17, "completeWorld4"};
    static constexpr Achievment completeMedalsWorld1{4, "completeMedalsWorld1"};
    static constexpr Achievment completeMedalsWorld2{5, "completeMedalsWorld2"};
    static constexpr Achievment completeMedalsWorld3{6, "completeMedalsWorld3"};
    static constexpr Achievment completeMedalsWorld4{18, "completeMedalsWorld4"};
    static constexpr Achievment completeMedals90{7, "completeMedals90"};
    static constexpr Achievment completeMedals120{19, "completeMedals120"};
    static constexpr Achievment homeScreen{8, "homeScreen"};
    static constexpr Achievment bananaception{9, "bananaception"};
    static constexpr Achievment bananaRodeo{10, "bananaRodeo"};
    static constexpr Achievment bananaToy{11, "bananaToy"};
    static constexpr Achievment bananaDanse{12, "bananaDanse"};
    static constexpr Achievment bananaFlipper{13, "bananaFlipper"};
    static constexpr Achievment powerIsForNoobs{14, "powerIsForNoobs"};
    static constexpr Achievment endlessScore1{15, "endlessScore1"};
    static constexpr Achievment endlessWave1{16, "endlessWave1"};

    /// Every entry, in catalogue order.
    static std::span<const Achievment> All();
    /// The first entry with that name or id; null when there is none (only catalogue names and
    /// ids are used by the game, but queued ids come back from the store).
    static const Achievment* GetByName(std::string_view name);
    static const Achievment* GetById(int id);
};

}  // namespace pepper
