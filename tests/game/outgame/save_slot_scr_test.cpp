// The load and save slot screens over a card machine's work: slots fade in
// once both pictures are loaded, the save screen fades the slot it is about
// to overwrite, the message window asks only in the question sub-steps, and a
// window that cannot start yet is retried on later frames.
#include "game/outgame/save_slot_scr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/message.h"
#include "game/outgame/save_scr.h"
#include "game/system/mc_save.h"
#include "support/screen_harness.h"

namespace {

// Picture buffers that no load is filling: a slot with numbered pictures
// here counts as loaded.
uint8_t picture_bytes[2][MC_PLAY_SLOT_NUM][16];

class SlotScreen : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        std::memset(&work_, 0, sizeof work_);
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < MC_PLAY_SLOT_NUM; ++i) work_.picture_file[k][i] = -1;
        work_.state = 2;
        work_.step = 6;
        MemoryCardPlayDataHeadInit();
    }
    void TearDown() override {
        SaveSlotScrRelease(scr_);
        SaveScrRelease();
        std::memset(&mc_save_wrk, 0, sizeof mc_save_wrk);
        MemoryCardPlayDataHeadInit();
        Harness::TearDown();
    }
    static void Pictures(MC_GAME_WRK& w, int slot) {
        for (int k = 0; k < 2; ++k) {
            w.picture_file[k][slot] = 100 + k;
            w.picture[k][slot] = picture_bytes[k][slot];
        }
        w.slot_flag[slot] = MC_SLOT_USED;
        mc_play_data_head[slot].flg = 1;
    }
    // Creates, loads and opens the screen.
    void Open(bool save) {
        scr_ = SAVE_SLOT_SCR{save, &work_, nullptr, -1, 0, {}};
        SaveSlotScrCreate(scr_);
        for (int n = 0; n < 60 && !SaveSlotScrIsLoaded(scr_); ++n) {
            Arrive();
            Frame();
        }
        ASSERT_TRUE(SaveSlotScrIsLoaded(scr_));
        SaveSlotScrIn(scr_);
    }
    void Main(int frames = 1) {
        for (int n = 0; n < frames; ++n) {
            Frame();
            SaveSlotScrMain(scr_);
        }
    }

    MC_GAME_WRK work_{};
    SAVE_SLOT_SCR scr_{false, &work_, nullptr, -1, 0, {}};
};

TEST_F(SlotScreen, ASlotFadesInOverEightFramesOnceBothPicturesAreLoaded) {
    Pictures(work_, 0);
    work_.picture_file[1][0] = -1;  // the second picture is not numbered yet
    Open(false);
    Main(4);
    EXPECT_EQ(scr_.alpha[0], 0);
    work_.picture_file[1][0] = 101;
    Main(7);
    EXPECT_EQ(scr_.alpha[0], 112);
    Main(1);
    EXPECT_EQ(scr_.alpha[0], 128);
    Main(3);
    EXPECT_EQ(scr_.alpha[0], 128);
    EXPECT_EQ(scr_.alpha[1], 0);
    EXPECT_TRUE(SaveSlotScrHasDetails(work_, 0));
    // The load screen's error steps drop every slot at once.
    work_.step = 12;
    Main(1);
    EXPECT_EQ(scr_.alpha[0], 0);
}

// A slot whose write failed shows the damaged line where its chapter stands,
// and none of the other details.
TEST_F(SlotScreen, AnUnusableSlotShowsTheDamagedLineInPlaceOfItsChapter) {
    const uint8_t* damaged = GetMsgDataAddr(105, 43);
    ASSERT_NE(damaged, nullptr);
    Pictures(work_, 0);
    mc_play_data_head[0].chapter = 2;
    for (const uint8_t flag : {MC_SLOT_WRITE_FAILED, MC_SLOT_USED}) {
        work_.slot_flag[0] = flag;
        Open(false);
        Main(9);
        TestWindows::ClearRecords();
        Main(1);
        bool shows_damaged = false, shows_chapter = false, shows_number = false;
        for (const TestWindows::Printed& p : TestWindows::printed) {
            shows_damaged |= p.text == damaged;
            shows_chapter |= p.group == 122 && p.number == 2;
            shows_number |= p.group == 105 && p.number == 9;  // the number line
        }
        const bool failed = flag == MC_SLOT_WRITE_FAILED;
        EXPECT_EQ(shows_damaged, failed) << int(flag);
        EXPECT_EQ(shows_chapter, !failed) << int(flag);
        EXPECT_EQ(shows_number, !failed) << int(flag);
        SaveSlotScrRelease(scr_);
    }
}

TEST_F(SlotScreen, HiddenSubStepsHoldTheSaveScreensAlphas) {
    Pictures(work_, 1);
    Open(true);
    Main(8);
    ASSERT_EQ(scr_.alpha[1], 128);
    for (int step : {5, 14, 15, 17}) {
        work_.step = uint8_t(step);
        Main(2);
        EXPECT_EQ(scr_.alpha[1], 128) << step;
    }
}

TEST_F(SlotScreen, TheSaveScreenFadesTheChosenSlotBeforeItIsOverwritten) {
    Pictures(mc_save_wrk, 0);
    Pictures(mc_save_wrk, 2);
    mc_save_wrk.state = 2;
    mc_save_wrk.step = 6;
    mc_save_wrk.selected = 2;
    mc_save_wrk.rows = 3;
    SaveScrCreate();
    for (int n = 0; n < 60 && !SaveScrIsLoaded(); ++n) {
        Arrive();
        Frame();
    }
    ASSERT_TRUE(SaveScrIsLoaded());
    SaveScrIn();
    for (int n = 0; n < 8; ++n) {
        Frame();
        SaveScrMain();
    }
    EXPECT_FALSE(SaveScrIsSlotFadedOut());
    mc_save_wrk.step = 9;
    int frames = 0;
    while (!SaveScrIsSlotFadedOut() && frames < 20) {
        Frame();
        SaveScrMain();
        ++frames;
    }
    EXPECT_EQ(frames, 8);
}

TEST_F(SlotScreen, TheWindowAsksOnlyInQuestionSubSteps) {
    Open(true);
    work_.message = 11;
    work_.choice = 1;
    struct Case {
        bool save;
        int step;
        int question;
    };
    const Case cases[] = {{true, 7, 1}, {true, 19, 1}, {true, 30, 1}, {true, 6, 0}, {true, 9, 0},
                          {false, 7, 1}, {false, 6, 0}, {false, 19, 0}};
    for (const Case& c : cases) {
        scr_.save = c.save;
        work_.step = uint8_t(c.step);
        Main(1);
        EXPECT_EQ(scr_.question, c.question) << c.step;
        EXPECT_EQ(yes_no.sel, c.question ? 1 : 2) << c.step;
        EXPECT_EQ(yes_no.group, SAVE_SLOT_SCR_MSG_GROUP);
        EXPECT_EQ(yes_no.number, 11);
    }
}

TEST_F(SlotScreen, AWindowWithoutAFreeSlotIsRetriedEachFrame) {
    Open(false);
    ASSERT_GE(scr_.window, 0);
    // Every slot taken: the closed window is dropped and no new one starts.
    layout_anim[scr_.window].state = 4;
    LayoutAnimReset(scr_.window);
    std::vector<int> fillers;
    for (int i = 0; i < LAYOUT_ANIM_SLOTS; ++i)
        if (!LayoutAnimIsActive(&layout_anim[i])) {
            layout_anim[i].handle = 0, layout_anim[i].state = 2, layout_anim[i].type = 0;
            fillers.push_back(i);
        }
    ASSERT_FALSE(fillers.empty());
    scr_.window = -1;
    SaveSlotScrMain(scr_);
    EXPECT_EQ(scr_.window, -1);
    EXPECT_TRUE(SaveSlotScrMsgIsOpen(scr_));
    SaveSlotScrMain(scr_);
    EXPECT_EQ(scr_.window, -1);
    LayoutAnimClear(fillers.back());
    SaveSlotScrMain(scr_);
    EXPECT_EQ(scr_.window, fillers.back());
    EXPECT_FALSE(SaveSlotScrMsgIsOpen(scr_));
    fillers.pop_back();
    for (int i : fillers) LayoutAnimClear(i);
}

}  // namespace
