#pragma once
// A game world for the screens' tests, over a fresh in-memory preference store holding `record`.

#include <memory>

#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "progress/Save.h"
#include "progress/SaveTestSupport.h"
#include "screens/IPhoneX.h"
#include "support/GameTestWorld.h"

namespace pepper::test {

class ScreenTestWorld {
public:
    explicit ScreenTestWorld(const Save::Data& record = RecordWithLevels(0)) {
        auto store = std::make_unique<MemoryPreferenceStore>();
        store->SetString(Save::SAVE_KEY, record.ToJson());
        Preferences::Set(std::move(store));
        Save::ResetForTests();
        IPhoneX::ResetForTests();
    }
    ~ScreenTestWorld() {
        Save::ResetForTests();
        Preferences::Set(nullptr);
        IPhoneX::ResetForTests();
    }
    ScreenTestWorld(const ScreenTestWorld&) = delete;
    ScreenTestWorld& operator=(const ScreenTestWorld&) = delete;

    /// Steps until `done` holds; false when it never did within `maxFrames`.
    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            env.Step();
        }
        return done();
    }

    GameTestWorld env;
};

}  // namespace pepper::test
