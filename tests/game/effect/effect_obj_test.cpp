// Room model animations: the water flow's six-phase cycle and pulse, the
// light shaft's alpha from the camera's angle and distance, model alpha
// ramps and their group deletion, the stone lanterns' counters, and the
// buffer table with its box-file check.
#include "game/effect/effect_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/ingame/ingame_internal.h"
#include "support/graph3d_layer.h"
#include "support/sgd_writer.h"
#include "support/system_heap.h"
#include "vantor/vantor_rand.h"

namespace effect_obj_testCases {

constexpr uint32_t kShaftAt = 0x980000;

// The Exec functions step every record in a global list, so the tests put records without a model
// into those lists and watch the counters frame by frame. TearDown empties the lists, so no record
// reaches the next test.
class EffectObj : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ingame_draw_flags = 0;
        EffectObjInit();
    }
    void TearDown() override { EffectObjReleaseAll(); }
    // A registration without a model, so only its counters move.
    template <class T>
    static T* Add(SINGLE_LINK_LIST& list, const T& rec) {
        // The returned pointer is the record inside the list cell, which is the one the Exec
        // functions change; the caller's rec may go out of scope.
        SLL_CELL* c = SingleLinkListAddEnd(&list, &rec);
        return c != nullptr ? static_cast<T*>(SingleLinkListCellBodyPtr(c)) : nullptr;
    }
};

TEST_F(EffectObj, ARowZeroWaterFlowCyclesIn918Frames) {
    WATER_FLOW_DATA rec{};
    rec.row = 0;
    WATER_FLOW_DATA* w = Add(WaterFlowList, rec);
    ASSERT_NE(w, nullptr);
    int frames[6] = {};
    float first_dv = 0.0f, held_dv = 0.0f;
    for (int f = 0; f < 918; ++f) {
        // The phase is read before the step, so a frame counts for the phase it started in. The
        // six lengths add up to 364 + 61 + 91 + 61 + 280 + 61 = 918.
        const int phase = w->phase;
        ++frames[phase];
        const float v = w->scroll_v;
        EffectWaterFlowExec();
        if (f == 0) first_dv = w->scroll_v - v;
        // The zero test keeps only the first frame spent in phase 2, whose scroll step is larger
        // than the one at the start.
        if (phase == 2 && held_dv == 0.0f) held_dv = w->scroll_v - v;
    }
    EXPECT_EQ(std::vector<int>(frames, frames + 6), (std::vector<int>{364, 61, 91, 61, 280, 61}));
    EXPECT_EQ(w->phase, 0);
    EXPECT_EQ(w->cnt, 0) << "back at the start after 918 frames";
    EXPECT_NEAR(first_dv, -0.003f, 1e-6f);
    EXPECT_NEAR(held_dv, -0.0035f, 1e-6f);
    // At the first frame's step, phase 0 alone would carry the offset 364 x 0.003 = 1.092, past
    // -1, so staying above -1 needs the wrap.
    EXPECT_GE(w->scroll_v, -1.0f) << "the offset wraps";
    EXPECT_EQ(w->scroll_u, 0.0f);

    w->phase = 9;
    EffectWaterFlowExec();
    EXPECT_EQ(w->phase, 0) << "a phase past the last starts over";
}

TEST_F(EffectObj, RowsOutsideTheTableReadRowZero) {
    // Rows 0 to 11 exist. The values include both direct neighbours of the range, -1 and 12, and
    // row 11 below must still read its own data.
    for (const int row : {-5, -1, 12, 400}) EXPECT_EQ(EffectWaterFlowGetMoveDat(row), water_flow_move_dat[0]) << row;
    EXPECT_EQ(EffectWaterFlowGetMoveDat(3)[WF_BLEND], 2);
    EXPECT_EQ(EffectWaterFlowGetMoveDat(11)[WF_BLEND], 1);
}

TEST_F(EffectObj, TheWaterPulseStaysBetweenItsAlphas) {
    Vantor_RandScript(nullptr, 0);
    WATER_FLOW_DATA rec{};
    rec.row = 1;  // 170 to 150 over 64 frames a half turn
    WATER_FLOW_DATA* w = Add(WaterFlowList, rec);
    float lo = 1e9f, hi = -1e9f;
    // At 64 frames a half turn, one step is about 0.049 radians, so 128 frames pass close to both
    // peaks of the sine. The last check also requires the angle to be wrapped to within half a
    // turn of 0 and not to grow without end.
    for (int f = 0; f < 128; ++f) {
        EffectWaterFlowExec();
        const float s = std::sin(w->ang);
        lo = std::fmin(lo, s);
        hi = std::fmax(hi, s);
    }
    EXPECT_LT(lo, -0.95f) << "the angle goes all the way round in 128 frames";
    EXPECT_GT(hi, 0.95f);
    EXPECT_LE(std::fabs(w->ang), 3.1416f);
}

TEST_F(EffectObj, AlphaRampsAndTheirGroups) {
    // A group is a block of a thousand ids: group 3 covers 3000 to 3999. The ids 2999 and 4000 are
    // the nearest ones outside it and must stay.
    for (const int id : {2999, 3000, 3500, 3999, 4000}) {
        MODEL_ALPHA_CHANGE_DATA m{};
        m.id = id;
        Add(ModelAlphaChangeList, m);
    }
    EffectModelAlphaChangeDeleteGroup(3);
    std::vector<int> left;
    for (SLL_CELL* c = ModelAlphaChangeList.head; c; c = c->next)
        left.push_back(static_cast<MODEL_ALPHA_CHANGE_DATA*>(SingleLinkListCellBodyPtr(c))->id);
    EXPECT_EQ(left, (std::vector<int>{2999, 4000}));

    EffectModelAlphaChangeReq(4000, 10, 50, 4);
    auto* ramp = static_cast<MODEL_ALPHA_CHANGE_DATA*>(SingleLinkListCellBodyPtr(ModelAlphaChangeList.tail));
    EXPECT_EQ(ramp->frames, 4);
    // Five steps are one more than the ramp's length, enough to get past its end and see it idle
    // with both counters cleared.
    for (int f = 0; f < 5; ++f) EffectModelAlphaChangeExec();
    EXPECT_EQ(ramp->frames, 0) << "done: idle again";
    EXPECT_EQ(ramp->cnt, 0);
    // An id of -1 deletes all registrations.
    EffectModelAlphaChangeDelete(-1);
    EXPECT_EQ(ModelAlphaChangeList.count, 0);
    EffectModelAlphaChangeRegist(nullptr, 5);
    EXPECT_EQ(ModelAlphaChangeList.count, 0) << "no model, no registration";
}

TEST_F(EffectObj, StoneLanternCountersWrap) {
    TOUROU_FREA_DATA f{};
    f.half = 34;
    // A full cycle is twice half, so 67 steps to 68 and wraps to 0, where the alpha is 68. The
    // flame counter wraps by itself at 150. Later 33 steps to 34, the start of the second half,
    // with alpha 86.
    f.cnt = 67;
    f.flame_cnt = 149;
    EffectTourouFreaExecOne(&f);
    EXPECT_EQ(f.cnt, 0);
    EXPECT_EQ(f.flame_cnt, 0);
    EXPECT_FLOAT_EQ(f.scale_x, 0.95f);
    EXPECT_EQ(f.alpha, 68);
    f.cnt = 33;
    EffectTourouFreaExecOne(&f);
    EXPECT_EQ(f.alpha, 86) << "the second half starts at its peak";

    TOUROU_BASE_DATA b{};
    b.half = 10;
    b.cnt = 19;
    EffectTourouBaseExecOne(&b);
    EXPECT_EQ(b.cnt, 0);
    // The wrap at 2 x 10 = 20 also picks a new half length at random, so only its range can be
    // checked.
    EXPECT_GE(b.half, 3);
    EXPECT_LE(b.half, 37);
    EXPECT_EQ(b.rgb[0], 70);
    EffectTourouFreaExecOne(nullptr);
    EffectTourouBaseExecOne(nullptr);
}

// A light shaft model with one coordinate whose world matrix faces +z.
class Shaft : public EffectObj {
protected:
    void SetUp() override {
        EffectObj::SetUp();
        TestData::StartGraph3d(0.0f, 0.0f, -300.0f);
        TestData::SgdWriter w(true, 2);
        w.Coordinates({-1});
        w.Materials(1);
        w.VectorInfo({{0, 0, 0, 0}});
        h = w.Place(kShaftAt);
        ASSERT_NE(h, nullptr);
        // The model is built in memory as a file image and must be remapped before its coordinates
        // can be read. The world matrix is then set to identity, which makes the shaft face +z.
        ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        SGDCOORDINATE* c = sgdGetCoordinates(h);
        ASSERT_NE(c, nullptr);
        std::memset(c->world, 0, sizeof c->world);
        for (int k = 0; k < 4; ++k) c->world[k][k] = 1.0f;
    }
    void Look(float x, float z) {
        gra3dcamSetPosition(x, 0.0f, z);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 0);
        gra3dApplyCamera(nullptr, 0, 0);
    }
    SGDFILEHEADER* h = nullptr;
};

TEST_F(Shaft, AlongItsFacingFullFromTheSideNothing) {
    EffectLightComeInRegist(h, 1, 0);
    LIGHT_COME_IN_DATA* s = EffectLightComeInGetDataPtr(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->alpha_max, 105);
    // Views from the front and the back both give the full rate, so the sign of the facing does
    // not matter; at right angles to it the rate is 0.
    const struct {
        float x, z, rate;
    } views[] = {{0, -300, 1.0f}, {0, 300, 1.0f}, {300, 0, 0.0f}, {-300, 0, 0.0f}};
    for (const auto& v : views) {
        Look(v.x, v.z);
        EXPECT_NEAR(EffectLightComeInCalcAlphaRateCamDir(h), v.rate, 1e-3f) << v.x << "," << v.z;
    }
    Look(0, -300);
    EffectLightComeInExecOne(s, 0);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 105) << "seen along its facing: alpha_max";
    Look(300, 0);
    EffectLightComeInExecOne(s, 0);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 0) << "from the side";

    Look(0, -60);
    EXPECT_NEAR(EffectLightComeInCalcAlphaRateCamDist(h), 0.5f, 1e-4f);
    Look(0, -10);
    // The second argument switches the near fade on. At distance 60 its rate is one half and at 10
    // it is 0, while the same view without it keeps the full 105.
    EffectLightComeInExecOne(s, 1);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 0) << "close up with the near fade";
    EffectLightComeInExecOne(s, 0);
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 105);
    EXPECT_EQ(EffectLightComeInCalcAlphaRateCamDir(nullptr), 0.0f);
    EffectLightComeInExecOne(nullptr, 1);

    EffectLightComeInRegist(h, 0, 1);
    EffectLightComeInRegist(h, 1, 2);
    // The second argument of the registration is the buffer id and the third chooses the alpha. Of
    // the three registrations of this model, two belong to buffer 1, so only the one in buffer 0
    // with an alpha_max of 160 remains.
    EffectLightComeInDeleteMapBuffId(1);
    ASSERT_EQ(LightComeInList.count, 1);
    EXPECT_EQ(static_cast<LIGHT_COME_IN_DATA*>(SingleLinkListCellBodyPtr(LightComeInList.head))->alpha_max, 160);
    EffectLightComeInDeleteMapBuffId(-1);
    EXPECT_EQ(LightComeInList.count, 0);
}

TEST(EffObjBufTbl, RowsAndTheDefault) {
    EffObjBufTblInit();
    EXPECT_EQ(eff_obj_buf_cur, -1);
    EXPECT_EQ(EffObjBufTblGet(), &eff_obj_buf_tbl[5]) << "no selection: the default row";
    EffObjBufTblSelect(34);
    EXPECT_EQ(EffObjBufTblGet(), &eff_obj_buf_tbl[3]);
    EffObjBufTblSelect(7);
    EXPECT_EQ(EffObjBufTblGet(), &eff_obj_buf_tbl[5]) << "an area no row lists";
    // A search for -1 has to fail, because -1 also stands for no selection; the default row is
    // reached only through EffObjBufTblGet.
    EXPECT_EQ(EffObjBufTblFind(-1), -1) << "the default row is no area's";
    const struct {
        int row, kind, count;
        float speed, land;
        int alpha;
    } rows[] = {{0, 0, 600, 0.97f, 1, 40}, {2, 0, 120, 0.97f, 31, 30}, {5, 0, 400, 0.95f, 52, 32},
                {0, 1, 240, 0.97f, 10, 18}, {2, 1, 150, 0.97f, 10, 50}, {3, 1, 100, 0.97f, 19, 18}};
    for (const auto& r : rows) {
        const EFF_MAP_PART_PRM& p = eff_obj_buf_tbl[r.row].prm[r.kind];
        EXPECT_EQ(p.count, r.count) << r.row << "/" << r.kind;
        EXPECT_FLOAT_EQ(p.speed_rate, r.speed) << r.row << "/" << r.kind;
        EXPECT_FLOAT_EQ(p.land, r.land) << r.row << "/" << r.kind;
        EXPECT_EQ(p.alpha_base, r.alpha) << r.row << "/" << r.kind;
    }
    EXPECT_EQ(eff_obj_buf_tbl[3].prm[1].rgb[0], 255);
    EffObjBufTblRelease();
    EXPECT_EQ(eff_obj_buf_cur, -1);
}

TEST(EffMapScl, CountsAreCheckedAgainstTheFile) {
    // The header takes 16 bytes and a box 32, so three boxes need 16 + 3 x 32 = 112 bytes. A
    // fourth would need 144, and 111 bytes cut into the third.
    std::vector<int32_t> file(4 + 8 * 3, 0);  // three boxes
    const auto usable = [&](int total, int keep, size_t bytes, int* kept) {
        file[0] = total;
        file[1] = keep;
        return EffMapSclUsableBoxes(file.data(), bytes, kept);
    };
    const size_t full = file.size() * 4;
    int kept = -1;
    EXPECT_EQ(usable(3, 1, full, &kept), 3);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(usable(3, 7, full, &kept), 3);
    EXPECT_EQ(kept, 3) << "keep limited to the total";
    EXPECT_EQ(usable(3, -2, full, &kept), 3);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(usable(4, 1, full, &kept), -1) << "more boxes than the file holds";
    EXPECT_EQ(usable(3, 1, full - 1, &kept), -1) << "the last box cut short";
    EXPECT_EQ(usable(-1, 0, full, &kept), -1);
    EXPECT_EQ(usable(0, 0, 15, &kept), -1) << "no header";
    // An empty box list is valid and returns 0, which differs from the -1 of a refused file.
    EXPECT_EQ(usable(0, 0, full, &kept), 0);
    EXPECT_EQ(EffMapSclUsableBoxes(nullptr, 64, &kept), -1);
}

}  // namespace effect_obj_testCases
