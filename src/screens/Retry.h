#pragma once
// The short full-screen flash shown when a level restarts after a failure: shown from its start
// by Display(), it fades out on real time and hides itself.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;

class Retry : public Component {
public:
    static constexpr const char* TYPE_NAME = "Retry";
    static void Reflect(Fields<Retry>& f);

    static Retry* instance;
    /// Seconds of the flash.
    float duration = 0.35f;

    /// Restarts the flash from its beginning.
    void Display();
    void OnEnd();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine Fade();
};

}  // namespace pepper
