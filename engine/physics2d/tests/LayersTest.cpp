/*
 * Checks the layer table through its public functions: the start-up state, both ways of naming a
 * layer, and the collision masks. The table is process-wide, so the fixture resets it before and
 * after each test; names or masks left behind would otherwise change the results of later tests.
 * LogCapture is used where a refusal must also be reported.
 */
#include "engine/physics2d/Layers.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayersTest, StartsWithDefaultAndUiAndEveryPairColliding) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_GE(Layers::NameToLayer("UI"), 1);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("UI")), "UI");
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    for (int a = 0; a < Layers::Count; ++a) {
        EXPECT_EQ(Layers::CollisionMask(a), Layers::AllLayers);
    }
}

TEST_F(LayersTest, DefineTakesFreeSlotsReusesNamesAndReportsAFullTable) {
    const int target = Layers::Define("ObjectTarget");
    EXPECT_GT(target, Layers::NameToLayer("UI"));
    EXPECT_EQ(Layers::Define("ObjectTarget"), target);
    EXPECT_EQ(Layers::NameToLayer("ObjectTarget"), target);
    // "ObjectTarget" holds layer 2, so "Extra0" takes layer 3 and "Extra28" takes layer 31, which
    // ends the loop with the table full.
    for (int i = 0; Layers::LayerToName(Layers::Count - 1).empty(); ++i) {
        ASSERT_GT(Layers::Define("Extra" + std::to_string(i)), target);
    }
    LogCapture log;
    EXPECT_EQ(Layers::Define("OneTooMany"), -1);
    EXPECT_TRUE(log.Contains("OneTooMany"));
}

TEST_F(LayersTest, NamingAChosenSlotRefusesBadRequestsAndChangesNothing) {
    LogCapture log;
    EXPECT_TRUE(Layers::Define(8, "Notes"));
    EXPECT_EQ(Layers::NameToLayer("Notes"), 8);
    EXPECT_FALSE(Layers::Define(0, "Floor"));   // "Default" stays
    EXPECT_FALSE(Layers::Define(32, "Beyond")); // out of range
    EXPECT_FALSE(Layers::Define(9, "Notes"));   // the name is taken
    EXPECT_FALSE(Layers::Define(9, ""));        // no name
    // One line for each of the four refusals; the successful naming of layer 8 logs nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::LayerToName(9), "");
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
}

TEST_F(LayersTest, CollisionMatrixIsSymmetricAndMasksNameLayers) {
    Layers::SetCollision(3, 7, false);
    EXPECT_FALSE(Layers::GetCollision(3, 7));
    EXPECT_FALSE(Layers::GetCollision(7, 3));
    EXPECT_TRUE(Layers::GetCollision(3, 3));
    EXPECT_EQ(Layers::CollisionMask(3), Layers::AllLayers & ~(1u << 7));
    // A layer paired with itself has a single bit, so both writes of SetCollision land on bit 4 of
    // mask 4.
    Layers::SetCollision(4, 4, false);
    EXPECT_FALSE(Layers::GetCollision(4, 4));
    // The arguments are swapped on purpose: the pair must be restored whichever layer comes first.
    Layers::SetCollision(7, 3, true);
    EXPECT_TRUE(Layers::GetCollision(3, 7));

    LogCapture log;
    EXPECT_EQ(Layers::GetMask({"Default", "UI"}), 1u | (1u << Layers::NameToLayer("UI")));
    EXPECT_EQ(Layers::GetMask({"Default", "Missing"}), 1u);
    EXPECT_TRUE(log.Contains("Missing"));
}
