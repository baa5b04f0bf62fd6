#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Mob;
class Fire;

/// On the animated child of a mob or projectile ("Visual"): forwards the clip events to the Mob or
/// Fire above it.
class MobEventReceiver : public Component {
public:
    static constexpr const char* TYPE_NAME = "MobEventReceiver";
    static void Reflect(Fields<MobEventReceiver>& f);

    void Fire();
    void FireComplete();
    void Fire1();
    void Fire2();
    void FootStep();
    void SetDangerous();
    void SetUndangerous();
    /// End of a projectile's "Boom".
    void Kill();

    void Awake() override;

private:
    Mob* mob();
    pepper::Fire* fire();
    Ref<Mob> mob_;
    Ref<pepper::Fire> fire_;
};

}  // namespace pepper
