// Layout objects over a synthetic menu layout loaded through the load queue:
// the open and close cycle, the scroll-bar model, the three-piece and
// one-piece knobs with the scroll arrows, and grid cursors.
#include "game/2d/bp_obj.h"

#include "game/2d/BpCtl.h"
#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "tests/vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

namespace {

using TestB2d::Writer;
using TestPhf::Bytes;

constexpr int kMenu = 310;
enum { kFrame = 1, kTop, kMiddle, kBottom, kKnob, kOrigin, kCursor, kUp = 10, kDown, kUpX, kDownX };

// Items at fixed places; "open" and "close" fade the cursor in and out over
// 3 frames and slide the middle knob item, which the scroll bar freezes.
Bytes Menu() {
    struct Spec {
        int id, x, y, h;
    };
    const Spec items[] = {{kFrame, 500, 100, 200}, {kTop, 0, 0, 10},    {kMiddle, 0, 0, 20}, {kBottom, 0, 0, 10},
                          {kKnob, 0, 0, 40},       {kOrigin, 480, 90, 4}, {kCursor, 50, 60, 8}, {kUp, 0, 0, 8},
                          {kDown, 0, 0, 8},        {kUpX, 0, 0, 8},     {kDownX, 0, 0, 8}};
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0);
    for (const Spec& s : items) {
        w.Sprite(s.id, 0, 0, 0, 8, s.h);
        w.Select(s.id).Repeat(1, 1).KeyXform(s.x, s.y, 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    }
    w.End();
    w.Label("open", 1).Select(kCursor).KeyAlpha(0, 0).KeyAlpha(128, 3);
    w.Select(kMiddle).KeyPos(0, 0, 0).KeyPos(300, 300, 3).End();
    w.Label("close", 1).Select(kCursor).KeyAlpha(128, 0).KeyAlpha(0, 3).End();
    w.Label("room");  // key pool room for the labels
    for (int i = 0; i < 30; ++i) w.KeyXform(0, 0, 0, 0, 0, 1);
    w.End();
    return TestPhf::Package({{"tex.tm2", TestPhf::RampTexture()}, {"menu.b2d", w.Bytes()}});
}

int Part(const B2D_ITEM* item, int part) { return item->parts[part].current; }

TEST(ScrollBarModel, RatesAndScrollingFollowRowsAndPage) {
    ScrollBar bar;
    bar.SetLength(200);
    bar.SetRange(10, 4);
    bar.SetPos(7, 6);
    EXPECT_TRUE(bar.CanScrollUp());
    EXPECT_FALSE(bar.CanScrollDown());  // 6 < 10 - 4 is false
    EXPECT_FLOAT_EQ(bar.GetPosRate(), 0.6f);
    EXPECT_FLOAT_EQ(bar.GetPageRate(), 0.4f);
    EXPECT_EQ(bar.GetKnobPos(), 120);
    EXPECT_EQ(bar.GetKnobLen(), 80);

    bar.SetRange(0, 4);
    bar.SetPos(0, 0);
    EXPECT_EQ(bar.GetKnobLen(), 200);
    EXPECT_EQ(bar.GetKnobPos(), 0);
    EXPECT_FALSE(bar.IsScrollable());

    bar.SetRange(-3, 5);
    bar.SetPos(-1, -2);
    EXPECT_EQ(bar.rows, 0);
    EXPECT_EQ(bar.cursor_row, 0);
    EXPECT_EQ(bar.first_row, 0);
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System object_files([](TestSound::DataSet& set) { set.Add(kMenu, Menu()); });

class LayoutObject : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        ASSERT_TRUE(object_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x100000);
        B2dSystemInit();
        BpArenaSet(0x8f8000, 0x345000);
    }
    void TearDown() override {
        B2dSystemEnd();
        RecordingTest::TearDown();
    }
    static void Frame() {
        BpCtlFrameReset();
        BpCtlMain();
    }
    static void Load(BP_OBJ& obj) {
        EXPECT_EQ(obj.Load(), 0);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        Frame();
        ASSERT_EQ(obj.Load(), 1);
    }
    static B2D_ITEM* Item(int id) { return B2dCtlFindItem(BpCtlGetHandleByFileNo(kMenu), id); }
};

TEST_F(LayoutObject, OpensClosesAndOpensAgainWithoutReloading) {
    BP_OBJ obj(kMenu);
    EXPECT_EQ(obj.In("open"), 0);  // not loaded
    Load(obj);
    const int handle = obj.GetHandle();
    EXPECT_EQ(obj.IsInEnd(), 0);
    EXPECT_EQ(obj.Out("close"), 1);  // ready counts as closed
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(obj.In("open"), 1);
        EXPECT_EQ(obj.In("open"), 0);
        Frame();
        EXPECT_EQ(obj.IsInEnd(), 0);
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(obj.IsInEnd(), 1);
        EXPECT_EQ(obj.Out("close"), 0);
        Frame();
        EXPECT_EQ(obj.Out("close"), 0);
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(obj.Out("close"), 1);
        EXPECT_EQ(obj.state, BP_OBJ_READY);
        EXPECT_EQ(obj.GetHandle(), handle);
    }
    obj.Release();
    EXPECT_EQ(BpCtlGetState(handle), -1);
}

// A layout file the disc lacks is refused at its request: the object goes
// on without it, loaded at its next call, opened and closed at once.
TEST_F(LayoutObject, WithoutItsLayoutTheObjectGoesThroughItsStatesAtOnce) {
    BP_OBJ obj(kMenu + 1);
    EXPECT_EQ(obj.Load(), 0);
    EXPECT_EQ(obj.Load(), 1);
    EXPECT_EQ(obj.GetHandle(), -1);
    EXPECT_EQ(obj.In("open"), 1);
    EXPECT_EQ(obj.IsInEnd(), 1);
    EXPECT_EQ(obj.Out("close"), 0);
    EXPECT_EQ(obj.Out("close"), 1);
    EXPECT_EQ(obj.state, BP_OBJ_READY);
}

TEST_F(LayoutObject, ThreePieceKnobStretchesItsMiddleAndLightsTheArrows) {
    BP_OBJ obj(kMenu);
    Load(obj);
    const BP_OBJ_SCROLL_DEF def{kFrame, kTop, kMiddle, kBottom, kOrigin};
    EXPECT_EQ(obj.AddScrollBar(&def), Item(kOrigin));
    EXPECT_EQ(obj.scroll->origin_x, 20);
    EXPECT_EQ(obj.scroll->origin_y, 10);
    EXPECT_EQ(obj.scroll->length, 200);

    obj.In("open");  // slides the middle item, which stays frozen
    const BP_OBJ_SCROLL_POS pos{6, 7, 10, 4};
    const BP_OBJ_SCROLL_ARROWS arrows{kUp, kDown, kUpX, kDownX};
    obj.DrawScrollBar(&pos, &arrows);
    for (int i = 0; i < 2; ++i) Frame();
    // Knob at 10 + 120, 80 long: the middle fills the 60 between the ends.
    EXPECT_EQ(Part(Item(kTop), B2D_PART_Y), 130);
    EXPECT_EQ(Part(Item(kMiddle), B2D_PART_X), 20);
    EXPECT_EQ(Part(Item(kMiddle), B2D_PART_Y), 140);
    EXPECT_EQ(Part(Item(kBottom), B2D_PART_Y), 200);
    EXPECT_EQ(Part(Item(kMiddle), B2D_PART_SCALE_Y), 3072);
    EXPECT_EQ(Part(Item(kTop), B2D_PART_RGB) & 0xFFFFFF, 0x808080);
    EXPECT_EQ(Part(Item(kUp), B2D_PART_ALPHA), 128);
    EXPECT_EQ(Part(Item(kDown), B2D_PART_ALPHA), 64);
    EXPECT_TRUE(Item(kDownX)->flags & B2D_ITEM_HIDDEN);

    // Without a middle the ends are stretched: 30 pixels of 10 + 10.
    B2D_ITEM* ends[3] = {Item(kTop), nullptr, Item(kBottom)};
    B2dScrollBarDrawKnob3(5, 50, 30, ends, 0);
    EXPECT_EQ(Part(Item(kBottom), B2D_PART_Y), 65);
    EXPECT_EQ(Part(Item(kTop), B2D_PART_SCALE_Y), 1536);
    EXPECT_EQ(Part(Item(kBottom), B2D_PART_RGB) & 0xFFFFFF, 0x505050);
    obj.DelScrollBar();
    EXPECT_EQ(obj.scroll, nullptr);
}

TEST_F(LayoutObject, OnePieceKnobWithoutRowsFillsTheFrameDimmed) {
    BP_OBJ obj(kMenu);
    Load(obj);
    B2d_ScrollBar1 bar(kMenu, kFrame, kKnob);
    bar.SetOrigin(kMenu, kOrigin);
    bar.SetRange(0, 5);
    bar.Draw(0, 0);
    EXPECT_EQ(Part(Item(kKnob), B2D_PART_X), 20);
    EXPECT_EQ(Part(Item(kKnob), B2D_PART_Y), 10);
    EXPECT_EQ(Part(Item(kKnob), B2D_PART_SCALE_Y), 5120);  // 200 of 40 pixels
    EXPECT_EQ(Part(Item(kKnob), B2D_PART_RGB) & 0xFFFFFF, 0x505050);
}

TEST_F(LayoutObject, CursorsKeepTheFirstOfAnIdAndGoHomeWhenFreed) {
    BP_OBJ obj(kMenu);
    Load(obj);
    const int free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    obj.AddCsr(kCursor, 30, 20, 5);
    obj.AddCsr(kCursor, 99, 99, 0);  // kept: the first one
    obj.SetCsrPos(kCursor, 2, 1);
    EXPECT_EQ(Part(Item(kCursor), B2D_PART_X), 110);
    EXPECT_EQ(Part(Item(kCursor), B2D_PART_Y), 85);
    obj.SetCsrDisp(kCursor, 0);
    EXPECT_TRUE(Item(kCursor)->flags & B2D_ITEM_HIDDEN);
    obj.FreeCsr();
    EXPECT_EQ(Part(Item(kCursor), B2D_PART_X), 50);
    EXPECT_EQ(Part(Item(kCursor), B2D_PART_Y), 65);
    EXPECT_EQ(obj.csr, nullptr);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
}

}  // namespace
