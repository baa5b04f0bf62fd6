#pragma once
// The on-screen tuning panel for the game's feel: the tongue's spring, the character's speed cap,
// mass, bounciness and friction, gravity, the camera's zoom and follow smoothing, and a switch
// that makes the character invincible. Backspace (or three fingers) opens and closes it; the game
// waits while it is open. Values live in named profiles in the preference store; "current" is
// written when the panel closes and applied again at every level load, "default" holds the
// values the level started with.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;

class GameplayTweaker : public Component {
public:
    static constexpr const char* TYPE_NAME = "GameplayTweaker";
    static void Reflect(Fields<GameplayTweaker>& f);

    static constexpr float DEFAULT_DPI = 164;
    static constexpr const char* CURRENT_PROFILE = "current";
    static constexpr const char* DEFAULT_PROFILE = "default";
    static constexpr const char* KEY_CHECK = "scale";

    Rect windowRect{5, 5, 0, 0};
    bool display = false;
    /// Panel size: 0 "50%", 1 "100%", 2 "150%", 3 "200%".
    int scale = 1;
    int previousTouchCount = 0;
    bool initialized = false;

    /// Writes every tuned value under `profile`.
    void Save(const std::string& profile) const;
    /// Applies the values saved under `profile`; nothing when it was never saved.
    void Load(const std::string& profile);
    /// Opens or closes the panel (closing saves "current").
    void Toggle();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Key(const std::string& profile, const char* key) const;
    void Draw();
    void ValueRow(const char* name, float& value, float min, float max, int decimals);
    float pausedTimeScale_ = 1;
    bool pausedInteractivity_ = false;
    bool started_ = false;
};

}  // namespace pepper
