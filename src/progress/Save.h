#pragma once
// The single owner of the player's progress and of the device settings that travel with it.
//
// The record (`Save::Data`) lives in memory and is stored as JSON text under "save" in the
// preference store. Two write paths:
// - the record is written and the store flushed at once on every change (`LocalSave`): once the
//   call returns, the record survives a crash or a kill of the process;
// - the small settings and the submission queues are only marked dirty (`needSerialize`) and
//   written in one batch by `Serialize`, before a scene loads and when the game goes to the
//   background.
//
// Stored text that cannot be read never costs the player anything that was stored: it is kept
// under "save.unreadable" and in a file beside the store, a warning is logged and play goes on from
// a fresh record. A readable record with impossible entries keeps what is valid.
// Whatever later merges a remote copy must merge before it pushes, so that a fresh record made
// after such a failure never replaces a good copy kept elsewhere.
//
// [SECTION] Constants and types
// [SECTION] Life
// [SECTION] Results
// [SECTION] Progression
// [SECTION] Settings and the analytics account
// [SECTION] Submission queues

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/LastType.h"
#include "progress/LevelData.h"

namespace pepper {

class PreferenceStore;
struct Achievment;

class Save {
public:
    // [SECTION] Constants and types
    static constexpr int INFINITE_LEVEL_ID = 0;
    static constexpr int TOTAL_WORLD = 4;
    static constexpr int AVAILABLE_PS = 4;
    static constexpr int TOTAL_MEDAL = 120;
    static constexpr int TOTAL_LEVEL = 40;
    static constexpr int MEDAL_COUNT_FOR_REWARD = 10;
    static constexpr int LEVEL_COUNT_PER_WORLD = 10;
    static constexpr int MEDAL_COUNT_PER_LEVEL = 3;
    static constexpr int MEDAL_COUNT_PER_WORLD = 30;
    /// Real seconds between two cloud synchronisations.
    static constexpr float ICLOUD_SYNC_INTERVAL = 300.f;
    /// Real seconds after which an unanswered achievement report is given up.
    static constexpr float ACHIEVEMENT_TIMEOUT = 10.f;

    /// Largest score or time a stored record may hold; above it an entry is impossible.
    static constexpr int MAX_STORED_VALUE = 1'000'000'000;
    /// Stands for "no usable best time" when a stored time was impossible: any real run beats it.
    static constexpr int MAX_BEST_TIME = 5999;

    /// Preference-store keys.
    static constexpr const char* SAVE_KEY = "save";
    static constexpr const char* UNREADABLE_SAVE_KEY = "save.unreadable";
    static constexpr const char* PREFERRED_PLAYER_KEY = "PreferredPlayer";
    static constexpr const char* MUTE_SFX_KEY = "muteSfx";
    static constexpr const char* MUTE_MUSIC_KEY = "muteMusic";
    static constexpr const char* SUBMIT_SCORE_KEY = "levels.submit.score";
    static constexpr const char* SUBMIT_TIME_KEY = "levels.submit.time";
    static constexpr const char* SUBMIT_ACHIEVMENTS_KEY = "achievments.submit";
    static constexpr const char* GAME_UID_KEY = "gameUid";

    /// The stored record.
    struct Data {
        /// Character indexes the player may choose (0 to 3).
        std::vector<int> availablePlayers;
        /// One entry per level completed at least once, in the order first completed (or merged).
        std::vector<LevelData> levels;
        bool isInfiniteLevelAvailable = false;
        bool infiniteLevelPlayed = false;
        int infiniteLevelHighScore = 0;
        /// Counted from 1.
        int infiniteLevelHighestWave = 0;

        int levelCompletedCount() const { return static_cast<int>(levels.size()); }
        int medalCount() const;
        /// The first entry for that level, or null.
        LevelData* GetLevel(int id);
        const LevelData* GetLevel(int id) const;

        /// Adds what `other` has and this lacks, and takes the better of each value; never makes
        /// the record worse. True when this record changed.
        bool MergeWith(const Data& other);

        /// The stored form: one object, no white space, members in field order. Equal records give
        /// identical text.
        std::string ToJson() const;

        struct Parsed;
        /// Reads the stored form: members in any order, unknown ones skipped, missing ones left at
        /// their initial values. Never throws.
        static Parsed FromJson(std::string_view text);

        bool operator==(const Data&) const = default;
    };

    /// What reading a stored record found.
    struct Data::Parsed {
        /// Empty when the text is not a readable record at all (not JSON, not an object, cut).
        std::optional<Data> data;
        /// One line per entry dropped or value replaced because it was impossible.
        std::vector<std::string> dropped;
    };

    struct AchievmentSubmit {
        int id = 0;
        /// Local date and time when it was queued, "2019-03-04T10:11:12.1234567+01:00".
        std::string date;
    };

    enum class State {
        Idle = 0,
        SubmittingScore = 1,
        SubmittingTime = 2,
        SubmittingAchievment = 3,
        Busy = 4
    };

    // [SECTION] Life
    /// The singleton over the process-wide preference store, created on first access.
    static Save* instance();
    /// Creates the singleton if it does not exist (start-up).
    static void Init();
    static bool exists();
    /// `Serialize` on the singleton if it exists.
    static void LazySerialize();
    /// Forgets the singleton (tests build each world afresh).
    static void ResetForTests();

    /// Restores everything from `store`, repairs the record and writes back what it repaired.
    /// The store must outlive the save. Unreadable stored text is also copied into a file in the
    /// folder `keepDir` gives (asked only then; none when empty).
    explicit Save(PreferenceStore& store, std::function<std::filesystem::path()> keepDir = {});
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    Data data;
    State state = State::Idle;
    std::vector<int> levelsToSubmitScore;
    std::vector<int> levelsToSubmitTime;
    std::vector<AchievmentSubmit> achievmentsToSubmit;
    bool muteSfx = false;
    bool muteMusic = false;
    int preferredPlayer = 0;
    bool needSerialize = false;

    /// Writes the settings and queues if anything changed since the last write, then flushes.
    void Serialize();
    /// Writes the record and flushes the store.
    void LocalSave();
    /// Starts a new record: character 0 only, no levels, empty queues.
    void ResetData();
    /// Unlocks what the record has earned but lacks (characters, the endless level). True when
    /// the record changed.
    bool CheckIntegrity();
    /// Queues the achievements the record has earned.
    void CheckAchievements();

    // [SECTION] Results
    /// Records a won campaign run; `time` in whole seconds. Writes only when something improved.
    void SaveResult(int levelId, int score, int time, bool scoreMedal, bool timeMedal);
    /// Records a finished endless run. Writes only when something improved.
    void SaveInfiniteResult(int score, int wave);

    // [SECTION] Progression
    static int GetWorldFor(int level);
    bool HasCompletedLevel(int level) const { return data.GetLevel(level) != nullptr; }
    const LevelData* GetLevel(int level) const { return data.GetLevel(level); }
    int GetLevelCompletedCount() const { return data.levelCompletedCount(); }
    int GetMedalCount() const { return data.medalCount(); }
    int GetMedalCountForWorld(int world) const;
    int GetAvailableWorldCount() const;
    bool IsWorldAvailable(int world) const { return GetAvailableWorldCount() >= world; }
    bool IsLevelAvailable(int level) const;
    /// The level the home screen's play button starts: the first not completed, or the endless one.
    int GetNextLevel() const;
    bool IsInfiniteLevelAvailable() const { return data.isInfiniteLevelAvailable; }
    void SetInfiniteLevelAvailable() { data.isInfiniteLevelAvailable = true; }
    bool HasPlayedInfiniteLevel() const { return data.infiniteLevelPlayed; }
    int GetInfiniteHighscore() const { return data.infiniteLevelHighScore; }
    int GetInfiniteHighestWave() const { return data.infiniteLevelHighestWave; }
    bool IsPlayerAvailable(int player) const;
    void SetPlayerAvailable(int player) { data.availablePlayers.push_back(player); }
    int GetPreferredPlayer() const { return preferredPlayer; }
    /// Marks the settings dirty.
    void SetPreferredPlayer(int player);
    /// The next multiple of 10 medals strictly above the current count, at most 120.
    int GetNextRewardMedalCount() const;
    /// Whether the player's second look of that last blow is unlocked by the medal count.
    bool HasExtraIllustration(int player, LastType lastType) const;
    static std::string GetNewPlayerIllustrationPath(int world);
    static std::string GetExtraIllustrationPath(int requiredMedalCount);

    // [SECTION] Settings and the analytics account
    bool IsSfxMuted() const { return muteSfx; }
    bool IsMusicMuted() const { return muteMusic; }
    void ToggleMuteSfx();
    void ToggleMuteMusic();
    bool HasGameUid() const;
    std::string GetGameUid() const;
    void SetGameUid(const std::string& gameUid);
    void DeleteGameUid();
    /// The cloud's copy of the analytics account id, once received (set by the cloud sync).
    std::optional<std::string> iCloudGameUid;

    // [SECTION] Submission queues
    // Kept and stored here; sending them is the game service's work, which draws them one at a
    // time while the player is signed in and the save is idle.
    /// Queues a level (0 = the endless level) whose best score / best time improved.
    void AddLevelToSubmitScore(int level);
    void AddLevelToSubmitTime(int level);
    /// Queues an achievement unless it is queued already.
    void AddAchievment(const Achievment& achievment);
    void AddAchievment(std::string_view name);
    void AddAchievment(int id);
    /// Draws the next queued submission when the game service can take it; until a game service
    /// is signed in the queues are only kept.
    void TriggerSubmit();

private:
    void RestoreQueues();
    void ApplyVolumes() const;
    void KeepUnreadable(const std::string& text);
    void MedalAchievements(int world);

    PreferenceStore& store_;
    std::function<std::filesystem::path()> keepDir_;
};

}  // namespace pepper
