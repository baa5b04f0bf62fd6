#include "player/PlayerPowerComponents.h"

#include "platform/core/Fields.h"
#include "player/Particle.h"
#include "player/PowerFeedback.h"

namespace pepper {

void RegisterPlayerPowerComponents() {
    Register<PowerFeedback>();
    Register<Feedback>();
    Register<HitWall>();
    Register<PowerReady>();
    Register<Finish>();
    Register<PortalOut>();
    Register<Shockwave>();
    Register<Flipper>();
    Register<FlipperStart>();
    Register<FlipperWarn>();
    Register<Ninja>();
    Register<Love>();
}

}  // namespace pepper
