#pragma once
// The gift icon that bounces while a reward is announced. The bounce runs on real time on the
// gift itself; `Stop` puts it back to rest.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;

class Gift : public Component {
public:
    static constexpr const char* TYPE_NAME = "Gift";
    static void Reflect(Fields<Gift>& f);

    /// Seconds of one hop.
    float period = 0.45f;
    /// Height of a hop in canvas units.
    float height = 18;

    void Bounce();
    void Stop();

private:
    Routine Hop();
    RoutineHandle hop_;
    bool rest_ = false;
    float restY_ = 0;
};

}  // namespace pepper
