// The hand light's lens flare: when its map put draws it, where it sits on
// the hand-light model and which way it points, and how its strengths
// follow the level, the model's fade and the translucent pass.
#include "game/effect/ingame_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_light.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapPut.h"
#include "game/player/acs_model.h"
#include "game/player/plyr_wrk.h"

namespace ingame_effect_flare_testCases {

// A hand-light model whose coordinate 0 sits at `origin`, unturned.
class FakeLight : public AcsModel {
public:
    // Adds the point to the origin with no rotation, so each expected position in the cases below
    // is a plain sum. The assertion fails the case if the flare code asks for a coordinate other
    // than 0.
    void GetCoordPos(float* out, int coord, float* point) override {
        ASSERT_EQ(coord, 0);
        for (int k = 0; k < 3; ++k) out[k] = origin[k] + point[k];
        out[3] = 1.0f;
    }
    float origin[3] = {10.0f, -20.0f, 30.0f};
};

// The flare requests seen, and the last one's arguments.
struct Seen {
    int calls = 0;
    float flare[2] = {};
    float flarePos[4] = {};
    float flareDir[4] = {};
};
// Kept at namespace scope because the hook set in SetUp is a lambda without captures and can reach
// no fixture member.
Seen got;

class Flare : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
        // The global player pointer is swapped for the fixture's own record, which dies with the
        // case, so TearDown must put the old pointer back.
        saved_plyr = ingame_wrk.plyr;
        plyr.pos[3] = 1.0f;
        plyr.flags = 1ull << 15;  // hand light on
        plyr.mdl = model.get();
        plyr.mdl_ready = 1;
        plyr.acs[0] = &light;
        ingame_wrk.plyr = &plyr;
        // The lock table is global; a count left on lock 6 would suppress the flare in later
        // cases.
        LockTblInit();
        got = {};
        eff_renz_flare_watch = [](float flare, float beam, const float* pos, const float* dir, int) {
            ++got.calls;
            got.flare[0] = flare, got.flare[1] = beam;
            for (int k = 0; k < 4; ++k) got.flarePos[k] = pos[k], got.flareDir[k] = dir[k];
        };
    }
    void TearDown() override {
        // The hook goes first, so nothing that the rest of the teardown runs can still be counted.
        eff_renz_flare_watch = nullptr;
        ingame_wrk.plyr = saved_plyr;
        LockTblInit();
        MapPutResetAll();
        IgEffectInit();
    }
    static int Flares() { return got.calls; }
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
    // Declared after plyr because it is built from that record's address: members are created in
    // order and destroyed in reverse, so the record outlives the model.
    std::unique_ptr<CharPlayerModel> model = std::make_unique<CharPlayerModel>(&plyr);
    FakeLight light;
};

TEST_F(Flare, SitsAtTheLightsTipAndPointsBackAlongIt) {
    float pos[4], pitch = 0.0f, yaw = 0.0f;
    IgEffectHandLightFlarePosRot(&light, pos, &pitch, &yaw);
    // The tip is the fake origin plus a fixed offset of about (2.09, -1, 0.09): 10 + 2.09 = 12.09
    // in x, and -20 - 1.000012 = -21.000012 in y.
    EXPECT_FLOAT_EQ(pos[0], 12.09f);
    EXPECT_FLOAT_EQ(pos[1], -21.000012f);
    EXPECT_FLOAT_EQ(pos[2], 30.09f);
    // The direction from the tip back to the coordinate's origin, turned a
    // little down and to the side.
    const float origin[4] = {10.0f, -20.0f, 30.0f, 1.0f};
    float p0 = 0.0f, y0 = 0.0f;
    Get2PosRot(pos, origin, &p0, &y0);
    EXPECT_NEAR(pitch, p0 - 0.298405f, 1e-6f);
    EXPECT_NEAR(yaw, y0 + 0.001595f, 1e-6f);

    // With a null model the output position must keep its old contents, so a caller has to fill it
    // or test the model beforehand.
    float untouched[4] = {7, 7, 7, 7};
    IgEffectHandLightFlarePosRot(nullptr, untouched, &pitch, &yaw);
    EXPECT_EQ(untouched[0], 7.0f) << "no model, no answer";
}

TEST_F(Flare, StrengthsFollowTheFadeAndTheLevelAndTheTranslucentPassDrawsTheBeamOnly) {
    light.alpha = 64.0f;  // s = 0.5
    HandLightFlareLevel = 0.75f;
    IgEffectPlyrPutDraw(nullptr, 0);
    ASSERT_EQ(Flares(), 1);
    // Alpha 64 gives a fade of 0.5. The flare strength is that fade alone, while the beam is also
    // scaled by the level: 0.75 x 0.5 = 0.375.
    EXPECT_FLOAT_EQ(got.flare[0], 0.5f);
    EXPECT_FLOAT_EQ(got.flare[1], 0.375f);
    EXPECT_FLOAT_EQ(got.flarePos[0], 12.09f);
    EXPECT_FLOAT_EQ(got.flareDir[0], HandLightFlareRot[0]);
    EXPECT_FLOAT_EQ(got.flareDir[1], HandLightFlareRot[1]);
    EXPECT_EQ(got.flareDir[2], 0.0f);
    float pitch = 0.0f, yaw = 0.0f, pos[4];
    IgEffectHandLightFlarePosRot(&light, pos, &pitch, &yaw);
    // The stored rotation has the pitch negated and the yaw as computed, and the draw passes on
    // these stored values.
    EXPECT_FLOAT_EQ(HandLightFlareRot[0], -pitch);
    EXPECT_FLOAT_EQ(HandLightFlareRot[1], yaw);

    IgEffectPlyrPutDraw(nullptr, 0x200);
    // The count runs on from the first draw, since the record is not reset between them. Draw flag
    // 0x200 zeroes the flare strength and leaves the beam at 0.375.
    ASSERT_EQ(Flares(), 2);
    EXPECT_EQ(got.flare[0], 0.0f);
    EXPECT_FLOAT_EQ(got.flare[1], 0.375f);
}

TEST_F(Flare, NothingIsDrawnUnlessTheLightShowsFreely) {
    // Each row spoils one condition and keeps the others as in the drawing state, so a row that
    // draws points straight at the check that failed.
    const struct {
        const char* why;
        uint64_t flags;
        uint32_t draw_flags;
        bool lock, ready, light;
    } cases[] = {
        {"light off", 0, 0, false, true, true},
        {"stance", (1ull << 15) | PLYR_FLG_STANCE, 0, false, true, true},
        {"finder", (1ull << 15) | PLYR_FLG_FINDER, 0, false, true, true},
        {"crawling", (1ull << 15) | PLYR_FLG_CRAWL, 0, false, true, true},
        {"crawl end", (1ull << 15) | PLYR_FLG_CRAWL_END, 0, false, true, true},
        {"model not ready", 1ull << 15, 0, false, false, true},
        {"no hand-light model", 1ull << 15, 0, false, true, false},
        {"draw flag 1", 1ull << 15, 1, false, true, true},
        {"lock 6", 1ull << 15, 0, true, true, true},
    };
    for (const auto& c : cases) {
        plyr.flags = c.flags;
        plyr.mdl_ready = c.ready ? 1 : 0;
        plyr.acs[0] = c.light ? &light : nullptr;
        // Every state the table varies is written again for each row, and the locks are emptied
        // before lock 6 is taken, so no row inherits from the one before.
        LockTblInit();
        if (c.lock) LockTblInc(6);
        got = {};
        IgEffectPlyrPutDraw(nullptr, c.draw_flags);
        EXPECT_EQ(Flares(), 0) << c.why;
    }
    plyr.flags = (1ull << 15) | PLYR_FLG_FINDER_START;  // raising the camera still shows it
    plyr.mdl_ready = 1;
    plyr.acs[0] = &light;
    LockTblInit();
    IgEffectPlyrPutDraw(nullptr, 0);
    // The last row left the call count at zero, so this 1 belongs to the single draw above.
    EXPECT_EQ(Flares(), 1);
}

TEST_F(Flare, ThePutIsMadeOnceForAModelNotYetReadyAndGoesWithIt) {
    MapPutResetAll();
    // SetUp marks the model ready, and in that state the request creates nothing.
    IgEffectPlyrPutSet();
    EXPECT_EQ(PlyrPut, nullptr) << "the model already counts as ready";
    plyr.mdl_ready = 0;
    IgEffectPlyrPutSet();
    ASSERT_NE(PlyrPut, nullptr);
    MAP_PUT* first = PlyrPut;
    IgEffectPlyrPutSet();
    EXPECT_EQ(PlyrPut, first);
    int puts = 0;
    // The comparison adds 1 for each record with id 4500, so a second put made by the repeated
    // request would give 2 even if PlyrPut had not changed.
    for (const MAP_PUT& p : map_put_list) puts += p.id == 4500;
    EXPECT_EQ(puts, 1);
    EffectsReleaseAll();
    EXPECT_EQ(PlyrPut, nullptr) << "the effects' release deletes it";
    // The old pointer is kept to look at the record after the release: an id of -1 shows that the
    // put itself was given up, not just that PlyrPut was cleared.
    EXPECT_EQ(first->id, -1);
}

}  // namespace ingame_effect_flare_testCases
