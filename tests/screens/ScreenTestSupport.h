#pragma once
// A game world for the screens' tests, over a fresh in-memory preference store holding `record`.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Input.h"
#include "platform/ui/RectTransform.h"

#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "progress/Save.h"
#include "progress/SaveTestSupport.h"
#include "screens/IPhoneX.h"
#include "support/GameTestWorld.h"

namespace pepper::test {

/// Input as a player's hands give it, one action at a time: a tap presses in the next frame and
/// lifts in the one after, a key goes down for one frame, the window can lose its focus.
class Hands : public InputSource {
public:
    void Tap(Vec2 screenPoint) { tap_ = screenPoint; }
    void Press(Key k) { key_ = k; }
    void SetFocus(bool focused) { focused_ = focused; }
    void Poll(long long, const InputFrame&, InputFrame& frame) override {
        frame.focused = focused_;
        frame.pointerPosition = position_;
        if (release_) {
            frame.pointerUp = true;
            release_ = false;
        }
        if (tap_) {
            frame.pointerDown = frame.pointerHeld = true;
            frame.pointerPosition = position_ = *tap_;
            frame.touchCount = 1;
            tap_.reset();
            release_ = true;
        }
        if (key_) {
            frame.keysDown.push_back(*key_);
            key_.reset();
        }
    }

private:
    std::optional<Vec2> tap_;
    std::optional<Key> key_;
    Vec2 position_;
    bool release_ = false;
    bool focused_ = true;
};

/// The screen point a player taps to press `widget`: the middle of its rectangle.
inline Vec2 CentreOf(const RectTransform* widget) {
    const Rect r = widget->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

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
