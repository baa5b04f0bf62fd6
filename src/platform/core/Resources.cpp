/*
 * Builds object trees from JSON on first request, caches them by path, and drops those that nobody
 * outside holds. The static calls forward to the current world's instance. Get notes every handle
 * count right after the build, and UnloadUnused later compares the counts of that moment with the
 * note.
 */
#include "platform/core/Resources.h"

#include <functional>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/World.h"

namespace pepper {

Resources::~Resources() = default;

SceneObject* Resources::Load(const std::string& path) {
    return World::Current()->resources().Get(path);
}

void Resources::UnloadUnusedAssets() {
    World* w = World::Current();
    w->resources().UnloadUnused();
    for (auto* m : w->modules()) m->UnloadUnused();
}

SceneObject* Resources::Get(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second.root.get();
    std::filesystem::path relative = std::filesystem::path("resources") / (path + ".json");
    std::string shown = Assets::DisplayName(relative);
    // Still set only when building this path has led back to a request for it; a finished path was
    // returned from the cache above.
    if (loading_[path]) throw ContentError(shown, "", "the template contains itself");
    loading_[path] = true;
    // Clears the flag on a throw too, so a path that failed to load can be requested again.
    struct Done {
        std::unordered_map<std::string, bool>& flags;
        const std::string& key;
        ~Done() { flags.erase(key); }
    } done{loading_, path};
    std::string text = Assets::ReadText(relative);
    ContentBuilder builder(world_, false, shown);
    auto root = builder.BuildTemplate(ContentBuilder::Parse(text, shown));
    SceneObject* raw = root.get();
    Entry entry;
    std::function<void(const SceneObject&)> note = [&](const SceneObject& o) {
        entry.baseline[&o] = o.handle().use_count();
        for (auto& c : o.components()) entry.baseline[c.get()] = c->handle().use_count();
        for (auto& ch : o.children()) note(*ch);
    };
    note(*raw);
    entry.root = std::move(root);
    cache_[path] = std::move(entry);
    return raw;
}

bool Resources::ReferencedFromOutside(const SceneObject& o, const Entry& e) {
    auto above = [&](const void* key, long count) {
        auto it = e.baseline.find(key);
        // With a baseline of 3, a count of 3 is unused and 4 is an outside holder. An object
        // without a baseline is allowed one reference.
        return count > (it == e.baseline.end() ? 1 : it->second);
    };
    if (above(&o, o.handle().use_count())) return true;
    for (auto& c : o.components())
        if (above(c.get(), c->handle().use_count())) return true;
    for (auto& ch : o.children())
        if (ReferencedFromOutside(*ch, e)) return true;
    return false;
}

size_t Resources::UnloadUnused() {
    // A template stays while any live field (or another cached template) still refers into it.
    size_t released = 0;
    bool again = true;
    while (again) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (!ReferencedFromOutside(*it->second.root, it->second)) {
                it = cache_.erase(it);
                ++released;
                // Erasing a template can free handles it held into one already passed over, so
                // another pass is needed.
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

}  // namespace pepper
