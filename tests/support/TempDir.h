#pragma once
// A test's own scratch folder: made by mkdtemp under the temporary directory, so no two tests
// (CTest runs them in parallel) ever share one, and removed with everything in it at the end.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pepper {

struct TempDir {
    std::filesystem::path path;

    /// `label` names the folder ("pepper-<label>-XXXXXX") so a leftover says whose it was.
    explicit TempDir(const std::string& label = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("pepper-" + label + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// A path inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }
};

}  // namespace pepper
