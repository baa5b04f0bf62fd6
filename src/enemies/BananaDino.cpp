/*
 * Supplies the shots, sounds and aiming preview of a walker whose fan is spread over three
 * separate calls. Fire1, Fire2 and Fire all work from the shared fireAngle, and Fire changes it,
 * so the fan is centred on the aim only if Fire comes last.
 */
#include "enemies/BananaDino.h"

#include "enemies/EnemyFields.h"
#include "enemies/FirePreviews.h"

namespace pepper {

void BananaDino::Reflect(Fields<BananaDino>& f) {
    ReflectWalkingMob(f);
}

std::unique_ptr<FirePreview> BananaDino::preview() const {
    return std::make_unique<StaticFirePreview>(
        0.f, 30.f, 0.f, 0.52f, FirePreview::DEFAULT_START_COLOR_FROM, FirePreview::DEFAULT_START_COLOR_TO,
        FirePreview::DEFAULT_END_COLOR_FROM, FirePreview::DEFAULT_END_COLOR_TO,
        FirePreview::DEFAULT_WIDTH_CURVE(), FirePreview::DEFAULT_COLOR_CURVE(),
        FirePreview::DEFAULT_MAGNITUDE);
}

// Adds the step without storing it, so Fire2 still sees the plain aim. For an aim of 0.5 rad this
// shot leaves at 1.5 rad, about 86 degrees.
void BananaDino::Fire1() {
    SpawnFire(fire.get(), MuzzlePosition(), (fireAngle + FAN_STEP) * RAD2DEG);
    PlaySound(Sounds::bananadinoFire, false);
}

void BananaDino::Fire2() {
    SpawnFire(fire.get(), MuzzlePosition(), fireAngle * RAD2DEG);
    PlaySound(Sounds::bananadinoFire, false);
}

void BananaDino::FootStep() {
    PlaySound(Sounds::bananadinoFsp, true);
}

// Stores the lowered angle before the base fires: an aim of 0.5 rad becomes -0.5.
void BananaDino::Fire() {
    // The angle is taken afresh when the next firing starts.
    fireAngle -= FAN_STEP;
    WalkingMob::Fire();
}

const MobSounds& BananaDino::sounds() const {
    static const MobSounds s{Sounds::bananadinoHit,
                             Sounds::bananadinoExplose,
                             Sounds::bananadinoVoiShrt,
                             Sounds::bananacopterProj,
                             Sounds::bananadinoFirePre,
                             Sounds::bananadinoFire,
                             std::nullopt};
    return s;
}

}  // namespace pepper
