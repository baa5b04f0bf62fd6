#include "enemies/SimpleBananas.h"

#include "enemies/EnemyFields.h"
#include "enemies/FirePreviews.h"

namespace pepper {

void Raroruvudev::Reflect(Fields<Raroruvudev>& f) {
    ReflectWalkingMob(f);
}
std::unique_ptr<FirePreview> Raroruvudev::preview() const {
    return std::make_unique<StaticFirePreview>(1.2f);
}

void Bananagrenade::Reflect(Fields<Bananagrenade>& f) {
    ReflectWalkingMob(f);
}
std::unique_ptr<FirePreview> Bananagrenade::preview() const {
    return std::make_unique<StaticFirePreview>(0.6f);
}

void Bananapichon::Reflect(Fields<Bananapichon>& f) {
    ReflectFlyingMob(f);
}
std::unique_ptr<FirePreview> Bananapichon::preview() const {
    return std::make_unique<StaticFirePreview>(0.8f);
}

void Bananacopter::Reflect(Fields<Bananacopter>& f) {
    ReflectTargetingMob(f);
}
std::unique_ptr<FirePreview> Bananacopter::preview() const {
    return std::make_unique<DynamicFirePreview>(0.84f);
}

}  // namespace pepper
