/*
 * The tests send lines through the static Log functions and check where they arrive: in live
 * captures, the recent-entries buffer, the open file and stderr. The stderr level filters stderr
 * alone, and the other destinations still get every line. That level is shared by the whole
 * process, so tests that raise it set it back to Info before they end.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace pepper {
namespace {

// A file that cannot be opened yields an empty string. Checks that a text is absent would then
// pass too, so the checks for present text are what prove the file was written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogCaptureTest, RecordsLevelAndTextWhileAlive) {
    Log::Info("before any capture");
    // Captures nest: a line written while both are alive goes to both. Outer thus ends with four
    // entries, three from the inner scope and one after it.
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("one");
        Log::Warning("two");
        Log::Write(LogLevel::Error, "three");
        EXPECT_EQ(inner.Lines(),
                  (std::vector<LogEntry>{
                      {LogLevel::Info, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three"}}));
        EXPECT_TRUE(inner.Contains("hre"));
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "two"));
        // Level and text have to match on the same entry; an Info line and the text "two" both
        // exist, but not together.
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "two"));
        EXPECT_FALSE(inner.Contains("before any capture"));
        // Clearing affects this capture only, as the outer count below shows.
        inner.Clear();
        EXPECT_TRUE(inner.Lines().empty());
    }
    Log::Info("after inner");
    // The destroyed capture left the outer one intact and was unregistered (ASan would flag a write).
    ASSERT_EQ(outer.Lines().size(), 4u);
    EXPECT_EQ(outer.Lines().back().text, "after inner");
}

TEST(LogTest, FormatsOnlyWhenGivenArguments) {
    LogCapture capture;
    Log::Info("[Tallo] Storing {0} KPI(s) not send", 3);
    Log::Warning("{} and {:.1f}", "text", 2.0);
    Log::Error(std::string("a {} from data"));  // not a format string: kept as is
    // A literal without arguments is not formatted either, so its braces need no partner argument.
    Log::Info("braces {}");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "[Tallo] Storing 3 KPI(s) not send");
    EXPECT_EQ(lines[1].text, "text and 2.0");
    EXPECT_EQ(lines[2].text, "a {} from data");
    EXPECT_EQ(lines[3].text, "braces {}");
}

TEST(LogTest, RecentKeepsTheLastEntriesOldestFirst) {
    const size_t total = Log::RECENT_CAPACITY + 100;
    // Keeps thousands of lines or fewer off the console; the recent buffer is not affected by this
    // level.
    Log::SetStderrLevel(LogLevel::Error);
    for (size_t i = 0; i < total; ++i) Log::Write(LogLevel::Info, "recent " + std::to_string(i));
    Log::SetStderrLevel(LogLevel::Info);
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), Log::RECENT_CAPACITY);
    // Entries 0 to 99 are the 100 beyond the capacity and have been dropped, so the oldest
    // survivor is number 100.
    EXPECT_EQ(recent.front().text, "recent 100");
    EXPECT_EQ(recent.back().text, "recent " + std::to_string(total - 1));
}

TEST(LogTest, FileGetsLinesWithLevelsFromOpeningOn) {
    TempDir dir;
    const auto first = dir.path / "logs" / "first.log";  // the folder does not exist yet
    const auto second = dir.path / "second.log";
    Log::Info("not in any file");
    Log::OpenFile(first);
    Log::SetStderrLevel(LogLevel::Error);  // the file still gets everything
    Log::Info("info line");
    Log::Warning("warning line");
    // Opening another file replaces the first one, so later lines go to the second only.
    Log::OpenFile(second);
    Log::Error("error line");
    Log::SetStderrLevel(LogLevel::Info);

    const std::string firstText = ReadFile(first);
    EXPECT_EQ(firstText.find("not in any file"), std::string::npos);
    EXPECT_NE(firstText.find("[info] info line"), std::string::npos) << firstText;
    EXPECT_NE(firstText.find("[warning] warning line"), std::string::npos) << firstText;
    EXPECT_EQ(firstText.find("error line"), std::string::npos)
        << "the old file still got lines after the switch";
    // The second file is still the active log when it is read here, so the line must already have
    // been flushed to it.
    EXPECT_NE(ReadFile(second).find("[error] error line"), std::string::npos);
}

TEST(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    TempDir dir;
    LogCapture capture;
    Log::OpenFile(dir.path);  // a directory, not a file
    Log::Info("still logging");
    // The failure is reported through the log itself, and OpenFile returns normally.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Could not open the log file"));
    EXPECT_TRUE(capture.Contains("still logging"));
}

TEST(LogTest, StderrLevelFiltersStderrOnly) {
    LogCapture capture;
    Log::SetStderrLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("quiet info");
    Log::Warning("loud warning");
    // Fetching the text also ends the redirection, so it comes before the checks whose own output
    // should be visible.
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetStderrLevel(LogLevel::Info);
    EXPECT_EQ(err.find("quiet info"), std::string::npos) << err;
    // The threshold is inclusive: a Warning passes at level Warning.
    EXPECT_NE(err.find("loud warning"), std::string::npos) << err;
    EXPECT_TRUE(capture.Contains("quiet info"));
}

TEST(LogTest, LinesFromManyThreadsAreAllRecordedWhole) {
    constexpr int THREADS = 4, LINES = 200;
    LogCapture capture;
    Log::SetStderrLevel(LogLevel::Error);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Info("thread {} line {}", t, i);
        });
    // All threads must finish before the lines are read, or the count could fall short.
    for (auto& thread : threads) thread.join();
    Log::SetStderrLevel(LogLevel::Info);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), size_t{THREADS * LINES});
    // The total of 4 * 200 = 800 shows that no line was lost or split, and finding each thread's
    // final line, number 199, checks that the text arrived whole.
    for (int t = 0; t < THREADS; ++t)
        EXPECT_TRUE(capture.Contains(fmt::format("thread {} line {}", t, LINES - 1)));
}

}  // namespace
}  // namespace pepper
