// The HUD over a synthetic layout file loaded through the real load queue,
// with the player's and the camera's state set in their own works: which
// file each character and equipment loads, what the items show and where
// the hooks draw, the flame's flicker and the close labels.
#include "game/2d/hud_layout.h"

#include "game/2d/BpCtl.h"
#include "game/2d/B2dHit.h"
#include "game/file/fileload.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_equip.h"
#include "game/player/candle_ctrl.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "support/hud_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// The file's own names, apart from those of the other tests compiled with it.
namespace HudLayoutCases {

namespace {

using RendererDrawFixture::RecordingTest;
using TestHud::HudLayout;
using VantorRenderer::g_renderer;

constexpr int kHud = 4576, kHudOff = 4578, kHudOneLens = 4558 + 3, kHudItemCamera = 4556;

// A drawn quad in frame pixels.
struct Box {
    float x0, y0, x1, y1, alpha;
    bool linear_mag;
};

std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& c : g_renderer.frame.draws) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f, 0, c.linear_mag};
        for (uint32_t i = 0; i < c.vertex_count; ++i) {
            const auto& v = VantorRenderer::g_renderer.frame.vertices[c.first_vertex + i];
            const float px = (v.x + 1) * 320, py = (1 - v.y) * 224;
            b.x0 = std::min(b.x0, px), b.x1 = std::max(b.x1, px);
            b.y0 = std::min(b.y0, py), b.y1 = std::max(b.y1, py);
            b.alpha = v.a;
        }
        out.push_back(b);
    }
    return out;
}

// The quads with their top-left at (x, y), as "width x height".
std::vector<std::string> At(float x, float y) {
    std::vector<std::string> out;
    for (const Box& b : Boxes())
        if (std::fabs(b.x0 - x) < 0.01f && std::fabs(b.y0 - y) < 0.01f)
            out.push_back(std::to_string(int(std::lround(b.x1 - b.x0))) + "x" +
                          std::to_string(int(std::lround(b.y1 - b.y0))));
    return out;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System hud_files([](TestSound::DataSet& set) {
    set.Add(kHud, HudLayout());
    set.Add(kHudOff, HudLayout());
    set.Add(kHudOneLens, HudLayout());
    set.Add(kHudItemCamera, HudLayout());
});

class Hud : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        VantorRenderer::g_renderer.settings.smooth_2d = false;
        ASSERT_TRUE(hud_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x200000);
        B2dSystemInit();
        // The first character in the dream world with flash, camera and
        // three lens slots; Spanish.
        PlyrSetCurrent(0);
        plyr_equip_lv[0] = uint8_t(1);  // the flash
        plyr_equip_lv[2] = uint8_t(0);  // the second character's camera
        PlyrGetCurWrk()->flash_num = 5;
        ingame_wrk.world = 0;
        GetSysWrk()->language = 5;
        ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
        Lenses(3);
        GetFilmWrk()->type = 2;
        ItemSetNum(2, 37, 0);
        *GetHudHpWrk() = HUD_HP_WRK{4, 9, 0.2f, 0.5f, 0.3f, 3.14159265f};
        *GetAlbumSaveDisp() = PLYR_GAUGE{0.0f, 250.0f, -1};
        *GetCandleControl() = CandleControl{};
        GetCandleControl()->enabled = GetCandleControl()->lit = 1;
        GetCandleControl()->power = 20.0f;  // grade 2
    }
    void TearDown() override {
        ItemSetNum(2, 0, 0);
        B2dSystemEnd();
        RecordingTest::TearDown();
    }

    static int Frame(HUD_LAYOUT& hud) {
        BpCtlFrameReset();
        g_renderer.frame.draws.clear();
        return hud.Main();
    }
    // Frames until the layout is bound and opening.
    static void Open(HUD_LAYOUT& hud) {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        for (int i = 0; i < 10 && hud.state == HUD_LAYOUT::STATE_WAIT; ++i) Frame(hud);
        ASSERT_EQ(hud.state, HUD_LAYOUT::STATE_OPEN);
    }
    // Three lens slots (camera function 0, asked for as 2 or 3) or one: lens 4 in the first
    // slot, an unknown lens number in the second.
    static void Lenses(int slots) {
        LENS_WRK* l = GetLensWrk();
        l->Init();
        if (slots >= 2) l->AddFunc(0);
        l->AddHave(4, 0);
        l->SetEquip(0, 4, 0);
        l->chr[0].equip[1] = 12;
    }
    static B2D_ITEM* Item(const HUD_LAYOUT& hud, int id) { return B2dCtlFindItem(hud.Handle(), id); }
    static bool Shown(const HUD_LAYOUT& hud, int id) { return !(Item(hud, id)->flags & B2D_ITEM_HIDDEN); }
};

TEST_F(Hud, FileFollowsCharacterEquipmentWorldAndLanguage) {
    struct Row {
        int world, finder, chr, flash, cam, slots, mode, language, file;
    };
    const Row rows[] = {
        {0, 1, 0, 1, 0, 3, 0, 3, 4576},  // flash, three slots counted as two
        {0, 1, 0, 1, 0, 2, 0, 3, 4576},
        {0, 1, 0, 0, 0, 1, 0, 2, 4560},
        {0, 1, 0, 1, 0, 3, 1, 3, 4556},  // the item-camera HUD shows no lenses
        {0, 1, 2, 1, 0, 3, 0, 1, 4564},
        {0, 1, 1, 0, 1, 3, 0, 1, 4557},
        {0, 1, 1, 0, 0, 3, 0, 1, 4555},
        {0, 1, 3, 1, 1, 3, 0, 1, 4555},
        {1, 1, 0, 1, 1, 3, 0, 3, 4578},  // the real world: HUD off
        {1, 1, 1, 0, 1, 1, 0, 3, 4578},
        {0, 0, 0, 1, 0, 3, 0, 3, 4578},  // no camera in the finder
    };
    for (const Row& r : rows) {
        ingame_wrk.world = static_cast<uint8_t>(r.world);
        ItemSetNum(PHOTO_CAMERA_ITEM, r.finder, 1);
        ingame_wrk.current_char = static_cast<uint8_t>(r.chr);  // 3: none of the three
        plyr_equip_lv[0] = uint8_t(r.flash);  // the flash
        plyr_equip_lv[2] = uint8_t(r.cam);  // the second character's camera
        PlyrGetCurWrk()->flash_num = 0;
        Lenses(r.slots);
        GetSysWrk()->language = r.language + 2;
        HUD_LAYOUT hud(r.mode);
        EXPECT_EQ(hud.file_no, r.file) << r.chr << " " << r.slots << " " << r.mode;
        EXPECT_EQ(hud.GetFileNo(), r.file);
    }
    // The health display and the gauge were reset.
    const HUD_HP_WRK* hp = GetHudHpWrk();
    EXPECT_EQ(hp->shown, 0.5f);
    EXPECT_EQ(hp->lag, 0.5f);
    EXPECT_EQ(hp->bar_hold, 0);
    EXPECT_EQ(hp->lag_hold, 0);
    // The gauge shows the second character's fill at once.
    PlyrSetCurrent(1);
    HUD_LAYOUT second(HUD_LAYOUT::MODE_NORMAL);
    EXPECT_EQ(GetAlbumSaveDisp()->disp, 0.25f);
}

TEST_F(Hud, ItemsShowThePlayersStateAndHooksDrawIt) {
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    EXPECT_EQ(hud.Handle(), 44);  // the last free slot
    EXPECT_EQ(hud.Play(0), 0);    // not ready yet
    Open(hud);
    EXPECT_TRUE(Shown(hud, 1));
    EXPECT_FALSE(Shown(hud, 2));
    EXPECT_FALSE(Shown(hud, 3));
    EXPECT_EQ(Item(hud, 4)->parts[B2D_PART_SCALE_X].current, 512);
    EXPECT_EQ(Item(hud, 5)->parts[B2D_PART_SCALE_X].current, 1024);  // no camera: the gauge is left alone
    for (int id : {7, 8, 9, 10}) EXPECT_FALSE(Shown(hud, id)) << id;
    EXPECT_TRUE(Shown(hud, 6));
    // Candle grade 2: only "cdl2".
    EXPECT_FALSE(Shown(hud, 40));
    EXPECT_FALSE(Shown(hud, 41));
    EXPECT_TRUE(Shown(hud, 42));
    EXPECT_FALSE(Shown(hud, 43));

    ASSERT_EQ(hud.Play(0), 1);
    hud.x = 10;
    Frame(hud);
    Frame(hud);
    EXPECT_EQ(hud.state, HUD_LAYOUT::STATE_OPEN);
    for (int i = 0; i < 5; ++i) Frame(hud);
    EXPECT_EQ(hud.state, HUD_LAYOUT::STATE_RUN);
    // The bar at half its width, at full alpha: health is not low, so the
    // pulse stays at 0.
    const auto bar = At(110, 30);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0], "50x8");
    for (const Box& b : Boxes()) {
        if (std::fabs(b.x0 - 110) < 0.01f && std::fabs(b.y0 - 30) < 0.01f) {
            EXPECT_FLOAT_EQ(b.alpha, 1.0f);
        }
    }
    // The film icon of type 2 in place of the first icon.
    EXPECT_EQ(At(310, 20), std::vector<std::string>{"22x20"});
    // 37 films and 5 flashes end at the bottom-right of their items.
    EXPECT_EQ(At(450 - 6, 30), std::vector<std::string>{"6x10"});
    EXPECT_EQ(At(450 - 12, 30), std::vector<std::string>{"6x10"});
    EXPECT_EQ(At(450 - 6, 70), std::vector<std::string>{"6x10"});
    EXPECT_TRUE(At(450 - 12, 70).empty());
    // Lens 4, lens 12 (blank) and an empty third slot (blank).
    EXPECT_EQ(At(210, 100), std::vector<std::string>{"14x12"});
    EXPECT_EQ(At(250, 100), std::vector<std::string>{"19x12"});
    EXPECT_EQ(At(290, 100), std::vector<std::string>{"19x12"});
    // Flames draw magnified linearly; the layout filter comes back after.
    int flames = 0;
    for (const Box& b : Boxes())
        if (std::fabs(b.x0 - 530) < 0.01f) {
            ++flames;
            EXPECT_TRUE(b.linear_mag);
        }
    EXPECT_EQ(flames, 4);
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEX1_1), 0x100000141ull);
    // An unlit candle: no candle sprite, no flame.
    GetCandleControl()->lit = 0;
    Frame(hud);
    for (int id = 40; id < 44; ++id) EXPECT_FALSE(Shown(hud, id));
    for (const Box& b : Boxes()) EXPECT_GT(std::fabs(b.x0 - 530), 0.01f);

}

// A layout file may give a named item the other form: hooks that read a
// hook item's corners get a sprite's numbers there, and the reverse.
TEST_F(Hud, HooksDrawOnlyItemsOfTheirForm) {
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    Open(hud);
    const B2D_ITEM_HOOK count{HudDrawFilmNum}, lens{HudDrawLens}, bar{HudDrawHp}, fire{HudDrawFire};
    B2dCtlSetItemHook(Item(hud, 1), &count);  // sprites with hook-item hooks
    B2dCtlSetItemHook(Item(hud, 6), &lens);
    B2dCtlSetItemHook(Item(hud, 11), &bar);  // hook items with sprite hooks
    B2dCtlSetItemHook(Item(hud, 13), &fire);
    ASSERT_EQ(hud.Play(0), 1);
    for (int i = 0; i < 7; ++i) Frame(hud);
    EXPECT_TRUE(At(20, 20).empty());
    EXPECT_TRUE(At(300, 20).empty());
    EXPECT_TRUE(At(400, 20).empty());
    EXPECT_TRUE(At(200, 100).empty());
    // The items left alone still draw: the flash count, the second lens.
    EXPECT_EQ(At(440 - 6, 70), std::vector<std::string>{"6x10"});
    EXPECT_EQ(At(240, 100), std::vector<std::string>{"19x12"});
}

TEST_F(Hud, ReleasingTheHudFreesItsSlot) {
    {
        HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
        Open(hud);
    }
    EXPECT_EQ(BpCtlGetHandleByFileNo(kHud), -1);
    EXPECT_EQ(GetHudHpWrk()->shown, 0.5f);
}

TEST_F(Hud, CountsLensesAndGaugeFollowWhatTheCharacterMayUse) {
    PlyrSetCurrent(0);
    plyr_equip_lv[0] = uint8_t(0);  // the flash
    PlyrGetCurWrk()->flash_num = 5;
    Lenses(1);
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    hud.camera = 1;  // the camera's gauge on this character's layout
    ASSERT_EQ(hud.file_no, kHudOneLens);
    GetAlbumSaveDisp()->disp = 0.25f;
    Open(hud);
    // The camera's gauge at its shown rate, held against the animation.
    EXPECT_EQ(Item(hud, 5)->parts[B2D_PART_SCALE_X].current, 256);
    EXPECT_EQ(Item(hud, 5)->parts[B2D_PART_SCALE_X].flags & B2D_PART_FROZEN, B2D_PART_FROZEN);
    EXPECT_EQ(Item(hud, 11)->sprite_hook, &HudDrawFilmNum);
    EXPECT_EQ(Item(hud, 12)->sprite_hook, nullptr);  // no flash: no flash count
    EXPECT_EQ(Item(hud, 13)->sprite_hook, nullptr);  // one slot binds "renz" only
}

TEST_F(Hud, RealWorldHudBindsOnlyHealthAndCandle) {
    ingame_wrk.world = 1;
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    ASSERT_EQ(hud.file_no, kHudOff);
    Open(hud);
    EXPECT_EQ(Item(hud, 4)->sprite_hook, &HudDrawHp);
    EXPECT_EQ(Item(hud, 6)->sprite_hook, nullptr);
    EXPECT_EQ(Item(hud, 11)->sprite_hook, nullptr);
    EXPECT_EQ(Item(hud, 13)->sprite_hook, nullptr);
    EXPECT_TRUE(Shown(hud, 7));  // the film icons are left as they are
    EXPECT_EQ(Item(hud, 46)->sprite_hook, &HudDrawFire);
}

TEST_F(Hud, FlameEasesToRandomTargetsEverySevenFrames) {
    HUD_FIRE& fire = *GetHudFire();
    fire.time = 0;
    fire.start_x = fire.start_y = fire.start_alpha = 1.0f;
    fire.target_x = 1.07f, fire.target_y = 0.93f, fire.target_alpha = 0.9f;
    fire.Step(1.0f);
    EXPECT_EQ(fire.scale_x, 1.0f);
    fire.Step(1.0f);
    EXPECT_FLOAT_EQ(fire.scale_x, 1.01f);
    EXPECT_FLOAT_EQ(fire.scale_y, 0.99f);
    for (int i = 0; i < 5; ++i) fire.Step(1.0f);
    EXPECT_FLOAT_EQ(fire.scale_x, 1.06f);
    EXPECT_EQ(fire.time, 7.0f);
    fire.Step(1.0f);  // time passes 7: the targets become the start
    EXPECT_EQ(fire.time, 0.0f);
    EXPECT_EQ(fire.start_x, 1.07f);
    EXPECT_EQ(fire.start_alpha, 0.9f);
    Vantor_SRand(99);
    for (int i = 0; i < 200; ++i) {
        fire.NewTargets();
        EXPECT_GE(fire.target_x, 0.9f);
        EXPECT_LE(fire.target_x, 1.1f);
        EXPECT_GE(fire.target_alpha, 0.9f);
        EXPECT_LE(fire.target_alpha, 1.0f);
    }

    // In the HUD the flame of the candle's grade gets the scale.
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
    Open(hud);
    fire.time = 3;
    fire.start_x = 1.0f, fire.target_x = 1.07f;
    fire.start_y = 1.0f, fire.target_y = 0.93f;
    Frame(hud);
    const B2D_ITEM* flame = Item(hud, 46);  // "R fire_2"
    EXPECT_EQ(flame->parts[B2D_PART_SCALE_X].current, static_cast<int>(1024.0f * fire.scale_x));
    EXPECT_EQ(flame->parts[B2D_PART_SCALE_X].current, 1054);
    EXPECT_EQ(flame->parts[B2D_PART_SCALE_Y].current, 993);
    EXPECT_EQ(Item(hud, 45)->parts[B2D_PART_SCALE_X].current, 1024);
}

TEST_F(Hud, CloseBeforeStartSkipsTheLabelAndAfterwardsPicksOneByTheOpening) {
    {
        HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
        EXPECT_EQ(hud.Close(), 0);
        EXPECT_EQ(hud.state, HUD_LAYOUT::STATE_RUN);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        Frame(hud);
        EXPECT_EQ(BpCtlGetState(hud.Handle()), BP_STATE_READY);  // nothing played
    }
    for (bool finished : {false, true}) {
        HUD_LAYOUT hud(HUD_LAYOUT::MODE_NORMAL);
        Open(hud);
        ASSERT_EQ(hud.Play(0), 1);
        if (finished)
            for (int i = 0; i < 8; ++i) Frame(hud);
        EXPECT_EQ(hud.Close(), 1);
        // The label's key follows those of "in" on the face's x.
        for (int i = 0; i < 10; ++i) Frame(hud);
        EXPECT_EQ(Item(hud, 1)->parts[B2D_PART_X].current, finished ? 555 : 999);
    }
    // The item-camera HUD has no "back" label.
    HUD_LAYOUT hud(HUD_LAYOUT::MODE_ITEM_CAMERA);
    ASSERT_EQ(hud.file_no, kHudItemCamera);
    Open(hud);
    EXPECT_EQ(hud.Play(2), 0);
    EXPECT_EQ(hud.Play(0), 0);  // "item_camera_in" is not in this layout
    EXPECT_EQ(hud.Play(3), 1);
}

}  // namespace

}  // namespace HudLayoutCases
