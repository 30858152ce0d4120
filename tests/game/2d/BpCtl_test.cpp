// Layout packages loaded through the real load queue from synthetic "phf"
// packages and bare layout files, stepped by the frame pass and drawn through
// the default hooks into a renderer without a device.
#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/B2dNum.h"
#include "game/2d/BpDraw.h"
#include "game/2d/BpTex.h"
#include "game/2d/g2d_draw.h"
#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The file's own names, apart from those of the other tests compiled with it.
namespace BpCtlCases {

namespace {

using RendererDrawFixture::RecordingTest;
using TestB2d::Writer;
using TestPhf::Bytes;
using VantorRenderer::g_renderer;

constexpr int kPackage = 100, kBare = 101, kTooBig = 102, kNoLayout = 103, kNumbers = 104, kCut = 106, kArena = 4623;
constexpr int kAbsent = 105;  // not on the disc
constexpr int kHeapSize = 0x100000;

using TestPhf::RampTexture;
using TestPhf::SlidingSpriteLayout;

Bytes Numbers() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0);
    for (int d = 0; d < 10; ++d) {
        const std::string name = "num" + std::to_string(d);
        w.Sprite(10 + d, 0, d * 8, 0, 6 + (d == 1 ? 0 : 2), 10, 0, name.c_str());
    }
    w.Sprite(20, 0, 80, 0, 4, 10, 0, "sep").End();
    return TestPhf::Package({{"num.b2d", w.Bytes()}, {"tex.tm2", RampTexture()}});
}

Bytes TooBig() {
    // More items than the test heap can hold the work area for.
    Writer w;
    w.Label("_RegistSprite_");
    for (int i = 0; i < 2000; ++i) w.Sprite(i, 0, 0, 0, 1, 1);
    w.End();
    return TestPhf::Package({{"big.b2d", w.Bytes()}});
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System layout_files([](TestSound::DataSet& set) {
    set.Add(kPackage, TestPhf::Package({{"tex.tm2", RampTexture()}, {"menu.b2d", SlidingSpriteLayout()}}));
    set.Add(kBare, SlidingSpriteLayout());
    set.Add(kTooBig, TooBig());
    set.Add(kNoLayout, TestPhf::Package({{"tex.tm2", RampTexture()}}));
    Bytes cut = SlidingSpriteLayout();  // a layout cut short, as on a damaged disc
    cut.resize(24);
    set.Add(kCut, cut);
    set.Add(kNumbers, Numbers());
    set.Add(kArena, TestPhf::Package({{"a.b2d", SlidingSpriteLayout()}, {"tex.tm2", RampTexture()}}));
});

class Layouts : public RecordingTest {
public:
    // A package's texture 0 made the current layout texture.
    static void SelectTexture() {
        const int h = Ready(kPackage);
        B2D_HOOK_ARGS a{};
        a.slot[0] = h;
        BpTexSetFunc(&a);
        g_renderer.frame.draws.clear();
    }

protected:
    void SetUp() override {
        RecordingTest::SetUp();
        ASSERT_TRUE(layout_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, kHeapSize);
        B2dSystemInit();
        BpArenaSet(0x8f8000, 0x345000);
    }
    void TearDown() override {
        B2dSystemEnd();
        RecordingTest::TearDown();
    }

    static int Frame() {
        BpCtlFrameReset();
        return BpCtlMain();
    }
    static void Arrive() { ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; })); }
    // Loads and sets up a file; its handle.
    static int Ready(int file) {
        const int h = BpCtlLoadReq(file, nullptr);
        EXPECT_GE(h, 0);
        Arrive();
        Frame();
        EXPECT_EQ(BpCtlGetState(h), 2);
        return h;
    }
    static int HeapFree() { return heapCtrlMemSize(GetSystemHeapWrkP()); }
};

TEST_F(Layouts, SlotsAreTakenFromEitherEndAndQueriedByFileNumber) {
    EXPECT_EQ(BpCtlLoadReqLast(kPackage, nullptr), 44);
    EXPECT_EQ(BpCtlLoadReq(kPackage, nullptr), 0);
    EXPECT_EQ(BpCtlGetHandleByFileNo(kPackage), 0);
    EXPECT_EQ(BpCtlGetHandleByFileNo(-1), -1);
    EXPECT_EQ(BpCtlGetState(0), 1);
    EXPECT_EQ(BpPlayLabel(0, "show"), -2);
    EXPECT_EQ(BpCtlGetState(0), 1);
    EXPECT_EQ(BpCtlGetState(1), -1);
    EXPECT_EQ(BpCtlIsDataReady(45), -1);
    EXPECT_EQ(BpCtlLoadReq(9999, nullptr), -1);  // no such file
    Arrive();
    EXPECT_EQ(Frame(), 45);  // nothing has ended; free slots count too
    EXPECT_EQ(BpCtlIsDataReadyAll(), 1);
    EXPECT_EQ(BpPlayLabel(0, "nope"), -3);
    EXPECT_EQ(BpCtlGetState(0), 2);
    EXPECT_EQ(BpCtlRelease(44), 0);
    EXPECT_EQ(BpCtlRelease(44), -1);
    EXPECT_EQ(BpCtlGetState(44), -1);
    // Out-of-range handles touch nothing.
    BpCtlSetFlag(-1, 0x10);
    BpCtlSetField20(45, 0);
    EXPECT_EQ(BpCtlGetFlag(99), 0u);
    EXPECT_EQ(BpCtlDrawOne(45), -2);
}

TEST_F(Layouts, PlayedLabelIsDrawnOncePerFrameUntilItEnds) {
    const int h = Ready(kPackage);
    ASSERT_EQ(BpPlayLabel(h, "show"), 0);
    EXPECT_EQ(BpCtlGetState(h), 3);
    g_renderer.frame.draws.clear();
    EXPECT_EQ(Frame(), 45);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_EQ(BpCtlMain(), 0);  // the same frame: nothing stepped
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
    for (int i = 0; i < 6 && BpCtlGetState(h) == 3; ++i) Frame();
    EXPECT_EQ(BpCtlGetState(h), 4);
    EXPECT_EQ(Frame(), 44);
    // The final pose: 8x8 at (110, 50).
    const auto& c = g_renderer.frame.draws.back();
    EXPECT_FLOAT_EQ(Vertex(c, 0).x, 110.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(c, 5).x, 118.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(c, 0).y, 1 - 50.0f / 224);
    EXPECT_EQ(BpCtlIsLoadEnd(kPackage), 1);
    EXPECT_EQ(BpPlayLabel(h, "show"), 0);  // an ended layout plays again
    EXPECT_EQ(BpCtlIsLoadEnd(kPackage), 0);
}

TEST_F(Layouts, HiddenLayoutIsNeitherSteppedNorDrawn) {
    const int h = Ready(kPackage);
    ASSERT_EQ(BpPlayLabel(h, "show"), 0);
    BpCtlSetFlag(h, BP_FLAG_NO_DRAW);
    g_renderer.frame.draws.clear();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BpCtlGetState(h), 3);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    BpCtlClearFlag(h, BP_FLAG_NO_DRAW);
    Frame();
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
}

TEST_F(Layouts, PackageTexturesGetTheSharedAreaAndMissingMembersAreLogged) {
    const int h = Ready(kPackage);
    sceGsTex0 t;
    const uint64_t tex0 = BpTexGetTex0(h, 0);
    std::memcpy(&t, &tex0, 8);
    EXPECT_EQ(t.TBP0, 0x2C42u);
    EXPECT_EQ(t.CBP, 0x2BC0u);
    EXPECT_EQ(t.TBW, 0u);  // 8 wide: narrower than 64
    EXPECT_EQ(t.PSM, 0x13u);
    EXPECT_EQ(t.TCC, 1u);
    EXPECT_EQ(t.CLD, 1u);
    EXPECT_EQ(BpTexGetTexel(h, 0, 5, 2), 5);
    EXPECT_EQ(BpTexGetTexel(h, 0, 8, 0), -1);
    EXPECT_EQ(BpTexGetTim2(h, 1), nullptr);  // member missing: an entry without image
    EXPECT_NE(TestSound::LogText().find("BpTexLoadFunc: no entry or no missing.tm2"), std::string::npos);
    B2D_HOOK_ARGS a{};
    a.slot[0] = h;
    a.slot[1] = 0;
    EXPECT_EQ(BpTexSetFunc(&a), 0);
    EXPECT_EQ(BpTexGetHostTex0(), tex0);
    a.slot[1] = 1;
    EXPECT_EQ(BpTexSetFunc(&a), 1);
    EXPECT_EQ(BpTexGetHostTex0(), tex0);  // nothing to upload: the previous texture stays
    // A bare layout file has no texture table.
    const int bare = Ready(kBare);
    EXPECT_EQ(bp_tex_work[bare], nullptr);
}

// A layout short of heap room for its set-up waits for room, tried again
// each frame without leaking; meanwhile the later slots are set up and the
// pass goes on to its end (the fade layer), and the want of room is named
// once.
TEST_F(Layouts, FailedSetUpsRetryEveryFrameWithoutLeakingOrHoldingUpTheOthers) {
    const int h = BpCtlLoadReq(kTooBig, nullptr);
    ASSERT_GE(h, 0);
    const int later = BpCtlLoadReq(kBare, nullptr);
    ASSERT_GT(later, h);
    Arrive();
    EXPECT_GE(Frame(), 0);
    EXPECT_EQ(BpCtlGetState(later), 2) << "set up in the same pass";
    BpCtlRelease(later);
    const int free_before = HeapFree();
    for (int i = 0; i < 100; ++i) EXPECT_GE(Frame(), 0);
    EXPECT_EQ(BpCtlGetState(h), 1);
    EXPECT_EQ(BpCtlIsLoading(h), 1);  // it may yet find room: still waited for
    EXPECT_EQ(HeapFree(), free_before);
    EXPECT_EQ(TestSound::LogCount("BpCtl: no room to set up layout file 102"), 1u) << "named once";
    BpCtlRelease(h);
    EXPECT_EQ(HeapFree(), kHeapSize - 0) << "everything freed";
}

// A layout refused at its request or after its file arrived holds no layout:
// nobody waits for it, the frame pass goes on to the later slots, and its
// file is named once in the log.
TEST_F(Layouts, RefusedFilesHoldNoLayoutAndHoldNothingUp) {
    const struct {
        const char* name;
        int file;
        const char* log;
    } cases[] = {
        {"absent from the disc", kAbsent, "file 105 is absent or empty; not loaded"},
        {"a package without a layout", kNoLayout, "BpCtl: layout file 103 is no layout; refused"},
        {"a layout cut short", kCut, "BpCtl: layout file 106 is no layout; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int free_before = HeapFree();
        const int h = BpCtlLoadReq(c.file, nullptr);
        const int later = BpCtlLoadReq(kBare, nullptr);
        ASSERT_GE(later, 0);
        Arrive();
        EXPECT_GE(Frame(), 0);
        EXPECT_EQ(BpCtlGetState(later), 2) << "the later slot was set up in the same pass";
        EXPECT_EQ(BpCtlIsLoading(h), 0);
        EXPECT_EQ(BpCtlIsDataReady(h), -1);
        EXPECT_EQ(BpCtlIsLoadEnd(c.file), 1);
        EXPECT_EQ(BpCtlIsDataReadyAll(), 1);
        EXPECT_LT(BpPlayLabel(h, "_RegistSprite_"), 0);
        EXPECT_NE(TestSound::LogText().find(c.log), std::string::npos);
        BpCtlRelease(h);
        BpCtlRelease(later);
        EXPECT_EQ(HeapFree(), free_before) << "everything freed";
    }
    // Until its file is set up a slot is waited for.
    const int h = BpCtlLoadReq(kBare, nullptr);
    EXPECT_EQ(BpCtlIsLoading(h), 1);
    EXPECT_EQ(BpCtlIsLoadEnd(kBare), 0);
    BpCtlRelease(h);
}

TEST_F(Layouts, ArenaFilesLieInTheArenaAndAFullArenaRefusesTheLoad) {
    const int free_before = HeapFree();
    const int h = BpCtlLoadReq(kArena, nullptr);
    ASSERT_GE(h, 0);
    EXPECT_EQ(bp_ctl[h].buffer, Vantor_GetHostPointer(0x8f8000));
    EXPECT_EQ(bp_arena_cur, 0x8f8000u + (bp_ctl[h].size + 255) / 256 * 256);
    Arrive();
    Frame();
    EXPECT_EQ(BpCtlGetState(h), 2);
    EXPECT_LT(HeapFree(), free_before);  // work area and texture table
    BpCtlRelease(h);
    EXPECT_EQ(HeapFree(), free_before);

    BpArenaSet(0x8f8000, 256);
    EXPECT_EQ(BpCtlLoadReq(kArena, nullptr), -1);
    EXPECT_EQ(BpCtlGetState(0), -1);
    EXPECT_NE(TestSound::LogText().find("BpCtlLoadReq: no room for file 4623"), std::string::npos);

    BpArenaSet(0x900000, 0x1000);
    EXPECT_EQ(BpArenaAlloc(1), 0x900000u);
    EXPECT_EQ(bp_arena_cur, 0x900100u);
    EXPECT_EQ(BpArenaAlloc(0x1000), 0u);  // past the end
}

TEST_F(Layouts, SpriteHookScalesMirrorsAndBlends) {
    SelectTexture();
    B2D_HOOK_ARGS a{};
    const int64_t sprite[12] = {0, 16, 0, 10, 4, 20, 30, 1536, 1024, 128, 0x808080, 0};
    std::copy(sprite, sprite + 12, a.slot);
    B2dDrawSpriteDirect(&a);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_FLOAT_EQ((Vertex(g_renderer.frame.draws[0], 5).x - Vertex(g_renderer.frame.draws[0], 0).x) * 320, 15.0f);
    a.slot[7] = 1;
    B2dDrawSpriteDirect(&a);  // (10 + 512) / 1024 = 0 wide
    ASSERT_EQ(g_renderer.frame.draws.size(), 2u);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 5).x, Vertex(g_renderer.frame.draws[1], 0).x);
    // Mirror U with u = 16, w = 8: host U 23.5 at the left, 16.5 at the right.
    a.slot[3] = 8;
    a.slot[7] = 1024;
    a.slot[11] = 0x1000;
    const size_t before = g_renderer.frame.draws.size();
    B2dDrawSpriteDirect(&a);
    ASSERT_EQ(g_renderer.frame.draws.size(), before + 1);
    const auto& c = g_renderer.frame.draws.back();
    EXPECT_NEAR(Vertex(c, 0).u * c.texture_width, 23.5f, 1e-3);
    EXPECT_NEAR(Vertex(c, 5).u * c.texture_width, 16.5f, 1e-3);

    // A layout's coordinates wrap into the packet's fields, whatever they hold.
    a.slot[5] = 0x7FFFFFF0;
    a.slot[6] = -0x7FFFFFF0;
    B2dDrawSpriteDirect(&a);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 2);
    // The default hook draws a sprite only for a sprite item.
    B2dDrawItemDefault(&a);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 2) << "no sprite item is being drawn";

    EXPECT_EQ(BpGetBlendAlpha(0x30), 0x48u);
    EXPECT_EQ(BpGetBlendAlpha(0x20), 0x42u);
    EXPECT_EQ(BpGetBlendAlpha(0), 0x44u);
}

TEST_F(Layouts, QuadHookPermutesTextureCornersForMirrors) {
    SelectTexture();
    const int32_t p[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const int32_t t[4][2] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}};
    B2D_HOOK_ARGS a{};
    a.slot[1] = reinterpret_cast<intptr_t>(p);
    a.slot[2] = reinterpret_cast<intptr_t>(t);
    a.slot[3] = 128;
    a.slot[4] = 0x808080;
    a.slot[5] = 0x3000;  // both: p0 samples t2
    B2dDrawQuadDirect(&a);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const auto& c = g_renderer.frame.draws[0];
    // Host corner 2 is p0 (top-left).
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
        const auto& v = Vertex(c, uint32_t(i));
        if (v.x == -1.0f && v.y == 1.0f) {
            ++seen;
            EXPECT_NEAR(v.u * c.texture_width, 8.0f, 1e-3);
            EXPECT_NEAR(v.v * c.texture_height, 8.0f, 1e-3);
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(Layouts, NumberFontDrawsRightAlignedGlyphs) {
    const int h = Ready(kNumbers);
    B2dNumSetFont(h, "numX", "sep");
    B2dNumSetTex();
    auto glyphs = [&](int value, int min_length) {
        g_renderer.frame.draws.clear();
        B2dNumDraw(value, 200, 100, 128, min_length);
        return g_renderer.frame.draws.size();
    };
    EXPECT_EQ(glyphs(0, 0), 1u);
    EXPECT_EQ(glyphs(-42, 0), 2u);
    EXPECT_EQ(glyphs(5, 0), 1u);
    EXPECT_EQ(glyphs(5, 2), 2u);
    EXPECT_EQ(glyphs(7, 3), 3u);
    EXPECT_EQ(glyphs(1000, 0), 5u);  // 1, separator, 0, 0, 0
    EXPECT_EQ(glyphs(1234567, 0), 9u);
    // The last glyph drawn for 1000 is the 1 (6 wide), after three zeros (8
    // wide) and the separator (4): its right edge lies at 200 - 28.
    glyphs(1000, 0);
    const auto& one = g_renderer.frame.draws.back();
    EXPECT_FLOAT_EQ(Vertex(one, 5).x, 172.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(one, 0).x, 166.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(one, 0).y, 1 - 90.0f / 224);
}

TEST_F(Layouts, SpriteByNameDrawsTheItemOutsideThePass) {
    const int h = Ready(kNumbers);
    const size_t before = g_renderer.frame.draws.size();
    B2dDrawSpriteByName(h, "nobody", 10, 20, 0, 0, 0, 1.0f, 0, 1, 1, 0, 0);
    B2dDrawSpriteByName(h, "num3", 10, 20, 0, 0, 0, 0.0f, 0, 1, 1, 0, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), before);  // no such item; fully transparent
    B2dDrawSpriteByName(h, "num3", 10, 20, 255, 0, 0, 0.5f, 0.0f, 1.0f, 1.0f, 4.0f, 5.0f);
    ASSERT_EQ(g_renderer.frame.draws.size(), before + 1);
    // The item's 8x10 part at (10, 20), unrotated and unscaled, with the
    // layout's texture.
    const auto& sprite = g_renderer.frame.draws.back();
    EXPECT_NE(sprite.texture, VantorRenderer::g_renderer.device.white_texture);
    EXPECT_FLOAT_EQ(Vertex(sprite, 0).x, 10.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(sprite, 0).y, 1 - 20.0f / 224);
    EXPECT_FLOAT_EQ(Vertex(sprite, 5).x, 18.0f / 320 - 1);
    EXPECT_FLOAT_EQ(Vertex(sprite, 5).y, 1 - 30.0f / 224);
}

}  // namespace

}  // namespace BpCtlCases
