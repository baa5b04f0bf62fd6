// Kills a process that records results at random moments, a thousand times by default, and
// prints how many reopens found the last saved record whole.
//   build/release/SaveDurabilityBench [rounds] [seed]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "progress/SaveKillHarness.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed =
        argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    pepper::TempDir dir;
    const auto outcome = pepper::savekill::Run(dir.path, rounds, seed);
    std::printf("seed %u: %d kills, %d reopens whole with every reported result, %lld results saved\n", seed,
                outcome.rounds, outcome.intact, outcome.saves);
    if (!outcome.firstFailure.empty()) std::printf("first failure: %s\n", outcome.firstFailure.c_str());
    return outcome.intact == outcome.rounds ? 0 : 1;
}
