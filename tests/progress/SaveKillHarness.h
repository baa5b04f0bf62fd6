#pragma once
// Kills a process that records results through the save at random moments and checks what the
// store holds after each kill: the last record whose write returned, whole, or a newer one.
// Shared by the durability test (a few rounds) and the durability bench (a thousand).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "progress/Save.h"

namespace pepper::savekill {

struct Outcome {
    int rounds = 0;
    /// Reopens that found a whole record holding at least every result reported saved.
    int intact = 0;
    /// Results the writers reported as saved, over all rounds.
    long long saves = 0;
    std::string firstFailure;
};

// The best score any level of the stored record holds: the writer's scores only ever rise.
inline int BestStoredScore(const Save::Data& data) {
    int best = 0;
    for (const LevelData& level : data.levels) best = std::max(best, level.highScore);
    return best;
}

// Records results with ever higher scores, level after level; after each SaveResult returns it
// reports the score on `reportFd`.
[[noreturn]] inline void RunWriter(const std::filesystem::path& file, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the run that started it
    Log::SetStderrLevel(LogLevel::Error);
    SqlitePreferenceStore store(file);
    Save save(store);
    for (int score = BestStoredScore(save.data) + 1; score < 1'000'000'000; ++score) {
        save.SaveResult(score % Save::TOTAL_LEVEL + 1, score, 100 - score % 50, score % 3 == 0,
                        score % 5 == 0);
        if (write(reportFd, &score, sizeof score) != sizeof score) break;
    }
    _exit(0);
}

// The last value reported before `deadline` (or the pipe's end).
inline int ReadReports(int fd, int last, long long& count, std::chrono::steady_clock::time_point deadline) {
    using clock = std::chrono::steady_clock;
    for (;;) {
        int timeout = -1;
        if (deadline != clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (left <= 0) return last;
            timeout = static_cast<int>(left);
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout) <= 0) return last;
        int value;
        if (read(fd, &value, sizeof value) != sizeof value) return last;  // the pipe's end
        last = value;
        ++count;
    }
}

/// Runs `rounds` writer processes on one store file in `dir`, each killed after a random 5 to
/// 150 ms, and checks the store after each kill.
inline Outcome Run(const std::filesystem::path& dir, int rounds, unsigned seed) {
    Outcome outcome;
    const std::filesystem::path file = dir / "preferences.db";
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifetimeMs(5, 150);
    int reported = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t child = fork();
        if (child < 0) break;
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs(rng));
        reported = ReadReports(fds[0], reported, outcome.saves, deadline);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        reported = ReadReports(fds[0], reported, outcome.saves, std::chrono::steady_clock::time_point::max());
        close(fds[0]);

        ++outcome.rounds;
        SqlitePreferenceStore store(file);
        std::string failure;
        if (!store.HasKey(Save::SAVE_KEY)) {
            // Only a writer killed before its very first write leaves no record.
            if (reported > 0) failure = "the record is gone";
        } else {
            const auto parsed = Save::Data::FromJson(store.GetString(Save::SAVE_KEY));
            if (!parsed.data || !parsed.dropped.empty())
                failure = "the record is not whole: " + store.GetString(Save::SAVE_KEY);
            else if (BestStoredScore(*parsed.data) < reported)
                failure = "a result reported saved is missing (score " + std::to_string(reported) + ")";
        }
        if (failure.empty())
            ++outcome.intact;
        else if (outcome.firstFailure.empty())
            outcome.firstFailure = "round " + std::to_string(round) + ": " + failure;
    }
    return outcome;
}

}  // namespace pepper::savekill
