/*
 * Takes scene change requests through the static Load, which refuses a request while another runs
 * or when the scene has no file. An accepted one goes to the single curtain object, whose routine
 * picks a curtain, waits for it to carry out the load and then updates the counters. isLoading is
 * raised in Request and lowered when the routine's frame is destroyed.
 */
#include "screens/LoadingScreen.h"

#include <chrono>
#include <filesystem>

#include "core/PepperSnapMain.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "play/GameState.h"
#include "screens/SingleLoadingScreen.h"

namespace pepper {

LoadingScreen* LoadingScreen::current_ = nullptr;

namespace {
constexpr const char* TEMPLATE_PATH = "Prefabs/LoadingScreen";
}

void LoadingScreen::Reflect(Fields<LoadingScreen>& f) {
    f.Field("psLoadingScreen", &LoadingScreen::psLoadingScreen)
        .Field("kbLoadingScreen", &LoadingScreen::kbLoadingScreen)
        .Field("levelLoadingScreen", &LoadingScreen::levelLoadingScreen);
}

LoadingScreen* LoadingScreen::instance() {
    if (current_) return current_;
    World* world = World::Current();
    SceneObject* proto = Resources::Load(TEMPLATE_PATH);
    SceneObject* copy = world->Instantiate(proto);
    copy->name = proto->name;
    world->DontDestroyOnLoad(copy);
    copy->SetActive(true);
    // Awake may already have registered the copy; this covers the case where it has not. The
    // result stays null if the template has no LoadingScreen component, which Load checks for.
    if (!current_) current_ = copy->GetComponent<LoadingScreen>();
    return current_;
}

bool LoadingScreen::loading() {
    return current_ && current_->isLoading;
}

bool LoadingScreen::SceneExists(const std::string& sceneName) {
    // Only a bare name is accepted: "level1" becomes scenes/level1.json, while a slash or dot
    // could point outside that folder.
    if (sceneName.empty() || sceneName.find('/') != std::string::npos ||
        sceneName.find('.') != std::string::npos)
        return false;
    // With an error code the file check returns false on a failure instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(Assets::root() / "scenes" / (sceneName + ".json"), ec);
}

bool LoadingScreen::Load(const std::string& sceneName) {
    // Both refusals come before instance(), so a rejected request never creates the curtain
    // object.
    if (loading()) return false;
    if (!SceneExists(sceneName)) {
        Log::Warning("There is no scene " + sceneName + " to load");
        return false;
    }
    LoadingScreen* self = instance();
    return self && self->Request(sceneName);
}

void LoadingScreen::Awake() {
    if (!current_) current_ = this;
}

void LoadingScreen::OnDestroy() {
    // Only the registered object clears the pointer, so a second copy going away leaves the live
    // one in place.
    if (current_ == this) current_ = nullptr;
}

bool LoadingScreen::Request(const std::string& sceneName) {
    if (isLoading) return false;
    // Raised before the routine starts, so a second request in the same frame is already refused.
    isLoading = true;
    StartRoutine(LoadRoutine(sceneName));
    return true;
}

// The name is taken by value because the routine goes on after the caller's string may be gone.
Routine LoadingScreen::LoadRoutine(std::string sceneName) {
    // The flag comes down however the routine ends, so a curtain destroyed mid-load never leaves
    // every button of the game refusing to work.
    struct Clear {
        LoadingScreen* self;
        ~Clear() { self->isLoading = false; }
    } clear{this};

    SingleLoadingScreen* curtain = nullptr;
    // Case-sensitive on purpose: "LevelSelect" is a menu scene.
    if (sceneName.find("level") != std::string::npos) {
        PepperSnapMain::StopMusic();
        GameState::retry = false;
        curtain = levelLoadingScreen.get();
    } else {
        curtain = Random::Range(0, 2) == 1 ? psLoadingScreen.get() : kbLoadingScreen.get();
    }
    if (curtain) {
        co_await curtain->LoadCoroutine(sceneName);
    } else {
        // A curtain template without its curtains still changes scene.
        co_await SceneManager::LoadScene(sceneName)->Wait();
    }
    lastScene = sceneName;
    ++loadsDone;
}

}  // namespace pepper
