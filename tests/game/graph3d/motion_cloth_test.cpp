// Cloth: grids, pins, links, presets, warm-up, stepping, resets and the
// checks on cloth records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "game/ingame/ingame.h"
#include "game/system/sys_wrk.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MotionClothCases {

namespace {

using namespace TestData;

// Builds a one-part model with cloth records at a fixed guest address and checks how each cloth is
// set up, stepped and written back. A test calls Build first, which replaces the previous builder,
// then usually PlayCloth on the manager, after which each Frame drives one update. Some tests skip
// the manager and change points or call CalcLink directly. Results are read from the cloth's
// points, links and step counter and from the model's vertices. The video mode, the collision set
// and the draw_en switches are globals shared between tests, so their values matter across test
// boundaries.
constexpr uint32_t kPackAt = 0x1000000;

// Point (layer l, strand s, position p) of a grid at (s, p, l): the pinned
// ends (the last points) lie highest in the world, where Y points down.
std::vector<Vec4> Grid(int P, int S, int L) {
    std::vector<Vec4> v;
    // Positions vary fastest, then strands, then layers, so a point has index (l * S + s) * P + p.
    // In Grid(4, 3, 1) index 7 is strand 1, position 3, the end of that strand.
    for (int l = 0; l < L; ++l)
        for (int s = 0; s < S; ++s)
            for (int p = 0; p < P; ++p) v.push_back({float(s), float(p), float(l), 1});
    return v;
}

class ClothTest : public testing::Test {
protected:
    void SetUp() override {
        // The collision set and the video mode are globals and outlive a fixture, so each test
        // starts by putting them back to a known state.
        model_collision_set.Init();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x100000);
    }
    // Packs one model part with three coordinates, the flags and the cloth records, then
    // constructs the model from them. The vertices must be in Grid order for the tests' point
    // numbers to match. A cloth's place in the list is its number for GetCloth.
    MotionModelBuilder* Build(const std::vector<ClothSpec>& cloths, const std::vector<Vec4>& vertices) {
        builder_.reset();  // the package it used is about to be overwritten
        std::vector<Bytes> records;
        for (const ClothSpec& c : cloths) records.push_back(Cloth(c));
        package_ = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 0}, vertices)})},
                        {"flgs", Pk4(std::vector<Bytes>{Flags()})},
                        {"cls", Pk4(records)}});
        pack_ = PlaceBytes(kPackAt, package_);
        // The builder gets the address of pack_, not its value, so pack_ is a member that exists
        // as long as the builder does.
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package_.size()), nullptr, 0,
                                                        nullptr, 0);
        ModelDirector(builder_.get()).Construct();
        return builder_.get();
    }
    // Looked up again at each call, because Build replaces the builder and a pointer kept from
    // before would refer to the old cloth.
    ClothMotion* Cloth0() { return builder_->GetCloth(0); }
    // Drives one update with an identity world matrix, so simulated positions are not mixed with
    // any movement of the model.
    void Frame() {
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        builder_->GetResult()->SetMatrix(world);
    }
    float (*Vertices())[4] {
        int n;
        return builder_->GetObject()->GetVertexArray(0, &n);
    }

    Bytes package_;
    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
};

TEST_F(ClothTest, PinsCountFromTheStrandsEnd) {
    for (const auto& pins : {std::vector<int32_t>{0}, std::vector<int32_t>{0, 1}}) {
        ClothSpec c;
        c.perStrand = 4;
        c.strands = 3;
        c.pins = pins;
        Build({c}, Grid(4, 3, 1));
        ClothMotion* cloth = Cloth0();
        ASSERT_EQ(cloth->GetPointNum(), 12);
        for (int n = 0; n < 12; ++n) {
            const int p = n % 4;
            // Pin k lies k points back from the strand's end: with four per strand, pin 0 is
            // position 3 and pin 1 is position 2. Point 6 is strand 1, position 2, so it is pinned
            // by the second list but not by the first.
            const bool pinned = p == 3 || (pins.size() == 2 && p == 2);
            EXPECT_EQ(cloth->Points()[n].noCollision != 0, pinned) << n;
        }
    }
}

TEST_F(ClothTest, RingAndTwoBoneKindsAddTheirClosingLinks) {
    const int P = 3, S = 4;
    int counts[3];
    for (int kind = 0; kind < 3; ++kind) {
        ClothSpec c;
        c.kind = kind;
        c.perStrand = P;
        c.strands = S;
        c.boneB = 1;
        Build({c}, Grid(P, S, 2));
        counts[kind] = Cloth0()->GetLinkNum();
    }
    // Each layer has 4 * 2 = 8 links along the strands and 3 * 3 = 9 across them, so two layers
    // give 34. The ring then expects 37 and the two-bone kind 38.
    const int plain = (S * (P - 1) + P * (S - 1)) * 2;
    EXPECT_EQ(counts[0], plain);
    EXPECT_EQ(counts[1], plain + P);
    EXPECT_EQ(counts[2], plain + S);
    // The ring's first closing link joins strand 0 to the last strand; the
    // two-bone links join layer 0 to layer 1.
    ClothSpec ring;
    ring.kind = 1;
    ring.perStrand = P;
    ring.strands = S;
    Build({ring}, Grid(P, S, 1));
    // The closing links stand at the end of the list, one per position, so the first is P before
    // the end. It joins point 0 to point 9, whose x values 0 and 3 give the rest length 3.
    const CLOTH_LINK& l = Cloth0()->Links()[Cloth0()->GetLinkNum() - P];
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, (S - 1) * P);
    EXPECT_FLOAT_EQ(l.rest, float(S - 1));
}

TEST_F(ClothTest, PresetsOverrideTheRecord) {
    ClothSpec a, b, own;
    a.preset = 0;
    b.preset = 2;
    own.damping = 0.5f;
    // The third record leaves the preset at its default and must keep its own damping of 0.5.
    Build({a, b, own}, Grid(2, 2, 1));
    EXPECT_FLOAT_EQ(builder_->GetCloth(0)->Param().damping, 0.8f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(1)->Param().damping, 0.78f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(1)->Param().gravity[1], 0.18f);
    EXPECT_FLOAT_EQ(builder_->GetCloth(2)->Param().damping, 0.5f);
}

TEST_F(ClothTest, WarmUpRunsThirtyStepsOrTwentyFiveInPal) {
    for (const uint8_t mode : {VIDEO_MODE_NTSC, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = mode;
        Build({ClothSpec{}}, Grid(2, 2, 1));
        builder_->GetResult()->PlayCloth(-1, 0, 0.0f, 1.0f);
        // The first frame after PlayCloth runs the whole warm-up without writing vertices; the
        // second makes a single step and writes. That is why the counter goes from 30 to 31, or
        // from 25 to 26 in PAL.
        Frame();
        EXPECT_TRUE(Cloth0()->WarmedUp());
        EXPECT_FALSE(Cloth0()->Written());
        EXPECT_EQ(Cloth0()->GetStepCount(), mode == VIDEO_MODE_PAL ? 25 : 30);
        Frame();
        EXPECT_TRUE(Cloth0()->Written());
        EXPECT_EQ(Cloth0()->GetStepCount(), mode == VIDEO_MODE_PAL ? 26 : 31);
    }
}

TEST_F(ClothTest, StretchedLinksHalveTheirEndsCorrections) {
    ClothSpec c;
    c.perStrand = 2;
    c.strands = 1;
    c.pins = {};
    c.stiffness = 0.5f;
    for (const float stretch : {1.2f, 1.5f}) {
        Build({c}, Grid(2, 1, 1));  // rest length 1
        ClothMotion* cloth = Cloth0();
        cloth->Points()[1].position[1] = stretch;
        // Called directly rather than through Frame, so the accelerations hold the link's pull
        // alone, without gravity or integration.
        cloth->CalcLink();
        const float pull = (stretch - 1.0f) * 0.5f;  // h * d.y with d = (0, -stretch, 0)
        // With rest length 1 the stretch is also the ratio to rest. At 1.2 the pull is 0.2 * 0.5 =
        // 0.1 and stays whole; at 1.5 it is 0.25 and each end gets 0.125.
        const float expected = stretch > 1.3f ? pull * 0.5f : pull;
        EXPECT_NEAR(cloth->Points()[0].acceleration[1], expected, 1e-6f) << stretch;
        EXPECT_NEAR(cloth->Points()[1].acceleration[1], -expected, 1e-6f) << stretch;
    }
}

TEST_F(ClothTest, ClothHangsStillAndPinsKeepTheirVertices) {
    ClothSpec c;
    c.perStrand = 3;
    c.strands = 2;
    c.gravity = {0, 0.1f, 0};  // down, away from the pinned ends
    Build({c}, Grid(3, 2, 1));
    builder_->GetResult()->PlayCloth(-1, 0, 0.0f, 1.0f);
    // The first frame is the 30-step warm-up and the other 59 make one step each, 89 steps in all.
    for (int i = 0; i < 60; ++i) Frame();
    float (*v)[4] = Vertices();
    EXPECT_EQ(v[2][1], 2.0f);  // pinned: untouched
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(std::isfinite(v[n][1])) << n;
    // The free points hang below the pin, the links stretched by gravity.
    EXPECT_LT(v[1][1], 1.0f);
    // The pin is at y = 2, so a y between 0 and 1 means the first link spans between 1 and 2 in Y,
    // against a rest length of 1.
    EXPECT_GT(v[1][1], 0.0f);
    EXPECT_LT(v[0][1], v[1][1] - 0.5f);
    EXPECT_GT(v[0][1], -1.0f);
    // Stop puts the rest vertices back.
    v[0][1] = 42.0f;
    // The vertex was just overwritten by hand, so reading 0 again shows that Stop itself writes
    // the rest vertices.
    Cloth0()->Stop();
    EXPECT_EQ(Vertices()[0][1], 0.0f);
}

TEST_F(ClothTest, ZeroLengthLinksAndNanPositionsDoNotLockTheSimulation) {
    // Two vertices in one place: a link of no length.
    std::vector<Vec4> v = Grid(3, 2, 1);
    // Points 0 and 1 are neighbours on strand 0, so their link has rest length 0 and no direction;
    // dividing by that length would give values that are not finite.
    v[1] = v[0];
    ClothSpec c;
    c.perStrand = 3;
    c.strands = 2;
    Build({c}, v);
    builder_->GetResult()->PlayCloth(-1, 0, 0.0f, 1.0f);
    for (int i = 0; i < 5; ++i) Frame();
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(std::isfinite(Cloth0()->Points()[n].position[1])) << n;
    const int steps = Cloth0()->GetStepCount();
    Frame();
    EXPECT_EQ(Cloth0()->GetStepCount(), steps + 1);  // ordinary frames, no resets

    // A point that is no number resets the cloth once, then it runs on.
    Cloth0()->Points()[4].position[0] = std::numeric_limits<float>::quiet_NaN();
    Frame();
    // The counter stands at 34 after five frames and 35 after the sixth. This frame makes its own
    // step, finds the bad value and repeats the 30 warm-up steps, giving 66; the next frame adds
    // only one.
    EXPECT_EQ(Cloth0()->GetStepCount(), steps + 2 + 30);
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(std::isfinite(Vertices()[n][0])) << n;
    Frame();
    EXPECT_EQ(Cloth0()->GetStepCount(), steps + 3 + 30);
}

TEST_F(ClothTest, PosingSwitchedOffKeepsTheLastShapeWhenTheFlagsAllow) {
    ClothSpec c;
    c.flags = 3;  // mask 1, may rest
    Build({c}, Grid(2, 2, 1));
    builder_->GetResult()->PlayCloth(-1, 0, 0.0f, 1.0f);
    Frame();
    Frame();
    const int steps = Cloth0()->GetStepCount();
    // SetUp does not touch this global switch, so the test must turn it on again before it ends.
    draw_en_371348 = 0;
    Frame();
    EXPECT_EQ(Cloth0()->GetStepCount(), steps);
    draw_en_371348 = 1;
    Frame();
    EXPECT_EQ(Cloth0()->GetStepCount(), steps + 1);
}

// The cloth asks the collision set only about points inside the box its
// shapes reach: every point a shape pushes must lie inside it.
TEST_F(ClothTest, CollisionBoxHoldsEveryPointAShapeCanPush) {
    CldShape sphere;
    sphere.radius = 2.0f;
    sphere.friction = 0.1f;
    sphere.a = {3, -1, 0.5f, 1};
    CldShape capsule;
    capsule.type = 1;
    capsule.radius = 1.0f;
    capsule.a = {-4, 2, 0, 1};
    capsule.b = {-1, 5, 2, 1};
    const Bytes cld = Cld(1, {sphere, capsule});
    ModelCollision shapes(0, 0, reinterpret_cast<const MDL_CLD_HEAD*>(cld.data()), static_cast<uint32_t>(cld.size()));
    model_collision_set.Add(&shapes);
    for (const float r : {0.0f, 0.5f}) {
        float lo[3], hi[3];
        ASSERT_TRUE(model_collision_set.ReachBox(r, lo, hi));
        int pushed = 0;
        // The ranges extend at least 3 units past both shapes on each side, so points outside the
        // box are tried too. The increments are exact in binary, so the float counters do not
        // drift.
        for (float x = -9; x <= 9; x += 0.25f)
            for (float y = -6; y <= 10; y += 0.25f)
                for (float z = -5; z <= 6; z += 0.5f) {
                    MDL_CLD_BODY b{};
                    b.position[0] = x, b.position[1] = y, b.position[2] = z, b.position[3] = 1;
                    b.mask = 1;
                    b.radius = r;
                    if (model_collision_set.HitCheck(&b, 0) == 0) continue;
                    ++pushed;
                    // HitCheck receives the body by address and may move it, so the box is
                    // compared with the starting point.
                    const float p[3] = {x, y, z};
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_GE(p[k], lo[k]) << x << " " << y << " " << z;
                        EXPECT_LE(p[k], hi[k]) << x << " " << y << " " << z;
                    }
                }
        // Without this the bounds checks would pass unnoticed if no point were ever hit.
        EXPECT_GT(pushed, 100);
    }
    // Nothing can hit while hit tests are off; a plane reaches everywhere.
    float lo[3], hi[3];
    draw_en_37126c = 0;
    // ReachBox still succeeds here, but with its lower corner above its upper one: an empty box
    // that holds no point. False means instead that no box can bound the shapes.
    ASSERT_TRUE(model_collision_set.ReachBox(0.0f, lo, hi));
    EXPECT_GT(lo[0], hi[0]);
    draw_en_37126c = 1;
    CldShape plane;
    plane.type = 2;
    plane.a = {0, 1, 0, 0};
    const Bytes ground = Cld(1, {plane});
    ModelCollision floor(0, 0, reinterpret_cast<const MDL_CLD_HEAD*>(ground.data()),
                         static_cast<uint32_t>(ground.size()));
    model_collision_set.Add(&floor);
    EXPECT_FALSE(model_collision_set.ReachBox(0.0f, lo, hi));
    // The set was given the addresses of local shapes, so it is initialised again before they go
    // out of scope.
    model_collision_set.Init();
}

TEST_F(ClothTest, RecordsThatDoNotFitStayInert) {
    struct Case {
        const char* what;
        ClothSpec c;
    };
    std::vector<Case> cases;
    ClothSpec c;
    c.mesh = 1;
    cases.push_back({"mesh beyond the parts", c});
    // Starting from a fresh record each time keeps every case down to one reason for refusal.
    c = {};
    c.boneA = 3;
    cases.push_back({"bone beyond the table", c});
    c = {};
    c.perStrand = 3;
    c.strands = 3;
    cases.push_back({"grid larger than the vertices", c});
    c = {};
    c.kind = 2;
    c.boneB = 1;
    cases.push_back({"two bones on one layer", c});
    c = {};
    c.kind = 6;
    cases.push_back({"unknown kind", c});
    for (const Case& k : cases) {
        Build({k.c}, Grid(2, 2, 1));
        EXPECT_EQ(Cloth0()->GetPointNum(), 0) << k.what;
        // A refused cloth still has its number, so playing it and running two frames must do no
        // harm.
        builder_->GetResult()->PlayCloth(-1, 0, 0.0f, 1.0f);
        Frame();
        Frame();
    }
    // More points than 16-bit links can name.
    ClothSpec big;
    // The grid has enough vertices for its 40000 points, so only the count can refuse it: it is
    // past 32767, the largest signed 16-bit number.
    big.perStrand = 200;
    big.strands = 200;
    Build({big}, Grid(200, 200, 1));
    EXPECT_EQ(Cloth0()->GetPointNum(), 0);
}

}  // namespace

}  // namespace MotionClothCases
