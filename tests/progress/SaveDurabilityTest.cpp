#include <gtest/gtest.h>

#include <random>

#include "progress/SaveKillHarness.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

// A result is durable once SaveResult returns: a process killed at any moment leaves the last
// saved record whole (bench/SaveDurabilityBench runs the same a thousand times).
TEST(SaveDurabilityTest, AKilledWriterLeavesTheLastSavedRecordWhole) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const savekill::Outcome outcome = savekill::Run(dir.path, 50, seed);
    EXPECT_EQ(outcome.rounds, 50);
    EXPECT_EQ(outcome.intact, outcome.rounds) << outcome.firstFailure;
    EXPECT_GT(outcome.saves, 0) << "the writers never got to save";
}

}  // namespace
}  // namespace pepper
