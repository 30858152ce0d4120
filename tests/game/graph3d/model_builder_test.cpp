// Model packages: part lookup, the object kind each package builds, the
// motion pack's skeleton choice, the shared coordinate table and damaged
// packages.
#include "game/graph3d/model_builder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/ingame.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The model's calls into the shadow code, counted and passed on (the test is
// linked with these two functions wrapped).
namespace ShadowCalls {
// These run on for the whole program, so a test must zero them before it counts.
int everyObject = 0;
int receivers = 0;
}  // namespace ShadowCalls
extern "C" {
// With the linker's wrap option, calls to a function go to its __wrap_ name, and __real_ leads to
// the original. The rest of each name is the mangled C++ name, so extern "C" is needed to keep it
// from being mangled again, and a changed parameter list in the original means new names here and
// in the link options.
void __real__Z29gra3dDrawSGDShadowEveryObjectP13SGDFILEHEADERP13SGDCOORDINATEPK8G3DLIGHT(SGDFILEHEADER*,
                                                                                      SGDCOORDINATE*,
                                                                                      const G3DLIGHT*);
void __wrap__Z29gra3dDrawSGDShadowEveryObjectP13SGDFILEHEADERP13SGDCOORDINATEPK8G3DLIGHT(SGDFILEHEADER* h,
                                                                                      SGDCOORDINATE* coords,
                                                                                      const G3DLIGHT* light) {
    ++ShadowCalls::everyObject;
    __real__Z29gra3dDrawSGDShadowEveryObjectP13SGDFILEHEADERP13SGDCOORDINATEPK8G3DLIGHT(h, coords, light);
}
void __real__Z26gra3dshadowAddProjectModelP13SGDFILEHEADERP13SGDCOORDINATE(SGDFILEHEADER*, SGDCOORDINATE*);
void __wrap__Z26gra3dshadowAddProjectModelP13SGDFILEHEADERP13SGDCOORDINATE(SGDFILEHEADER* sgd, SGDCOORDINATE* coords) {
    // Counting comes first and the real function still runs, so the drawing under test behaves as
    // it does without the wrapper.
    ++ShadowCalls::receivers;
    __real__Z26gra3dshadowAddProjectModelP13SGDFILEHEADERP13SGDCOORDINATE(sgd, coords);
}
}

namespace {

using namespace TestData;

constexpr uint32_t kPackAt = 0x1000000;
constexpr uint32_t kMotionAt = 0x1100000;

// The size travels with the pointer because the builder takes its bounds from it. A test can state
// a smaller size than was placed to imitate a cut package.
struct Placed {
    void* data;
    uint32_t size;
};

Placed Place(uint32_t at, const Bytes& b) { return {PlaceBytes(at, b), static_cast<uint32_t>(b.size())}; }

// An empty pack is enough where only the presence of a part matters, as in the choice of the
// object kind.
Bytes Tex() { return Pk4(std::vector<Bytes>{}); }

// The bones are all children of bone 0 and do not move, so bone count and key count are the only
// things that tell two skeletons apart.
BmdSpec Skeleton(int bones, int keys = 2) {
    BmdSpec s;
    s.keys = keys;
    s.parents.assign(bones, 0);
    s.parents[0] = -1;
    s.rot.assign(keys, std::vector<Vec4>(bones, Vec4{0, 0, 0, 1}));
    s.trans.assign(keys, std::vector<Vec4>(bones, Vec4{0, 0, 0, 1}));
    return s;
}

// The tests here also draw, so the register cache, the 3D code and a camera are set up each time.
// The camera stands at z = -100 and looks at the origin, where the models are.
class ModelBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        // The cleared range covers both the package and the motion address, so no relocated data
        // from an earlier test is found there.
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x200000);
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
    }
};

TEST_F(ModelBuilderTest, TheTexturePartsChooseTheObjectKind) {
    struct Case {
        std::vector<std::string> parts;
        const char* kind;
    };
    // "tpk" decides between plain and texture, "mono" changes nothing, and "mlt" counts only
    // together with "tpk": alone it still gives a plain object.
    const Case cases[] = {
        {{}, "plain"},
        {{"tpk"}, "texture"},
        {{"tpk", "mono"}, "texture"},
        {{"mlt"}, "plain"},
        {{"tpk", "mlt"}, "multi"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, Bytes>> extra;
        for (const std::string& p : c.parts) extra.emplace_back(p, Tex());
        const Placed p = Place(kPackAt, LinePackage(extra));
        NormalModelBuilder builder(&p.data, p.size);
        ModelDirector(&builder).Construct();
        ModelObject* o = builder.GetObject();
        ASSERT_NE(o, nullptr);
        // The multi kind is asked for first, because a cast to the texture kind would also succeed
        // if one class derives from the other.
        const char* kind = dynamic_cast<MultiTextureModelObject*>(o)  ? "multi"
                           : dynamic_cast<TextureModelObject*>(o) ? "texture"
                                                                  : "plain";
        EXPECT_STREQ(kind, c.kind) << c.parts.size();
        EXPECT_EQ(o->GetPartNum(), 1);
        EXPECT_NE(o->GetSgd(0), nullptr);
        EXPECT_EQ(o->GetCoordNum(), 3);
        ASSERT_NE(builder.GetResult(), nullptr);
        EXPECT_EQ(builder.GetResult()->GetCollision(), nullptr);
    }
}

TEST_F(ModelBuilderTest, PartNamesMatchWholeAndTheFirstWins) {
    const Bytes first = Cld(1, {{}}), second = Cld(1, {{}, {}});
    // "cl" and "cldx" are near misses on either side of "cld", so a match by prefix or by length
    // would pick the wrong part. The two real ones differ in shape count and hence in size, which
    // shows which one was found.
    const Placed p = Place(kPackAt, LinePackage({{"cl", Tex()}, {"cld", first}, {"cld", second}, {"cldx", Tex()}}));
    uint32_t size = 0;
    const auto* cld = static_cast<const int32_t*>(MdlPk4GetPart(&p.data, MDL_PART_CLD, p.size, &size));
    ASSERT_NE(cld, nullptr);
    EXPECT_EQ(cld[0], 1);
    EXPECT_EQ(size, first.size());
    EXPECT_EQ(MdlPk4GetPart(&p.data, MDL_PART_CCS, p.size, &size), nullptr);
    const void* none = nullptr;
    // A null package is a valid question and gives a null part, here also without the optional
    // size arguments.
    EXPECT_EQ(MdlPk4GetPart(&none, MDL_PART_MPK), nullptr);
}

TEST_F(ModelBuilderTest, CollisionIsBuiltAndRegisteredWithTheManager) {
    model_collision_set.Init();
    const Placed p = Place(kPackAt, LinePackage({{"cld", Cld(1, {{}})}}));
    {
        // The inner scope ends the builder's life before the last check. Its collision must leave
        // the global set by then, or the set would hold a pointer to a destroyed object.
        NormalModelBuilder builder(&p.data, p.size);
        ModelDirector(&builder).Construct();
        ASSERT_NE(builder.GetCollision(), nullptr);
        EXPECT_EQ(builder.GetCollision()->GetShapeNum(), 1);
        EXPECT_EQ(model_collision_set.Find(builder.GetCollision()), 0);
    }
    EXPECT_EQ(model_collision_set.FindFree(), 0);
}

TEST_F(ModelBuilderTest, MotionPackChoosesTheFittingSkeletonAndRelocatesEveryEntry) {
    // Part 0 has 4 units: a BMD motion of 2 bones fits.
    for (const bool fitting : {true, false}) {
        // Building relocates the entries in place, so the second pass clears them first; otherwise
        // marks left by the first could satisfy the check below.
        std::memset(Vantor_GetHostPointer(kMotionAt), 0, 0x10000);
        const Placed p = Place(kPackAt, LinePackage({}));
        // Neither 3 nor 5 bones fit the part's 4 units, but 2 do. The key counts serve as labels:
        // 7 frames mean entry 1 was chosen, 4 mean the fallback to entry 0 when nothing fits.
        const Bytes pack = Pk4(std::vector<Bytes>{Bmd(Skeleton(3, 4)), Bmd(Skeleton(fitting ? 2 : 5, 7))});
        const Placed m = Place(kMotionAt, pack);
        MotionModelBuilder builder(&p.data, p.size, m.data, m.size, nullptr, 0);
        ModelDirector(&builder).Construct();
        BmdMotion* bones = builder.GetBoneMotion();
        ASSERT_NE(bones, nullptr);
        EXPECT_EQ(bones->GetFrameNum(), fitting ? 7 : 4);
        EXPECT_EQ(bones->GetNum(), 2);
        for (int i = 0; i < 2; ++i) {
            uint32_t size;
            const auto* e = static_cast<const uint8_t*>(MdlPk4Entry(m.data, i, m.size, &size));
            // Byte 15 is the relocation mark. Both entries must carry it, not only the one that
            // gave the skeleton, since PlayMotion can switch to the other later.
            EXPECT_EQ(e[15], 1) << i;
        }
        ASSERT_NE(dynamic_cast<MotionModelManager*>(builder.GetResult()), nullptr);
        EXPECT_EQ(builder.GetResult()->GetBoneMotion(), bones);
    }
}

TEST_F(ModelBuilderTest, SetMatrixWritesCoordinateZeroOfTheSharedTableOnce) {
    const Placed p = Place(kPackAt, LinePackage({}, 3));
    NormalModelBuilder builder(&p.data, p.size);
    ModelDirector(&builder).Construct();
    ModelObject* o = builder.GetObject();
    ASSERT_EQ(o->GetPartNum(), 3);
    // Part 1 has a table of its own in its data. The object poses through part 0's table alone, so
    // this one must keep its old translation.
    SGDCOORDINATE* other = sgdGetCoordinates(o->GetSgd(1));
    const float before = other[0].local[3][0];
    Vu0Matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}};
    o->SetMatrix(&m[0][0]);
    EXPECT_EQ(o->GetCoord(), sgdGetCoordinates(o->GetSgd(0)));
    EXPECT_EQ(o->GetCoord()[0].local[3][1], 6.0f);
    EXPECT_EQ(other[0].local[3][0], before);

    // The manager flips Y and Z first and computes the world matrices.
    builder.GetResult()->SetMatrix(&m[0][0]);
    // The flip negates the Y and Z axes but not the translation, so local[1][1] becomes -1 while
    // the world position keeps z = 7.
    EXPECT_EQ(o->GetCoord()[0].local[1][1], -1.0f);
    EXPECT_EQ(o->GetCoord()[0].world[3][2], 7.0f);
    float pos[4], point[4] = {0, 0, 0, 1};
    // Negative coordinate numbers are accepted, and both calls answer as for coordinate 0: the
    // origin lands at x = 5, and the Z axis comes out flipped as -1.
    o->GetCoordPos(pos, -1, point);
    EXPECT_EQ(pos[0], 5.0f);
    float axis[4];
    o->GetCoordAxis(axis, -3, 2);
    EXPECT_EQ(axis[2], -1.0f);
}

TEST_F(ModelBuilderTest, DrawingSkipsShadowPartsAndAlphaZeroAndFollowsTheSwitches) {
    std::vector<Bytes> sgd, flags;
    for (int i = 0; i < 3; ++i) sgd.push_back(ModelPart(2, {-1}));
    // By position, flag 0 keeps a part from receiving shadows, flag 1 makes it a shadow part and
    // flag 2 makes it translucent.
    flags.push_back(Flags({0, 0, 0, 0, 0}));
    flags.push_back(Flags({0, 1, 0, 0, 0}));  // shadow part
    flags.push_back(Flags({1, 0, 1, 0, 0}));  // no receiver, translucent
    const Placed p = Place(kPackAt, Pk4({{"mpk", Pk4(sgd)}, {"flgs", Pk4(flags)}}));
    NormalModelBuilder builder(&p.data, p.size);
    ModelDirector(&builder).Construct();
    ModelObject* o = builder.GetObject();
    ShadowCalls::receivers = ShadowCalls::everyObject = 0;
    o->ReqDraw();
    // Of the three parts only part 0 is handed on as a receiver: part 1 is itself a shadow part
    // and part 2 opts out.
    EXPECT_EQ(ShadowCalls::receivers, 1);
    G3DLIGHT* light = reinterpret_cast<G3DLIGHT*>(Vantor_GetHostPointer(0x1300000));
    o->DrawShadow(light);
    // One call for three parts, since only the shadow part casts.
    EXPECT_EQ(ShadowCalls::everyObject, 1);
    // With the switch off the count must stay at 1. The switch is global, so it is turned on again
    // for the tests that follow.
    draw_en_371304 = 0;
    o->DrawShadow(light);
    EXPECT_EQ(ShadowCalls::everyObject, 1);
    draw_en_371304 = 1;
    o->SetAlpha(0, 0);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(o->GetSgd(0)), 0);
    o->Draw();  // part 0 alpha 0, part 1 shadow, part 2 drawn
    // The alpha for all parts also reaches the shadow part, although Draw skips it.
    o->SetAlphaAll(64);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(o->GetSgd(1)), 64);
}

TEST_F(ModelBuilderTest, MultiTextureFramesAndBaseCount) {
    std::vector<Bytes> sgd, flags;
    for (int i = 0; i < 4; ++i) sgd.push_back(ModelPart(2, {-1}));
    // Flag 3 marks parts 0 and 2 as blend parts. The base count of 3 below is therefore neither
    // the number of marked parts nor that of unmarked ones, which is 2 in both cases.
    flags = {Flags({0, 0, 0, 1, 0}), Flags(), Flags({0, 0, 0, 1, 0}), Flags()};
    const Placed p =
        Place(kPackAt, Pk4({{"mpk", Pk4(sgd)}, {"flgs", Pk4(flags)}, {"tpk", Tex()}, {"mlt", Tex()}}));
    NormalModelBuilder builder(&p.data, p.size);
    ModelDirector(&builder).Construct();
    auto* o = dynamic_cast<MultiTextureModelObject*>(builder.GetObject());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetBaseNum(), 3);
    EXPECT_FALSE(o->IsBlend());
    // One part with a frame other than 0 is enough to make the object blend.
    o->SetTexFrameOne(2, 100);
    EXPECT_EQ(o->GetTexFrame(2), 100);
    EXPECT_TRUE(o->IsBlend());
    // The switch overrides the frames without clearing them, so IsBlend can be false while part 2
    // still holds 100.
    draw_en_371308 = 0;
    EXPECT_FALSE(o->IsBlend());
    draw_en_371308 = 1;
    o->SetTexFrameOne(9, 5);  // outside the parts: ignored
    o->SetTexFrame(7);
    EXPECT_EQ(o->GetTexFrame(0), 7);
    // Reading outside the parts gives 0 rather than the 7 just set, so neither the ignored write
    // nor the general one left anything there.
    EXPECT_EQ(o->GetTexFrame(9), 0);
    // Blended drawing gives each blend part its alpha back.
    const int alpha = gra3dGetSGDMaterialAlpha(o->GetSgd(0));
    o->Draw();
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(o->GetSgd(0)), alpha);
}

TEST_F(ModelBuilderTest, DamagedPackagesBuildNothingThatReadsOutside) {
    const Bytes good = LinePackage({{"cld", Cld(1, {{}})}, {"ccs", Ccs(0.5f, {{}, {}})}});
    // Every cut of the package builds without reading past the cut.
    for (uint32_t cut : {0u, 8u, 16u, 40u, 100u, static_cast<uint32_t>(good.size() / 2),
                         static_cast<uint32_t>(good.size() - 8)}) {
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x10000);
        // The whole package is placed and only the stated size is cut, so the size is the
        // builder's one sign of where to stop.
        const Placed p = {PlaceBytes(kPackAt, good), cut};
        MotionModelBuilder builder(&p.data, p.size, nullptr, 0, nullptr, 0);
        ModelDirector(&builder).Construct();
        // A manager comes out even at size 0, so callers can pose and draw a damaged model without
        // asking first; those calls then have to cope with missing parts.
        ASSERT_NE(builder.GetResult(), nullptr);
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        builder.GetResult()->SetMatrix(m);
        builder.GetResult()->Draw();
    }
    // Collision shapes naming coordinates beyond the table are refused.
    CldShape far;
    // The model has three coordinates, numbered 0 to 2, so 3 is the first one outside. The
    // collision object is still built, but without shapes.
    far.coordB = 3;
    const Placed p = Place(kPackAt, LinePackage({{"cld", Cld(1, {far})}}));
    NormalModelBuilder builder(&p.data, p.size);
    ModelDirector(&builder).Construct();
    EXPECT_EQ(builder.GetCollision()->GetShapeNum(), 0);
}

TEST_F(ModelBuilderTest, ACoordinateTableWithoutEntriesIsNeverWritten) {
    // A part of one unit has no coordinates, yet its header may still name
    // a table, here inside the header itself: posing must not write there.
    Bytes part = ModelPart(1, {});
    const uint32_t inHeader = 16;
    // The offset goes in before the part is placed, so relocation treats it like a real table and
    // it ends up pointing into the header.
    std::memcpy(&part[8], &inHeader, 4);
    const Placed p = Place(kPackAt, Pk4({{"mpk", Pk4(std::vector<Bytes>{part})}, {"flgs", Pk4({Flags()})}}));
    MotionModelBuilder builder(&p.data, p.size, nullptr, 0, nullptr, 0);
    ModelDirector(&builder).Construct();
    ModelObject* o = builder.GetObject();
    ASSERT_EQ(o->GetPartNum(), 1);
    SGDFILEHEADER* h = o->GetSgd(0);
    ASSERT_NE(h, nullptr);
    // The object goes by the number of coordinates and not by the header's table pointer, and a
    // null table is what stops the posing calls below from writing.
    EXPECT_EQ(o->GetCoord(), nullptr);
    EXPECT_EQ(o->GetCoordNum(), 0);
    // The copy is taken after building, since relocation has already changed the header by then.
    // What follows must leave these bytes alone, through the manager's pose step as well as the
    // object's own calls.
    Bytes before(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + part.size());
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    builder.GetResult()->SetMatrix(m);
    o->SetMatrix(m);
    o->CalcBoneCoordinate();
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + part.size()), before);
    // So the relocation can still be undone.
    sgdRemapInverse(h);
    // Undoing the relocation needs the header's values intact, so a stray matrix written over them
    // would also show up here.
    EXPECT_FALSE(sgdIsRemapped(h));
}

}  // namespace
