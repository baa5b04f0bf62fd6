#pragma once
// Named particle effects that the game bursts and stops: the wall hit, the power announcement,
// the level finish, the portal exit and the powers' effects. Each effect is a scene object whose
// particle systems (its own and its children's) play together. Most effects exist once and are
// reached through their class's `instance`; `Love` exists once per frozen mob and carries the
// hearts sound.

#include <vector>

#include "enemies/Resetable.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;
class ParticleSystem;

class Particle : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Particle";
    static void Reflect(Fields<Particle>& f);

    /// Every particle system among the effect's children (itself included).
    std::vector<ParticleSystem*> particles;

    /// Plays every system.
    virtual void Burst();
    /// Stops every system's emission; `clear` also removes the particles alive.
    virtual void Stop(bool clear);
    /// Stops and clears.
    void Reset() override;
    /// True while a system emits.
    bool emitting() const;

    void Awake() override;
};

/// An effect that exists once: `instance` is the last one created and alive.
template <class T>
class SingleParticle : public Particle {
public:
    static inline T* instance = nullptr;
    void Awake() override {
        Particle::Awake();
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

#define PEPPER_PARTICLE(NAME)                           \
    class NAME : public SingleParticle<NAME> {          \
    public:                                             \
        static constexpr const char* TYPE_NAME = #NAME; \
        static void Reflect(Fields<NAME>&) {}           \
    };
PEPPER_PARTICLE(HitWall)
PEPPER_PARTICLE(PowerReady)
PEPPER_PARTICLE(Finish)
PEPPER_PARTICLE(PortalOut)
PEPPER_PARTICLE(Shockwave)
PEPPER_PARTICLE(Flipper)
PEPPER_PARTICLE(FlipperStart)
PEPPER_PARTICLE(FlipperWarn)
PEPPER_PARTICLE(Ninja)
#undef PEPPER_PARTICLE

/// The hearts around a mob frozen by the love power; one per mob, kept for the next freeze.
class Love : public Particle {
public:
    static constexpr const char* TYPE_NAME = "Love";
    static void Reflect(Fields<Love>&) {}
    /// The hearts sound is playing.
    bool hearts = false;
    EventInstance heartsSound;
    void Burst() override;
    void Stop(bool clear) override;
    void OnDestroy() override;
};

/// Burst / stop helpers that do nothing when the effect is absent.
template <class T>
void BurstIf() {
    if (T::instance) T::instance->Burst();
}
template <class T>
void StopIf(bool clear) {
    if (T::instance) T::instance->Stop(clear);
}

}  // namespace pepper
