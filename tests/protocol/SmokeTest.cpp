/*
 * Checks that a newly built model, without a sink, holds exactly the default image.
 */
#include <gtest/gtest.h>

#include "protocol/LUnitControl.h"

namespace qv8 {
namespace {

TEST(UnitControlImage, FreshModelStartsFromTheDefaultImage) {
    LUnitControl model;
    EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
}

}  // namespace
}  // namespace qv8
