#pragma once
// One completed level of the save record.

namespace pepper {

struct LevelData {
    /// Level number, 1 to 40.
    int id = 0;
    bool hasScoreMedal = false;
    bool hasTimeMedal = false;
    /// Best total score.
    int highScore = 0;
    /// Best time in whole seconds.
    int bestTime = 0;

    /// The completion medal plus the score and time medals won.
    int medalCount() const { return 1 + (hasScoreMedal ? 1 : 0) + (hasTimeMedal ? 1 : 0); }

    /// Takes the better of each value from `other` (medals won in either, the higher score, the
    /// lower time); true when this record changed. Never makes a record worse.
    bool MergeWith(const LevelData& other);

    bool operator==(const LevelData&) const = default;
};

}  // namespace pepper
