#include "platform/core/SceneManager.h"

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace pepper {

namespace {
std::filesystem::path SceneFile(const std::string& name) {
    return std::filesystem::path("scenes") / (name + ".json");
}
}  // namespace

std::shared_ptr<SceneLoad> SceneManager::Load(const std::string& name) {
    auto op = std::make_shared<SceneLoad>();
    op->name = name;
    // Read the file in the background; the swap itself happens on the main thread.
    op->text = std::async(std::launch::async, [name] { return Assets::ReadText(SceneFile(name)); }).share();
    pending_.push_back(op);
    return op;
}

void SceneManager::Poll() {
    // Waiting here keeps headless runs repeatable: the swap always lands on the next frame.
    auto loads = std::move(pending_);
    pending_.clear();
    for (auto& op : loads) {
        Swap(op->name, op->text.get());
        op->isDone = true;
    }
}

void SceneManager::LoadNow(const std::string& name) {
    Swap(name, Assets::ReadText(SceneFile(name)));
}

void SceneManager::Swap(const std::string& name, const std::string& text) {
    std::string shown = Assets::DisplayName(SceneFile(name));
    // Parse and build before the old scene goes, so a bad file leaves the old one whole.
    nlohmann::json doc = ContentBuilder::Parse(text, shown);
    ContentBuilder builder(world_, true, shown);
    auto roots = builder.BuildScene(doc);
    world_.UnloadSceneObjects();
    active_ = name;
    std::vector<SceneObject*> added;
    for (auto& r : roots) {
        SceneObject* raw = r.get();
        world_.AdoptRootInactive(std::move(r));
        added.push_back(raw);
    }
    for (SceneObject* r : added) world_.Activate(r);
    Resources::UnloadUnusedAssets();
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(const std::string& name) {
    return World::Current()->scenes().Load(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return World::Current()->scenes().activeSceneName();
}

}  // namespace pepper
