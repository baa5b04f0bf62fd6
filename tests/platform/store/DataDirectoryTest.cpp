/*
 * Checks which folder DataDirectory picks from the environment, that it creates it, and that an
 * explicit choice wins. Both the variables and the override belong to the process, so ScopedEnv
 * restores the former and Set({}) clears the latter.
 */
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/TempDir.h"

namespace pepper {
namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
struct ScopedEnv {
    std::string name;
    // Empty when the variable was not set, which differs from being set to an empty text.
    std::optional<std::string> old;
    ScopedEnv(std::string name_, const char* value) : name(std::move(name_)) {
        // Copied into a string before the change, since setenv or unsetenv may invalidate what
        // getenv returned.
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(DataDirectoryTest, DefaultFollowsXdgThenHomeAndIsCreated) {
    TempDir dir;
    // Named strings, because the cases and the HOME guard take pointers into them.
    const auto xdg = (dir.path / "xdg").string(), home = (dir.path / "home").string();
    struct Case {
        const char* xdg;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {xdg.c_str(), dir.path / "xdg" / "peppersnap"},
        {nullptr, dir.path / "home" / ".local" / "share" / "peppersnap"},
        {"", dir.path / "home" / ".local" / "share" / "peppersnap"},
        {"relative/xdg", dir.path / "home" / ".local" / "share" / "peppersnap"},  // relative: ignored
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    DataDirectory::Set({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Lives for one pass, so each case starts from the restored value. Get must read the
        // variable afresh on each call for the cases to differ.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataDirectory::Get(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST(DataDirectoryTest, SetOverridesTheDefaultUntilCleared) {
    TempDir dir;
    ScopedEnv xdgEnv("XDG_DATA_HOME", (dir.path / "xdg").c_str());
    DataDirectory::Set(dir.path / "chosen" / "deeper");
    EXPECT_EQ(DataDirectory::Get(), dir.path / "chosen" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "chosen" / "deeper"));
    // An empty path drops the override, and the XDG default applies again.
    DataDirectory::Set({});
    EXPECT_EQ(DataDirectory::Get(), dir.path / "xdg" / "peppersnap");
}

}  // namespace
}  // namespace pepper
