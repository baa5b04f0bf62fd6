#include "player/Particle.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"

namespace pepper {

void Particle::Reflect(Fields<Particle>&) {}

void Particle::Awake() {
    particles = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    Stop(false);
}

void Particle::Burst() {
    for (ParticleSystem* p : particles) p->Play(false);
}

void Particle::Stop(bool clear) {
    for (ParticleSystem* p : particles)
        p->Stop(false,
                clear ? ParticleStopBehavior::StopEmittingAndClear : ParticleStopBehavior::StopEmitting);
}

void Particle::Reset() {
    Stop(true);
}

bool Particle::emitting() const {
    for (const ParticleSystem* p : particles)
        if (p->isEmitting()) return true;
    return false;
}

void Love::Burst() {
    Particle::Burst();
    // The hearts loop (rsPowerLoveParticules, attached here) starts with the game's sound catalogue.
    hearts = true;
}

void Love::Stop(bool clear) {
    Particle::Stop(clear);
    hearts = false;  // the hearts loop fades out here
}

void Love::OnDestroy() {
    hearts = false;
}

}  // namespace pepper
