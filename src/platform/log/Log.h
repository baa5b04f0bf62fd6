#pragma once
// The game's one log: information, warning and error lines to standard error, to a file in the data
// directory once one is opened, to an always-on ring of recent lines (the in-game log viewer) and to
// every live LogCapture (tests). All operations are thread-safe.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace pepper {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    bool operator==(const LogEntry&) const = default;
};

namespace Log {

/// How many entries Recent() keeps.
constexpr std::size_t RECENT_CAPACITY = 500;

/// Writes one line. The text is written as is: braces in it are not format fields.
void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

/// Formatted forms: Log::Info("[Tallo] Storing {0} KPI(s) not send", count). The format string is
/// checked at compile time; a call with no arguments picks the plain form above.
template <typename A, typename... Args>
void Info(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}
template <typename A, typename... Args>
void Warning(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}
template <typename A, typename... Args>
void Error(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
}

/// Also writes every following line, with time and level, to `file` (appended; its folder is
/// created). Meant for a file in the data directory, e.g. DataDirectory::Get() / "peppersnap.log".
/// A second call switches to the new file. When the file cannot be opened, the failure is logged
/// and lines keep going to the other outputs.
void OpenFile(const std::filesystem::path& file);

/// Lines below `level` are not written to standard error (the file, Recent() and captures still get
/// them). Default: Info, i.e. everything.
void SetStderrLevel(LogLevel level);

/// The last RECENT_CAPACITY entries, oldest first.
std::vector<LogEntry> Recent();

}  // namespace Log

/// Records every line written to the log while it is alive, from any thread. Captures nest: each
/// live capture gets every line. Not copyable or movable.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The entries recorded so far, oldest first.
    std::vector<LogEntry> Lines() const;
    /// True when some recorded line contains `substring`.
    bool Contains(std::string_view substring) const;
    /// True when some recorded line of exactly `level` contains `substring`.
    bool Contains(LogLevel level, std::string_view substring) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries;
};

}  // namespace pepper
