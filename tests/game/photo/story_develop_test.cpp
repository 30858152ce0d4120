// Special films: shooting, gathering and developing them, and the steps of
// the development phase: the cursor over the films, the question, the
// memo rewards and the leave without a film.
#include "game/photo/story_develop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/2d/layout_msg.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_csr.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/camera_sound.h"
#include "support/system_heap.h"

// The focus blurs drawn, recorded and passed on.
namespace StoryDevelopFake {
struct Focus {
    float tex_left, tex_top, width, height, x, y;
    int strength;
};
std::vector<Focus> focus;
}  // namespace StoryDevelopFake

extern "C" {
void __real__Z8SubFocusffffffffi(float, float, float, float, float, float, float, float, int);
void __wrap__Z8SubFocusffffffffi(float l, float t, float r, float b, float w, float h, float x, float y, int s) {
    StoryDevelopFake::focus.push_back({l, t, w, h, x, y, s});
    __real__Z8SubFocusffffffffi(l, t, r, b, w, h, x, y, s);
}
}

namespace StoryDevelopCases {

class Films : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        DevelopFilmInit();
        DocFlagInit();
        MemoWrkInit();
        LockTblInit();
        pad_key[0] = PAD_CROSS;
        pad_key[1] = PAD_TRIANGLE;
        std::memset(static_cast<void*>(&pad_wrk[0]), 0, sizeof pad_wrk[0]);
        GetGPhaseCtrl()->request = -1;
        TestCameraSound::Start({0x1A9B, 0x1B79});
        DEVELOP_PHASE* d = DevelopPhaseGet();
        d->notice = new MEMO_NOTICE;
        d->ret_phase = 32;
        d->layout_step = 4;
    }
    void TearDown() override {
        TestCameraSound::Stop();
        DEVELOP_PHASE* d = DevelopPhaseGet();
        delete d->pic;
        delete d->pic_done;
        d->pic = d->pic_done = nullptr;
        d->layout = 0;
        StoryDevelopFake::focus.clear();
        delete d->notice;
        d->notice = nullptr;
        d->list.Free();
        MenuCsrRelease(38);
        DevelopFilmInit();
        GetGPhaseCtrl()->request = -1;
        pad_wrk[0].pressed = 0;
    }
    // The phase's list over the developable films, the cursor on entry `at`.
    static void Open(int at = 0) {
        DEVELOP_PHASE* d = DevelopPhaseGet();
        d->list.Build();
        MenuCsrInit(38, 1, d->list.count > 0 ? d->list.count : 1, 1);
        MenuCsrSetPos(38, at);
    }
    static void Step(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pad_wrk[0].held = pressed;
        DevelopStepMain();
        pad_wrk[0].pressed = pad_wrk[0].held = 0;
        MenuCsrUpdate(38, 0);  // the release
    }
    static int Notices(int memo) {
        int n = 0;
        while (DevelopPhaseGet()->notice->Remove(memo)) ++n;
        return n;
    }
};

TEST_F(Films, AFilmShotPastRoom46IsDevelopableAtOnceOthersWaitForTheGathering) {
    EXPECT_EQ(DevelopFilmShoot(3, 47, 0x1FE), 1);
    EXPECT_EQ(develop_film[3].state, DEVELOP_READY);
    EXPECT_EQ(develop_film[3].value, -2) << "the low byte, sign-extended";
    EXPECT_EQ(DevelopFilmIsAreaOver(3), 1);
    EXPECT_EQ(DevelopFilmShoot(4, 46, 5), 1);
    EXPECT_EQ(develop_film[4].state, DEVELOP_SHOT);
    EXPECT_EQ(DevelopFilmIsAreaOver(4), 0);

    // A second shot changes nothing.
    EXPECT_EQ(DevelopFilmShoot(4, 50, 9), 0);
    EXPECT_EQ(develop_film[4].area, 46);
    EXPECT_EQ(develop_film[4].value, 5);

    EXPECT_EQ(DevelopFilmGetAll(), 1);
    EXPECT_EQ(develop_film[4].state, DEVELOP_READY);
    EXPECT_EQ(DevelopFilmGetAll(), 0);

    // Film numbers outside 0..19 are ignored.
    EXPECT_EQ(DevelopFilmShoot(20, 47, 0), 0);
    EXPECT_EQ(DevelopFilmShoot(-1, 47, 0), 0);
    EXPECT_EQ(DevelopFilmGetState(20), 0);
    EXPECT_EQ(DevelopFilmDevelop(20), 0);
}

TEST_F(Films, DevelopingGrantsTheDocumentsAndSetsTheItem) {
    DevelopFilmShoot(0, 47, 0);
    DocFlagSet(109);
    EXPECT_EQ(DevelopFilmDevelop(1), 0) << "not developable";
    EXPECT_EQ(DevelopFilmIsRemain(), 1);
    DevelopFilmItemUpdate();
    EXPECT_EQ(*ItemGetCnt(16), 1);
    EXPECT_EQ(DevelopFilmDevelop(0), 1);
    EXPECT_EQ(DevelopFilmGetState(0), DEVELOP_DONE);
    EXPECT_EQ(DocFlagGet(109), 0);
    EXPECT_EQ(DocFlagGet(110), 1);
    EXPECT_EQ(DevelopFilmDevelop(0), 0) << "once";
    EXPECT_EQ(DevelopFilmIsRemain(), 0);
    DevelopFilmItemUpdate();
    EXPECT_EQ(*ItemGetCnt(16), 0);

    void* block = nullptr;
    EXPECT_EQ(DevelopFilmSaveGet(&block), 80);
    EXPECT_EQ(block, develop_film);
    DevelopFilmNewGame();
    EXPECT_EQ(DevelopFilmGetState(0), 0);
}

TEST_F(Films, TheCursorSkipsDevelopedFilmsAndIsBlockedAtTheLast) {
    for (int f : {2, 5, 7, 9}) DevelopFilmShoot(f, 47, 0);
    Open(0);
    DevelopFilmDevelop(5);  // entry 1
    EXPECT_EQ(DevelopFindNext(1), 2);
    EXPECT_EQ(DevelopFindPrev(1), 0);
    DevelopFilmDevelop(9);  // entry 3
    EXPECT_EQ(DevelopFindNext(3), 2) << "back to the nearest before";

    DevelopPhaseGet()->develop_step = 1;
    Step(PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(38), 2) << "entry 1 is skipped";
    EXPECT_EQ(TestCameraSound::Played().back(), 0x1B790000u);
    Step(PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(38), 2) << "no film to develop after it";
    EXPECT_EQ(TestCameraSound::Played().back(), 0x1A9B0002u);

    // A developed film is not offered; an undeveloped one asks.
    MenuCsrSetPos(38, 1);
    Step(PAD_CROSS);
    EXPECT_EQ(DevelopPhaseGet()->develop_step, 1);
    MenuCsrSetPos(38, 0);
    Step(PAD_CROSS);
    EXPECT_EQ(DevelopPhaseGet()->develop_step, 2);
    Step();
    EXPECT_EQ(layout_msg.group, 92);
    EXPECT_EQ(layout_msg.number, 0);

    // No goes back; yes develops and asks for phase 65.
    Step();
    layout_msg.result = 2;
    layout_msg.csr = 1;
    Step();
    EXPECT_EQ(DevelopPhaseGet()->develop_step, 0);
    DevelopPhaseGet()->develop_step = 3;
    layout_msg.result = 2;
    layout_msg.csr = 0;
    Step();
    Step();
    EXPECT_EQ(DevelopFilmGetState(2), DEVELOP_DONE);
    EXPECT_EQ(GetGPhaseCtrl()->request, 65);
}

TEST_F(Films, ConfirmingBeforeTheWaitGrantsTheMemoPagesAtOnceAndOnce) {
    DevelopFilmShoot(0, 47, 0);  // memo 22, page 1
    DevelopFilmShoot(1, 47, 0);
    Open(0);
    DevelopFilmDevelop(0);
    DEVELOP_PHASE* d = DevelopPhaseGet();
    d->develop_step = 5;
    Step();
    EXPECT_EQ(d->reward_wait, 30);
    Step();
    EXPECT_EQ(layout_msg.group, 2);
    EXPECT_EQ(layout_msg.number, develop_dat[0].msg + 1);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(MemoGetStage(22), 0) << "not yet";
    layout_msg.result = 2;
    Step();
    EXPECT_EQ(MemoGetStage(22), 1);
    EXPECT_EQ(MenuCsrGetPos(38), 1) << "on to the next film";
    EXPECT_EQ(d->develop_step, 0);
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(Notices(22), 1);

    // The wait running out first grants them; the confirmation adds none.
    d->list.Free();
    DevelopFilmInit();
    DevelopFilmShoot(9, 47, 0);  // memo 28, page 1
    Open(0);
    DevelopFilmDevelop(9);
    d->develop_step = 5;
    Step();
    Step();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(MemoGetStage(28), 1);
    layout_msg.result = 2;
    Step();
    EXPECT_EQ(Notices(28), 1);
    EXPECT_EQ(d->develop_step, 8) << "nothing left to develop";
}

TEST_F(Films, WithNothingToDevelopTheNoFilmMessageShowsAndConfirmLeaves) {
    Open(0);
    DEVELOP_PHASE* d = DevelopPhaseGet();
    EXPECT_EQ(d->list.count, 0);
    EXPECT_EQ(DevelopFindNext(0), -1);
    d->develop_step = d->list.HasRemain() ? 0 : 8;
    Step();
    EXPECT_EQ(layout_msg.group, 92);
    EXPECT_EQ(layout_msg.number, 1);
    Step();
    EXPECT_EQ(d->layout_step, 4) << "waits for the confirmation";
    layout_msg.result = 2;
    Step();
    EXPECT_EQ(d->layout_step, 5);
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    EXPECT_EQ(TestCameraSound::Played().back(), 0x1A9B0001u);
}

// The phase's two picture displays, as its set-up makes them.
void MakeDisplays() {
    DEVELOP_PHASE* d = DevelopPhaseGet();
    d->layout = -1;
    d->pic = new MENU_PIC(0);
    d->pic_done = new MENU_PIC(0);
    d->pic->auto_run = d->pic_done->auto_run = 1;
}

TEST_F(Films, TheDevelopedPictureShowsOnlyOverADevelopedFilm) {
    DevelopFilmShoot(0, 47, 0);
    DevelopFilmShoot(1, 47, 0);
    Open(0);
    DevelopFilmDevelop(0);
    MakeDisplays();
    DEVELOP_PHASE* d = DevelopPhaseGet();
    d->develop_step = 0;
    DevelopMenuUpdate();
    MENU_PIC* done = d->pic_done;
    EXPECT_TRUE(done->slot[done->cur ^ 1]->IsFile(develop_dat[0].pic + 1));

    // Onto the undeveloped film: its developed picture goes, leaving its own.
    MenuCsrSetPos(38, 1);
    for (int i = 0; i < 12; ++i) DevelopMenuUpdate();
    EXPECT_TRUE(done->slot[done->cur]->IsFile(-2)) << "the last film's developed picture stays over it";
    EXPECT_FALSE(done->slot[done->cur ^ 1]->IsFile(develop_dat[0].pic + 1));
    MENU_PIC* pic = d->pic;
    EXPECT_TRUE(pic->slot[pic->cur]->IsFile(develop_dat[1].pic) || pic->slot[pic->cur ^ 1]->IsFile(develop_dat[1].pic));
}

TEST_F(Films, TheDevelopingPictureComesIntoFocusAsItFadesIn) {
    MakeDisplays();
    DEVELOP_PHASE* d = DevelopPhaseGet();
    MENU_PIC* done = d->pic_done;
    done->frames = 150;
    done->request = -2;
    done->Step();
    ASSERT_GE(done->counter, 0) << "a fade runs";

    // The blur is strongest halfway (fade 64 of 128), scaled by the item's alpha.
    struct Case {
        int step, counter, alpha, strength;  // strength -1: no blur
    } cases[] = {
        {2, 75, 128, 70}, {2, 75, 64, 49}, {6, 150, 128, 0}, {1, 75, 128, -1}, {0, 75, 128, -1}, {2, -1, 128, -1},
    };
    for (const Case& c : cases) {
        StoryDevelopFake::focus.clear();
        d->develop_step = c.step;
        done->counter = c.counter;
        DevelopPicDraw(40, 24, c.alpha);
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", counter " << c.counter << ", alpha " << c.alpha);
        if (c.strength < 0) {
            EXPECT_TRUE(StoryDevelopFake::focus.empty());
            continue;
        }
        ASSERT_EQ(StoryDevelopFake::focus.size(), 1u);
        const auto& f = StoryDevelopFake::focus[0];
        EXPECT_EQ(f.strength, c.strength);
        // Over the picture only, at its place and size.
        EXPECT_FLOAT_EQ(f.tex_left, 40.1f);
        EXPECT_FLOAT_EQ(f.tex_top, 24.1f);
        EXPECT_FLOAT_EQ(f.width, float(done->w));
        EXPECT_FLOAT_EQ(f.height, float(done->h));
        EXPECT_FLOAT_EQ(f.x, 40.5f);
        EXPECT_FLOAT_EQ(f.y, 24.5f);
    }
}

}  // namespace StoryDevelopCases
