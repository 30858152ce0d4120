// Menu pictures over synthetic TIM2 files loaded by number: loading,
// release and the shared upload area; MENU_PIC's cross-fades with both kinds
// of slot; TITLE_MENU_OBJ's fades over item ids.
#include "game/2d/menu_draw_tex.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/heap.h"
#include "ps2/libgraph.h"
#include "support/sound_system.h"
#include "tools/gamedata/tim2_writer.h"
#include "vantor/renderer/gs_upload.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MenuDrawTexCases {

namespace {

constexpr int kP1 = 70, kP2 = 71, kP3 = 72, kAbsent = 73;

// A 64x8 32-bit picture whose header names its size.
std::vector<uint8_t> Picture(uint8_t seed) {
    TestTim2::Tim2Spec s;
    s.seed = seed;
    std::vector<uint8_t> b = TestTim2::MakeTim2(s);
    TestTim2::Put(b, 16 + 24, TestTim2::Tex0Of(s) | uint64_t{6} << 26 | uint64_t{3} << 30, 8);
    return b;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System picture_files([](TestSound::DataSet& set) {
    set.Add(kP1, Picture(1));
    set.Add(kP2, Picture(2));
    set.Add(kP3, Picture(3));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x200000);
});

class MenuPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(picture_files.Start());
        free_before_ = heapCtrlMemSize(GetSystemHeapWrkP());
    }
    void TearDown() override {
        file_cache.ReleaseAll();
        EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before_);
    }
    static void Settle() {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
    int free_before_ = 0;
};

TEST_F(MenuPicture, PicturesLoadAndDrawFromTheSharedArea) {
    Menu_DrawTex tex;
    EXPECT_EQ(tex.IsReady(), 0);

    // No picture: ready at once, never drawn.
    tex.Load(-2);
    EXPECT_EQ(tex.IsReady(), 1);
    const int uploads = Vantor_GsGetUploadCountLive();
    tex.Draw(0, 0, 0, 0, 128, 128, 128, 128, 0);
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);

    tex.Load(kP2);
    EXPECT_TRUE(tex.IsFile(kP2));
    Settle();
    ASSERT_EQ(tex.IsReady(), 1);
    tex.fix_tex0 = 1;
    tex.Draw(10, 20, 5, 0, 128, 128, 128, 128, 30);
    EXPECT_GT(Vantor_GsGetUploadCountLive(), uploads);
    uint64_t tex0;
    std::memcpy(&tex0, static_cast<uint8_t*>(tex.buf) + 16 + 24, 8);
    EXPECT_EQ(tex0 & 0x3FFF, 0x2CC4u);
    EXPECT_EQ(tex0 >> 14 & 0x3F, 1u);  // 64 pixels wide
    EXPECT_EQ(tex0 >> 37 & 0x3FFF, 0x2BC0u);
    EXPECT_EQ(tex0 >> 26 & 0xF, 6u);  // size kept
    EXPECT_EQ(tex0 >> 61, 1u);
    // The pixels now sit at block 0x2CC4.
    uint32_t first[2];
    sceGsStoreImage image;
    sceGsSetDefStoreImage(&image, 0x2CC4, 1, SCE_GS_PSMCT32, 0, 0, 2, 1);
    sceGsExecStoreImage(&image, first);
    EXPECT_EQ(std::memcmp(first, static_cast<uint8_t*>(tex.buf) + 16 + 48, 8), 0);
    tex.Release();
    EXPECT_EQ(tex.buf, nullptr);
    EXPECT_EQ(tex.IsSet(), 0);
}

TEST_F(MenuPicture, CrossFadesBetweenPictures) {
    for (int multi : {0, 1}) {
        MENU_PIC pic(multi);
        // Requests are taken with fades held, so that a load that ends at
        // once cannot start one early.
        auto take = [&pic](int file) {
            const int held = pic.auto_run;
            pic.auto_run = 0;
            pic.request = file;
            pic.Step();
            Settle();
            pic.auto_run = held;
        };
        pic.auto_run = 1;
        take(kP1);
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP1));
        // Eight frames of fade report 1 for nine steps.
        int running = 0;
        for (int i = 0; i < 12; ++i) running += pic.Step();
        EXPECT_EQ(running, 9) << multi;
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP1));
        EXPECT_FALSE(pic.slot[pic.cur ^ 1]->IsSet());
        EXPECT_EQ(pic.GetFade(), 128);

        // The shown picture again: the incoming one is dropped.
        pic.auto_run = 0;
        take(kP2);
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP2));
        take(kP1);
        EXPECT_FALSE(pic.slot[pic.cur ^ 1]->IsSet());
        EXPECT_EQ(pic.request, -1);

        // A fade from P1 to P2, halfway.
        pic.auto_run = 1;
        take(kP2);
        for (int i = 0; i < 4; ++i) pic.Step();
        EXPECT_EQ(pic.counter, 4);
        EXPECT_EQ(pic.GetFade(), 64);

        // Asking for P1 again turns the fade round where it stands.
        pic.request = kP1;
        pic.Step();
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP2));
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP1));
        EXPECT_EQ(pic.counter, 3);  // 8 - 4, then one step

        // P3 during the fade from P2 to P1: cut to P1, P2 released a frame
        // later, then P3 loads and fades in.
        pic.auto_run = 0;
        pic.request = kP3;
        pic.Step();
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP1)) << multi;
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP2));
        EXPECT_EQ(pic.counter, -1);
        EXPECT_EQ(pic.request, kP3);
        pic.Step();
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP3));
        EXPECT_EQ(pic.request, -1);
        Settle();
        pic.auto_run = 1;
        EXPECT_EQ(pic.IsNextReady(), 1);
        EXPECT_EQ(pic.Step(), 1);
        EXPECT_EQ(pic.counter, 7);
        EXPECT_EQ(pic.CutFade(), 1);
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP3));
        EXPECT_EQ(pic.CutFade(), 0);
        EXPECT_EQ(pic.Step(), 0);  // releases P1
        EXPECT_FALSE(pic.slot[pic.cur ^ 1]->IsSet());
    }
}

// A picture that cannot come (its file absent, or no room for it on the
// heap) leaves nothing to wait for: ready at once, it draws nothing, and a
// picture player fades to it (to nothing) as it would to a loaded one, so
// that the pages that wait for their pictures go on.
TEST_F(MenuPicture, APictureThatCannotComeIsReadyAndDrawsNothing) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    const struct {
        const char* name;
        int file;
        bool fill_heap;
    } cases[] = {{"absent file", kAbsent, false}, {"no room on the heap", kP1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* hog = nullptr;
        if (c.fill_heap) {
            // The largest block the heap gives (its headers and alignment
            // take a little of the largest free run).
            for (int n = heapCtrlQueryMaxOneSize(heap); n > 0 && hog == nullptr; n -= 64) hog = heapCtrlMalloc(heap, n);
            ASSERT_NE(hog, nullptr);
        }
        Menu_DrawTex tex;
        tex.Load(c.file);
        EXPECT_EQ(tex.IsSet(), 1);
        EXPECT_EQ(tex.buf, nullptr);
        EXPECT_EQ(tex.IsReady(), 1);
        const int uploads = Vantor_GsGetUploadCountLive();
        tex.Draw(0, 0, 0, 0, 128, 128, 128, 128, 0);
        EXPECT_EQ(Vantor_GsGetUploadCountLive(), uploads);
        tex.Release();

        for (int multi : {0, 1}) {
            MENU_PIC pic(multi);
            pic.auto_run = 1;
            pic.request = c.file;
            int running = pic.Step();
            EXPECT_EQ(pic.IsNextReady(), 1) << multi;
            for (int i = 0; i < 12; ++i) running += pic.Step();
            EXPECT_EQ(running, 9) << multi << ": the fade ran to its end";
            EXPECT_TRUE(pic.slot[pic.cur]->IsFile(c.file)) << multi;
        }
        if (hog) heapCtrlFree(heap, hog);
    }
    EXPECT_NE(TestSound::LogText().find("Menu_DrawTex: no room for picture file 70"), std::string::npos);
}

// A picture asked for while the first one still fades in over nothing: the
// fade is cut to the first, and the second loads into the empty slot at
// once and fades in over it, not released by the cut.
TEST_F(MenuPicture, APictureAskedForDuringTheFirstFadeInFadesInAfterIt) {
    for (int multi : {0, 1}) {
        MENU_PIC pic(multi);
        pic.auto_run = 1;
        pic.request = kP1;
        pic.Step();
        Settle();
        for (int i = 0; i < 4; ++i) pic.Step();
        ASSERT_GE(pic.counter, 0) << "the first picture fades in";
        pic.request = kP2;
        pic.Step();
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP1)) << multi;
        EXPECT_TRUE(pic.slot[pic.cur ^ 1]->IsFile(kP2)) << multi;
        EXPECT_EQ(pic.request, -1);
        Settle();
        for (int i = 0; i < 12; ++i) pic.Step();
        EXPECT_TRUE(pic.slot[pic.cur]->IsFile(kP2)) << multi << ": shows " << pic.slot[pic.cur]->file;
        EXPECT_EQ(pic.GetFade(), 128);
    }
}

TEST_F(MenuPicture, BlendAndDissolveState) {
    MENU_PIC pic(0);
    pic.request = kP1;
    pic.Step();
    Settle();
    pic.CutFade();  // nothing runs yet
    pic.slot[0]->Load(kP2);  // P1 incoming, P2 shown
    Settle();
    const uint64_t* alpha = GetGsRegCached(GS_REG_ALPHA_1);
    const uint64_t* test = GetGsRegCached(GS_REG_TEST_1);

    // Blending by a fixed factor: the shown picture at full alpha times
    // the scale, the incoming one not at all while nothing fades.
    pic.fixed_alpha = 1;
    pic.scale = 0.5f;
    pic.Draw();
    EXPECT_EQ(*alpha, uint64_t{64} << 32 | 0x64);
    EXPECT_EQ(*test, 0x30003u);
    pic.counter = 4;  // halfway
    pic.DrawNext();
    EXPECT_EQ(*alpha, uint64_t{32} << 32 | 0x64);

    // Dissolve: thresholds from the fade, the picture drawn last.
    pic.mode = 1;
    pic.scale = 1.0f;
    pic.Draw();
    EXPECT_EQ(*test, 0x3000Du | 64u << 4);
    EXPECT_EQ(*alpha, 0x44u);
    pic.counter = -1;
    pic.Draw();
    EXPECT_EQ(*test, 0x3000Du);
    pic.DrawNext();
    EXPECT_EQ(*test, 0x3000Du | 128u << 4);
}

TEST(TitleMenuObj, FadesBetweenItems) {
    TITLE_MENU_OBJ obj;
    obj.auto_run = 1;
    obj.SetItem(3);
    int running = 0;
    for (int i = 0; i < 12; ++i) running += obj.Step();
    EXPECT_EQ(running, 9);
    EXPECT_TRUE(obj.IsSlot(obj.cur, 3));
    EXPECT_TRUE(obj.IsSlot(obj.cur ^ 1, -1));

    obj.SetItem(4);
    obj.Step(), obj.Step();
    EXPECT_EQ(obj.counter, 6);
    obj.SetItem(3);  // back to the shown one: reversed
    EXPECT_TRUE(obj.IsSlot(obj.cur, 4));
    EXPECT_EQ(obj.counter, 2);
    obj.SetItem(3);  // already incoming
    EXPECT_EQ(obj.counter, 2);
    obj.SetItem(5);  // cut to 3, then 5 comes in
    EXPECT_TRUE(obj.IsSlot(obj.cur, 3));
    EXPECT_TRUE(obj.IsSlot(obj.cur ^ 1, 5));
    EXPECT_EQ(obj.counter, 8);
    EXPECT_EQ(obj.GetFade(), 128);
    obj.Reset();
    EXPECT_EQ(obj.counter, -1);
    EXPECT_EQ(obj.Step(), 0);
}

}  // namespace

}  // namespace MenuDrawTexCases
