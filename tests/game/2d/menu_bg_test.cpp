// The menu background over a synthetic background layout and two
// colour-source pictures loaded through the load queue: darkening and fade,
// the colour-table blend at its end points and half way, the closing labels
// and the release of everything it took.
#include "game/2d/menu_bg.h"

#include "game/2d/BpCtl.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/heap.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "tests/vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace MenuBgCases {

namespace {

using TestB2d::Writer;
using TestPhf::Bytes;

constexpr int kLayout = 300;
constexpr int kHeapSize = 0x100000;

// The colour tables of the two pictures: A's bytes count up, B's down.
std::vector<uint32_t> Table(bool b) {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = 0;
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t byte = (i * 4 + k) & 0xFF;
            v |= (b ? 255 - byte : byte) << (8 * k);
        }
        t[i] = v;
    }
    return t;
}

Bytes Picture(bool b) { return TestPhf::Tim2(0x13, 8, 8, 3, 3, Bytes(64, 1), Table(b)); }

uint8_t TableByte(bool b, int i) { return static_cast<uint8_t>(b ? 255 - (i & 0xFF) : i & 0xFF); }

// Items 1003 and 1004 (the tinted pictures) and 1020: "in" shows them,
// "out" moves 1004 to x 200, "cancel" to x 300 and fades it out, in 2 frames.
Bytes Layout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0);
    for (int id : {1003, 1004, 1020}) w.Sprite(id, 0, 0, 0, 8, 8, 0, id == 1020 ? "EF_yuki" : "");
    w.End();
    w.Label("in");
    for (int id : {1003, 1004, 1020}) w.Select(id).Repeat(1, 1).KeyXform(10, 10, 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    w.Label("out", 1).Select(1004).KeyPos(10, 10, 0).KeyPos(200, 10, 2).End();
    w.Label("cancel", 1).Select(1004).KeyPos(10, 10, 0).KeyPos(300, 10, 2).KeyAlpha(128, 0).KeyAlpha(0, 2).End();
    w.Label("room");  // key pool room for the closing labels
    for (int i = 0; i < 10; ++i) w.KeyXform(0, 0, 0, 0, 0, 1);
    w.End();
    return TestPhf::Package({{"tex.tm2", TestPhf::RampTexture()}, {"bg.b2d", w.Bytes()}});
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System bg_files([](TestSound::DataSet& set) {
    set.Add(kLayout, Layout());
    set.Add(MENU_BG_PIC_A, Picture(false));
    set.Add(MENU_BG_PIC_B, Picture(true));
});

class MenuBg : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        ASSERT_TRUE(bg_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, kHeapSize);
        B2dSystemInit();
        BpArenaSet(0x8f8000, 0x345000);
        // Without a fade layout in the data the request settles at once; the
        // program's other cases add one, which arrives before the case starts.
        GetCmnFadeLayer()->Load();
        for (int i = 0; i < 10 && !CmnFadeLayerIsReady(); ++i) {
            ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
            BpCtlFrameReset();
            BpCtlMain();
        }
        ASSERT_TRUE(CmnFadeLayerIsReady());
        ingame_wrk.world = 1;
    }
    void TearDown() override {
        B2dSystemEnd();
        RecordingTest::TearDown();
    }

    static void Frame() {
        MenuBgDraw();
        BpCtlFrameReset();
        BpCtlMain();
    }
    // Starts an enabled background and steps until it is ready.
    static void Open() {
        MenuBgStart(kLayout, 1);
        ASSERT_GE(menu_bg.handle, 0);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        BpCtlFrameReset();
        BpCtlMain();
        ASSERT_EQ(MenuBgIsReady(-1), 1);
    }
    // The colour table of the working copy drawn last.
    static const uint8_t* DrawnTable() {
        return menu_bg.copy[menu_bg.current] + (menu_bg.size_a - 1024);
    }
    static int Item1004X() { return B2dCtlFindItem(menu_bg.handle, 1004)->parts[B2D_PART_X].current; }
};

TEST_F(MenuBg, DisabledLoadsNothingAndStillDarkens) {
    const int free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    MenuBgStart(kLayout, 0);
    EXPECT_EQ(menu_bg.handle, -1);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    EXPECT_EQ(MenuBgIsReady(-1), 1);
    for (int i = 0; i < 16; ++i) MenuBgDraw();
    EXPECT_EQ(menu_bg.darken, 110);
    EXPECT_EQ(MenuBgGetFade(), 16);
    MenuBgStop();
    EXPECT_EQ(MenuBgGetDir(), -1);
    EXPECT_EQ(MenuBgDraw(), 15);
    EXPECT_EQ(menu_bg.darken, 103);
    EXPECT_EQ(MenuBgIsInEnd(), 1);
    EXPECT_EQ(MenuBgRelease(), 1);
}

TEST_F(MenuBg, ColourTableBlendsFromPictureAToPictureB) {
    const int free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    Open();
    EXPECT_EQ(MenuBgIsReady(-1), 1);
    Frame();  // fade 1 after the step
    EXPECT_EQ(menu_bg.blended, 1);

    struct Case {
        int fade;
        int (*expect)(int a, int b);
    };
    const Case cases[] = {
        {0, [](int a, int) { return a; }},
        {128, [](int, int b) { return b; }},
        {64, [](int a, int b) { return static_cast<int>((b - a) * 0.5f + a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        const int before = menu_bg.current;
        MenuBgSetDir(0);
        MenuBgSetFade(c.fade);
        Frame();
        EXPECT_NE(menu_bg.current, before);  // the other copy, every frame
        const uint8_t* table = DrawnTable();
        for (int i = 0; i < 1024; ++i) {
            ASSERT_EQ(table[i], c.expect(TableByte(false, i), TableByte(true, i))) << i;
        }
    }

    MenuBgStop();
    Frame();
    EXPECT_EQ(MenuBgIsInEnd(), 0);
    EXPECT_EQ(MenuBgRelease(), 0);  // "out" still plays
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Item1004X(), 200);
    EXPECT_EQ(MenuBgIsInEnd(), 1);
    EXPECT_EQ(MenuBgRelease(), 1);
    EXPECT_EQ(BpCtlGetState(0), -1);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
}

TEST_F(MenuBg, PictureWithoutRoomForItsColourTableIsNotBlended) {
    Open();
    menu_bg.size_b = 1000;  // B's table would run past the end of its file
    const size_t table = menu_bg.size_a - 1024;
    const std::vector<uint8_t> copy0(menu_bg.copy[0] + table, menu_bg.copy[0] + table + 1024);
    const std::vector<uint8_t> copy1(menu_bg.copy[1] + table, menu_bg.copy[1] + table + 1024);
    MenuBgSetFade(128);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_TRUE(std::equal(copy0.begin(), copy0.end(), menu_bg.copy[0] + table));
    EXPECT_TRUE(std::equal(copy1.begin(), copy1.end(), menu_bg.copy[1] + table));
    MenuBgStop();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(MenuBgRelease(), 1);
}

TEST_F(MenuBg, EarlyCancelPlaysCancelAndLateCancelPlaysOut) {
    for (int fade : {14, 15}) {
        SCOPED_TRACE(fade);
        Open();
        MenuBgSetFade(fade);
        MenuBgCancel();
        EXPECT_EQ(MenuBgGetDir(), -1);
        for (int i = 0; i < 4; ++i) Frame();
        // An early cancel fades the pictures out where they are.
        EXPECT_EQ(Item1004X(), fade < 15 ? 10 : 200);
        EXPECT_EQ(B2dCtlFindItem(menu_bg.handle, 1004)->parts[B2D_PART_ALPHA].current, fade < 15 ? 0 : 128);
        EXPECT_EQ(MenuBgRelease(), 1);
    }
}

}  // namespace

}  // namespace MenuBgCases
