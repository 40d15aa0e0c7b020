// The full preset-file sweep, run by hand (it is not part of the test
// suite): every byte and every word of a default preset set to the extremes
// and its neighbours, each file opened through the editor. Prints the files
// tried, taken and refused and every disagreement found.
#include <gtest/gtest.h>

#include <iostream>

#include "PresetFileSweep.h"

namespace qv8 {
namespace {

TEST(PresetFileFullSweep, EveryByteAndWordOfADefaultPreset) {
    test::PresetFileSweep sweep;

    const Bytes file = test::DefaultPresetFile();
    for (const test::PresetMutation& mutation : test::EveryPresetMutation(file)) {
        sweep.Try(test::Mutated(file, mutation), Describe(mutation));
    }
    const test::PresetSweepFigures& figures = sweep.Figures();
    std::cout << "files tried " << figures.tried << ", taken " << figures.taken << ", refused " << figures.refused
              << ", mismatches " << figures.mismatches << ", refused but sent " << figures.refusedButSent << "\n";
    for (const std::string& fault : figures.faults) std::cout << "  " << fault << "\n";
    EXPECT_EQ(figures.mismatches, 0);
    EXPECT_EQ(figures.refusedButSent, 0);
}

}  // namespace
}  // namespace qv8
