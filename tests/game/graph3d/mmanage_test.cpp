// Collision shapes, the registered set and point chains.
#include "game/graph3d/mmanage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/ingame.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MmanageCases {

namespace {

using namespace TestData;

// The value initialisation leaves velocity and noCollision at zero, and mask 1 matches the default
// mask of Collision below, so a plain body can be hit unless a test changes it.
MDL_CLD_BODY Body(float x, float y, float z, float r = 0.5f) {
    MDL_CLD_BODY b{};
    b.position[0] = x, b.position[1] = y, b.position[2] = z, b.position[3] = 1;
    b.mask = 1;
    b.radius = r;
    return b;
}

// The buffer is static so that the bytes outlive the call. It holds only the latest data: each
// call replaces what the collision before it was built from.
std::unique_ptr<ModelCollision> Collision(const std::vector<CldShape>& shapes, int32_t mask = 1) {
    static Bytes keep;
    keep = Cld(mask, shapes);
    return std::make_unique<ModelCollision>(0, 0, reinterpret_cast<const MDL_CLD_HEAD*>(keep.data()),
                                            static_cast<uint32_t>(keep.size()));
}

// Only x, y and z count. The shapes carry 0 in w and the bodies 1, so including w would add a
// false unit.
float Dist(const MDL_CLD_BODY& b, const Vec4& p) {
    float s = 0;
    for (int i = 0; i < 3; ++i) s += (b.position[i] - p[i]) * (b.position[i] - p[i]);
    return std::sqrt(s);
}

TEST(ModelCollisionTest, SphereIsStrictAtTheReach) {
    CldShape s;
    s.radius = 2.0f;
    s.a = {1, 0, 0, 0};
    auto c = Collision({s});
    MDL_CLD_BODY at = Body(3.5f, 0, 0);  // exactly R + r
    EXPECT_EQ(c->HitCheck(&at), 0);
    EXPECT_EQ(at.position[0], 3.5f);
    // The body is 1 above the centre (1, 0, 0) and is pushed straight out to the reach of 2 + 0.5
    // = 2.5. It ends at (1, 3.5, 0), with X untouched.
    MDL_CLD_BODY in = Body(1, 1, 0);
    EXPECT_EQ(c->HitCheck(&in), 1);
    EXPECT_NEAR(Dist(in, s.a), 2.5f, 1e-5f);
    EXPECT_NEAR(in.position[0], 1.0f, 1e-6f);
    // A body at the centre has no direction and stays finite.
    MDL_CLD_BODY centre = Body(1, 0, 0);
    // The return value is left unchecked on purpose of the case: with a distance of 0 there is no
    // direction to normalise, and the rule is only that no NaN or infinity reaches the position.
    c->HitCheck(&centre);
    EXPECT_TRUE(std::isfinite(centre.position[0]));
}

TEST(ModelCollisionTest, CapsuleEndsReachFartherThanItsMiddle) {
    CldShape s;
    s.type = 1;
    s.radius = 1.0f;
    s.a = {0, 0, 0, 0};
    s.b = {10, 0, 0, 0};
    auto c = Collision({s});
    MDL_CLD_BODY end = Body(-1.5f, 0, 0);  // beyond A, inside R + 2r = 2
    EXPECT_EQ(c->HitCheck(&end), 1);
    EXPECT_NEAR(end.position[0], -2.0f, 1e-5f);
    // B is at x = 10, so the body is 1.9 away, inside the end reach of 2, and moves out to 12.
    MDL_CLD_BODY far = Body(11.9f, 0, 0);  // beyond B
    EXPECT_EQ(c->HitCheck(&far), 1);
    EXPECT_NEAR(far.position[0], 12.0f, 1e-5f);
    MDL_CLD_BODY middle = Body(5, 1.2f, 0);  // beside, inside R + r = 1.5
    EXPECT_EQ(c->HitCheck(&middle), 1);
    EXPECT_NEAR(middle.position[1], 1.5f, 1e-5f);
    // At 1.7 the body is past the side reach of 1.5 but within the end reach of 2, so a hit here
    // would mean the wider reach was used along the whole capsule.
    MDL_CLD_BODY clear = Body(5, 1.7f, 0);
    EXPECT_EQ(c->HitCheck(&clear), 0);
}

TEST(ModelCollisionTest, PlanePushesTheCentreBehindByTheRadius) {
    CldShape s;
    s.type = 2;
    s.a = {0, -1, 0, 0};  // flipped on building to (0, 1, 0)
    s.b = {0, 2, 0, 0};
    auto c = Collision({s});
    // A centre farther than r behind the plane comes back to r behind it;
    // one nearer is left alone.
    MDL_CLD_BODY b = Body(3, 1.0f, 0);
    // The plane lies at y = 2 and the centre is 1.0 behind it, more than the radius of 0.5, so it
    // returns to 2 - 0.5 = 1.5. The next body is only 0.2 behind and stays.
    EXPECT_EQ(c->HitCheck(&b), 1);
    EXPECT_NEAR(b.position[1], 1.5f, 1e-5f);
    MDL_CLD_BODY near = Body(3, 1.8f, 0);
    EXPECT_EQ(c->HitCheck(&near), 0);
}

TEST(ModelCollisionTest, FrictionMasksSwitchesAndPins) {
    CldShape s;
    s.radius = 2.0f;
    s.friction = 0.5f;
    auto c = Collision({s}, 2);
    MDL_CLD_BODY b = Body(1, 0, 0);
    EXPECT_EQ(c->HitCheck(&b), 0);  // masks share no bit
    // Mask 3 shares bit 2 with the collision's mask. The push alone would give x = 2.5; friction
    // then takes off 0.4 * 0.5 = 0.2, leaving 2.3.
    b.mask = 3;
    b.velocity[0] = 0.4f;
    EXPECT_EQ(c->HitCheck(&b), 1);
    EXPECT_NEAR(b.position[0], 2.5f - 0.2f, 1e-5f);
    MDL_CLD_BODY pinned = Body(1, 0, 0);
    pinned.mask = 2;
    // The body lies inside the sphere and its mask matches, so noCollision is the sole reason for
    // the miss.
    pinned.noCollision = 1;
    EXPECT_EQ(c->HitCheck(&pinned), 0);
    // A global switch that turns hit checks off. It is set back to 1 below because later checks
    // and tests read the same variable.
    draw_en_37126c = 0;
    MDL_CLD_BODY off = Body(1, 0, 0);
    off.mask = 2;
    EXPECT_EQ(c->HitCheck(&off), 0);
    draw_en_37126c = 1;
    // Shape types beyond the plane never hit; cut data builds no shapes.
    CldShape odd;
    odd.type = 3;
    odd.radius = 100;
    MDL_CLD_BODY any = Body(0, 0, 0);
    EXPECT_EQ(Collision({odd})->HitCheck(&any), 0);
    const Bytes cut = Cld(1, {s, s});
    // The 104 bytes passed stop short of the two shapes the data names. The list is refused as a
    // whole, so not even the first shape is built.
    ModelCollision shortOne(0, 0, reinterpret_cast<const MDL_CLD_HEAD*>(cut.data()), 16 + 48 + 40);
    EXPECT_EQ(shortOne.GetShapeNum(), 0);
}

TEST(ModelCollisionTest, TheSetHoldsEightDistinctCollisions) {
    model_collision_set.Init();
    std::vector<std::unique_ptr<ModelCollision>> all;
    for (int i = 0; i < 9; ++i) all.push_back(Collision({CldShape{}}));
    EXPECT_EQ(model_collision_set.Add(nullptr), 0);
    // Add answers 1 only when a slot was filled; null, a collision already held and a full set all
    // give 0.
    EXPECT_EQ(model_collision_set.Add(all[0].get()), 1);
    EXPECT_EQ(model_collision_set.Add(all[0].get()), 0);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(model_collision_set.Add(all[i].get()), 1);
    EXPECT_EQ(model_collision_set.Add(all[8].get()), 0);  // the ninth
    EXPECT_EQ(model_collision_set.FindFree(), -1);
    EXPECT_EQ(model_collision_set.Find(all[3].get()), 3);
    // Removing empties slot 3 without moving the later entries up, so FindFree then returns 3 and
    // the other indices stay valid.
    EXPECT_EQ(model_collision_set.Remove(all[3].get()), 1);
    EXPECT_EQ(model_collision_set.Remove(all[3].get()), 0);
    EXPECT_EQ(model_collision_set.FindFree(), 3);
    EXPECT_EQ(model_collision_set.HitCheck(nullptr, 1), 0);
    MDL_CLD_BODY b = Body(0.5f, 0, 0);
    EXPECT_EQ(model_collision_set.HitCheck(&b, 1), 1);
    // Term empties the slots while `all` still owns the collisions, so the global set is not left
    // pointing at destroyed objects.
    model_collision_set.Term();
    EXPECT_EQ(model_collision_set.FindFree(), 0);
}

// Chains -------------------------------------------------------------------

constexpr uint32_t kPackAt = 0x1000000;

// The package, its pointer and the builder live in the fixture because chains are read after Build
// returns. The builder is declared last and so is destroyed first.
class ChainTest : public testing::Test {
protected:
    void SetUp() override {
        model_collision_set.Init();
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x100000);
    }
    // A model of `coords` coordinates with the chain as its "ccs" part.
    MotionModelBuilder* Build(const Bytes& ccs, int coords = 4) {
        builder_.reset();  // the package it used is about to be overwritten
        std::vector<int32_t> parents(coords, 0);
        parents[0] = -1;
        // The part has one unit more than it has coordinates. Coordinate 0 is the root and the
        // others are its children.
        package_ = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(coords + 1, parents)})},
                        {"flgs", Pk4(std::vector<Bytes>{Flags()})},
                        {"ccs", ccs}});
        pack_ = PlaceBytes(kPackAt, package_);
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package_.size()), nullptr, 0,
                                                        nullptr, 0);
        ModelDirector(builder_.get()).Construct();
        return builder_.get();
    }
    Bytes package_;
    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
};

// Points hang 2 apart, so three of them rest at y = 0, -2 and -4. Each is pulled down by 0.1, and
// the pin on point 0 keeps the chain from falling as a whole.
std::vector<CcsPoint> Strand(int n) {
    std::vector<CcsPoint> p(n);
    for (int i = 0; i < n; ++i) {
        p[i].rest = {0, -2.0f * i, 0, 1};
        p[i].accel = {0, -0.1f, 0, 0};
    }
    p[0].pinned = 1;
    return p;
}

TEST_F(ChainTest, ChainHangsFromItsPinAndWritesTheCoordinates) {
    std::vector<CcsPoint> pts = Strand(3);
    pts[1].rest = {1, -2, 0, 1};  // the chain starts bent and falls straight
    MotionModelBuilder* b = Build(Ccs(0.9f, pts));
    ModelCcs* chain = b->GetCcs();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetPointNum(), 3);
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    // The chain moves once per SetMatrix, so many steps are needed before the bend has died away
    // enough for the tolerance of 0.05.
    for (int i = 0; i < 200; ++i) b->GetResult()->SetMatrix(world);
    EXPECT_EQ(chain->GetPoint(0)->position[1], 0.0f);  // pinned
    // The X here is near 0 although the model stands at x = 10: points are kept relative to the
    // model, and its position enters only in the coordinates checked below.
    EXPECT_NEAR(chain->GetPoint(1)->position[0], 0.0f, 0.05f);
    EXPECT_LT(chain->GetPoint(2)->position[1], chain->GetPoint(1)->position[1]);
    SGDCOORDINATE* c = b->GetObject()->GetCoord();
    // Coordinate 1 lies on point 0 at the model's position, its X axis along
    // the link.
    EXPECT_NEAR(c[1].world[3][0], 10.0f, 1e-4f);
    EXPECT_NEAR(c[1].world[0][1], -1.0f, 0.01f);
    EXPECT_EQ(c[2].calculated, 1);
}

TEST_F(ChainTest, PowerFourWindHoldsTheLastPointBelowTheFirst) {
    MotionModelBuilder* b = Build(Ccs(0.9f, Strand(3)));
    ModelCcs* chain = b->GetCcs();
    chain->SetWind(4);
    EXPECT_EQ(chain->GetWindPower(), 0.0f);
    chain->CalcWind();
    const MDL_CLD_BODY* first = chain->GetPoint(0);
    const MDL_CLD_BODY* last = chain->GetPoint(2);
    // The last point rests 4 below the first, so a drop of 12 shows that CalcWind placed it anew.
    // No pose step runs in between, so nothing else can have moved it.
    EXPECT_FLOAT_EQ(last->position[0], first->position[0] + 0.04f);
    EXPECT_FLOAT_EQ(last->position[1], first->position[1] - 12.0f);
    chain->SetWind(2);
    EXPECT_FLOAT_EQ(chain->GetWindPower(), 0.02f);
}

TEST_F(ChainTest, DegenerateChainsStayFinite) {
    // Two points at one place: a link of no length.
    std::vector<CcsPoint> pts = Strand(3);
    pts[1].rest = pts[2].rest;
    // Without acceleration nothing pulls the two points apart, so the zero-length link is still
    // there when the step works out its direction.
    pts[1].accel = pts[2].accel = {0, 0, 0, 0};
    MotionModelBuilder* b = Build(Ccs(0.9f, pts));
    ModelCcs* chain = b->GetCcs();
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    b->GetResult()->SetMatrix(world);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(chain->GetPoint(i)->position[1])) << i;
    // A point that is no number puts the chain back to rest.
    chain->Points()[2].position[1] = std::numeric_limits<float>::quiet_NaN();
    // One bad value must not spread along the links from step to step, so Update returns the chain
    // to rest, here y = -4 for the last point.
    chain->Update();
    EXPECT_EQ(chain->GetPoint(2)->position[1], pts[2].rest[1]);
}

TEST_F(ChainTest, ChainsThatDoNotFitAreNotBuilt) {
    // More points than coordinates to write.
    EXPECT_EQ(Build(Ccs(0.9f, Strand(5)), 4)->GetCcs()->GetPointNum(), 0);
    // Points cut short.
    Bytes cut = Ccs(0.9f, Strand(3));
    // The bytes go before the package is built, so the part's recorded size is short as well and
    // the last point is incomplete.
    cut.resize(cut.size() - 20);
    EXPECT_EQ(Build(cut)->GetCcs()->GetPointNum(), 0);
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // There is nothing to compare here: the pose step only has to get through a model whose chain
    // was refused.
    builder_->GetResult()->SetMatrix(world);
}

}  // namespace

}  // namespace MmanageCases
