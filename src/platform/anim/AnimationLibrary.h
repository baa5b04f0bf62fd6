#pragma once
// The cache of animation content by path: clips from assets/anim/clips/<path>.json and
// controllers from assets/anim/controllers/<path>.json, below Assets::root() (a trailing ".json"
// in a path is ignored). Each is read once and shared; UnloadUnused drops those nothing holds.

#include <cstddef>
#include <memory>
#include <string>

namespace pepper {

class AnimationClip;
class AnimatorController;

class AnimationLibrary {
public:
    /// The clip at `path` ("player/idle"). Throws ContentError naming the file when it is missing
    /// and naming the file and place when it is bad.
    static std::shared_ptr<const AnimationClip> LoadClip(const std::string& path);
    /// The controller at `path` ("player"), with its clips. Throws ContentError as LoadClip.
    static std::shared_ptr<const AnimatorController> LoadController(const std::string& path);

    static bool ClipExists(const std::string& path);
    static bool ControllerExists(const std::string& path);
    /// The file as errors name it ("assets/anim/clips/player/idle.json").
    static std::string ClipDisplayName(const std::string& path);
    static std::string ControllerDisplayName(const std::string& path);

    /// Drops clips and controllers held only by the cache; returns how many.
    static size_t UnloadUnused();
    static size_t cachedCount();
    static bool IsClipCached(const std::string& path);
    static bool IsControllerCached(const std::string& path);
    /// Forgets everything cached (tests); holders keep their copies.
    static void Clear();
};

}  // namespace pepper
