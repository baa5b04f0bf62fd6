#pragma once
// Scenes by name ("Main" → assets/scenes/Main.json). `Load` is asynchronous: the file is read and
// parsed in the background and the new scene replaces the old one at the start of a later frame,
// except the objects kept across loads. Unused templates are released after each load.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace pepper {

class World;

struct SceneLoad : std::enable_shared_from_this<SceneLoad> {
    std::string name;
    bool isDone = false;
    /// A routine waits for the swap with `co_await op->Wait()` (the wait keeps the load alive).
    Until Wait() {
        return Until{[self = shared_from_this()] { return self->isDone; }};
    }
    std::shared_future<std::string> text;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    /// Starts loading `name`; the scene is swapped in at the start of the next frame. Loads asked
    /// for in one frame are swapped in in order (the last one stays).
    std::shared_ptr<SceneLoad> Load(const std::string& name);
    /// Replaces the current scene at once (start-up and tests).
    void LoadNow(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    bool loading() const { return !pending_.empty(); }

    /// Frame step 1: swaps in a load that was requested in an earlier frame.
    void Poll();

    static std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();

private:
    void Swap(const std::string& name, const std::string& text);
    World& world_;
    std::string active_;
    std::vector<std::shared_ptr<SceneLoad>> pending_;  // in request order
};

}  // namespace pepper
