/*
 * Holds the player's progress in memory and moves it to and from the preference store. Two write
 * paths run side by side: LocalSave writes the level record as JSON at once, while settings and
 * submission queues are only flagged through needSerialize and wait for Serialize. At start the
 * constructor restores the queues, reads and repairs the record, then derives unlocks and
 * achievements from it. Later results enter through SaveResult and SaveInfiniteResult, which
 * update the record, queue what has to be reported and write the record when it changed.
 */
#include "progress/Save.h"

// [SECTION] The record's text
// [SECTION] Life
// [SECTION] Results
// [SECTION] Progression
// [SECTION] Settings and the analytics account
// [SECTION] Submission queues

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/Preferences.h"
#include "progress/Achievments.h"
#include "util/DateTimeExtensions.h"

namespace pepper {

using nlohmann::json;

// [SECTION] The record's text

bool LevelData::MergeWith(const LevelData& other) {
    // The snapshot lets the defaulted comparison at the end detect a change in any field. Each
    // field is merged on its own, so the result can combine two runs: 500 points in 30 s merged
    // with 400 points in 25 s gives 500 points and 25 s.
    const LevelData before = *this;
    hasScoreMedal = hasScoreMedal || other.hasScoreMedal;
    hasTimeMedal = hasTimeMedal || other.hasTimeMedal;
    highScore = std::max(highScore, other.highScore);
    bestTime = std::min(bestTime, other.bestTime);
    return !(*this == before);
}

int Save::Data::medalCount() const {
    int count = 0;
    // Counts one to three medals per entry, so a level listed twice would inflate the total.
    // FromJson and MergeWith both look a level up before adding it, to keep ids unique.
    for (const LevelData& level : levels) count += level.medalCount();
    return count;
}

// The pointer goes into the levels vector, so it must not be used after a level has been added.
LevelData* Save::Data::GetLevel(int id) {
    auto it = std::find_if(levels.begin(), levels.end(), [id](const LevelData& l) { return l.id == id; });
    return it == levels.end() ? nullptr : &*it;
}

const LevelData* Save::Data::GetLevel(int id) const {
    // Shares the search of the other overload. The cast only picks that overload; the caller still
    // receives a pointer to const.
    return const_cast<Data*>(this)->GetLevel(id);
}

// Takes the union of both records, preferring the better value wherever they differ. Nothing is
// removed or lowered, so merging the same record a second time returns false.
bool Save::Data::MergeWith(const Data& other) {
    bool changed = false;
    for (int player : other.availablePlayers) {
        if (std::find(availablePlayers.begin(), availablePlayers.end(), player) == availablePlayers.end()) {
            availablePlayers.push_back(player);
            changed = true;
        }
    }
    for (const LevelData& level : other.levels) {
        if (LevelData* mine = GetLevel(level.id)) {
            // The merge call has to stand first: with changed on the left, the short circuit would
            // skip merging further levels after the first difference.
            changed = mine->MergeWith(level) || changed;
        } else {
            levels.push_back(level);
            changed = true;
        }
    }
    auto raiseFlag = [&](bool& mine, bool theirs) {
        // Sets both the flag and changed, and only on a step from false to true, so equal flags do
        // not count as a change.
        if (theirs && !mine) mine = changed = true;
    };
    raiseFlag(isInfiniteLevelAvailable, other.isInfiniteLevelAvailable);
    raiseFlag(infiniteLevelPlayed, other.infiniteLevelPlayed);
    auto raiseValue = [&](int& mine, int theirs) {
        if (theirs > mine) {
            mine = theirs;
            changed = true;
        }
    };
    raiseValue(infiniteLevelHighScore, other.infiniteLevelHighScore);
    raiseValue(infiniteLevelHighestWave, other.infiniteLevelHighestWave);
    return changed;
}

std::string Save::Data::ToJson() const {
    // Written by hand: the member order and the absence of white space are part of the format,
    // since the cloud sync compares texts.
    std::string out = "{\"availablePlayers\":[";
    // The separator is written before each entry except the first, so an empty list gives [] and
    // no comma trails.
    for (size_t i = 0; i < availablePlayers.size(); ++i)
        out += fmt::format("{}{}", i ? "," : "", availablePlayers[i]);
    out += "],\"levels\":[";
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& l = levels[i];
        // Doubled braces are fmt's escape for a literal brace, and bools print as true or false,
        // which ReadBool expects when the text is read back.
        out += fmt::format(
            "{}{{\"id\":{},\"hasScoreMedal\":{},\"hasTimeMedal\":{},\"highScore\":{},\"bestTime\":{}}}",
            i ? "," : "", l.id, l.hasScoreMedal, l.hasTimeMedal, l.highScore, l.bestTime);
    }
    out += fmt::format(
        "],\"isInfiniteLevelAvailable\":{},\"infiniteLevelPlayed\":{},\"infiniteLevelHighScore\":{},"
        "\"infiniteLevelHighestWave\":{}}}",
        isInfiniteLevelAvailable, infiniteLevelPlayed, infiniteLevelHighScore, infiniteLevelHighestWave);
    return out;
}

namespace {

// Reads one member into `out` when it has the right type and a possible value; otherwise leaves
// `out` as it was and says why in `dropped`.
bool ReadBool(const json& object, const char* key, bool& out, std::vector<std::string>& dropped,
              const std::string& where = {}) {
    auto it = object.find(key);
    // A missing member is no error: the default stays in place and nothing is reported, so a
    // record without this member still loads without counting as repaired.
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        dropped.push_back(fmt::format("{}{} is not true or false", where, key));
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadInt(const json& object, const char* key, int min, int max, int& out,
             std::vector<std::string>& dropped, const std::string& where = {}) {
    auto it = object.find(key);
    // Returns true for a missing member as well, so a caller that needs the member must test for
    // it separately, as FromJson does for a level id.
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        dropped.push_back(fmt::format("{}{} is not a whole number", where, key));
        return false;
    }
    // Compared as 64-bit before narrowing: 1e10 must not wrap into a plausible int.
    const auto value = it->get<long long>();
    if (value < min || value > max) {
        dropped.push_back(fmt::format("{}{} {} is outside {}..{}", where, key, value, min, max));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// Reads as much of a damaged record as it can. Text that is not a JSON object leaves data empty,
// which the constructor treats as unreadable. Otherwise data is set, and each thing repaired or
// left out adds a line to dropped, so an empty list means that nothing had to be corrected.
Save::Data::Parsed Save::Data::FromJson(std::string_view text) {
    Parsed result;
    const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return result;

    Data data;
    auto& dropped = result.dropped;
    if (auto it = root.find("availablePlayers"); it != root.end()) {
        if (!it->is_array()) {
            dropped.push_back("availablePlayers is not a list");
        } else {
            for (const json& player : *it) {
                // The type test comes first because get throws on a value that is not a number.
                // The range is checked in 64 bits, before the value is narrowed to int.
                if (player.is_number_integer() && player.get<long long>() >= 0 &&
                    player.get<long long>() < AVAILABLE_PS)
                    data.availablePlayers.push_back(player.get<int>());
                else
                    dropped.push_back(
                        fmt::format("availablePlayers entry {} is not a character", player.dump()));
            }
        }
    }
    if (auto it = root.find("levels"); it != root.end()) {
        if (!it->is_array()) {
            dropped.push_back("levels is not a list");
        } else {
            for (const json& entry : *it) {
                if (!entry.is_object()) {
                    dropped.push_back(fmt::format("levels entry {} is not an object", entry.dump()));
                    continue;
                }
                LevelData level;
                // Messages collected here are discarded, since the line added to dropped below
                // quotes the whole entry.
                std::vector<std::string> why;
                // The separate test for the key is needed because ReadInt accepts a missing
                // member, which would let an entry through with id 0.
                if (!entry.contains("id") || !ReadInt(entry, "id", 1, TOTAL_LEVEL, level.id, why)) {
                    dropped.push_back(fmt::format("levels entry {} has no level id from 1 to {}",
                                                  entry.dump(), TOTAL_LEVEL));
                    continue;
                }
                // Prefixes the messages about this entry's members, for example "level 7: bestTime
                // is not a whole number".
                const std::string where = fmt::format("level {}: ", level.id);
                // A completed level stays completed: an impossible value is replaced by one that any
                // real run improves on, rather than losing the completion with it.
                ReadBool(entry, "hasScoreMedal", level.hasScoreMedal, dropped, where);
                ReadBool(entry, "hasTimeMedal", level.hasTimeMedal, dropped, where);
                if (!ReadInt(entry, "highScore", 0, MAX_STORED_VALUE, level.highScore, dropped, where))
                    level.highScore = 0;
                if (!ReadInt(entry, "bestTime", 0, MAX_STORED_VALUE, level.bestTime, dropped, where))
                    level.bestTime = MAX_BEST_TIME;
                if (LevelData* first = data.GetLevel(level.id)) {
                    // Two entries for one level would count its medals twice.
                    first->MergeWith(level);
                    dropped.push_back(
                        fmt::format("level {} is listed twice; the entries are merged", level.id));
                } else {
                    data.levels.push_back(level);
                }
            }
        }
    }
    // Every record starts with the first character; one without it was damaged.
    if (std::find(data.availablePlayers.begin(), data.availablePlayers.end(), 0) ==
        data.availablePlayers.end()) {
        // Goes to the front, where a new record has it too. The line in dropped makes the
        // constructor keep the old text and write the repaired record.
        data.availablePlayers.insert(data.availablePlayers.begin(), 0);
        dropped.push_back("the first character was missing");
    }
    ReadBool(root, "isInfiniteLevelAvailable", data.isInfiniteLevelAvailable, dropped);
    ReadBool(root, "infiniteLevelPlayed", data.infiniteLevelPlayed, dropped);
    ReadInt(root, "infiniteLevelHighScore", 0, MAX_STORED_VALUE, data.infiniteLevelHighScore, dropped);
    ReadInt(root, "infiniteLevelHighestWave", 0, MAX_STORED_VALUE, data.infiniteLevelHighestWave, dropped);
    // Set only at the very end, so the early return above hands back a result without data.
    result.data = std::move(data);
    return result;
}

// [SECTION] Life

namespace {
// Holds the one Save. Keeping the pointer apart from instance() lets exists() and LazySerialize()
// look at it without creating a save.
std::unique_ptr<Save>& singleton() {
    static std::unique_ptr<Save> save;
    return save;
}

// Reads a queue of whole numbers kept as a JSON array; entries outside [min, max] are dropped.
std::vector<int> ParseLevelQueue(const std::string& text, const char* key) {
    // Bad entries are skipped one at a time, so a single damaged entry does not cost the player
    // the other waiting reports. Zero is accepted here, whereas level ids in the record start at
    // 1.
    std::vector<int> queue;
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        Log::Warning("[Save] \"{}\" is not a list of levels; the queue starts empty", key);
        return queue;
    }
    for (const json& entry : parsed) {
        if (entry.is_number_integer() && entry.get<long long>() >= 0 &&
            entry.get<long long>() <= Save::TOTAL_LEVEL)
            queue.push_back(entry.get<int>());
        else
            Log::Warning("[Save] \"{}\" entry {} is not a level; dropped", key, entry.dump());
    }
    return queue;
}

std::string LevelQueueText(const std::vector<int>& queue) {
    return json(queue).dump();
}
}  // namespace

// Creates the save on first use, which loads the stored record and may write repairs back. After
// ResetForTests the next call builds a new one from the store.
Save* Save::instance() {
    if (!singleton())
        singleton() = std::make_unique<Save>(Preferences::Get(), [] { return DataDirectory::Get(); });
    return singleton().get();
}

void Save::Init() {
    instance();
}

bool Save::exists() {
    return singleton() != nullptr;
}

// Does nothing when no save has been created, so flushing never triggers a load.
void Save::LazySerialize() {
    if (exists()) singleton()->Serialize();
}

void Save::ResetForTests() {
    singleton().reset();
}

Save::Save(PreferenceStore& store, std::function<std::filesystem::path()> keepDir)
    : store_(store), keepDir_(std::move(keepDir)) {
    // Must come before anything that can call Serialize. That function deletes the key of an empty
    // queue, so stored reports would be lost if they had not been read first. CheckAchievements
    // also relies on the restored queue to avoid adding duplicates.
    RestoreQueues();

    preferredPlayer = store_.GetInt(PREFERRED_PLAYER_KEY, 0);
    if (preferredPlayer < 0 || preferredPlayer >= AVAILABLE_PS) {
        Log::Warning("The preferred character {} does not exist; the first character plays", preferredPlayer);
        preferredPlayer = 0;
        // Only flagged here; the corrected choice reaches the store with the next Serialize.
        needSerialize = true;
    }

    if (store_.HasKey(SAVE_KEY)) {
        const std::string text = store_.GetString(SAVE_KEY);
        Log::Info("restoring local save : " + text);
        Data::Parsed parsed = Data::FromJson(text);
        if (!parsed.data) {
            Log::Warning("The stored save cannot be read; it is kept as \"{}\" and a new save is started",
                         UNREADABLE_SAVE_KEY);
            // The text has to be kept before ResetData, whose LocalSave overwrites the stored
            // record.
            KeepUnreadable(text);
            ResetData();
        } else {
            data = std::move(*parsed.data);
            for (const std::string& line : parsed.dropped)
                Log::Warning("The stored save was repaired: {}", line);
            // A repaired record is kept in its old form as well, because the LocalSave below
            // replaces the text and with it whatever was dropped.
            if (!parsed.dropped.empty()) KeepUnreadable(text);
            // Derives achievements from the stored progress on each load, so one that was earned
            // but is not in the queue gets queued again.
            CheckAchievements();
            // CheckIntegrity stands on the left so that it runs even when repairs alone already
            // call for a write.
            const bool changed = CheckIntegrity() || !parsed.dropped.empty();
            // Writes the settings and queues if something above flagged them. The record itself is
            // written only when it was repaired or gained an unlock.
            Serialize();
            if (changed) LocalSave();
        }
    } else {
        Log::Info("Creating new save");
        ResetData();
    }

    // Only the value 1 means muted, so a missing key leaves the sound on.
    muteSfx = store_.GetInt(MUTE_SFX_KEY, 0) == 1;
    muteMusic = store_.GetInt(MUTE_MUSIC_KEY, 0) == 1;
    ApplyVolumes();

    // Signing in to a game service moves the state to Idle once one exists; until then the
    // queues are only kept.
    state = State::Busy;
}

void Save::RestoreQueues() {
    if (store_.HasKey(SUBMIT_SCORE_KEY)) {
        levelsToSubmitScore = ParseLevelQueue(store_.GetString(SUBMIT_SCORE_KEY), SUBMIT_SCORE_KEY);
        Log::Info("[Save] {0} restored score(s) to submit", levelsToSubmitScore.size());
    }
    if (store_.HasKey(SUBMIT_TIME_KEY)) {
        levelsToSubmitTime = ParseLevelQueue(store_.GetString(SUBMIT_TIME_KEY), SUBMIT_TIME_KEY);
        Log::Info("[Save] {0} restored time(s) to submit", levelsToSubmitTime.size());
    }
    if (store_.HasKey(SUBMIT_ACHIEVMENTS_KEY)) {
        const json parsed = json::parse(store_.GetString(SUBMIT_ACHIEVMENTS_KEY), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array()) {
            Log::Warning("[Save] \"{}\" is not a list of achievements; the queue starts empty",
                         SUBMIT_ACHIEVMENTS_KEY);
        } else {
            for (const json& entry : parsed) {
                // The order of the tests matters: operator[] on a const json object needs an
                // existing key, and get needs a matching type, so both are checked before a value
                // is read.
                const bool valid =
                    entry.is_object() && entry.contains("id") && entry["id"].is_number_integer() &&
                    entry.contains("date") && entry["date"].is_string() &&
                    Achievments::GetById(static_cast<int>(entry["id"].get<long long>())) != nullptr;
                if (valid)
                    achievmentsToSubmit.push_back({entry["id"].get<int>(), entry["date"].get<std::string>()});
                else
                    Log::Warning("[Save] \"{}\" entry {} is not an achievement; dropped",
                                 SUBMIT_ACHIEVMENTS_KEY, entry.dump());
            }
        }
        Log::Info("[Save] {0} restored achievment(s) to submit", achievmentsToSubmit.size());
    }
}

// Keeps a copy of a record that is about to be replaced, whether it was unreadable or only
// repaired. The store has a single slot that the next call overwrites; the file name carries the
// time in milliseconds, so files from separate loads stay apart.
void Save::KeepUnreadable(const std::string& text) {
    store_.SetString(UNREADABLE_SAVE_KEY, text);
    store_.Save();
    // Without a directory function the copy in the store is the only one.
    if (!keepDir_) return;
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::filesystem::path file = keepDir_() / fmt::format("save.unreadable-{}.txt", stamp);
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the stream is tested, because a failure to write the buffered text may show
    // only when it is flushed.
    out.close();
    if (out)
        Log::Warning("The unreadable save is also kept in {}", file.string());
    else
        Log::Warning("The unreadable save could not be copied to {}", file.string());
}

// Writes settings and queues, not the level record, which is LocalSave's part. Code that changes
// one of these values must set needSerialize, or the change is skipped here and lost at exit.
void Save::Serialize() {
    if (!needSerialize) return;
    store_.SetInt(PREFERRED_PLAYER_KEY, preferredPlayer);
    store_.SetInt(MUTE_SFX_KEY, muteSfx ? 1 : 0);
    store_.SetInt(MUTE_MUSIC_KEY, muteMusic ? 1 : 0);
    // An empty queue is stored as a missing key, which RestoreQueues reads as nothing to submit.
    auto writeQueue = [&](const char* key, bool empty, const std::string& text) {
        if (empty)
            store_.DeleteKey(key);
        else
            store_.SetString(key, text);
    };
    writeQueue(SUBMIT_SCORE_KEY, levelsToSubmitScore.empty(), LevelQueueText(levelsToSubmitScore));
    writeQueue(SUBMIT_TIME_KEY, levelsToSubmitTime.empty(), LevelQueueText(levelsToSubmitTime));
    json achievements = json::array();
    for (const AchievmentSubmit& a : achievmentsToSubmit)
        achievements.push_back({{"id", a.id}, {"date", a.date}});
    writeQueue(SUBMIT_ACHIEVMENTS_KEY, achievmentsToSubmit.empty(), achievements.dump());
    store_.Save();
    needSerialize = false;
}

// Writes the record without looking at needSerialize and leaves that flag alone, so waiting
// settings and queues still need their own Serialize.
void Save::LocalSave() {
    store_.SetString(SAVE_KEY, data.ToJson());
    store_.Save();
    // The push to the player's cloud copy follows every local write once the cloud sync exists.
}

// Starts the progress over: record, queues and preferred character are reset, while the mute
// settings and the game uid stay.
void Save::ResetData() {
    // Tested before the queues are cleared. Without the flag the next Serialize would leave the
    // old queues in the store, and the next start would restore them.
    if (!levelsToSubmitScore.empty() || !levelsToSubmitTime.empty() || !achievmentsToSubmit.empty())
        needSerialize = true;
    levelsToSubmitScore.clear();
    levelsToSubmitTime.clear();
    achievmentsToSubmit.clear();
    if (preferredPlayer != 0) {
        preferredPlayer = 0;
        needSerialize = true;
    }
    data = Data{};
    SetPlayerAvailable(0);
    CheckIntegrity();
    LocalSave();
}

// Grants the unlocks that follow from the number of completed levels, for records that lack them.
// It returns true when something was added, and writing the record is left to the caller.
bool Save::CheckIntegrity() {
    bool changed = false;
    if (data.levelCompletedCount() == TOTAL_LEVEL && !data.isInfiniteLevelAvailable) {
        SetInfiniteLevelAvailable();
        changed = true;
    }
    // Character k needs k full worlds' worth of levels. With ten levels per world, 25 completed
    // levels unlock characters 1 and 2, and the loop stops at k = 3 because 25 < 30.
    for (int k = 1; k < AVAILABLE_PS && data.levelCompletedCount() >= LEVEL_COUNT_PER_WORLD * k; ++k) {
        if (!IsPlayerAvailable(k)) {
            SetPlayerAvailable(k);
            changed = true;
        }
    }
    return changed;
}

void Save::CheckAchievements() {
    // At or above the count, not exactly at it: one level can bring three medals at once, and a
    // player going from 89 to 91 has earned the 90.
    const int medals = data.medalCount();
    if (medals >= 90) AddAchievment(Achievments::completeMedals90);
    if (medals >= TOTAL_MEDAL) AddAchievment(Achievments::completeMedals120);
    // The loop ends at the first world the completed count does not reach, so full medals are
    // checked only for worlds counted as complete.
    for (int world = 1; world <= TOTAL_WORLD && data.levelCompletedCount() >= LEVEL_COUNT_PER_WORLD * world;
         ++world) {
        AddAchievment(fmt::format("completeWorld{}", world));
        if (GetMedalCountForWorld(world) == MEDAL_COUNT_PER_WORLD)
            AddAchievment(fmt::format("completeMedalsWorld{}", world));
    }
    if (data.infiniteLevelPlayed) {
        // Whole numbers above 9 and 49999 mean wave 10 and 50000 points. SaveInfiniteResult uses
        // the same limits, so change them in both places.
        if (data.infiniteLevelHighestWave > 9) AddAchievment(Achievments::endlessWave1);
        if (data.infiniteLevelHighScore > 49999) AddAchievment(Achievments::endlessScore1);
    }
}

// [SECTION] Results

void Save::MedalAchievements(int world) {
    // Reads the totals from the record, so callers must have stored the new medals first. Repeated
    // calls are harmless while an achievement is waiting, since AddAchievment skips one that is
    // already queued.
    if (GetMedalCountForWorld(world) == MEDAL_COUNT_PER_WORLD)
        AddAchievment(fmt::format("completeMedalsWorld{}", world));
    const int medals = data.medalCount();
    if (medals >= 90) AddAchievment(Achievments::completeMedals90);
    if (medals >= TOTAL_MEDAL) AddAchievment(Achievments::completeMedals120);
}

// Records a finished campaign level. A level already in the record is only improved, value by
// value; a first completion adds the entry and may unlock the next character or the endless level.
void Save::SaveResult(int levelId, int score, int time, bool scoreMedal, bool timeMedal) {
    if (levelId < 1 || levelId > TOTAL_LEVEL) {
        Log::Error("A result for level {} was not saved: campaign levels run from 1 to {}", levelId,
                   TOTAL_LEVEL);
        return;
    }
    // Keeps the values inside the range FromJson accepts; anything outside it would be dropped as
    // damage on the next load.
    score = std::clamp(score, 0, MAX_STORED_VALUE);
    time = std::clamp(time, 0, MAX_STORED_VALUE);
    const int world = GetWorldFor(levelId);

    if (LevelData* level = data.GetLevel(levelId)) {
        bool changed = false;
        // Score and time are compared separately, and only the one that improved is queued. With
        // 500 points and 30 s stored, a run of 400 points in 25 s changes and reports just the
        // time.
        if (score > level->highScore) {
            level->highScore = score;
            AddLevelToSubmitScore(levelId);
            changed = true;
        }
        if (time < level->bestTime) {
            level->bestTime = time;
            AddLevelToSubmitTime(levelId);
            changed = true;
        }
        bool medalAdded = false;
        // Medals are only ever added, so a weaker run does not take one away.
        if (scoreMedal && !level->hasScoreMedal) level->hasScoreMedal = medalAdded = true;
        if (timeMedal && !level->hasTimeMedal) level->hasTimeMedal = medalAdded = true;
        if (medalAdded) MedalAchievements(world);
        if (changed || medalAdded) LocalSave();
        return;
    }

    // The entry is added before the unlocks and medal totals below, which are worked out with this
    // level counted as completed.
    data.levels.push_back(LevelData{levelId});
    // Only the last level of a world unlocks something. Character 0 is there from the start, so
    // finishing world 1 brings character 1, and the final level opens the endless level instead of
    // a character.
    if (levelId % LEVEL_COUNT_PER_WORLD == 0) {
        AddAchievment(fmt::format("completeWorld{}", world));
        if (levelId == TOTAL_LEVEL)
            SetInfiniteLevelAvailable();
        else
            SetPlayerAvailable(world);
    }
    // Looked up again: the push above may have moved the records.
    LevelData& level = *data.GetLevel(levelId);
    level.highScore = score;
    AddLevelToSubmitScore(levelId);
    level.bestTime = time;
    AddLevelToSubmitTime(levelId);
    level.hasScoreMedal = scoreMedal;
    level.hasTimeMedal = timeMedal;
    // Has to follow the two medal assignments above, or this level would count for its completion
    // medal alone.
    MedalAchievements(world);
    LocalSave();
}

// Records an endless run. Best score and highest wave are kept independently and may come from
// different runs.
void Save::SaveInfiniteResult(int score, int wave) {
    score = std::clamp(score, 0, MAX_STORED_VALUE);
    wave = std::clamp(wave, 0, MAX_STORED_VALUE);
    if (score > 49999) AddAchievment(Achievments::endlessScore1);
    if (wave > 9) AddAchievment(Achievments::endlessWave1);

    // The first run is stored even with a score and wave of 0, because the comparisons below would
    // not count those as an improvement.
    if (!data.infiniteLevelPlayed) {
        data.infiniteLevelPlayed = true;
        data.infiniteLevelHighScore = score;
        AddLevelToSubmitScore(INFINITE_LEVEL_ID);
        data.infiniteLevelHighestWave = wave;
        // For the endless level the time queue stands for the highest wave, as there is no best
        // time to report.
        AddLevelToSubmitTime(INFINITE_LEVEL_ID);
        LocalSave();
        return;
    }
    const bool newWave = wave > data.infiniteLevelHighestWave;
    const bool newScore = score > data.infiniteLevelHighScore;
    if (newScore) {
        data.infiniteLevelHighScore = score;
        AddLevelToSubmitScore(INFINITE_LEVEL_ID);
    }
    if (newWave) {
        data.infiniteLevelHighestWave = wave;
        AddLevelToSubmitTime(INFINITE_LEVEL_ID);
    }
    if (newScore || newWave) LocalSave();
}

// [SECTION] Progression

int Save::GetWorldFor(int level) {
    // Subtracting one keeps the last level of a world inside it: with ten levels per world, level
    // 10 gives (9 / 10) + 1 = 1 and level 11 gives (10 / 10) + 1 = 2.
    return (level - 1) / LEVEL_COUNT_PER_WORLD + 1;
}

int Save::GetMedalCountForWorld(int world) const {
    int count = 0;
    for (const LevelData& level : data.levels)
        if (GetWorldFor(level.id) == world) count += level.medalCount();
    return count;
}

int Save::GetAvailableWorldCount() const {
    // The cap matters once everything is completed: 40 levels in worlds of ten would otherwise
    // give 40 / 10 + 1 = 5 worlds where four exist.
    return std::min(data.levelCompletedCount() / LEVEL_COUNT_PER_WORLD + 1, TOTAL_WORLD);
}

bool Save::IsLevelAvailable(int level) const {
    // Handled first because the endless level has its own flag and does not follow the count of
    // completed levels.
    if (level == INFINITE_LEVEL_ID) return data.isInfiniteLevelAvailable;
    // Goes by how many levels are completed, not by which ones. Level 1 needs none, and level 8
    // needs seven.
    return data.levelCompletedCount() >= level - 1;
}

int Save::GetNextLevel() const {
    const int next = data.levelCompletedCount() + 1;
    return next > TOTAL_LEVEL ? INFINITE_LEVEL_ID : next;
}

bool Save::IsPlayerAvailable(int player) const {
    return std::find(data.availablePlayers.begin(), data.availablePlayers.end(), player) !=
           data.availablePlayers.end();
}

void Save::SetPreferredPlayer(int player) {
    preferredPlayer = player;
    needSerialize = true;
}

int Save::GetNextRewardMedalCount() const {
    // Integer division rounds down to the last reward step before one step is added. With a reward
    // every 10 medals, 34 gives 40, and exactly 30 also gives 40, since that reward is already
    // reached. The total caps the result.
    return std::min(
        data.medalCount() / MEDAL_COUNT_FOR_REWARD * MEDAL_COUNT_FOR_REWARD + MEDAL_COUNT_FOR_REWARD,
        TOTAL_MEDAL);
}

bool Save::HasExtraIllustration(int player, LastType lastType) const {
    int offset = 0;
    switch (lastType) {
        case LastType::Punch:
            offset = 10;
            break;
        case LastType::Kick:
            offset = 20;
            break;
        case LastType::Keke:
            offset = 30;
            break;
    }
    // Each character's pictures begin after one more world's worth of medals. With 30 medals per
    // world, the Kick picture of character 1 needs 30 + 20 = 50.
    return data.medalCount() >= MEDAL_COUNT_PER_WORLD * player + offset;
}

namespace {
const char* CharacterPrefix(int character) {
    static constexpr const char* PREFIXES[] = {"ps", "cs", "gn", "rs"};
    return character >= 0 && character < Save::AVAILABLE_PS ? PREFIXES[character] : "";
}
}  // namespace

std::string Save::GetNewPlayerIllustrationPath(int world) {
    // Indexed by world - 1 and shifted by one against CharacterPrefix: world 1 shows "cs", the
    // prefix of character 1, which that world unlocks. The last world unlocks no character and
    // uses "all".
    static constexpr const char* PREFIXES[] = {"cs", "gn", "rs", "all"};
    const char* prefix = world >= 1 && world <= TOTAL_WORLD ? PREFIXES[world - 1] : "";
    return fmt::format("Illustrations/{}_lastKeke1", prefix);
}

// Turns a medal threshold from HasExtraIllustration back into the picture it unlocks. With 30
// medals per world, 50 gives q = 1 and r = 20, the Kick picture of character 1.
std::string Save::GetExtraIllustrationPath(int requiredMedalCount) {
    const int q = requiredMedalCount / MEDAL_COUNT_PER_WORLD;
    const int r = requiredMedalCount % MEDAL_COUNT_PER_WORLD;
    int character = q;
    const char* kind = "Keke";
    // A Keke threshold lies 30 above its character's base, so with 30 medals per world it falls on
    // the next multiple. 60 gives q = 2 and r = 0, which belongs to character 1, hence the step
    // back.
    if (r <= 9)
        character = q - 1;
    else
        kind = r / 10 == 1 ? "Punch" : "Kick";
    return fmt::format("Illustrations/{}_last{}2", CharacterPrefix(character), kind);
}

// [SECTION] Settings and the analytics account

void Save::ToggleMuteSfx() {
    muteSfx = !muteSfx;
    // The change is heard at once through ApplyVolumes but stored only by the next Serialize.
    needSerialize = true;
    ApplyVolumes();
}

void Save::ToggleMuteMusic() {
    muteMusic = !muteMusic;
    needSerialize = true;
    ApplyVolumes();
}

void Save::ApplyVolumes() const {
    Audio().GetVca("vca:/sfx").SetVolume(muteSfx ? 0.f : 1.f);
    Audio().GetVca("vca:/music").SetVolume(muteMusic ? 0.f : 1.f);
}

bool Save::HasGameUid() const {
    return store_.HasKey(GAME_UID_KEY);
}

std::string Save::GetGameUid() const {
    return store_.GetString(GAME_UID_KEY);
}

void Save::SetGameUid(const std::string& gameUid) {
    // Written straight to the store, without waiting for needSerialize; Serialize does not handle
    // this key.
    store_.SetString(GAME_UID_KEY, gameUid);
    store_.Save();
}

// The comparison reads the stored id, so it has to come before the key is deleted. A cloud id that
// differs from the stored one is kept.
void Save::DeleteGameUid() {
    // Forgetting the cloud's copy of the same id keeps it from being adopted back.
    if (iCloudGameUid && HasGameUid() && *iCloudGameUid == GetGameUid()) iCloudGameUid.reset();
    store_.DeleteKey(GAME_UID_KEY);
    store_.Save();
}

// [SECTION] Submission queues

void Save::AddLevelToSubmitScore(int level) {
    // The queue holds level numbers rather than scores, so a waiting entry also covers a later
    // improvement and a second one would be redundant.
    const bool queued =
        std::find(levelsToSubmitScore.begin(), levelsToSubmitScore.end(), level) != levelsToSubmitScore.end();
    // The report in flight carries the old value; a new entry sends the new one after it.
    const bool inFlight = state == State::SubmittingScore && !levelsToSubmitScore.empty() &&
                          levelsToSubmitScore.front() == level;
    if (!queued || inFlight) {
        levelsToSubmitScore.push_back(level);
        needSerialize = true;
    }
    TriggerSubmit();
}

void Save::AddLevelToSubmitTime(int level) {
    const bool queued =
        std::find(levelsToSubmitTime.begin(), levelsToSubmitTime.end(), level) != levelsToSubmitTime.end();
    // Only the front entry can be in flight. A level waiting further back is not added again.
    const bool inFlight =
        state == State::SubmittingTime && !levelsToSubmitTime.empty() && levelsToSubmitTime.front() == level;
    if (!queued || inFlight) {
        levelsToSubmitTime.push_back(level);
        needSerialize = true;
    }
    TriggerSubmit();
}

void Save::AddAchievment(const Achievment& achievment) {
    // Matched by id alone, so adding an achievement that is still waiting keeps its first date.
    const bool queued = std::any_of(achievmentsToSubmit.begin(), achievmentsToSubmit.end(),
                                    [&](const AchievmentSubmit& a) { return a.id == achievment.id; });
    const bool inFlight = state == State::SubmittingAchievment && !achievmentsToSubmit.empty() &&
                          achievmentsToSubmit.front().id == achievment.id;
    if (!queued || inFlight) {
        achievmentsToSubmit.push_back({achievment.id, ToRoundTripString(std::chrono::system_clock::now())});
        needSerialize = true;
    }
    TriggerSubmit();
}

void Save::AddAchievment(std::string_view name) {
    // Callers build names such as "completeWorld2" from a number, so the catalogue must keep that
    // spelling. An unknown name is logged and nothing is queued.
    if (const Achievment* a = Achievments::GetByName(name))
        AddAchievment(*a);
    else
        Log::Error("No achievement is named \"{}\"", name);
}

void Save::AddAchievment(int id) {
    if (const Achievment* a = Achievments::GetById(id))
        AddAchievment(*a);
    else
        Log::Error("No achievement has the id {}", id);
}

void Save::TriggerSubmit() {
    // Nothing is sent while no game service has signed the player in: the state stays Busy and
    // the queues wait in the store.
    if (state != State::Idle) return;
}

}  // namespace pepper
