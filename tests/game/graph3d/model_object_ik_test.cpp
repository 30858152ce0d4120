// Inverse kinematics: chains turn each joint toward the target, limbs reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace TestData;

// A straight arm along X: coordinates 0 to 3 at x = 0, 1, 3, 6.
class IkTest : public testing::Test {
protected:
    void SetUp() override {
        std::memset(Vantor_GetHostPointer(0x1000000), 0, 0x100000);
        package_ = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(5, {-1, 0, 1, 2})})},
                        {"flgs", Pk4(std::vector<Bytes>{Flags()})}});
        pack_ = PlaceBytes(0x1000000, package_);
        builder_ = std::make_unique<NormalModelBuilder>(&pack_, static_cast<uint32_t>(package_.size()));
        ModelDirector(builder_.get()).Construct();
        o_ = builder_->GetObject();
        o_->CalcBoneCoordinate();
    }
    SGDCOORDINATE& C(int i) { return o_->GetCoord()[i]; }
    float Dist(int i, const float* p) {
        float s = 0;
        for (int k = 0; k < 3; ++k) s += (C(i).world[3][k] - p[k]) * (C(i).world[3][k] - p[k]);
        return std::sqrt(s);
    }

    Bytes package_;
    void* pack_ = nullptr;
    std::unique_ptr<NormalModelBuilder> builder_;
    ModelObject* o_ = nullptr;
};

TEST_F(IkTest, TargetAtTheJointTurnsItAQuarterAndOnlyThatJoint) {
    ASSERT_FLOAT_EQ(C(3).world[3][0], 6.0f);
    const float target[4] = {3, 0, 0, 1};  // coordinate 2
    Vu0Matrix before;
    std::memcpy(before, C(1).local, sizeof before);
    EXPECT_EQ(o_->IkChain(target, 3, 2, 2), 1);
    // Coordinate 3 swings a quarter turn about Z around coordinate 2.
    EXPECT_NEAR(C(3).world[3][0], 3.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(C(3).world[3][1]), 3.0f, 1e-4f);
    EXPECT_NEAR(C(2).local[0][0], 0.0f, 1e-4f);
    EXPECT_EQ(std::memcmp(before, C(1).local, sizeof before), 0);
}

TEST_F(IkTest, TargetOnTheLineLeavesTheChainAlone) {
    const float target[4] = {10, 0, 0, 1};
    Vu0Matrix before[3];
    for (int i = 0; i < 3; ++i) std::memcpy(before[i], C(i + 1).local, sizeof before[i]);
    o_->IkChain(target, 3, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(before[i], C(i + 1).local, sizeof before[i]), 0) << i;
}

TEST_F(IkTest, ChainBendsTowardTheTarget) {
    const float target[4] = {3, 3, 0, 1};
    const float start = Dist(3, target);
    o_->IkChain(target, 3, 1, 2);
    EXPECT_LT(Dist(3, target), start * 0.5f);
    // Other axes and a coordinate outside the table change nothing harmful.
    o_->IkChain(target, 3, 1, 7);
    o_->IkChain(target, 9, 1, 2);
    EXPECT_TRUE(std::isfinite(C(3).world[3][1]));
}

TEST_F(IkTest, LimbReachesAPointWithinItsLength) {
    // Upper 1 -> lower 2 -> end 3, lengths 2 and 3. Bones run along their Y
    // axes; the upper bone's Y axis points along world X, so the limb's
    // plane is the XY plane.
    const float turn[3][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    std::memcpy(C(1).local, turn, sizeof turn);
    for (int i = 2; i < 4; ++i) {
        C(i).local[3][0] = 0.0f;
        C(i).local[3][1] = static_cast<float>(i);
    }
    o_->CalcBoneCoordinate();
    ASSERT_NEAR(C(3).world[3][0], 6.0f, 1e-5f);
    const float target[4] = {4, 3, 0, 1};
    EXPECT_EQ(o_->IkLimb(target, 1, 2, 3), 1);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(C(3).world[3][k]));
    EXPECT_NEAR(Dist(2, C(1).world[3]), 2.0f, 1e-4f);  // bones keep their lengths
    EXPECT_NEAR(Dist(3, C(2).world[3]), 3.0f, 1e-4f);
    EXPECT_LT(Dist(3, target), 0.05f);
}

}  // namespace
