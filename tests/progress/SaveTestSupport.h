#pragma once
// Records and stores for the save's tests.

#include <string>

#include "platform/store/MemoryPreferenceStore.h"
#include "progress/Save.h"

namespace pepper {

/// A record with levels 1..count completed, each holding `medalsEach` medals (1 to 3).
inline Save::Data RecordWithLevels(int count, int medalsEach = 1, std::vector<int> players = {0}) {
    Save::Data data;
    data.availablePlayers = std::move(players);
    for (int id = 1; id <= count; ++id)
        data.levels.push_back(LevelData{id, medalsEach >= 2, medalsEach >= 3, 1000 * id, 60});
    return data;
}

/// A memory store whose writes can be made to fail, as a full disk or a read-only folder would:
/// `durable` is what a reopened store would find; a failed Save() keeps the changes pending.
class FlakyPreferenceStore : public MemoryPreferenceStore {
public:
    bool failing = false;
    int failedSaves = 0;
    MemoryPreferenceStore durable;

    void Save() override {
        if (failing) {
            ++failedSaves;
            return;
        }
        durable.DeleteAll();
        for (const auto& [key, value] : Values()) durable.Put(key, value);
    }
};

}  // namespace pepper
