#include <gtest/gtest.h>

#include "PresetFileSweep.h"

namespace qv8 {
namespace {

// A sample of the full sweep (every byte and word of a default preset, each
// set to the extremes, the range edges and its neighbours): every file the editor takes
// reaches the device as the window shows it and as the next save writes it,
// and every file it refuses sends nothing. The full sweep is the program
// preset_file_full_sweep, run by hand.
TEST(PresetFileSweep, EveryFileTakenReachesTheDeviceAsTheWindowShowsIt) {
    test::PresetFileSweep sweep;

    const Bytes file = test::DefaultPresetFile();
    for (const test::PresetMutation& mutation : test::SampledPresetMutations(file, 23, 5)) {
        sweep.Try(test::Mutated(file, mutation), Describe(mutation));
    }
    const test::PresetSweepFigures& figures = sweep.Figures();
    EXPECT_GT(figures.taken, 0);
    EXPECT_GT(figures.refused, 0);
    EXPECT_EQ(figures.mismatches, 0);
    EXPECT_EQ(figures.refusedButSent, 0);
    for (const std::string& fault : figures.faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace qv8
