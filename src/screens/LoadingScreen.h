#pragma once
// The only way to change scene. A curtain closes over the screen, pending settings are written,
// the scene loads behind it, templates nothing uses any more are released and the curtain opens.
// One load at a time: a request made while one runs is refused, and callers play their click only
// for accepted requests. The curtain object is created from "Prefabs/LoadingScreen" on first use
// and survives every scene load.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class SingleLoadingScreen;

class LoadingScreen : public Component {
public:
    static constexpr const char* TYPE_NAME = "LoadingScreen";
    static void Reflect(Fields<LoadingScreen>& f);

    /// The curtain object's component, created on first use.
    static LoadingScreen* instance();
    /// The curtain exists already (without creating it).
    static bool exists() { return current_ != nullptr; }
    /// A load is in progress (false when no curtain exists yet).
    static bool loading();
    /// True when accepted; false while a load runs, or when `sceneName` has no scene file (it is
    /// then logged and nothing changes, so a screen never hangs on content that is not there).
    static bool Load(const std::string& sceneName);
    /// Whether the scene has a file under assets/scenes.
    static bool SceneExists(const std::string& sceneName);

    Ref<SingleLoadingScreen> psLoadingScreen;
    Ref<SingleLoadingScreen> kbLoadingScreen;
    Ref<SingleLoadingScreen> levelLoadingScreen;
    bool isLoading = false;

    /// Real seconds from the last scene request (curtain closed) to the first frame of that scene.
    double lastSceneSeconds = 0;
    std::string lastScene;
    int loadsDone = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    bool Request(const std::string& sceneName);
    Routine LoadRoutine(std::string sceneName);
    static LoadingScreen* current_;
};

}  // namespace pepper
