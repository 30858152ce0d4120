// The map sky slot: refused with effects off, created on its first frame,
// waiting for the sky, and what a finished sky does to a persistent and to a
// one-frame slot; stop and release with and without work.
#include "game/effect/effect_mapsky.h"

#include <gtest/gtest.h>

#include "game/effect/effect.h"
#include "game/ingame/ingame_internal.h"
#include "game/map/MapSky.h"
#include "support/system_heap.h"

namespace effect_mapsky_testCases {

// The tests play the frame loop themselves: each SetMapSky call is one frame of the slot, and the
// sky's state is changed by hand between calls. The slot's own work hangs on pnt[1], while the sky
// is a single global object, so TearDown releases it as well as the effects.
class MapSkyEffect : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ingame_draw_flags = 0;
        InitEffects();
    }
    void TearDown() override {
        GetMapSkyData()->Release();
        EffectsReleaseAll();
    }
    // The sky reports ready, with no model to draw.
    static void SkyReadyWithoutModel() {
        MAP_SKY_DATA* sky = GetMapSkyData();
        // The first SetMapSky creates the model, so this must run after that call. Clearing the
        // pointer keeps later frames and Release from using the deleted model.
        delete sky->model;
        sky->model = nullptr;
        sky->ready = 1;
    }
    float pos[4] = {1.0f, 2.0f, 3.0f, 1.0f};
};

TEST_F(MapSkyEffect, NoSlotWhileEffectsAreOff) {
    eff_wrk.effects_on = 0;
    EXPECT_EQ(EffMapSkyReq(pos), nullptr);
    // A null slot counts as stopped, so a caller waiting for the stop does not wait forever. Stop
    // and release must accept null too.
    EXPECT_EQ(EffMapSkyIsStopped(nullptr), 1);
    EffMapSkyStop(nullptr);
    EffMapSkyRelease(nullptr);
}

TEST_F(MapSkyEffect, TheFirstFrameCreatesTheSkyAndWaitsForIt) {
    EFFECT_CONT* slot = EffMapSkyReq(pos);
    ASSERT_EQ(slot, EffectGetScreenCont(18));
    // The slot holds the address and not a copy, so the vector must outlive the slot; here it is a
    // member of the fixture.
    EXPECT_EQ(slot->pnt[0], pos) << "follows the requester's vector";
    EXPECT_EQ(EffMapSkyIsStopped(slot), 1) << "no work yet";
    SetMapSky(slot);
    auto* work = static_cast<EFF_MAP_SKY_WRK*>(slot->pnt[1]);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->ready, 0) << "no sky files: still waiting";
    EXPECT_NE(GetMapSkyData()->model, nullptr) << "created";
    SkyReadyWithoutModel();
    SetMapSky(slot);
    EXPECT_EQ(work->ready, 1);
    EXPECT_EQ(slot->eff_type, 18);
}

TEST_F(MapSkyEffect, AFinishedSkyKeepsAPersistentSlotAndEndsAOneFrameOne) {
    for (int flags : {EFF_REQ_PERSIST, EFF_REQ_ONE_FRAME}) {
        EFFECT_CONT* slot = SetEffects(18, flags, static_cast<const void*>(pos));
        ASSERT_NE(slot, nullptr);
        SetMapSky(slot);
        SkyReadyWithoutModel();
        SetMapSky(slot);
        // The sky's ready flag is 0 both before loading and after finishing. The slot tells the
        // two apart by work->ready, which the previous frame set to 1, so the order of these steps
        // matters.
        GetMapSkyData()->ready = 0;  // the sky reports finished
        SetMapSky(slot);
        if (flags == EFF_REQ_PERSIST) {
            EXPECT_EQ(slot->eff_type, 18);
            EXPECT_NE(slot->pnt[1], nullptr) << "unchanged, stepped again next frame";
            EffMapSkyRelease(slot);
        } else {
            EXPECT_EQ(slot->eff_type, 0) << "released by itself";
        }
        EXPECT_EQ(slot->pnt[1], nullptr);
    }
}

TEST_F(MapSkyEffect, StoppingIsReportedUntilTheSkyStops) {
    EFFECT_CONT* slot = EffMapSkyReq(pos);
    ASSERT_NE(slot, nullptr);
    SetMapSky(slot);
    SkyReadyWithoutModel();
    // Only a requested stop that is still running reports 0; the sky has to reach the stopped
    // state before the slot reports 1.
    GetMapSky()->stop_state = MAP_SKY_STOP_REQUESTED;
    EXPECT_EQ(EffMapSkyIsStopped(slot), 0);
    GetMapSky()->stop_state = MAP_SKY_STOP_STOPPED;
    EXPECT_EQ(EffMapSkyIsStopped(slot), 1);
    EffMapSkyRelease(slot);
    EXPECT_EQ(slot->eff_type, 0);
    EXPECT_EQ(GetMapSkyData()->ready, 0);
}

}  // namespace effect_mapsky_testCases
