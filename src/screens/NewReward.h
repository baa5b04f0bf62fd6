#pragma once
// The full-screen reveal of something newly unlocked (an attack skin, a character, the endless
// mode): a gift bounces until the player taps, then the picture shows until the next tap (taps in
// its first half second are ignored).

#include <string>

#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Gift;
class Image;
class SceneObject;
class Text;
class RectTransform;

class NewReward : public Component {
public:
    static constexpr const char* TYPE_NAME = "NewReward";
    static void Reflect(Fields<NewReward>& f);

    static NewReward* instance;

    Ref<Gift> gift;
    /// The revealed picture.
    Ref<Image> ps;
    Ref<Text> text;
    /// Light burst behind the picture.
    Ref<Image> flash;
    /// The overlay shown and hidden by the reveal.
    Ref<SceneObject> overlay;
    /// Where the character of a world unlock stands when the reward has no picture of its own.
    Ref<RectTransform> psHolder;
    /// The drum-roll loop.
    EventInstance m_drumLp;

    /// The caption for a reward path; `forNewPs` for a world completion.
    static std::string Caption(const std::string& newReward, bool forNewPs);
    /// Ends when the reveal is closed.
    Routine Display(std::string newReward, bool forNewPs);
    bool isShown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Spin();
};

}  // namespace pepper
