/*
 * Passes animation clip events on to the current character, since the clips play on a child object
 * while the logic lives in Player. Each handler looks up Player::instance at the moment of the
 * call.
 */
#include "player/PlayerEventReceiver.h"

#include "platform/core/Fields.h"
#include "player/Player.h"

namespace pepper {

void PlayerEventReceiver::Reflect(Fields<PlayerEventReceiver>& f) {
    // The strings are the names by which the events find their methods, so renaming one here
    // breaks its link to the clips.
    f.Method("StartPunch", &PlayerEventReceiver::StartPunch)
        .Method("EndPunch", &PlayerEventReceiver::EndPunch)
        .Method("ApparitionComplete", &PlayerEventReceiver::ApparitionComplete)
        .Method("StartBall", &PlayerEventReceiver::StartBall)
        .Method("EndBall", &PlayerEventReceiver::EndBall)
        .Method("FootStep", &PlayerEventReceiver::FootStep);
}

void PlayerEventReceiver::StartPunch() {
    // An event that arrives while no character exists is dropped.
    if (Player::instance) Player::instance->StartPunch();
}
void PlayerEventReceiver::EndPunch() {
    if (Player::instance) Player::instance->EndPunch();
}
void PlayerEventReceiver::ApparitionComplete() {
    if (Player::instance) Player::instance->ApparitionComplete();
}
void PlayerEventReceiver::StartBall() {
    if (Player::instance) Player::instance->StartBall();
}
void PlayerEventReceiver::EndBall() {
    if (Player::instance) Player::instance->EndBall();
}
void PlayerEventReceiver::FootStep() {
    if (Player::instance) Player::instance->FootStep();
}

}  // namespace pepper
