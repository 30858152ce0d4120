// The motion model manager: how it fans requests out to the bone motion,
// the shapes and the cloth, and the order of one pose step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/graph3d/motion_vertex.h"
#include "game/system/sys_wrk.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace TestData;

// SetUp clears 0x200000 bytes from kPackAt, which covers all three addresses up to 0x11FFFFF. A
// package may take up to 0x100000 bytes before it runs into the motions, and the motions 0x80000
// before they run into the shapes.
constexpr uint32_t kPackAt = 0x1000000;
constexpr uint32_t kMotionAt = 0x1100000;
constexpr uint32_t kShapeAt = 0x1180000;

// Two bones; key k moves the root to (k, 0, 0).
Bytes Walk(int keys) {
    BmdSpec s;
    s.keys = keys;
    s.parents = {-1, 0};
    // Bone 1 keeps its offset of (0, 2, 0) and both rotations stay at identity, so the root's X is
    // the one value that tells the keys apart.
    for (int k = 0; k < keys; ++k) {
        s.rot.push_back({Vec4{0, 0, 0, 1}, Vec4{0, 0, 0, 1}});
        s.trans.push_back({Vec4{float(k), 0, 0, 1}, Vec4{0, 2, 0, 1}});
    }
    return Bmd(s);
}

// Build places the bytes and runs the builder, and each later Frame is one pose step. The builder
// receives the address of pack_, so pack_ is declared before builder_ and is destroyed after it.
class MotionManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The collision set is a global, so it is emptied here to keep one test's registrations
        // out of the next.
        model_collision_set.Init();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x200000);
    }
    // A 4-unit model of one part with vertices (0,0,0) and (1,0,0), two
    // motions of 8 keys, and the given shapes.
    void Build(const std::vector<Bytes>& shapes, const std::vector<Bytes>& deltas) {
        // The old builder goes before its package is overwritten, because a test may call Build
        // twice and both packages land at the same address.
        builder_.reset();
        const Bytes package = LinePackage();
        pack_ = PlaceBytes(kPackAt, package);
        const Bytes motions = Pk4(std::vector<Bytes>{Walk(8), Walk(8)});
        void* motion = PlaceBytes(kMotionAt, motions);
        void* shape = nullptr;
        Bytes shp;
        // Without shapes the pointer stays null and the size 0, which the manager then reports as
        // a shape count of 0.
        if (!shapes.empty()) {
            shp = ShapePack(shapes, deltas);
            shape = PlaceBytes(kShapeAt, shp);
        }
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package.size()), motion,
                                                        static_cast<uint32_t>(motions.size()), shape,
                                                        static_cast<uint32_t>(shp.size()));
        ModelDirector(builder_.get()).Construct();
    }
    // Setting the manager's matrix is what drives a pose step, so even an identity matrix moves
    // motions, shapes and cloth on. Calling this twice is two steps, not the same pose again.
    void Frame() {
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Manager()->SetMatrix(world);
    }
    // The rows of part 0 are asked for again on each call, so a rebuilt model never leaves a test
    // reading the old array.
    float (*Vertices())[4] {
        int n;
        return builder_->GetObject()->GetVertexArray(0, &n);
    }
    ModelManager* Manager() { return builder_->GetResult(); }
    BmdMotion* Bones() { return builder_->GetBoneMotion(); }

    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
};

TEST_F(MotionManagerTest, TwoShapesOnOneMeshRestoreTheBaseOnceAndBothAddTheirDeltas) {
    // Both shapes weigh 1 on every frame: one moves vertex 1 by (2, 0, 0),
    // the other by (0, 3, 0).
    Build({ShapeTracks(0, 4, {{0, {1, 1, 1, 1}}}), ShapeTracks(0, 4, {{1, {1, 1, 1, 1}}})},
          {Delta({{{2, 0, 0}, 1}}), Delta({{{0, 3, 0}, 1}})});
    ASSERT_EQ(Manager()->GetShapeNum(), 2);
    Manager()->PlayShape(0, 1, 0, 0, 0.0f, 1.0f);
    Manager()->PlayShape(1, 1, 0, 0, 0.0f, 1.0f);
    // Vertex 1 rests at (1, 0, 0), so both deltas at full weight give (3, 3, 0) on each of the
    // three steps. Moves that piled up would show x = 5 on the second.
    for (int i = 0; i < 3; ++i) {
        Frame();
        // Had the second shape written the base again, the first shape's
        // move would be lost; had nobody, the moves would pile up.
        EXPECT_FLOAT_EQ(Vertices()[1][0], 3.0f) << i;
        EXPECT_FLOAT_EQ(Vertices()[1][1], 3.0f) << i;
    }
}

// With no shapes even index 0 is outside. Such a shape counts as ended, so a caller waiting for
// the end is not kept waiting.
TEST_F(MotionManagerTest, ShapeRequestsOutsideTheArrayDoNothing) {
    Build({}, {});
    EXPECT_EQ(Manager()->GetShapeNum(), 0);
    EXPECT_EQ(Manager()->IsShapeEnd(0), 1);
    EXPECT_EQ(Manager()->IsShapeEnd(-1), 1);
    Manager()->PlayShape(0, 0, 0, 0, 0.0f, 1.0f);
    Manager()->StopShape(3);
    Manager()->SetShapeLoop(0, 1);
    Frame();
    EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);

    Build({ShapeTracks(0, 4, {{0, {1, 1, 1, 1}}})}, {Delta({{{2, 0, 0}, 1}})});
    // With one shape built, index 1 is the first one past the array.
    EXPECT_EQ(Manager()->IsShapeEnd(1), 1);
    Manager()->PlayShape(0, 1, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(Manager()->IsShapeEnd(0), 0);
    Manager()->StopShapeAll();
    EXPECT_EQ(Manager()->IsShapeEnd(0), 1);
}

// The arguments are the motion number, the blend length, the start frame and the speed. A blend
// length of 0 switches at once, so IsBlending stays false.
TEST_F(MotionManagerTest, PlayMotionRefusesNumbersPastTheCountAndSetsUpTheBlend) {
    Build({}, {});
    ASSERT_NE(Bones(), nullptr);
    ASSERT_EQ(Bones()->GetNum(), 2);
    Manager()->PlayMotion(1, 0, 2.0f, 1.0f);
    EXPECT_EQ(Bones()->GetMotionNo(), 1);
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 2.0f);
    EXPECT_FALSE(Bones()->IsBlending());

    // With two motions, 2 is the first number past the end. The other arguments differ from the
    // running values, so a refusal that came after a partial write would show in the frame, the
    // speed or the blend.
    for (int bad : {2, 3, -1}) {
        Manager()->PlayMotion(bad, 4, 5.0f, 3.0f);
        EXPECT_EQ(Bones()->GetMotionNo(), 1) << bad;
        EXPECT_FLOAT_EQ(Bones()->GetFrame(), 2.0f) << bad;
        EXPECT_FLOAT_EQ(Bones()->GetSpeed(), 1.0f) << bad;
        EXPECT_FALSE(Bones()->IsBlending()) << bad;
    }

    Manager()->PlayMotion(0, 4, 1.0f, 0.5f);
    EXPECT_EQ(Bones()->GetMotionNo(), 0);
    EXPECT_TRUE(Bones()->IsBlending());
    EXPECT_EQ(Bones()->GetBlendLength(), 4);
    EXPECT_FLOAT_EQ(Bones()->GetSpeed(), 0.5f);
}

// Two steps at speed 1 from frame 0 reach frame 2, where the shape's weight is 1.0. Vertex 1
// therefore stands at 1 + 2 * 1.0 = 3 once that frame is posed.
TEST_F(MotionManagerTest, SpeedZeroFreezesBonesAndShapesAndFrameSetsThemAll) {
    Build({ShapeTracks(0, 4, {{0, {0.0f, 0.5f, 1.0f, 1.0f}}})}, {Delta({{{2, 0, 0}, 1}})});
    Manager()->PlayMotion(0, 0, 0.0f, 1.0f);
    Manager()->PlayShape(0, 0, 0, 0, 0.0f, 1.0f);
    Frame();
    Frame();
    Manager()->SetSpeed(0.0f);
    const float bone = Bones()->GetFrame();
    const float shape = builder_->GetShape(0)->GetFrame();
    Frame();  // poses the frame reached before the stop
    const float vertex = Vertices()[1][0];
    EXPECT_FLOAT_EQ(vertex, 3.0f);
    // Posing goes on at speed 0, so the vertex must come out the same each time, neither drifting
    // back to its base nor gathering further deltas.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), bone);
    EXPECT_FLOAT_EQ(builder_->GetShape(0)->GetFrame(), shape);
    EXPECT_FLOAT_EQ(Vertices()[1][0], vertex);

    // The frame can still be set while the speed is 0, and the call reaches the bones and the
    // shape alike.
    Manager()->SetFrame(3.0f);
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 3.0f);
    EXPECT_FLOAT_EQ(builder_->GetShape(0)->GetFrame(), 3.0f);
    Manager()->SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(Bones()->GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(builder_->GetShape(0)->GetSpeed(), 1.0f);
}

class ClothManagerTest : public MotionManagerTest {
protected:
    // Builds a model with no motion and no shape pack, only `count` copies of one cloth record, so
    // differences between the cloths come from the requests alone.
    void BuildCloth(int count) {
        builder_.reset();
        ClothSpec c;
        std::vector<Vec4> v;
        // The outer loop gives x and the inner one y, so the vertices run (0,0), (0,1), (1,0),
        // (1,1).
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < 2; ++p) v.push_back({float(s), float(p), 0, 1});
        std::vector<Bytes> records(count, Cloth(c));
        const Bytes package = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 0}, v)})},
                                   {"flgs", Pk4(std::vector<Bytes>{Flags()})},
                                   {"cls", Pk4(records)}});
        pack_ = PlaceBytes(kPackAt, package);
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package.size()), nullptr, 0,
                                                        nullptr, 0);
        ModelDirector(builder_.get()).Construct();
    }
};

TEST_F(ClothManagerTest, ClothRequestsReachOneOrEveryClothAndSpeedReachesThemAll) {
    BuildCloth(2);
    ASSERT_EQ(builder_->GetClothNum(), 2);
    // Index -1 addresses all cloths; ResetCloth below reads it the same way.
    Manager()->PlayCloth(-1, 0, 0.0f, 1.0f);
    Frame();
    Frame();
    const int steps0 = builder_->GetCloth(0)->GetStepCount();
    const int steps1 = builder_->GetCloth(1)->GetStepCount();
    // A deferred reset only flags: nothing runs until the next pose step,
    // which then warms both cloths up again.
    Manager()->ResetCloth(-1, 1);
    EXPECT_EQ(builder_->GetCloth(0)->GetStepCount(), steps0);
    EXPECT_EQ(builder_->GetCloth(1)->GetStepCount(), steps1);
    Frame();
    // An ordinary step adds exactly 1 to the count, so a rise of more than 1 shows that the
    // warm-up ran.
    EXPECT_GT(builder_->GetCloth(0)->GetStepCount(), steps0 + 1);
    EXPECT_GT(builder_->GetCloth(1)->GetStepCount(), steps1 + 1);

    // One index reaches one cloth; one past the count none.
    Manager()->ResetCloth(1, 1);
    Manager()->ResetCloth(2, 1);
    // The counts can be taken after the requests, since a deferred reset leaves them as they are
    // until the next step.
    const int a = builder_->GetCloth(0)->GetStepCount();
    const int b = builder_->GetCloth(1)->GetStepCount();
    Frame();
    // Cloth 0 takes its one ordinary step, which proves that neither the request for cloth 1 nor
    // the one for index 2 reached it.
    EXPECT_EQ(builder_->GetCloth(0)->GetStepCount(), a + 1);
    EXPECT_GT(builder_->GetCloth(1)->GetStepCount(), b + 1);

    Manager()->SetSpeed(0.0f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(0)->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(1)->GetSpeed(), 0.0f);
    Manager()->SetFrame(2.0f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(0)->GetFrame(), 2.0f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(1)->GetFrame(), 2.0f);
}

}  // namespace
