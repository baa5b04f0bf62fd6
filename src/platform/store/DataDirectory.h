#pragma once
// Where the game keeps what it stores on this machine: preferences, the log file, cloud copies.

#include <filesystem>

namespace pepper {

struct DataDirectory {
    /// Uses `path` from now on (the --data-dir option). An empty path goes back to the default.
    static void Set(const std::filesystem::path& path);
    /// The data directory, created if it does not exist yet (a failure to create it is logged and
    /// the path still returned). Default: $XDG_DATA_HOME/peppersnap when XDG_DATA_HOME is an
    /// absolute path, else $HOME/.local/share/peppersnap, else "peppersnap-data" in the working
    /// directory. Thread-safe.
    static std::filesystem::path Get();
};

}  // namespace pepper
