#pragma once
// Templates by resource path ("Prefabs/HUD" → assets/resources/Prefabs/HUD.json), loaded once
// and cached. A template is an object tree outside the running world; Instantiate copies it.

#include <memory>
#include <string>
#include <unordered_map>

namespace pepper {

class SceneObject;
class World;

class Resources {
public:
    explicit Resources(World& world) : world_(world) {}
    ~Resources();

    /// The template at `path` in the current world; throws ContentError if the file is missing or bad.
    static SceneObject* Load(const std::string& path);
    /// The component T on the template's root (null if it has none).
    template <class T>
    static T* Load(const std::string& path);
    /// Drops cached templates that nothing references any more.
    static void UnloadUnusedAssets();

    SceneObject* Get(const std::string& path);
    size_t UnloadUnused();
    size_t cachedCount() const { return cache_.size(); }
    bool IsCached(const std::string& path) const { return cache_.count(path) != 0; }

private:
    World& world_;
    struct Entry {
        std::unique_ptr<SceneObject> root;
        // Handle use counts right after loading: references inside the template itself.
        std::unordered_map<const void*, long> baseline;
    };
    static bool ReferencedFromOutside(const SceneObject& o, const Entry& e);
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<std::string, bool> loading_;  // guards against a template that contains itself
};

}  // namespace pepper

#include "platform/core/SceneObject.h"

namespace pepper {
template <class T>
T* Resources::Load(const std::string& path) {
    SceneObject* o = Load(path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace pepper
