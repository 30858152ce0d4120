// The loaded film, the filament, the finder point, the chance pulse, the
// health bar and the ghost health gauge of the camera.
#include "game/photo/photo_film.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_mode.h"
#include "support/camera_sound.h"
#include "game/player/player.h"
#include "game/system/sys_wrk.h"

namespace PhotoFilmCases {

// Saves the player table and the globals around it before PlyrSetCurrent runs, and starts every
// test with player 0 and no film. Afterwards the mode's work areas are reset too, because tests
// write to them through the GetPhotoModeWrk functions and they outlive the test.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, plyr_wrk, sizeof(saved_));
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        mode_ = GetSysWrk()->video_mode;
        PlyrSetCurrent(0);
        for (int t = 0; t < 5; ++t) ItemSetNum(t, 0, 0);
        TestCameraSound::Start({PHOTO_SE_BANK_FINDER});
    }
    void TearDown() override {
        for (int t = 0; t < 5; ++t) ItemSetNum(t, 0, 0);
        std::memcpy(plyr_wrk, saved_, sizeof(saved_));
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        GetSysWrk()->video_mode = mode_;
        TestCameraSound::Stop();
        FilamentInit(GetPhotoModeWrk244());
        PhotoWrk180Init(GetPhotoModeWrk180());
        *GetPhotoModeWrk4bc() = PHOTO_WRK_4BC{};
    }
    PLYR_WRK saved_[3];
    PLYR_WRK* plyr_ = nullptr;
    uint8_t char_ = 0;
    uint8_t mode_ = 0;
};

TEST_F(Camera, FilmSelectionSkipsTypesNotHeldAndReloadsTheOnlyOne) {
    FILM_WRK f{};
    FilmInit(&f);
    EXPECT_EQ(FilmGetType(&f), 1);
    FilmSelectNext(&f);  // none held: nothing
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), -1);
    EXPECT_EQ(FilmGetType(&f), 1);

    ItemSetNum(1, 12, 0);
    FilmSelectNext(&f);  // only the loaded type: reloaded, with the sound
    EXPECT_EQ(FilmGetType(&f), 1);
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), 16);
    EXPECT_EQ(FilmGetNum(&f), 12);

    ItemSetNum(4, 3, 0);
    ItemSetNum(0, 1, 0);
    // With types 0, 1 and 4 held, the next after 1 skips 2 and 3 to reach 4, then wraps round to
    // 0; going back crosses the same wrap to 4.
    FilmSelectNext(&f);
    EXPECT_EQ(FilmGetType(&f), 4);
    FilmSelectNext(&f);
    EXPECT_EQ(FilmGetType(&f), 0);
    FilmSelectPrev(&f);
    EXPECT_EQ(FilmGetType(&f), 4);
    EXPECT_EQ(FilmGetHaveTypeNum(), 3);

    FilmSetByItem(&f, 7);  // not a film
    EXPECT_EQ(FilmGetType(&f), 4);
    *FilmGetSaveData(&f) = 9;  // a loaded byte past the table
    // The check replaces the bad type with the default, 1, so 9 is not used as an index later.
    EXPECT_EQ(FilmLoadCheck(&f), 1);
    EXPECT_EQ(FilmGetType(&f), 1);
}

TEST_F(Camera, FilmBlinkRunsBetweenSeventyAndNinetyAndRestsAtForty) {
    FILM_WRK f{};
    FilmInit(&f);
    FilmBlinkOn(&f);
    for (int i = 0; i < 50; ++i) FilmWork(&f);
    EXPECT_EQ(f.blink.value, 90);
    for (int i = 0; i < 20; ++i) FilmWork(&f);
    EXPECT_EQ(f.blink.value, 70);
    FilmBlinkOff(&f);
    for (int i = 0; i < 60; ++i) FilmWork(&f);
    EXPECT_EQ(f.blink.value, 40);
}

TEST_F(Camera, FilamentFollowsTheBattleLevelWhenSetAndFades) {
    FILAMENT_WRK* f = GetPhotoModeWrk244();
    FilamentInit(f);
    FilamentSetHint(0.9f);
    FilamentSetAuto(0.8f);
    FilamentWork(f);
    // Battle outranks auto and auto outranks the hint, whatever their sizes: 0.8 wins over 0.9,
    // and later 0.3 over 0.8. A level of 0 counts as not set, so clearing both brings back the
    // hint, which was set only once.
    EXPECT_FLOAT_EQ(f->level, 0.8f);
    FilamentSetBattle(0.3f);
    FilamentWork(f);
    EXPECT_FLOAT_EQ(f->level, 0.3f);
    FilamentSetBattle(0.0f);
    FilamentSetAuto(0.0f);
    FilamentWork(f);
    EXPECT_FLOAT_EQ(f->level, 0.9f);

    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    FilamentFadeIn(f);
    // PAL has fewer frames per second, so its step is larger: 19 crosses the range of 128 in seven
    // frames, where 16 needs eight. Ten calls also show the clamp at 128.
    EXPECT_EQ(f->step, 19);
    for (int i = 0; i < 10; ++i) FilamentWork(f);
    EXPECT_EQ(f->alpha, 128);
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    FilamentFadeOut(f);
    EXPECT_EQ(f->step, -16);
}

TEST_F(Camera, HealthLagHoldsThirtyFiveFramesAndTheBarFallsAfterItsHold) {
    HUD_HP_WRK h{};
    HudHpSetNow(&h, 1.0f);
    HudHpSet(&h, 0.5f);
    // Two holds run side by side. The bar waits 2 frames and then falls by 0.04 a frame, so it
    // rests on 0.5 well before frame 35; the lag waits 35 and loses its first 0.02 on frame 36.
    EXPECT_EQ(h.lag_hold, 35);
    EXPECT_EQ(h.bar_hold, 2);
    HudHpWork(&h);
    HudHpWork(&h);
    EXPECT_FLOAT_EQ(h.shown, 1.0f);  // the bar's hold
    HudHpWork(&h);
    EXPECT_FLOAT_EQ(h.shown, 0.96f);
    for (int i = 0; i < 32; ++i) HudHpWork(&h);
    EXPECT_FLOAT_EQ(h.shown, 0.5f);
    EXPECT_FLOAT_EQ(h.lag, 1.0f);  // still held
    HudHpWork(&h);
    EXPECT_FLOAT_EQ(h.lag, 0.98f);

    HudHpSet(&h, 0.8f);  // rising: the bar climbs, the lag follows it
    HudHpWork(&h);
    // A rise has no hold: the first frame already adds 0.02.
    EXPECT_FLOAT_EQ(h.shown, 0.52f);
}

TEST_F(Camera, HealthPulseRunsOnlyAtAFifthOrLess) {
    PLYR_WRK* p = PlyrGetCurWrk();
    p->hp_max = 500;
    p->hp = 100;
    HUD_HP_WRK h{};
    HudHpWork(&h);
    HudHpWork(&h);
    // 100 of 500 is exactly a fifth and still pulses. One point more stops the pulse and sets it
    // back to 0, and so does having no health left.
    EXPECT_NEAR(h.pulse, 2.0f * 3.14159265f / 10.0f, 1e-5f);
    p->hp = 101;
    HudHpWork(&h);
    EXPECT_EQ(h.pulse, 0.0f);
    p->hp = 0;
    HudHpWork(&h);
    EXPECT_EQ(h.pulse, 0.0f);
}

TEST_F(Camera, PointStateFromFlagsAndTheBattleGauge) {
    PHOTO_WRK_180* w = GetPhotoModeWrk180();
    PhotoWrk180Init(w);
    struct Row {
        uint8_t flags;
        int state;
    } rows[] = {{0x00, 0}, {0x04, 1}, {0x01, 2}, {0x02, 2}, {0x0B, 1}, {0x1F, 4}, {0x3F, 5}};
    // The rows show which flag wins when several are set: bit 0 or bit 1 alone gives 2, but with
    // bit 3 added (0x0B) the state is 1; 0x1F, with bit 4, gives 4, and bit 5 on top of that gives
    // 5.
    for (const Row& r : rows) {
        w->flags = r.flags;
        EXPECT_EQ(PhotoWrk180State(w), r.state) << int(r.flags);
    }
    w->flags = 0;
    PhotoWrk180SetBit4(1);
    PhotoWrk180Main(w);
    EXPECT_EQ(w->col[1][0].value, 207);
    EXPECT_EQ(w->col[2][3].value, 90);
    EXPECT_EQ(w->loop.value, 2);
    PlyrGetCurWrk()->flags |= PLYR_FLG_BATTLE;
    for (int i = 0; i < 6; ++i) PhotoWrk180Main(w);
    EXPECT_FLOAT_EQ(w->gauge, 1.0f);
    PlyrGetCurWrk()->flags &= ~PLYR_FLG_BATTLE;
    PhotoWrk180Main(w);
    EXPECT_FLOAT_EQ(w->gauge, 0.8f);
}

TEST_F(Camera, GhostGaugeShowsTheOldTargetThenDrops) {
    PHOTO_WRK_4BC* g = GetPhotoModeWrk4bc();
    // The setters take no pointer and act on the gauge fetched above. After a new target the old
    // level is shown for five frames, and the sixth takes off the first 0.05.
    PhotoGage4bcSetNow(1.0f);
    PhotoGage4bcSet(0.5f);
    EXPECT_FLOAT_EQ(g->shown, 1.0f);
    for (int i = 0; i < 5; ++i) PhotoGage4bcWork(g);
    EXPECT_FLOAT_EQ(g->shown, 1.0f);
    PhotoGage4bcWork(g);
    EXPECT_FLOAT_EQ(g->shown, 0.95f);
    PhotoGage4bcSnap(g);
    EXPECT_FLOAT_EQ(g->shown, 0.5f);
    EXPECT_FLOAT_EQ(g->lag, 0.5f);
}

TEST_F(Camera, ChancePulseTurnsAndFadesWithoutAChance) {
    PHOTO_WRK_274 w{};
    PhotoWrk274Init(&w);
    EXPECT_FLOAT_EQ(w.angle2, 20.0f);
    w.state = 2;
    w.alpha = 100;
    PhotoWrk274Work(&w);  // no ghost gives a chance
    EXPECT_EQ(w.state, 3);
    EXPECT_EQ(w.alpha, 95);
    EXPECT_FLOAT_EQ(w.angle1, 10.0f);
    EXPECT_FLOAT_EQ(w.angle2, 8.0f);
    // The alpha loses 5 a frame, so it is used up after 20 calls in all and the state returns to
    // 0. The angle keeps turning regardless: 31 calls of 10 degrees make 310, stored wrapped as
    // -50.
    for (int i = 0; i < 30; ++i) PhotoWrk274Work(&w);
    EXPECT_EQ(w.state, 0);
    EXPECT_EQ(w.alpha, 0);
    EXPECT_FLOAT_EQ(w.angle1, 310.0f - 360.0f);
}

}  // namespace PhotoFilmCases
