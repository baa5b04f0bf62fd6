#pragma once
// The tall-screen test: a screen whose shorter side is less than half its longer side (a phone of
// 19.5:9) has a notch or rounded corners that eat into the edges, so the screens move their side
// buttons inwards by fixed amounts when it holds. The component only keeps its object alive
// across scene loads.

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class IPhoneX : public Component {
public:
    static constexpr const char* TYPE_NAME = "IPhoneX";
    static void Reflect(Fields<IPhoneX>&) {}

    /// Computed from the screen's size in pixels on the first read, then cached for the process.
    static bool isWideScreen();
    static bool isPresent() { return isWideScreen(); }
    /// The rule itself, for any size (independent of orientation).
    static bool IsWide(int width, int height);
    /// Forgets the cached answer (tests change the screen size).
    static void ResetForTests();

    void Awake() override;

private:
    static bool isWideScreen_;
    static bool isCached_;
};

}  // namespace pepper
