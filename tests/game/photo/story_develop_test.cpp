// Special films: shooting, gathering and developing them; the cursor over
// the films; and the development phase run by the phase controller from
// play, its question and messages answered by the pad through their window:
// films developed (phase 65 plays and comes back), the memo rewards, and the
// leave without a film.
#include "game/photo/story_develop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_csr.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/camera_sound.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "support/system_heap.h"
#include "tools/gamedata/phf_writer.h"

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
    EXPECT_EQ(DevelopPhaseGet()->develop_step, 3) << "waits for the answer";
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

// The pictures and thumbnails of films 12 and 18, undeveloped and developed
// (the photograph tests keep the others' absent).
TestSound::System develop_pictures([](TestSound::DataSet& set) {
    for (int film : {12, 18})
        for (int i = 0; i < 4; ++i) set.Add(uint32_t(develop_dat[film].pic + i), TestPhf::RampTexture());
});

// The development phase as the story enters it (an event's request from
// normal play, here a stand-in that only gives way), run by the phase
// controller with its window's layout and the films' pictures served. The
// player answers with the pad: nothing writes the window's answer.
class DevelopPhase : public TestScreens::Harness {
protected:
    static constexpr int kNormal = 32, kDevelop = 38, kDevelopFilm = 65;

    void SetUp() override {
        Harness::SetUp();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        DevelopFilmInit();
        DocFlagInit();
        MemoWrkInit();
        LockTblInit();
        TestCameraSound::Start({0x1A9B, 0x1B79});
        StandIn(9);
        StandIn(kNormal);
        ASSERT_TRUE(Enter(kNormal));
    }
    void TearDown() override {
        TestCameraSound::Stop();
        DevelopFilmInit();
        Harness::TearDown();
    }
    // Asks for the development from play; true once its set-up is done.
    static bool Develop() {
        DevelopReq();
        return StepUntil(kDevelop) >= 0;
    }
    // A frame with these new presses; the windows are stepped once in it.
    static void Frame(uint16_t pressed = 0) {
        const uint32_t before = LayoutAnimGetStepCount();
        Step(pressed);
        EXPECT_LE(LayoutAnimGetStepCount() - before, 1u) << "the windows stepped twice in a frame";
    }
    static void Tap(uint16_t pressed) {
        Frame(pressed);
        Frame();
    }
    // Frames until `done` holds (at most `max`); whether it did.
    static bool Until(const std::function<bool()>& done, int max = 200) {
        for (int n = 0; n < max; ++n) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static DEVELOP_PHASE& Dev() { return *DevelopPhaseGet(); }
    static bool Showing(int group, int number) { return layout_msg.group == group && layout_msg.number == number; }
    // The phase waits in develop step `step` with its window open.
    static bool WaitsIn(int step) {
        return Until([step] {
            return Leaf() == kDevelop && Dev().develop_step == step && LayoutAnimGetState(Dev().window) == 2;
        });
    }
    // The phase's window is gone with its layout, and a message as the
    // other screens open it (not kept open) closes on the confirmation.
    static bool WindowClosed() {
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
        EXPECT_EQ(PadStickDpadDepth(), 0);
        const int message = Open(3);
        TestWindows::Fixture::Frame(uint16_t(pad_key[0]));
        return LayoutAnimGetState(message) == 3;
    }
    static int Notices(int memo) {
        int n = 0;
        while (Dev().notice && Dev().notice->Remove(memo)) ++n;
        return n;
    }
    // Yes to the question on the film under the cursor: the film develops
    // in phase 65, cut short with the confirm button, and the phase comes
    // back showing the developed film's message.
    static void DevelopUnderCursor(int film) {
        ASSERT_TRUE(WaitsIn(1));
        Tap(uint16_t(pad_key[0]));
        ASSERT_TRUE(WaitsIn(3));
        EXPECT_TRUE(Showing(92, 0)) << "the question";
        EXPECT_EQ(layout_msg.csr, 0) << "on yes";
        Tap(uint16_t(pad_key[0]));
        ASSERT_TRUE(Until([] { return Leaf() == kDevelopFilm; }, 20)) << "phase 65 plays";
        EXPECT_EQ(DevelopFilmGetState(film), DEVELOP_DONE);
        for (int n = 0; n < 40; ++n) Frame();
        Tap(uint16_t(pad_key[0]));
        ASSERT_TRUE(WaitsIn(7)) << "back in phase 38";
        EXPECT_TRUE(Showing(2, develop_dat[film].msg + 1)) << "the developed film's message";
    }
};

TEST_F(DevelopPhase, TheQuestionIsAnsweredThroughTheWindowAndEachFilmDevelops) {
    DevelopFilmShoot(12, 47, 0);  // memo 27, page 2
    DevelopFilmShoot(18, 47, 0);  // memo 7, page 1
    ASSERT_TRUE(Develop());
    ASSERT_TRUE(WaitsIn(1));
    EXPECT_TRUE(Showing(2, develop_dat[12].msg));

    // No goes back to the strip with the film undeveloped.
    Tap(uint16_t(pad_key[0]));
    ASSERT_TRUE(WaitsIn(3));
    Tap(PAD_RIGHT);
    EXPECT_EQ(layout_msg.csr, 1) << "on no";
    Tap(uint16_t(pad_key[0]));
    EXPECT_TRUE(WaitsIn(1));
    EXPECT_EQ(DevelopFilmGetState(12), DEVELOP_READY);

    // Yes develops it; its message confirmed before the reward wait grants
    // the memo page at once, and the cursor goes on to the next film.
    DevelopUnderCursor(12);
    EXPECT_TRUE(Changed(kDevelop, kDevelopFilm));
    EXPECT_TRUE(Changed(kDevelopFilm, kDevelop));
    EXPECT_EQ(MemoGetStage(27), 0) << "not yet";
    Tap(uint16_t(pad_key[0]));
    EXPECT_EQ(MemoGetStage(27), 2);
    EXPECT_EQ(Notices(27), 1);
    ASSERT_TRUE(WaitsIn(1));
    EXPECT_EQ(MenuCsrGetPos(38), 1) << "on to the next film";

    // The next one's message waited on grants its page when the wait runs
    // out; the confirmation adds nothing, and with no film left the phase
    // says so and leaves on the next confirmation, back to play.
    DevelopUnderCursor(18);
    for (int n = 0; n < 31; ++n) Frame();
    EXPECT_EQ(MemoGetStage(7), 1);
    Tap(uint16_t(pad_key[0]));
    EXPECT_EQ(Notices(7), 1);
    ASSERT_TRUE(WaitsIn(9));
    EXPECT_TRUE(Showing(92, 1));
    Tap(uint16_t(pad_key[0]));
    EXPECT_GE(StepUntil(kNormal), 0) << "back to play";
    EXPECT_TRUE(Changed(kDevelop, kNormal));
    EXPECT_EQ(DevelopFilmIsRemain(), 0);
    EXPECT_EQ(*ItemGetCnt(16), 0) << "no undeveloped film left";
    EXPECT_TRUE(WindowClosed());
}

// The memo menu opened over a developed film's message (it runs linked
// under the development, here a stand-in that only gives way) and left
// again: the development sets its layout and window up anew and shows the
// message again.
TEST_F(DevelopPhase, BackFromTheMemoMenuTheMessageComesAgain) {
    constexpr int kFileMenu = 62;
    StandIn(kFileMenu);
    memo_flg[0] = 1;
    DevelopFilmShoot(12, 47, 0);  // memo 27, page 2
    ASSERT_TRUE(Develop());
    DevelopUnderCursor(12);
    for (int n = 0; n < 31; ++n) Frame();
    ASSERT_EQ(MemoGetStage(27), 2) << "the page is granted";
    Tap(PAD_L1);
    ASSERT_TRUE(Until([] { return Leaf() == kFileMenu; }, 10)) << "the memo menu opens";
    EXPECT_EQ(GetGPhaseTree()->GetParent(kFileMenu), kDevelop) << "linked";

    GPhaseCtrlRequest(kDevelop, 0);
    ASSERT_TRUE(WaitsIn(7)) << "the message again, its window open";
    EXPECT_TRUE(Showing(2, develop_dat[12].msg + 1));
    EXPECT_EQ(GetGPhaseTree()->GetParent(kFileMenu), 37) << "the link undone";
    Tap(uint16_t(pad_key[0]));
    ASSERT_TRUE(WaitsIn(9));
    Tap(uint16_t(pad_key[0]));
    EXPECT_GE(StepUntil(kNormal), 0) << "back to play";
    memo_flg[0] = 0;
}

TEST_F(DevelopPhase, WithNothingToDevelopTheNoFilmMessageShowsAtOnceAndConfirmLeaves) {
    ASSERT_TRUE(Develop());
    ASSERT_TRUE(WaitsIn(9));
    EXPECT_TRUE(Showing(92, 1));
    EXPECT_EQ(Dev().list.count, 0);
    Tap(uint16_t(pad_key[0]));
    EXPECT_GE(StepUntil(kNormal), 0) << "back to play";
    EXPECT_TRUE(Changed(kDevelop, kNormal));
    EXPECT_TRUE(Sounded(0x1A9B0001));
    EXPECT_TRUE(WindowClosed());
}

// Another message window of the same kind failing while the development is
// up (one asked for as the reward queue does for a memo, with no slot free
// for it, or without its layout) takes nothing from the development's own
// window: the question it shows waits for the player, and yes develops the
// film.
TEST_F(DevelopPhase, YesDevelopsTheFilmThoughAnotherMessageWindowFailed) {
    struct Case {
        const char* what;
        int film;
        bool no_slot;
    };
    for (const Case& c : {Case{"no slot for it", 12, true}, Case{"no layout for it", 18, false}}) {
        SCOPED_TRACE(c.what);
        DevelopFilmShoot(c.film, 47, 0);
        ASSERT_TRUE(Develop());
        ASSERT_TRUE(WaitsIn(1));
        if (c.no_slot) {
            std::vector<int> held;
            for (int type : {0, 1, 2, 4, 6, 7, 8}) {
                held.push_back(LayoutAnimStart(type, 0));
                LayoutAnimSetFlag(held.back(), LAYOUT_ANIM_HOLD);
            }
            ASSERT_EQ(LayoutAnimStart(5, 0), -1);
            for (int slot : held)
                if (slot >= 0) LayoutAnimReset(slot);
        } else {
            const std::vector<int> taken = TestWindows::TakeEveryLayoutSlot();
            // Kept open as the development keeps its own, it stays, unseen.
            const int failed = LayoutAnimStart(5, 0);
            Frame();
            for (int h : taken) BpCtlRelease(h);
            ASSERT_EQ(LayoutAnimGetState(failed), 2) << "open, showing nothing";
        }
        DevelopUnderCursor(c.film);
        Tap(uint16_t(pad_key[0]));
        ASSERT_TRUE(WaitsIn(9));
        Tap(uint16_t(pad_key[0]));
        ASSERT_GE(StepUntil(kNormal), 0) << "back to play";
    }
}

// With every window slot taken the development has no window: its question
// is answered with cancel (the film stays undeveloped, cancel leaves), and
// the no-film message counts as read, so the phase leaves by itself.
TEST_F(DevelopPhase, WithoutAWindowSlotTheQuestionIsCancelledAndTheMessagesRead) {
    for (int type : {0, 1, 2, 3, 4, 6, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    for (const bool film : {true, false}) {
        SCOPED_TRACE(film ? "a film to develop" : "no film");
        if (film) DevelopFilmShoot(12, 47, 0);
        ASSERT_TRUE(Develop());
        EXPECT_EQ(Dev().window, -1);
        if (film) {
            ASSERT_TRUE(Until([] { return Dev().develop_step == 1; }));
            Tap(uint16_t(pad_key[0]));
            ASSERT_TRUE(Until([] { return Dev().develop_step == 1; }, 10)) << "the question answered";
            EXPECT_FALSE(Changed(kDevelop, kDevelopFilm));
            EXPECT_EQ(DevelopFilmGetState(12), DEVELOP_READY);
            Tap(uint16_t(pad_key[1]));
        }
        EXPECT_GE(StepUntil(kNormal, 60), 0) << "back to play";
        DevelopFilmInit();
    }
}

}  // namespace StoryDevelopCases
