/*
 * Sends each log line to a bounded ring, to the live captures and to an spdlog logger that feeds
 * standard error and, once opened, a file. All of these sit in one shared state that is created on
 * first use and guarded by one mutex, which every public operation takes. Because that mutex is
 * not recursive, nothing may log while holding it. Captures register their own address on
 * construction and withdraw it on destruction, so writers can fill them directly.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace pepper {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which then counts as an error.
    return spdlog::level::err;
}

// One mutex guards everything below, so the sinks can be the single-threaded kinds and a line
// reaches the ring, the captures and the outputs in the same order everywhere.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> stderrSink;
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> fileSink;
    std::unique_ptr<spdlog::logger> logger;
    std::deque<LogEntry> recent;
    std::vector<LogCapture*> captures;

    LogState() {
        stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        stderrSink->set_pattern("[%l] %v");
        logger = std::make_unique<spdlog::logger>("pepper", stderrSink);
        // The logger itself lets every level through, so filtering is left to the sinks;
        // SetStderrLevel can then quiet standard error without thinning the file.
        logger->set_level(spdlog::level::trace);
        // Lines are few; flushing each one keeps the file complete when the game is killed.
        logger->flush_on(spdlog::level::trace);
    }
};

// Never destroyed: static destructors elsewhere may still log at exit.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Dropping the oldest entry before appending keeps the ring within its capacity: with 500
    // held, the next line pushes out the first.
    if (s.recent.size() == RECENT_CAPACITY) s.recent.pop_front();
    s.recent.push_back({level, std::string(text)});
    for (LogCapture* capture : s.captures) capture->entries.push_back({level, std::string(text)});
    try {
        s.logger->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    } catch (const std::exception&) {
        // A full disk must not take the game down with it; the ring and captures have the line.
    }
}

void OpenFile(const std::filesystem::path& file) {
    // The failure text is carried out of the locked block because Warning goes through Write,
    // which takes the same mutex and would deadlock inside it.
    std::string failure;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        std::error_code ec;
        // The error code overload does not throw for a folder that cannot be created; opening the
        // file below then reports the problem.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        try {
            auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), false);
            sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
            auto& sinks = s.logger->sinks();
            // The old sink goes only after the new file has opened, so a failed switch leaves
            // logging to the previous file intact.
            if (s.fileSink) sinks.erase(std::remove(sinks.begin(), sinks.end(), s.fileSink), sinks.end());
            sinks.push_back(sink);
            s.fileSink = std::move(sink);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) Warning("Could not open the log file {}: {}", file.string(), failure);
}

void SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrSink->set_level(ToSpdlog(level));
}

std::vector<LogEntry> Recent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

}  // namespace Log

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Withdrawing under the lock means no writer can be in the middle of filling this capture when
    // its entries are destroyed.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogEntry> LogCapture::Lines() const {
    // The returned copy is made before the guard releases the mutex, so other threads may keep
    // appending while the caller reads it.
    std::lock_guard lock(State().mutex);
    return entries;
}

bool LogCapture::Contains(std::string_view substring) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.text.find(substring) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(substring) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    entries.clear();
}

}  // namespace pepper
