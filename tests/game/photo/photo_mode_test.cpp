// The camera work: its sound banks by mode and its sounds, the film power,
// the finder test, the HUD fade, the saved blocks and the parts the getters
// hand out, and its displays read from the log of the sprites drawn.
#include "game/photo/photo_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/finder_hud_count.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/hud_sprt.h"
#include "game/photo/photo_save.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_wrk.h"
#include "support/camera_sound.h"
#include "support/system_heap.h"

namespace PhotoModeCases {

struct BankCall {
    int file;
    bool load;
    bool operator==(const BankCall&) const = default;
};
std::vector<BankCall> banks;

struct MaskCall {
    int alpha;
    float x, y;
    bool operator==(const MaskCall&) const = default;
};
std::vector<MaskCall> masks;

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
void __wrap_Vantor_RendererDrawFinderMask(int32_t alpha, float x, float y) {
    PhotoModeCases::masks.push_back({alpha, x, y});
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

TEST_F(PhotoMode, CameraSoundsPlayFromTheLoadedBankOfTheMode) {
    TestCameraSound::Start({PHOTO_SE_BANK_FINDER});
    EXPECT_EQ(PhotoModeSePlay(16, 100, 4096), -1);  // no voice in the test
    EXPECT_EQ(TestCameraSound::Played(), (std::vector<uint32_t>{(6813u << 16) | 16u}));
    *w->GetModePtr() = PHOTO_MODE_REAL;  // its bank is not loaded
    EXPECT_EQ(PhotoModeSePlay(3, 100, 4096), -1);
    *w->GetModePtr() = 7;  // no bank at all
    EXPECT_EQ(PhotoModeSePlay(3, 100, 4096), -1);
    EXPECT_EQ(TestCameraSound::Played().size(), 1u);
    TestCameraSound::Start({PHOTO_SE_BANK_REAL});
    *w->GetModePtr() = PHOTO_MODE_REAL;
    PhotoModeSePlay(2, 100, 4096);
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_REAL), 2);
    TestCameraSound::Stop();
}

// The displays, read from the sprites drawn and the finder masks.
class Display : public PhotoMode {
protected:
    void SetUp() override {
        PhotoMode::SetUp();
        std::memcpy(equip_, plyr_equip_lv, sizeof(equip_));
        std::memcpy(static_cast<void*>(enes_), ene_wrk, sizeof(enes_));
        std::memset(static_cast<void*>(ene_wrk), 0, sizeof(enes_));
        world_ = ingame_wrk.world;
        ingame_wrk.world = 0;
        LockTblInit();
        masks.clear();
        ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
        p = PlyrGetCurWrk();
        p->flags = 0;
        p->finder_cx = 330.0f;  // the finder offset (10, -10)
        p->finder_cy = 214.0f;
        FinderHudLog::Open();
    }
    void TearDown() override {
        FinderHudLog::Close();
        std::memcpy(plyr_equip_lv, equip_, sizeof(equip_));
        std::memcpy(static_cast<void*>(ene_wrk), enes_, sizeof(enes_));
        ingame_wrk.world = world_;
        LockTblInit();
        PhotoMode::TearDown();
    }
    static std::vector<HUD_SPRT_CALL> Of(int index) {
        std::vector<HUD_SPRT_CALL> out;
        for (const HUD_SPRT_CALL& c : FinderHudLog::Calls())
            if (c.index == index) out.push_back(c);
        return out;
    }
    // Where a sprite was first drawn in the log, -1 never.
    static int First(int index) {
        const auto& calls = FinderHudLog::Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].index == index) return int(i);
        return -1;
    }
    uint8_t equip_[sizeof(plyr_equip_lv)];
    ENE_WRK enes_[ENE_WRK_MAX];
    uint8_t world_ = 0;
    PLYR_WRK* p = nullptr;
};

TEST_F(Display, TheFinderDrawsItsPartsInOrderAtTheFinderOffset) {
    p->flags |= PLYR_FLG_FINDER;
    GetFilmWrk()->type = 2;
    w->charge.fade.value = 60;  // the charge display faded in
    w->Draw();
    EXPECT_EQ(masks, (std::vector<MaskCall>{{128, 10.0f, -10.0f}}));
    EXPECT_EQ(Of(HUD_SPR_CHARGE_INNER).size(), 4u) << "character 0's four charge steps";
    // Markers (none tracked: the centre marker), frame, health frame, the
    // film counter from x + 471 with the loaded type's icon.
    const int order[] = {First(HUD_SPR_CENTER), First(48), First(HUD_SPR_HP_FRAME), First(69), First(64)};
    for (int i = 0; i < 5; ++i) EXPECT_GE(order[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    ASSERT_EQ(Of(64).size(), 1u);
    EXPECT_EQ(Of(64)[0].x, 10.0f + 471.0f);
    EXPECT_EQ(Of(64)[0].y, -10.0f + 400.0f);
    EXPECT_TRUE(Of(120).empty());  // no real-camera frame

    // While the lock is counted the finder draws nothing.
    FinderHudLog::Open();
    masks.clear();
    LockTblInc(13);
    w->Draw();
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    EXPECT_TRUE(masks.empty());
}

TEST_F(Display, AViewFadeDrawsTheFinderAtItsAlphaOutsideTheFinder) {
    w->view_div = 4;
    w->view_alpha.value = 60;
    w->Draw();
    EXPECT_EQ(masks, (std::vector<MaskCall>{{60, 10.0f, -10.0f}}));
    ASSERT_FALSE(Of(62 + GetFilmWrk()->type).empty());
    EXPECT_EQ(Of(62 + GetFilmWrk()->type)[0].alpha, 128 * 60 / 128 / 4);  // no films: dim
}

TEST_F(Display, TheRealCameraShowsItsFrameMarkersHealthAndPanelOnly) {
    *w->GetModePtr() = PHOTO_MODE_REAL;
    p->flags |= PLYR_FLG_FINDER;
    w->charge.fade.value = 60;
    w->Draw();
    EXPECT_EQ(masks.size(), 1u);
    EXPECT_EQ(Of(120).size(), 1u);
    EXPECT_EQ(Of(HUD_SPR_REAL_CENTER).size(), 1u);
    EXPECT_EQ(Of(HUD_SPR_HP_FRAME).size(), 1u);
    EXPECT_TRUE(Of(48).empty());
    EXPECT_EQ(First(HUD_SPR_FILM + GetFilmWrk()->type), -1);  // no counters
    EXPECT_TRUE(Of(HUD_SPR_CHARGE_INNER).empty());                // no charge
}

TEST_F(Display, OutsideTheFinderTheHudFollowsItsAlpha) {
    plyr_equip_lv[0] = 1;  // the flash
    w->hud_alpha.value = 64;
    w->Draw();
    EXPECT_TRUE(masks.empty());
    EXPECT_EQ(Of(HUD_SPR_HP_FRAME).size(), 1u);
    EXPECT_EQ(Of(HUD_SPR_GAGE_FRAME).size(), 1u);
    // The flash count at half the HUD alpha, dim: no flash left.
    ASSERT_EQ(Of(HUD_SPR_FLASH).size(), 1u);
    EXPECT_EQ(Of(HUD_SPR_FLASH)[0].x, 511.0f);
    EXPECT_EQ(Of(HUD_SPR_FLASH)[0].alpha, 16);

    // In the dream world only the health shows.
    FinderHudLog::Open();
    ingame_wrk.world = 1;
    w->Draw();
    EXPECT_EQ(Of(HUD_SPR_HP_FRAME).size(), 1u);
    EXPECT_TRUE(Of(HUD_SPR_GAGE_FRAME).empty());
    EXPECT_TRUE(Of(HUD_SPR_FLASH).empty());
}

// As play starts (a new game or a load: the camera work's start), the
// filament outside the finder shows what it senses without the camera ever
// being raised: it fades in with the work over its eight frames.
TEST_F(Display, FromPlaysStartTheFilamentOutsideTheFinderShowsWhatItSenses) {
    w->Init();
    FilamentSetAuto(0.8f);  // a ghost sensed, as the ghost update sets it
    w->Main();
    w->Draw();
    ASSERT_EQ(Of(HUD_SPR_FILAMENT).size(), 2u);
    const int first = Of(HUD_SPR_FILAMENT)[1].alpha;
    EXPECT_GT(first, 0) << "already fading in";
    for (int f = 1; f < 8; ++f) w->Main();
    EXPECT_EQ(w->filament.alpha, 128);
    FinderHudLog::Open();
    w->Draw();
    ASSERT_EQ(Of(HUD_SPR_FILAMENT).size(), 2u);
    EXPECT_GT(Of(HUD_SPR_FILAMENT)[1].alpha, first) << "faded in";
    EXPECT_EQ(Of(HUD_SPR_GAGE_FRAME).size(), 1u);
    FilamentSetAuto(0.0f);
}

TEST_F(Display, TheNearestGhostShowingDamageGivesTheNumber) {
    struct Ghost {
        int slot, state;
        float dist;
        int damage;
        bool shown;
    };
    // Slot 7 is nearer but shows no number, slot 9 is not active, slot 11
    // ties with slot 5 and comes later.
    for (const Ghost& g : {Ghost{2, 3, 500.0f, 33, true}, Ghost{5, 3, 300.0f, 77, true},
                           Ghost{7, 3, 100.0f, 11, false}, Ghost{9, 2, 50.0f, 22, true},
                           Ghost{11, 3, 300.0f, 44, true}}) {
        ENE_WRK& e = ene_wrk[g.slot];
        e.state = g.state;
        e.dist = g.dist;
        e.disp.damage = g.damage;
        e.disp.pulse.value = g.shown ? 127 : 0;
    }
    w->DrawNearEnemy(0.0f, 0.0f, 128);
    ASSERT_EQ(FinderHudLog::Calls().size(), 2u);
    EXPECT_EQ(FinderHudLog::Calls()[0].index, HUD_SPR_DIGIT + 7);
    EXPECT_EQ(FinderHudLog::Calls()[1].index, HUD_SPR_DIGIT + 7);

    // Ten thousand away or more is too far.
    FinderHudLog::Open();
    for (ENE_WRK& e : ene_wrk) e.dist = 10000.0f;
    w->DrawNearEnemy(0.0f, 0.0f, 128);
    EXPECT_TRUE(FinderHudLog::Calls().empty());
}

TEST_F(Display, TheHandPrintsShowOnceLoadedAtTheirLevel) {
    w->tegata_level = 90;
    w->TegataDraw(128, 10.0f, -10.0f);  // no load known
    EXPECT_TRUE(FinderHudLog::Calls().empty());

    w->tegata_id = 5;
    w->tegata_loaded = 1;
    w->TegataDraw(128, 10.0f, -10.0f);
    const auto& calls = FinderHudLog::Calls();
    ASSERT_EQ(calls.size(), 2u);
    struct Want {
        float cx, cy, rot;
    };
    const Want want[2] = {{258.0f, 247.0f, 70.0f}, {254.0f, 302.0f, -65.0f}};
    for (int i = 0; i < 2; ++i) {
        const SPRT_DAT& d = photo_tegata_sprt[i];
        EXPECT_EQ(calls[i].index, PHOTO_TEGATA_LOG + i);
        EXPECT_EQ(calls[i].x + float(d.w) / 2.0f, want[i].cx) << i;
        EXPECT_EQ(calls[i].y + float(d.h) / 2.0f, want[i].cy) << i;
        EXPECT_EQ(calls[i].rot, want[i].rot) << i;
        EXPECT_EQ(calls[i].scale, 1.75f) << i;
        EXPECT_EQ(calls[i].alpha, 90) << i;  // 128 x 90 / 128
    }

    FinderHudLog::Open();
    w->tegata_level = 0;
    w->TegataDraw(128, 0.0f, 0.0f);
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    w->tegata_id = -1;
    w->tegata_loaded = 0;
}

}  // namespace PhotoModeCases
