#include "platform/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

struct SqlitePreferenceStoreTest : testing::Test {
    TempDir dir;
    fs::path file = dir.path / "prefs.db";
};

TEST_F(SqlitePreferenceStoreTest, SavedValuesSurviveReopening) {
    {
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("int", 42);
        store.SetFloat("float", -3.75f);
        store.SetFloat("nan", NAN);
        store.SetString("text", "hello");
        store.SetString("gone", "soon");
        store.Save();
        store.DeleteKey("gone");
        store.SetInt("int", 43);
        store.Save();
    }
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("int"), 43);
    EXPECT_EQ(store.GetFloat("float"), -3.75f);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.f)));
    EXPECT_EQ(store.GetString("text"), "hello");
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllAndLaterWritesPersistTogether) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("old", 1);
        store.Save();
        store.DeleteAll();
        store.SetInt("new", 2);
        store.Save();
    }
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_EQ(store.GetInt("new"), 2);
}

TEST_F(SqlitePreferenceStoreTest, ClosingSavesPendingChanges) {
    { SqlitePreferenceStore(file).SetString("unsaved", "kept"); }
    EXPECT_EQ(SqlitePreferenceStore(file).GetString("unsaved"), "kept");
}

// A small disk of its own for a child process: a tmpfs in a private mount namespace (entered as
// root, or through a user namespace). False where the machine allows neither.
bool MountSmallDisk(const fs::path& at, const char* size) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

// Runs `body` in a child on a small disk mounted at `dir`; its failures come back as text.
// Returns false (and skips) where no disk can be mounted.
template <class F>
bool OnSmallDisk(const fs::path& dir, const char* size, F&& body, std::string& failures) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!MountSmallDisk(dir, size)) _exit(77);
        std::string found;
        body([&](bool ok, const std::string& what) {
            if (!ok) found += what + "\n";
        });
        if (write(fds[1], found.data(), found.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) failures.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "the child did not finish\n";
    return true;
}

TEST_F(SqlitePreferenceStoreTest, AFullDiskIsSurvivedOnceSpaceReturnsAndAReadOnlyDiskIsReadAndLogged) {
    std::string failures;
    const bool ran = OnSmallDisk(
        dir.path, "256k",
        [&](auto check) {
            {
                LogCapture capture;
                SqlitePreferenceStore store(file);
                store.SetInt("keep", 1);
                store.Save();
                check(capture.Lines().empty(), "the first save failed");
                // More than the disk holds: the log fills it and the save fails.
                store.SetString("big", std::string(400 * 1024, 'x'));
                store.Save();
                check(capture.Contains(LogLevel::Error, "Could not save preferences"),
                      "the full disk was not logged");
                check(store.GetString("big").size() == 400 * 1024,
                      "the failed change was dropped from memory");
                // Space returns (the large value goes): the next save must succeed.
                capture.Clear();
                store.SetString("big", "small");
                store.SetInt("after", 2);
                store.Save();
                check(capture.Lines().empty(),
                      "the save after the full disk failed: " +
                          (capture.Lines().empty() ? "" : capture.Lines().front().text));
                check(fs::file_size(file.string() + "-wal") <= 64 * 1024, "the log still holds the space");
            }
            {
                SqlitePreferenceStore reopened(file);
                check(reopened.GetInt("keep") == 1 && reopened.GetInt("after") == 2,
                      "a saved value was lost");
                check(reopened.GetString("big") == "small", "the last save did not persist");
            }
            // A read-only disk: the values are read, nothing is moved aside, changes are refused with a log.
            check(mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                  "no remount");
            LogCapture capture;
            SqlitePreferenceStore readOnly(file);
            check(capture.Contains(LogLevel::Error, "read-only"), "the read-only store was not logged");
            check(!readOnly.IsPersistent(), "a read-only store claims to keep changes");
            check(readOnly.GetInt("after") == 2, "the read-only store's values were not read");
            readOnly.SetInt("after", 3);
            readOnly.Save();
            check(readOnly.GetInt("after") == 3, "the change is not kept in memory");
            check(MovedAside(dir.path).empty(), "a read-only store was moved aside");
        },
        failures);
    if (!ran) GTEST_SKIP() << "no small disk can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(failures, "");
}

// Each makes the file at `file` unusable as a preference database in its own way.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& file);
};

void MakeTextFile(const fs::path& file) {
    WriteBytes(file, "{\"save\": \"this is not a database\"}\n");
}

// A real database whose table lacks a column the store reads: made by renaming the column in
// the stored schema text (same length, so the file stays well-formed).
void MakeOtherTable(const fs::path& file) {
    { SqlitePreferenceStore(file).SetInt("key1", 1); }
    std::string bytes = ReadBytes(file);
    const auto at = bytes.find("type INTEGER");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, "kind");
    WriteBytes(file, bytes);
}

void MakeDamagedPages(const fs::path& file) {
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }  // closing checkpoints the journal into the file
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8192u);
    // Keep the header and first page, scribble over the b-tree pages after it.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteBytes(file, bytes);
}

constexpr BadFileCase BAD_FILES[] = {
    {"not SQLite", MakeTextFile},
    {"a table of another shape", MakeOtherTable},
    {"damaged pages", MakeDamagedPages},
};

TEST_F(SqlitePreferenceStoreTest, BadFileIsMovedAsideKeptAndReplaced) {
    for (const auto& c : BAD_FILES) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        c.make(file);
        const std::string original = ReadBytes(file);

        LogCapture capture;
        {
            SqlitePreferenceStore store(file);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 1);
            store.Save();
        }
        const auto aside = MovedAside(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the bad file must be kept as it was";
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "moved it aside to " + aside[0].string()));

        // The fresh database is a good one: reopening keeps its value and moves nothing more.
        capture.Clear();
        EXPECT_EQ(SqlitePreferenceStore(file).GetInt("fresh"), 1);
        EXPECT_EQ(MovedAside(dir.path).size(), 1u);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST_F(SqlitePreferenceStoreTest, UnopenablePlaceKeepsValuesInMemoryOnly) {
    LogCapture capture;
    SqlitePreferenceStore store(dir.path / "no such folder" / "prefs.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "preferences will not be kept"));
    store.SetInt("k", 3);
    store.Save();
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_TRUE(MovedAside(dir.path).empty());
}

// The writer the crash test kills: counts up from what is stored, saves each value, then reports it.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that died
    SqlitePreferenceStore store(file);
    for (int value = store.GetInt("counter") + 1; value < 100'000'000; ++value) {
        store.SetInt("counter", value);
        store.SetString("counter.text", std::to_string(value));
        store.Save();
        if (write(reportFd, &value, sizeof value) != sizeof value) break;
    }
    _exit(0);
}

// Reads the values the writer reported until `deadline` (or the end of the pipe, or with
// `firstOnly` the first report); returns the last.
int ReadReports(int fd, int last, std::chrono::steady_clock::time_point deadline, bool firstOnly = false) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int timeout = deadline == std::chrono::steady_clock::time_point::max() ? -1 : int(left.count());
        if (timeout < 0 && deadline != std::chrono::steady_clock::time_point::max()) return last;
        if (poll(&p, 1, timeout) <= 0) return last;
        int value;
        const ssize_t n = read(fd, &value, sizeof value);
        if (n != sizeof value)
            return last;  // end of pipe (a partial report cannot happen: writes are atomic)
        last = value;
        if (firstOnly) return last;
    }
}

TEST_F(SqlitePreferenceStoreTest, KilledWriterNeverLosesASavedValue) {
    constexpr int ROUNDS = 8;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifetimeMs(5, 150);

    int stored = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        int reported = ReadReports(
            fds[0], 0, std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs(rng)));
        // On a loaded machine a writer may never reach a save in its lifetime; the last one waits
        // for its first, so the run always checks a kill after saves too.
        if (round == ROUNDS - 1 && reported == 0)
            reported =
                ReadReports(fds[0], 0, std::chrono::steady_clock::now() + std::chrono::seconds(60), true);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        reported = ReadReports(fds[0], reported, std::chrono::steady_clock::time_point::max());
        close(fds[0]);

        LogCapture capture;
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
        // A writer killed before its first save leaves an empty store, which is valid; a record
        // with one of its two keys, or two that disagree, is not.
        const int value = store.GetInt("counter");
        EXPECT_GE(value, reported);
        EXPECT_GE(value, stored);
        EXPECT_EQ(store.HasKey("counter"), store.HasKey("counter.text")) << "one Save() is one transaction";
        if (store.HasKey("counter")) {
            EXPECT_EQ(store.GetString("counter.text"), std::to_string(value))
                << "one Save() is one transaction";
        }
        stored = value;
    }
    EXPECT_GT(stored, 0) << "the writer never got to save";
    EXPECT_TRUE(MovedAside(dir.path).empty());
}

}  // namespace
}  // namespace pepper
