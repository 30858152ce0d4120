// Ghost damage and end particles on the device-less renderer with a
// recording mesh bridge: request clamps and speeds, effect memory, a damage
// burst from its spread through its suction into the camera, an end burst,
// the colours in monochrome mode and the ribbon's bounds.
#include "game/effect/effect_ene_particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/effect/effect_data.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_wrk.h"
#include "game/system/heap.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_ene_particle_testCases {

using namespace EneEffectFixture;

// The cases queue damage bursts and end bursts through the two request calls, step their lists and
// read what the mesh bridge recorded: sprites in effect_quads, trail ribbons in gouraud. Both
// burst kinds share one cell type and one step function and differ in the list they sit on, so a
// check must name the right list. The fixture lends its own player record to ingame_wrk, since the
// ribbon brightness depends on the view that record describes. Other cases skip the lists and call
// the particle or ribbon drawing directly.
class EneParticle : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        saved_plyr = ingame_wrk.plyr;
        ingame_wrk.plyr = &plyr;
    }
    void TearDown() override {
        ingame_wrk.plyr = saved_plyr;
        EneEffectTest::TearDown();
    }
    // Reads the newest burst: a request appends at the tail, so this must be called before the
    // next request on the same list. An empty list gives null, which callers here dereference only
    // after a request returned 1.
    static ENEDMG_PARTICLE_WRK* Last(SINGLE_LINK_LIST& list) {
        return list.tail ? static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(list.tail)) : nullptr;
    }
    // The zeroed request leaves the colour number at 0 and x and y at the origin. The end point is
    // passed on as a pointer, so the caller's array must outlive the burst.
    static ENE_DMG_PARTICLE_REQ Req(int num, float dist = 50.0f, const float* end = nullptr) {
        ENE_DMG_PARTICLE_REQ r{};
        r.pos[2] = 4.0f;
        r.pos[3] = 1.0f;
        r.end_pos = end;
        r.num = num;
        r.dist = dist;
        r.mode = 1;
        return r;
    }
    // Rows of three points (edge, centre, edge) 0.3 apart across, `step`
    // apart along, 4 in front of the camera.
    static void Ribbon(float (*points)[4], int rows, float step) {
        // Row k fills points 3k to 3k + 2 with x at -0.3, 0 and 0.3. With step 0.1, row 2 is
        // points 6, 7 and 8 at y 0.2.
        for (int k = 0; k < rows; ++k)
            for (int j = 0; j < 3; ++j) {
                float* p = points[3 * k + j];
                p[0] = 0.3f * float(j - 1), p[1] = step * float(k), p[2] = 4.0f, p[3] = 1.0f;
            }
    }
    // Zeroed flags and view bits mean the normal view, outside the finder, until a case sets them.
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
};

TEST_F(EneParticle, RequestsClampTheirCountAndTakeTheirSpeedFromTheDistance) {
    // A negative count becomes 0 and anything above 48 becomes 48. The request with count 0 still
    // succeeds and still stores a cell.
    const struct {
        int num, kept;
    } counts[] = {{-1, 0}, {49, 48}, {20, 20}};
    for (const auto& c : counts) {
        ENE_DMG_PARTICLE_REQ r = Req(c.num);
        ASSERT_EQ(EneDmgParticleEffectReq(&r), 1) << c.num;
        EXPECT_EQ(Last(EneParticleList)->num, c.kept) << c.num;
        ASSERT_EQ(EffectEndParticleEffectReq(&r), 1) << c.num;
        EXPECT_EQ(Last(EffectEndParticleList)->num, c.kept) << c.num;
    }
    // The speed is flat up to 20 and from 80 on, and linear between: 50 is halfway, so 0.0032 +
    // 0.0040 / 2 = 0.0052.
    const struct {
        float dist, speed;
    } speeds[] = {{10.0f, 0.0032f}, {20.0f, 0.0032f}, {50.0f, 0.0052f}, {80.0f, 0.0072f}, {95.0f, 0.0072f}};
    for (const auto& s : speeds) {
        ENE_DMG_PARTICLE_REQ r = Req(4, s.dist);
        ASSERT_EQ(EneDmgParticleEffectReq(&r), 1);
        EXPECT_NEAR(Last(EneParticleList)->speed, s.speed, 1e-7f) << s.dist;
    }
    EXPECT_TRUE(IsActiveEneDmgParticle());
    EneDmgParticleListCutAll(&EneParticleList);
    EneDmgParticleListCutAll(&EffectEndParticleList);
    EXPECT_FALSE(IsActiveEneDmgParticle());
    EXPECT_EQ(EffectEndParticleList.head, nullptr);
}

TEST_F(EneParticle, AShortHeapStoresNothing) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    const int free_before = heapCtrlMemSize(heap);
    // The whole heap record is copied so that it can be put back before the size is measured
    // again; the size check would otherwise read the disabled heap.
    const HEAP_WRK saved_heap = *heap;
    heap->heap.start = nullptr;  // no system heap: every block is refused
    ENE_DMG_PARTICLE_REQ r = Req(48);
    EXPECT_EQ(EneDmgParticleEffectReq(&r), 0);
    EXPECT_EQ(EffectEndParticleEffectReq(&r), 0);
    *heap = saved_heap;
    EXPECT_EQ(EneParticleList.head, nullptr);
    EXPECT_EQ(EffectEndParticleList.head, nullptr);
    // An unchanged size shows that the refused requests kept no block.
    EXPECT_EQ(heapCtrlMemSize(heap), free_before);
}

TEST_F(EneParticle, ADamageBurstIsSuckedIntoTheCameraChargingItOnArrival) {
    LENS_WRK* lens = GetLensWrk();
    // The lens record is global, so charges left by earlier cases would spoil the count of six.
    lens->se_pending = lens->se_end = 0;
    const float camera[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    ENE_DMG_PARTICLE_REQ r = Req(6, 50.0f, camera);
    ASSERT_EQ(EneDmgParticleEffectReq(&r), 1);
    int frames = 0, arrived = 0, end_frame = -1;
    size_t trail_calls = 0;
    // The limit of 200 turns a burst that fails to finish into a failed check instead of an
    // endless loop.
    for (; frames < 200 && IsActiveEneDmgParticle(); ++frames) {
        EneDmgParticleListStep(&EneParticleList);
        // The suction number covers the arrivals of one step, so it has to be summed after each
        // step to reach the six particles.
        arrived += EneDmgParticleSuctionNum;
        // Keeps the first frame in which the end flag is seen; -1 stands for not yet.
        if (lens->se_end && end_frame < 0) end_frame = frames;
        trail_calls = bridge.gouraud.size();
    }
    EXPECT_FALSE(IsActiveEneDmgParticle()) << "freed once every trail ran out";
    EXPECT_EQ(lens->se_pending, 6) << "one charge per particle";
    EXPECT_EQ(arrived, 6);
    // The loop adds one to frames after the last step, so that step has index frames - 1.
    EXPECT_EQ(end_frame, frames - 1) << "the charge sound ends with the burst";
    // 2 waiting, 1 start, 14 more spreading, then 17-18 sucking frames and up
    // to 10 for the trails to shrink away.
    EXPECT_GE(frames, 2 + 15 + 17 + 9);
    // The two bounds work out to 43 and 46 frames; the slack covers particles that need 17 or 18
    // sucking frames and trails that run out at different times.
    EXPECT_LE(frames, 2 + 15 + 18 + 11);
    EXPECT_GT(trail_calls, 0u);
    ASSERT_FALSE(bridge.effect_quads.empty());
    EXPECT_EQ(bridge.effect_quads[0].r, 63);
    EXPECT_EQ(bridge.effect_quads[0].b, 255);
}

TEST_F(EneParticle, AnEndBurstSpreadsAndFadesForItsLife) {
    ENE_DMG_PARTICLE_REQ r = Req(48);
    r.col_no = 7;  // outside the table: entry 0
    ASSERT_EQ(EffectEndParticleEffectReq(&r), 1);
    int frames = 0, drawn = 0;
    std::vector<int> dot_alpha;
    for (; frames < 100 && EffectEndParticleList.head != nullptr; ++frames) {
        // Quads pile up over the steps, so the size before a step is also the index of that step's
        // first quad. Steps that add nothing are left out of the alpha list.
        const size_t before = bridge.effect_quads.size();
        EneDmgParticleListStep(&EffectEndParticleList);
        if (bridge.effect_quads.size() > before) {
            ++drawn;
            dot_alpha.push_back(bridge.effect_quads[before].a);
        }
    }
    EXPECT_EQ(frames, 59) << "2 waiting frames, the start, 57 spreading frames";
    // Three of the 59 steps record no quad.
    EXPECT_EQ(drawn, 56);
    ASSERT_FALSE(bridge.effect_quads.empty());
    EXPECT_EQ(bridge.effect_quads[0].r, 255);
    EXPECT_EQ(bridge.effect_quads[0].g, 153);
    EXPECT_EQ(bridge.effect_quads[0].b, 217);
    // Compares the first and last drawn frames; the steps between are not checked.
    EXPECT_GT(dot_alpha.front(), dot_alpha.back()) << "a linear fade";
}

TEST_F(EneParticle, MonochromeGreysTheTrailsButNotTheParticles) {
    eff_wrk.monochrome = 1;
    // A hand-made particle goes straight to the draw call, so no list, heap block or spread is
    // involved.
    ENEDMG_PARTICLE_ONE p{};
    p.center[2] = 4.0f;
    p.center[3] = 1.0f;
    p.alpha = 0.5f;
    p.age = 30;
    EneDmgParticleOneDraw(&p, 0.0f, 0.0f, 63, 96, 255, 1.0f, 0);
    ASSERT_FALSE(bridge.effect_quads.empty());
    EXPECT_EQ(bridge.effect_quads[0].r, 63);
    EXPECT_EQ(bridge.effect_quads[0].g, 96);
    EXPECT_EQ(bridge.effect_quads[0].tex0, effdat[88].tex0) << "the colour sprite";

    float points[30][4];
    Ribbon(points, 10, 0.1f);
    DrawNewPerticleSub(10, points, 121, 174, 255, 121, 174, 255, 25);
    ASSERT_EQ(bridge.gouraud.size(), 1u);
    // The ribbon's grey is the integer mean of the colour passed in: (121 + 174 + 255) / 3 = 550 /
    // 3 = 183. Both colour triples are the same, so each vertex must carry it.
    for (const auto& c : bridge.gouraud[0].colours) {
        EXPECT_EQ(c[0], 183);
        EXPECT_EQ(c[1], 183);
        EXPECT_EQ(c[2], 183);
    }
}

TEST_F(EneParticle, RibbonsAreBrightestInTheMiddleOrAtTheHeadInTheFinder) {
    float points[120][4];
    Ribbon(points, 40, 0.02f);
    DrawNewPerticleSub(40, points, 121, 174, 255, 121, 174, 255, 25);
    ASSERT_EQ(bridge.gouraud.size(), 1u);
    // Forty rows would need 2 strips of 2 * 39 triangles, 156 in total, so this input runs well
    // into the limit; 48 triangles of 3 points give 144.
    EXPECT_EQ(bridge.gouraud[0].points.size(), 144u) << "at most 48 triangles";

    // Ten rows: the centre alphas a_k = 25 (9 - k) / 10, times k / 10 outside
    // the finder. Strip A: (edge 0, centre 0, edge 1), (centre 0, edge 1,
    // centre 1), (edge 1, centre 1, edge 2), (centre 1, edge 2, centre 2).
    auto centre_alphas = [&] {
        // The clear makes entry 0 the ribbon drawn next; the checks below would otherwise keep
        // reading the first one.
        bridge.gouraud.clear();
        DrawNewPerticleSub(10, points, 121, 174, 255, 121, 174, 255, 25);
        EXPECT_EQ(bridge.gouraud.at(0).points.size(), 3u * 2 * 18) << "two strips of 18 triangles";
        const auto& c = bridge.gouraud.at(0).colours;
        // Triangle t starts at vertex 3t. The centre of row 0 is the second vertex of triangle 0,
        // row 1 the last of triangle 1 (3 + 2 = 5) and row 2 the last of triangle 3 (9 + 2 = 11).
        return std::vector<int>{c[1][3], c[5][3], c[11][3]};  // centres of rows 0, 1, 2
    };
    // Row 0 gives 22.5 * 0 = 0, row 1 gives 20 * 0.1 = 2 and row 2 gives 17.5 * 0.2 = 3.5, cut to
    // 3.
    EXPECT_EQ(centre_alphas(), (std::vector<int>{0, 2, 3}));
    plyr.flags |= PLYR_FLG_FINDER;
    // Without the k / 10 factor the values are 22.5, 20 and 17.5, cut to whole numbers, so the
    // head is brightest.
    EXPECT_EQ(centre_alphas(), (std::vector<int>{22, 20, 17}));
    // The finder flag is cleared first so that the view bit alone has to bring the same result.
    plyr.flags = 0;
    plyr.view_bits = 1;  // the peeping view
    EXPECT_EQ(centre_alphas(), (std::vector<int>{22, 20, 17}));
    EXPECT_EQ(bridge.gouraud[0].colours[0][3], 0) << "the edges are clear";

    bridge.gouraud.clear();
    // Zero rows must return before a strip is built; not even an empty ribbon reaches the bridge.
    DrawNewPerticleSub(0, points, 121, 174, 255, 121, 174, 255, 25);
    EXPECT_TRUE(bridge.gouraud.empty());
}

TEST_F(EneParticle, TheEndPointFollowsTheController) {
    const float a[4] = {1, 2, 3, 1}, b[4] = {4, 5, 6, 1};
    ENE_DMG_PARTICLE_REQ r = Req(2, 50.0f, a);
    ASSERT_EQ(EneDmgParticleEffectReq(&r), 1);
    ASSERT_EQ(EffectEndParticleEffectReq(&r), 1);
    EneDmgParticleEndPosSet(b);
    // This compares addresses, not coordinates: the burst keeps the pointer it was given, so the
    // array has to stay alive while the burst does.
    EXPECT_EQ(Last(EneParticleList)->end_pos, b);
    // The end burst's request did carry a, so the pointer was dropped at the request, and setting
    // a new end point leaves it null.
    EXPECT_EQ(Last(EffectEndParticleList)->end_pos, nullptr) << "end bursts have none";
}

}  // namespace effect_ene_particle_testCases
