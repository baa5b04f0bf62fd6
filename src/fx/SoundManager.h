#pragma once
// The mix snapshots of the game: the interface mix, the last punch and the three timed powers.
// One persistent object, made from the template "Prefabs/SoundManager" on first use; the snapshot
// paths are template data, and a snapshot whose path is empty is left out (switching it does
// nothing). The instances exist from the manager's first frame on and are never released.

#include <string>

#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class SoundManager : public Component {
public:
    static constexpr const char* TYPE_NAME = "SoundManager";
    static void Reflect(Fields<SoundManager>& f);
    static constexpr const char* PREFAB_PATH = "Prefabs/SoundManager";

    /// The manager, created from its template when there is none.
    static SoundManager* instance();
    /// The manager if one exists (no creation).
    static SoundManager* existing() { return _instance; }

    // Template data: snapshot paths.
    std::string uisMixEvent;
    std::string lastPuncMixEvent;
    /// The pause screen makes its own instance of this one.
    std::string pauseMixEvent;
    std::string powerNinjaEvent;
    std::string powerPaintballEvent;
    std::string powerLoveEvent;

    // The snapshot instances (invalid until the first frame, or for an empty path).
    EventInstance uisMix;
    EventInstance lastPunchMix;
    EventInstance powerNinjaMix;
    EventInstance powerPaintballMix;
    EventInstance powerLoveMix;

    /// True starts the snapshot (again, if it plays); false fades it out if it plays.
    void SetUiMix(bool ui);
    void SetLastPunchMix(bool lastPunch);
    void SetPowerNinjaMix(bool power);
    void SetPowerPaintballMix(bool power);
    void SetPowerLoveMix(bool power);
    /// False for an invalid instance; true while it is starting, playing or sustaining.
    static bool IsPlaying(const EventInstance& fmodEvent);

    void Start() override;
    void OnDestroy() override;

private:
    static SoundManager* _instance;
    static void SetMix(EventInstance& mix, bool on);
};

}  // namespace pepper
