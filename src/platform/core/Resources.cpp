#include "platform/core/Resources.h"

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/World.h"

namespace pepper {

Resources::~Resources() = default;

SceneObject* Resources::Load(const std::string& path) { return World::Current()->resources().Get(path); }

void Resources::UnloadUnusedAssets() {
    World* w = World::Current();
    w->resources().UnloadUnused();
    for (auto* m : w->modules()) m->UnloadUnused();
}

SceneObject* Resources::Get(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second.get();
    std::filesystem::path relative = std::filesystem::path("resources") / (path + ".json");
    std::string shown = Assets::DisplayName(relative);
    if (loading_[path]) throw ContentError(shown, "", "the template contains itself");
    loading_[path] = true;
    struct Done {
        std::unordered_map<std::string, bool>& flags;
        const std::string& key;
        ~Done() { flags.erase(key); }
    } done{loading_, path};
    std::string text = Assets::ReadText(relative);
    ContentBuilder builder(world_, false, shown);
    auto root = builder.BuildTemplate(ContentBuilder::Parse(text, shown));
    SceneObject* raw = root.get();
    cache_[path] = std::move(root);
    return raw;
}

namespace {
bool AnyReferenced(const SceneObject& o) {
    if (o.IsReferenced()) return true;
    for (auto& c : o.components())
        if (c->IsReferenced()) return true;
    for (auto& ch : o.children())
        if (AnyReferenced(*ch)) return true;
    return false;
}
}  // namespace

size_t Resources::UnloadUnused() {
    // A template stays while any live field (or another cached template) still refers into it.
    size_t released = 0;
    bool again = true;
    while (again) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (!AnyReferenced(*it->second)) {
                it = cache_.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

}  // namespace pepper
