/*
 * Shows a waiting mob at this point with a sound, and tells which waves the point serves.
 */
#include "play/MobPortal.h"

#include <algorithm>

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace pepper {

void MobPortal::Reflect(Fields<MobPortal>& f) {
    f.Field("flying", &MobPortal::flying)
        .Field("unusedForWaves", &MobPortal::unusedForWaves, Range::Count(1000));
}

// True when `wave` is not listed: with {2, 5}, wave 3 passes and wave 2 does not.
bool MobPortal::IsUsedFor(int wave) const {
    return std::find(unusedForWaves.begin(), unusedForWaves.end(), wave) == unusedForWaves.end();
}

void MobPortal::Spawn(SceneObject* mob) {
    if (!mob) return;
    mob->SetActive(true);
    AudioUtils::Play(Sounds::bananaSpawn, false, transform());
}

}  // namespace pepper
