// The camera work: its sound banks by mode, the film power, the finder test,
// the HUD fade, the saved blocks and the parts the getters hand out.
#include "game/photo/photo_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/photo_save.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "support/system_heap.h"

namespace PhotoModeCases {

struct BankCall {
    int file;
    bool load;
    bool operator==(const BankCall&) const = default;
};
std::vector<BankCall> banks;

}  // namespace PhotoModeCases

extern "C" {
int __wrap__Z13SndSeBankLoadi(int file) {
    PhotoModeCases::banks.push_back({file, true});
    return 0;
}
int __wrap__Z16SndSeBankReleaseii(int file, int) {
    PhotoModeCases::banks.push_back({file, false});
    return 1;
}
}

namespace PhotoModeCases {

class PhotoMode : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        std::memcpy(saved_, plyr_wrk, sizeof(saved_));
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        PlyrSetCurrent(0);
        w = GetPhotoModeWrk();
        w->Init();
        banks.clear();
    }
    void TearDown() override {
        std::memcpy(plyr_wrk, saved_, sizeof(saved_));
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
        w->Init();
    }
    PHOTO_MODE_WRK* w = nullptr;
    PLYR_WRK saved_[3];
    PLYR_WRK* plyr_ = nullptr;
    uint8_t char_ = 0;
};

TEST_F(PhotoMode, EachModeHasItsBankAndAChangeSwapsThem) {
    w->Init();
    EXPECT_EQ(banks, (std::vector<BankCall>{{6813, true}}));
    EXPECT_EQ(w->GetMode(), PHOTO_MODE_FINDER);

    banks.clear();
    w->SetMode(PHOTO_MODE_REAL, 0);
    w->SetMode(PHOTO_MODE_REAL, 0);  // unchanged, not forced: nothing
    w->SetMode(PHOTO_MODE_REAL, 1);  // forced: reloaded
    w->SetMode(7, 0);                // no bank of its own
    w->SetMode(PHOTO_MODE_FINDER, 0);
    EXPECT_EQ(banks, (std::vector<BankCall>{{6813, false}, {7155, true}, {7155, true}, {7155, false}, {6813, true}}));

    w->ClearFlag();
    EXPECT_EQ(w->GetMode(), PHOTO_MODE_FINDER);
}

TEST_F(PhotoMode, ALoadedModeByteLoadsItsBank) {
    struct Row {
        uint8_t mode;
        std::vector<BankCall> want;
    };
    for (const Row& r : {Row{0, {{6813, true}}}, Row{1, {{7155, true}}}, Row{2, {}}}) {
        void* block = nullptr;
        ASSERT_EQ(PhotoModeSaveGetMode(&block), 1);
        *static_cast<uint8_t*>(block) = r.mode;
        banks.clear();
        w->LoadRestore();
        EXPECT_EQ(banks, r.want) << int(r.mode);
    }
}

TEST_F(PhotoMode, ALoadedFilmOrLensOutOfRangeIsRepaired) {
    void* block = nullptr;
    ASSERT_EQ(PhotoModeSaveGetFilm(&block), 1);
    *static_cast<uint8_t*>(block) = 9;
    ASSERT_EQ(PhotoModeSaveGetLens(&block), LENS_SAVE_SIZE);
    GetLensWrk()->chr[0].grade = 7;
    w->LoadRestore();
    EXPECT_EQ(GetFilmWrk()->type, 1);
    EXPECT_EQ(GetLensWrk()->chr[0].grade, 3);
}

TEST_F(PhotoMode, TheRealCameraDealsNoDamage) {
    const int power[FILM_TYPE_NUM] = {3, 10, 14, 18, 25};
    for (int t = 0; t < FILM_TYPE_NUM; ++t) {
        GetFilmWrk()->type = uint8_t(t);
        EXPECT_EQ(w->GetFilmPower(), power[t]) << t;
    }
    *w->GetModePtr() = PHOTO_MODE_REAL;
    EXPECT_EQ(w->GetFilmPower(), 0);
}

TEST_F(PhotoMode, TheFinderIsReadyWithTheCameraHeldInFinderMode) {
    EXPECT_EQ(w->IsFinderReady(), 0);
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    EXPECT_EQ(w->IsFinderReady(), 1);
    *w->GetModePtr() = PHOTO_MODE_REAL;
    EXPECT_EQ(w->IsFinderReady(), 0);
}

TEST_F(PhotoMode, OneHudTriggerShows139FramesThenFadesByFive) {
    PLYR_WRK* p = PlyrGetCurWrk();
    ASSERT_NE(p, nullptr);
    p->hp = p->hp_max = 1000;
    p->flags = PLYR_FLG_BATTLE;
    w->HudFadeMain();
    p->flags = 0;
    EXPECT_EQ(w->hud_alpha.value, 30);
    for (int i = 1; i < 138; ++i) w->HudFadeMain();
    EXPECT_EQ(w->hud_alpha.value, 128);
    EXPECT_EQ(w->hud_alpha.delta, 30);
    w->HudFadeMain();  // the 139th frame
    EXPECT_EQ(w->hud_alpha.value, 123);
    w->HudFadeMain();
    EXPECT_EQ(w->hud_alpha.value, 118);

    // Low health keeps it wanted: the timer starts again when it runs out.
    p->hp = 200;
    for (int i = 0; i < 300; ++i) w->HudFadeMain();
    EXPECT_EQ(w->hud_alpha.value, 128);
}

TEST_F(PhotoMode, TheSavedBlocksAndGettersAreTheRecordsOwnParts) {
    void* block = nullptr;
    EXPECT_EQ(PhotoModeSaveGetMode(&block), 1);
    EXPECT_EQ(block, &w->mode);
    EXPECT_EQ(PhotoModeSaveGetFilm(&block), 1);
    EXPECT_EQ(block, &w->film.type);
    EXPECT_EQ(PhotoModeSaveGetAlbumSaveDisp(&block), 8);
    EXPECT_EQ(block, &w->slow);
    EXPECT_EQ(PhotoModeSaveGetLens(&block), LENS_SAVE_SIZE);
    EXPECT_EQ(block, &w->lens.chr[0]);
    EXPECT_EQ(GetPhotoModeWrk180(), &w->w180);
    EXPECT_EQ(GetHudHpWrk(), &w->hud_hp);
    EXPECT_EQ(GetPhotoModeWrk1e8(), &w->charge);
    EXPECT_EQ(GetPhotoModeWrk220(), &w->reload);
    EXPECT_EQ(GetPhotoModeWrk244(), &w->filament);
    EXPECT_EQ(GetPhotoModeWrk274(), &w->w274);
    EXPECT_EQ(GetPhotoModeWrk288(), &w->w288);
    EXPECT_EQ(GetPhotoModeWrk4bc(), &w->w4bc);
    EXPECT_EQ(GetAlbumSaveDisp(), &w->slow);
}

TEST_F(PhotoMode, TheOverlayFadesWithinItsLevelsAndStaysUnloadedWithoutItsFile) {
    TegataFadeIn(0);  // counts as one frame
    w->TegataMain();
    EXPECT_EQ(w->tegata_level, 90);
    TegataFadeOut(4);
    EXPECT_EQ(w->tegata_step, -22);
    for (int i = 0; i < 5; ++i) w->TegataMain();
    EXPECT_EQ(w->tegata_level, 0);

    // No file 2766 in the test image: nothing is allocated or requested.
    w->TegataLoad();
    EXPECT_EQ(w->tegata_buf, nullptr);
    EXPECT_EQ(w->tegata_id, -1);
    EXPECT_EQ(w->TegataIsReady(), 0);
    w->TegataRelease();
    EXPECT_EQ(w->tegata_id, -1);
}

TEST_F(PhotoMode, ZoomStaysAtRestWithoutTheZoomFunction) {
    w->zoom = 1.2f;
    w->ZoomCtrl();
    EXPECT_FLOAT_EQ(w->GetZoom(), 1.0f);
}

}  // namespace PhotoModeCases
