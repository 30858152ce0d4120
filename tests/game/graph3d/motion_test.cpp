// BMD bone motion: packed components, key positions, poses, stepping,
// blends, yaw, relocation and damaged entries.
#include "game/graph3d/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/system/sys_wrk.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MotionCases {

namespace {

using namespace TestData;

// Builds a model with a root and two bones, places a pack of motions at a second guest address and
// checks the poses they give. Tests either drive the bone motion directly, with SetFrame followed
// by Pose, or go through the manager, whose SetMatrix poses and then advances. Results are read
// from the local matrices: coordinate 0 takes the root matrix and bone b goes to coordinate b + 1.
// Build must run before Bones or Coord is used. The video mode is a global that sets how far each
// update advances.
constexpr uint32_t kPackAt = 0x1000000;
constexpr uint32_t kMotionAt = 0x1100000;

// A rotation about Y by a (radians).
Vec4 RotY(float a) { return {0, std::sin(a / 2), 0, std::cos(a / 2)}; }

// Two bones (root and child); key k translates the root to (k, 0, 0) and
// turns it about Y by 0.1 k.
BmdSpec Walk(int keys, bool halfRate = false) {
    BmdSpec s;
    s.keys = keys;
    s.parents = {-1, 0};
    s.halfRate = halfRate;
    // Equal steps from key to key make any frame between them predictable: frame 1.25 must give x
    // = 1.25 and a turn of 0.125. The child never changes, so its offset of 2 shows that it is
    // posed apart from the root.
    for (int k = 0; k < keys; ++k) {
        s.rot.push_back({RotY(0.1f * k), Vec4{0, 0, 0, 1}});
        s.trans.push_back({Vec4{float(k), 0, 0, 1}, Vec4{0, 2, 0, 1}});
    }
    return s;
}

class MotionTest : public testing::Test {
protected:
    void SetUp() override {
        // The cleared range runs to 0x1200000 and so covers both the package and the motions.
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x200000);
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    }

    // Builds a 4-unit model (root, two bones) with the given motions.
    MotionModelBuilder* Build(const std::vector<Bytes>& motions) {
        builder_.reset();  // the package it used is about to be overwritten
        pack_ = PlaceBytes(kPackAt, package_ = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 1})})},
                                                    {"flgs", Pk4(std::vector<Bytes>{Flags()})}}));
        // A motion's place in this pack is the number that SetMotion and PlayMotion take.
        const Bytes m = Pk4(motions);
        void* motion = PlaceBytes(kMotionAt, m);
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package_.size()), motion,
                                                        static_cast<uint32_t>(m.size()), nullptr, 0);
        ModelDirector(builder_.get()).Construct();
        return builder_.get();
    }
    BmdMotion* Bones() { return builder_->GetBoneMotion(); }
    SGDCOORDINATE* Coord() { return builder_->GetObject()->GetCoord(); }

    Bytes package_;
    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
};

// Components are a sign bit and a magnitude in units of 1/16384, not two's complement: 0x8000 is
// minus zero, where two's complement would give -2.
TEST(MotionMath, PackedComponents) {
    const struct {
        uint16_t in;
        float out;
    } cases[] = {{0x4000, 1.0f}, {0xC000, -1.0f}, {0x3FFF, 16383.0f / 16384.0f}, {0x8000, -0.0f}, {0x2000, 0.5f}};
    for (const auto& c : cases) {
        const float v = motUnpackComponent(c.in);
        EXPECT_EQ(v, c.out) << std::hex << c.in;
        // Minus zero compares equal to zero, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(v), std::signbit(c.out)) << std::hex << c.in;
    }
}

TEST(MotionMath, SlerpTakesTheShortWay) {
    const Vec4 a = RotY(0.2f), b = RotY(0.6f);
    const Vec4 nb = {-b[0], -b[1], -b[2], -b[3]};  // the same turn, other hemisphere
    float p[4], q[4];
    motQuatSlerp(0.5f, p, a.data(), b.data());
    // A quaternion and its negative are the same turn. Without flipping one of them the path would
    // run the long way round and miss the midpoint, 0.4.
    motQuatSlerp(0.5f, q, a.data(), nb.data());
    const Vec4 mid = RotY(0.4f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i], mid[i], 1e-4f);
        EXPECT_NEAR(q[i], mid[i], 1e-4f);
    }
    // Equal quaternions: a itself.
    motQuatSlerp(0.3f, p, a.data(), a.data());
    // The angle between equal quaternions is zero, and the plain slerp formula would divide by its
    // sine.
    EXPECT_NEAR(p[1], a[1], 1e-6f);
}

TEST_F(MotionTest, HalfRateKeysAndRatio) {
    Build({Bmd(Walk(9, true))});
    int floor, next;
    float r;
    // At half rate the pose is taken from every second key, so 5.5 falls between 4 and 6 and the
    // ratio is (5.5 - 4) / 2 = 0.75.
    Bones()->GetKeyPos(5.5f, &floor, &next, &r);
    EXPECT_EQ(floor, 4);
    EXPECT_EQ(next, 6);
    EXPECT_FLOAT_EQ(r, 0.75f);
    // While blending keys are taken one by one.
    Bones()->SetBlend(4);
    Bones()->GetKeyPos(5.5f, &floor, &next, &r);
    EXPECT_EQ(floor, 5);
    EXPECT_EQ(next, 6);
    EXPECT_FLOAT_EQ(r, 0.5f);
}

TEST_F(MotionTest, PoseInterpolatesAndHoldsTheLastKey) {
    Build({Bmd(Walk(4))});
    ASSERT_NE(Bones(), nullptr);
    // Coordinates are linked to the skeleton.
    const uint32_t table = static_cast<uint32_t>(Vantor_GetPs2Address(Coord()));
    EXPECT_EQ(Coord()[0].parent, 0u);
    EXPECT_EQ(Coord()[1].parent, table);
    // Parents are PS2 addresses and one coordinate takes 224 bytes, so this is coordinate 1: the
    // child bone hangs from the root bone, not from the model's root.
    EXPECT_EQ(Coord()[2].parent, table + 224);

    Bones()->SetFrame(1.25f);
    // The 9 occurs in no key, so finding it in coordinate 0 shows that the matrix passed in went
    // there and not into the root bone.
    float root[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 0, 0, 1};
    Bones()->Pose(root);
    EXPECT_EQ(Coord()[0].local[3][0], 9.0f);
    EXPECT_FLOAT_EQ(Coord()[1].local[3][0], 1.25f);
    EXPECT_FLOAT_EQ(Coord()[1].local[3][3], 1.0f);
    EXPECT_FLOAT_EQ(Coord()[2].local[3][1], 2.0f);
    // Rotation about Y by 0.125: row 0 = (cos, 0, sin).
    EXPECT_NEAR(Coord()[1].local[0][0], std::cos(0.125f), 1e-4f);
    EXPECT_NEAR(Coord()[1].local[0][2], std::sin(0.125f), 1e-4f);

    Bones()->SetFrame(7.0f);  // beyond the keys: the last key
    Bones()->Pose(nullptr);
    EXPECT_FLOAT_EQ(Coord()[1].local[3][0], 3.0f);
}

TEST_F(MotionTest, UpdateReportsTheEndOnceAndStopsAtTheKeyCount) {
    Build({Bmd(Walk(4))});
    float root[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int ends = 0, frames = 0;
    // The limit of ten frames keeps the loop from hanging if the end is never reported.
    while (ends == 0 && frames < 10) {
        ends += Bones()->Update(root);
        ++frames;
    }
    EXPECT_EQ(frames, 3);  // 0 -> 1 -> 2 -> 3 = n - 1
    // Reaching frame 3, the last key, reports the end and moves the frame on to the key count, 4.
    EXPECT_EQ(Bones()->GetFrame(), 4.0f);
    // PAL steps 1.2 frames.
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    Bones()->SetFrame(0.0f);
    Bones()->Update(root);
    // PAL updates 50 times a second instead of 60, so each covers 60 / 50 = 1.2 frames and a
    // motion lasts as long in real time.
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 1.2f);
}

TEST_F(MotionTest, BlendRunsItsLengthThenPlaysFromTheStartPlusTheOverflow) {
    MotionModelBuilder* b = Build({Bmd(Walk(4)), Bmd(Walk(6))});
    ModelManager* manager = b->GetResult();
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    manager->SetMatrix(world);
    manager->SetMatrix(world);  // frame 2 shown
    manager->PlayMotion(1, 3, 1.0f, 1.0f);
    EXPECT_TRUE(Bones()->IsBlending());
    // While blending, the frame count is the blend's length, 3; the new motion's own 6 keys are
    // asked for by number.
    EXPECT_EQ(Bones()->GetFrameNum(), 3);
    EXPECT_EQ(Bones()->GetMotFrameNum(1), 6);
    // The callback is a plain function pointer and its lambda captures nothing, so the variable
    // must be static. 99 stands for not called yet, and is assigned again below because a static
    // is initialised only once per process.
    static float yaw = 99.0f;
    yaw = 99.0f;
    Bones()->SetYawCallback([](float y, void*) { yaw = y; }, nullptr);
    manager->SetMatrix(world);  // counter 1
    manager->SetMatrix(world);  // counter 2
    EXPECT_TRUE(Bones()->IsBlending());
    EXPECT_EQ(yaw, 99.0f);
    manager->SetMatrix(world);  // counter 3 = length: the blend ends
    EXPECT_FALSE(Bones()->IsBlending());
    // The counter ends at exactly the blend length, so nothing overflows and the motion begins at
    // its start frame, 1 + 0.
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 1.0f);
    EXPECT_NE(yaw, 99.0f);  // the end of the blend reports its yaw
    EXPECT_EQ(Bones()->GetFrameNum(), 6);
    manager->SetMatrix(world);  // an ordinary pose of frame 1
    // The pose uses the frame before it advances: x shows frame 1 while GetFrame already says 2.
    EXPECT_FLOAT_EQ(Coord()[1].local[3][0], 1.0f);
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 2.0f);
}

TEST_F(MotionTest, BlendStartsFromTheLastPoseAndTurnsTheRoot) {
    Build({Bmd(Walk(4)), Bmd(Walk(6))});
    // This pose becomes the blend's source, so it must be made before the blend is set and the
    // motion is changed.
    Bones()->SetFrame(3.0f);
    Bones()->Pose(nullptr);  // root turned by 0.3
    Bones()->SetBlend(2);
    Bones()->SetFrame(0.0f);
    Bones()->SetMotion(1);
    Bones()->ResetPose();
    float root[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The weight is the blend counter over the length, here 0 / 2; the step below makes it 1 / 2.
    Bones()->BlendPose(root);  // weight 0: the source pose
    EXPECT_FLOAT_EQ(Coord()[1].local[3][0], 3.0f);
    EXPECT_NEAR(Bones()->GetBlendYaw(), 0.0f, 1e-3f);
    // Halfway: the root bone turns from 0.3 toward 0, and the root matrix
    // takes the difference.
    Bones()->Step();
    Bones()->BlendPose(root);
    // Halfway from x = 3 to key 0 of the new motion is 1.5, and half of the 0.3 turn is 0.15.
    EXPECT_NEAR(Coord()[1].local[3][0], 1.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(Bones()->GetBlendYaw()), 0.15f, 1e-3f);
    EXPECT_NEAR(std::fabs(Coord()[0].local[0][2]), std::sin(0.15f), 1e-3f);
}

TEST_F(MotionTest, MotionYawIsTheTurnLeftToTheEnd) {
    Build({Bmd(Walk(5))});
    Bones()->CalcMotionYaw(1.0f);
    // Key 4 is turned by 0.4 and frame 1 by 0.1, which leaves 0.3; from the last key nothing is
    // left.
    EXPECT_NEAR(std::fabs(Bones()->GetMotionYaw()), 0.3f, 1e-3f);
    Bones()->CalcMotionYaw(4.0f);
    EXPECT_NEAR(Bones()->GetMotionYaw(), 0.0f, 1e-3f);
}

TEST_F(MotionTest, PackedRotationsAndRootOnlyTranslations) {
    BmdSpec s;
    s.keys = 2;
    s.parents = {-1, 0};
    s.packed = true;
    s.transMode = 2;
    // 0x4000 unpacks to 1, so those quaternions are no turn at all. The root's second key has 0.5
    // in y, which turns it about Y.
    s.packedRot = {{{0, 0, 0, 0x4000}, {0, 0, 0, 0x4000}}, {{0, 0x2000, 0, 0x3FFF}, {0, 0, 0, 0x4000}}};
    // In this translation mode the first key lists both bones and later keys the root alone, so
    // the child keeps its offset of 5 from key 0 at frame 1.
    s.trans = {{Vec4{0, 0, 0, 1}, Vec4{0, 5, 0, 1}}, {Vec4{4, 0, 0, 1}}};
    Build({Bmd(s)});
    Bones()->SetFrame(1.0f);
    Bones()->Pose(nullptr);
    EXPECT_FLOAT_EQ(Coord()[1].local[3][0], 4.0f);  // the root from key 1
    EXPECT_FLOAT_EQ(Coord()[2].local[3][1], 5.0f);  // the child from key 0
    EXPECT_LT(Coord()[1].local[0][0], 1.0f);        // turned
}

TEST_F(MotionTest, EntriesAreRelocatedOnceAndDamagedOnesRefused) {
    Build({Bmd(Walk(3))});
    uint32_t size;
    auto* e = static_cast<uint8_t*>(MdlPk4Entry(Vantor_GetHostPointer(kMotionAt), 0, 0x10000, &size));
    uint32_t key0;
    std::memcpy(&key0, e + 32, 4);
    BmdData again;
    // Build has already turned the entry's stored offsets into addresses in place. A second
    // SetData on the same bytes must accept them without adding the base again, so the word at 32
    // stays the same.
    ASSERT_EQ(again.SetData(e, size), 1);
    uint32_t after;
    std::memcpy(&after, e + 32, 4);
    EXPECT_EQ(after, key0);

    struct Damage {
        const char* what;
        int at;
        int16_t value;
    };
    // Each value overwrites two bytes of a good three-key entry. Offset 4 is the key count, 18 the
    // second bone's parent, where 2 is past bones 0 and 1, and 32 the low half of the first key's
    // offset.
    const Damage damages[] = {
        {"parent beyond the bones", 18, 2},
        {"no keys", 4, 0},
        {"more keys than the table holds", 4, 200},
        {"key beyond the entry", 32, 0x7000},
    };
    for (const Damage& d : damages) {
        // A fresh entry for every case, so that damage does not add up and SetData sees offsets
        // not yet relocated.
        Bytes b = Bmd(Walk(3));
        std::memcpy(&b[d.at], &d.value, 2);
        void* p = PlaceBytes(0x1300000, b);
        BmdData data;
        EXPECT_EQ(data.SetData(p, static_cast<uint32_t>(b.size())), 0) << d.what;
        EXPECT_FALSE(data.Valid()) << d.what;
    }
    // A refused motion leaves the current one in place.
    Bytes bad = Bmd(Walk(3));
    bad[4] = 0;
    bad[5] = 0;
    Build({Bmd(Walk(3)), bad});
    Bones()->SetMotion(1);
    // The damaged motion says 0 keys, so a count of 3 can only come from the motion set before.
    // Number 7 is past the two entries and is refused the same way.
    EXPECT_EQ(Bones()->GetFrameNum(), 3);
    Bones()->SetMotion(7);
    EXPECT_EQ(Bones()->GetFrameNum(), 3);
}

TEST_F(MotionTest, SkeletonMismatchPosesNothing) {
    // This motion has three bones, but the model has two besides its root. Each bone is placed at
    // x = 7, so a partial pose would show up in coordinate 1.
    Build({Bmd(BmdSpec{1, {-1, 0, 1}, false, false, 0, {{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}},
                       {{{7, 0, 0, 1}, {7, 0, 0, 1}, {7, 0, 0, 1}}}, {}})});
    Bones()->Pose(nullptr);
    EXPECT_NE(Coord()[1].local[3][0], 7.0f);
}

}  // namespace

}  // namespace MotionCases
