#pragma once
// The character on the home screen hops when tapped, and a tap in mid-air sends it higher: a
// player who keeps it up long enough reaches the marker above it (the home-screen achievement).

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class HomeHop : public Component {
public:
    static constexpr const char* TYPE_NAME = "HomeHop";
    static void Reflect(Fields<HomeHop>& f);

    /// Canvas units per second added upwards by a tap.
    float hop = 1100;
    /// Canvas units per second squared, downwards.
    float gravity = 2600;
    /// The highest it goes above its place, in canvas units (it stays on screen).
    float ceiling = 330;

    void Hop();

    void Start() override;
    void Update() override;

private:
    float restY_ = 0, y_ = 0, speed_ = 0;
};

}  // namespace pepper
