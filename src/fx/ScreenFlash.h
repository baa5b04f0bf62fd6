#pragma once
// The white full-screen flash of a death or a power. Its look and fade are the template's
// animation, which restarts each time the object is activated and calls End() at its last frame.

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class ScreenFlash : public Component {
public:
    static constexpr const char* TYPE_NAME = "ScreenFlash";
    static void Reflect(Fields<ScreenFlash>& f);
    static ScreenFlash* instance;

    /// Shows the flash from its start, restarting one that is still playing.
    void Flash();
    /// Hides the flash (its animation's last event; the restart of a run calls it too).
    void End();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pepper
