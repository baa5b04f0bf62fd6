#pragma once
// The HUD's score panel: the running combo's points and multiplier, with a mask that drains as the
// combo's 7.5 s run out and a blink over its last 2 s; when the combo ends it throws banana tokens
// that fly into the total. The game state keeps the numbers; this only shows them.

#include <optional>
#include <string>

#include "enemies/Resetable.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Mask;
class RectTransform;
class SceneObject;
class Text;

class Score : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Score";
    static void Reflect(Fields<Score>& f);
    static Score* instance;

    /// Most tokens a finished combo throws, and the points per token before splitting.
    static constexpr int MAX_BANANA = 50;
    static constexpr int BANANA_VALUE = 10;
    static constexpr const char* MAX = "MAX!";
    /// How far the panel moves inward on a tall screen.
    static constexpr float WIDE_SCREEN_INSET = 120;

    Ref<Text> total;
    Ref<Text> current;
    /// Multiplier label, front layer (seen through the mask) and back layer.
    Ref<Text> comboFront;
    Ref<Text> comboBack;
    Ref<RectTransform> comboMask;
    /// The multiplier label group (shaken, blinked, hidden).
    Ref<RectTransform> combo;
    /// The score token template.
    Ref<SceneObject> bananaPrefab;
    Color maxColor{1, 0.35f, 0.2f, 1};
    float blinkDuration = 2;
    float blinkSpeed = 0.1f;

    struct Shake {
        float intensity = 0, duration = 0, timer = 0;
    };
    std::optional<Shake> shake;
    /// Seconds since the last kill shown.
    float timer = 0;
    /// The ticking of a combo about to run out.
    EventInstance m_blinkSound;
    int currentScore = 0;
    /// The displayed total: grows as tokens arrive.
    int totalScore = 0;

    /// How a banked combo is split into tokens: `count` tokens of `each` points, the first one
    /// also carrying `first` − `each`. Any points at all make at least one token.
    struct Split {
        int count = 0, each = 0, first = 0;
    };
    static Split SplitTokens(int points);

    /// Shows the panel with nothing counted.
    void Init();
    /// Shows a kill: the combo's points and its multiplier.
    void SetCurrent(int score, int comboValue);
    /// Ends the shown combo now (delay 0) or after `delay` s of scaled time.
    void ComboComplete(float delay);
    /// Ends the shown combo: throws its tokens toward the total.
    void ComboComplete();
    /// A token has arrived.
    void Collect(int value);
    void Reset() override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine DelayedComplete(float delay);
    void ShowLabel(bool shown);
    void SetLabel(const std::string& label);

    Ref<Animator> animator_;
    Ref<Animator> totalAnimator_;
    Vec2 comboInitialPosition_;
    float comboInitialHeight_ = 0;
    Vec3 initialTotalScale_{1, 1, 1}, initialCurrentScale_{1, 1, 1}, initialComboScale_{1, 1, 1};
    Color initialCurrentColor_;
};

}  // namespace pepper
