/*
 * Makes the gameplay component types around the character known to the platform through a single
 * call, so that they can be registered together at one point.
 */
#include "player/PlayerPowerComponents.h"

#include "platform/core/Fields.h"
#include "player/ArenaElements.h"
#include "player/GameplayTweaker.h"
#include "player/Particle.h"
#include "player/PowerFeedback.h"
#include "screens/Tutorial.h"

namespace pepper {

void RegisterPlayerPowerComponents() {
    // Each type needs its own line, as the type is a template argument; a new component has to be
    // added here.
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
    Register<Bumper>();
    Register<Pieces>();
    Register<GyroscopeGravity>();
    Register<InfiniteSpike>();
    Register<InfiniteWarning>();
    Register<Tutorial>();
    Register<GameplayTweaker>();
}

}  // namespace pepper
