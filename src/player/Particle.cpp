/*
 * Collects the particle systems under an effect once, in Awake, then starts and stops them as a
 * group. Love adds a sound to the same calls and keeps its handle, so that stopping or destroying
 * the effect can fade it out.
 */
#include "player/Particle.h"

#include "fx/AudioUtils.h"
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

// Goes through the virtual Stop, so on a Love it also ends the hearts sound.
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
    heartsSound = AudioUtils::Play(Sounds::rsPowerLoveParticules, true, transform());
    hearts = true;
}

void Love::Stop(bool clear) {
    Particle::Stop(clear);
    heartsSound.Stop(StopMode::AllowFadeOut);
    hearts = false;
}

void Love::OnDestroy() {
    heartsSound.Stop(StopMode::AllowFadeOut);
    hearts = false;
}

}  // namespace pepper
