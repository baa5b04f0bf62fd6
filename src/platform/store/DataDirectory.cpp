#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/log/Log.h"

namespace pepper {
namespace {

struct DataDirectoryState {
    std::mutex mutex;
    std::filesystem::path chosen;
    std::filesystem::path warned;  // the last path whose creation failed, so it is reported once
};

DataDirectoryState& State() {
    static DataDirectoryState state;
    return state;
}

std::filesystem::path DefaultPath() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "peppersnap";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "peppersnap";
    return "peppersnap-data";
}

}  // namespace

void DataDirectory::Set(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.chosen = path;
}

std::filesystem::path DataDirectory::Get() {
    auto& s = State();
    std::filesystem::path path;
    std::error_code ec;
    {
        std::lock_guard lock(s.mutex);
        path = s.chosen.empty() ? DefaultPath() : s.chosen;
        // Checked on every call, not once: the folder may be removed while the game runs.
        std::filesystem::create_directories(path, ec);
        if (!ec || path == s.warned) return path;
        s.warned = path;
    }
    Log::Warning("Could not create the data directory {}: {}", path.string(), ec.message());
    return path;
}

}  // namespace pepper
