/*
 * Loads clips and controllers by short path from the assets root and shares them through two
 * caches that live as long as the process. Both loaders go through Cached, which returns a held
 * entry or reads, parses, names and stores a new one. Reading a controller can load its clips and
 * its base through the same functions, so one request may fill several entries. The caches and the
 * list of controllers being read have no lock, so calls must not overlap between threads.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/ContentError.h"

namespace pepper {

namespace {

// The map is created on the first call, so it is ready even when another static object's
// constructor asks for it.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& clips() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> c;
    return c;
}
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& controllers() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

std::string Normalise(std::string path) {
    // "player/idle.json" and "player/idle" become the same path and so share one cache entry. A
    // bare ".json" is left as it is, because nothing would remain of the name.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}
std::filesystem::path Relative(const char* kind, const std::string& path) {
    return std::filesystem::path("anim") / kind / (Normalise(path) + ".json");
}
// Keyed by the full file name, so that a test pointing the assets root elsewhere never gets a clip
// of the real content (or the other way round).
std::string Key(const std::filesystem::path& relative) {
    return (Assets::root() / relative).generic_string();
}

template <class T, class Load>
std::shared_ptr<const T> Cached(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                const std::filesystem::path& relative, const std::string& path, Load&& load) {
    const std::string key = Key(relative);
    // A hit does not look at the file again, so changes on disk show up after the entry has been
    // dropped.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string shown = Assets::DisplayName(relative);
    // The load can come back into this function and add to the same map, as a controller's base
    // does, so no iterator is kept across it. If it throws, nothing is stored and the next request
    // tries again.
    auto made = load(Assets::ReadText(relative), shown);
    // The name has to be set here, before the object is shared as const.
    made->name = Normalise(path);
    std::shared_ptr<const T> shared = std::move(made);
    cache[key] = shared;
    return shared;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(const std::string& path) {
    return Cached(
        clips(), Relative("clips", path), path,
        [](const std::string& text, const std::string& shown) { return AnimationClip::Parse(text, shown); });
}

// The caller gets a controller whose base, if it names one, was loaded first through a nested
// call. The list of names being read is shared by these nested calls.
std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(const std::string& path) {
    // The controllers being read, innermost last: a base that names one of them goes round.
    static std::vector<std::string> reading;
    return Cached(controllers(), Relative("controllers", path), path,
                  [&path](const std::string& text, const std::string& shown) {
                      reading.push_back(Normalise(path));
                      // The destructor also runs when parsing throws; otherwise the failed
                      // controller would stay in the list and a later attempt could be reported as
                      // a circle.
                      struct Pop {
                          ~Pop() { reading.pop_back(); }
                      } pop;
                      return AnimatorController::Parse(
                          text, shown,
                          [](const std::string& clip) { return ClipExists(clip) ? LoadClip(clip) : nullptr; },
                          [&shown](const std::string& base) -> std::shared_ptr<const AnimatorController> {
                              // If "a" stands on "b" and "b" on "a", loading "a" lists both, and
                              // the second request for "a" is caught here. The cache cannot stop
                              // this, as an entry is stored after its parse has finished.
                              if (std::find(reading.begin(), reading.end(), Normalise(base)) != reading.end())
                                  throw ContentError(
                                      shown, "/base",
                                      "controller '" + Normalise(base) +
                                          "' stands on this one: the bases go round in a circle");
                              return ControllerExists(base) ? LoadController(base) : nullptr;
                          });
                  });
}

bool AnimationLibrary::ClipExists(const std::string& path) {
    // With the error code, a failed file query gives false instead of an exception. The check
    // looks at the disk, not at the cache.
    std::error_code ec;
    return std::filesystem::is_regular_file(Assets::root() / Relative("clips", path), ec);
}

bool AnimationLibrary::ControllerExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Assets::root() / Relative("controllers", path), ec);
}

std::string AnimationLibrary::ClipDisplayName(const std::string& path) {
    return Assets::DisplayName(Relative("clips", path));
}

std::string AnimationLibrary::ControllerDisplayName(const std::string& path) {
    return Assets::DisplayName(Relative("controllers", path));
}

size_t AnimationLibrary::UnloadUnused() {
    size_t released = 0;
    auto sweep = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means the cache holds the last reference, so nobody else loses the
            // object.
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                ++released;
            } else {
                ++it;
            }
        }
    };
    // Controllers first: dropping one releases its clips.
    sweep(controllers());
    sweep(clips());
    return released;
}

size_t AnimationLibrary::cachedCount() {
    return clips().size() + controllers().size();
}

// Builds the same key as Cached, so the answer depends on the current assets root. It does not
// load anything.
bool AnimationLibrary::IsClipCached(const std::string& path) {
    return clips().count(Key(Relative("clips", path))) != 0;
}

bool AnimationLibrary::IsControllerCached(const std::string& path) {
    return controllers().count(Key(Relative("controllers", path))) != 0;
}

// Drops the cache's references; objects still held elsewhere live on, but a later load of the same
// path creates a separate one.
void AnimationLibrary::Clear() {
    controllers().clear();
    clips().clear();
}

}  // namespace pepper
