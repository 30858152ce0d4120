// The event sound banks per room: registrations packed per room and refused
// past five or outside the rooms, one reference per entry when a room is
// entered, the two alternating sets, the ready check of flagged banks, and the
// bank commands through the event engine.
#include "game/ingame/ev_se.h"

#include <gtest/gtest.h>

#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "support/event_script.h"
#include "support/fake_banks.h"

namespace ev_se_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// The sound banks are faked here: the fake counts references and records loads and releases, so
// the tests can follow what a room change does without real bank data.
class EvSe : public ::testing::Test {
protected:
    void SetUp() override {
        FakeBanks::Reset(true);
        ev_seInit();
    }
    void TearDown() override {
        // Runs while the fake is still switched on, the reverse of the order in SetUp.
        ev_seInit();
        FakeBanks::Reset(false);
    }
    static int Banks(int room) {
        int n = 0;
        for (const EV_SE_FILE& e : ev_se_reg_files[room]) n += e.bank != -1;
        return n;
    }
};

TEST_F(EvSe, ABankRegisteredTwiceTakesTwoReferencesAndSetsAlternate) {
    ev_seRegisterFile(3, 700, 0);
    ev_seRegisterFile(3, 700, 0);
    EXPECT_EQ(Banks(3), 2);
    ev_seChangeRoom(3);
    EXPECT_EQ(FakeBanks::Refs(700), 2);

    // The same room twice: each change loads into the other set, so both
    // sets hold the banks; each later change releases one set.
    ev_seRegisterFile(4, 701, 0);
    // Drops what was registered so far, so room 4 then holds bank 701 once and the counts below
    // come from the room changes alone.
    ev_seInit();
    ev_seRegisterFile(4, 701, 0);
    FakeBanks::Reset(true);
    ev_seChangeRoom(4);
    ev_seChangeRoom(4);
    EXPECT_EQ(FakeBanks::Refs(701), 2);
    // Room 5 has no banks, so a change to it only releases what the set it takes over held: 2
    // references, then 1, then 0.
    ev_seChangeRoom(5);
    EXPECT_EQ(FakeBanks::Refs(701), 1);
    ev_seChangeRoom(5);
    EXPECT_EQ(FakeBanks::Refs(701), 0);

    ev_seChangeRoom(4);
    ev_seRelease();
    EXPECT_EQ(FakeBanks::Refs(701), 0) << "both sets released";
    EXPECT_EQ(ev_se_toggle, 0);
}

TEST_F(EvSe, AFailedLoadIsNotKept) {
    ev_seRegisterFile(3, 700, 1);
    FakeBanks::load_result = -2;
    ev_seChangeRoom(3);
    EXPECT_EQ(ev_se_loaded[0][0].bank, -1);
    // Two changes go through both sets, so a failed bank kept in either one would show up as a
    // release.
    ev_seChangeRoom(6);
    ev_seChangeRoom(6);
    EXPECT_TRUE(FakeBanks::releases.empty()) << "nothing to release";
}

TEST_F(EvSe, ReadyLooksOnlyAtFlaggedBanksOfTheSetLastFilled) {
    ev_seRegisterFile(3, 700, 0);
    ev_seRegisterFile(3, 701, 1);
    FakeBanks::loaded = 0;
    EXPECT_EQ(ev_seIsReady(), 1) << "nothing filled yet";
    ev_seChangeRoom(3);
    EXPECT_EQ(ev_seIsReady(), 0);
    ev_seDeleteFile(3, 701);
    // The set filled now holds only bank 700, whose flag is 0. The other set still holds 701 with
    // its flag, which is what the flip brings back into view.
    ev_seChangeRoom(3);
    EXPECT_EQ(ev_seIsReady(), 1) << "flag 0 is not waited for";
    ev_seFlipToggle();
    EXPECT_EQ(ev_seIsReady(), 0) << "the flip looks at the other set";
}

TEST_F(EvSe, DeleteMovesTheLaterEntriesUp) {
    // Only 702 is flagged, so the check on the second entry shows that the flag moves up together
    // with its bank.
    for (int bank : {700, 701, 702}) ev_seRegisterFile(3, bank, bank == 702);
    ev_seDeleteFile(3, 999);
    EXPECT_EQ(Banks(3), 3);
    ev_seDeleteFile(3, 700);
    EXPECT_EQ(ev_se_reg_files[3][0].bank, 701);
    EXPECT_EQ(ev_se_reg_files[3][1].bank, 702);
    EXPECT_EQ(ev_se_reg_files[3][1].wait, 1);
    EXPECT_EQ(ev_se_reg_files[3][2].bank, -1);
}

TEST_F(EvSe, ASixthBankAndRoomsOutsideAreRefused) {
    // Five entries fit in a room, so 704 is the last one kept and 705 is dropped.
    for (int i = 0; i < 6; ++i) ev_seRegisterFile(3, 700 + i, 1);
    EXPECT_EQ(Banks(3), 5);
    EXPECT_EQ(ev_se_reg_files[3][4].bank, 704);
    EXPECT_EQ(Banks(4), 0) << "the next room is intact";
    for (int room : {-1, 60, 1000}) {
        ev_seRegisterFile(room, 800, 1);
        ev_seDeleteFile(room, 800);
        ev_seChangeRoom(room);
    }
    EXPECT_TRUE(FakeBanks::loads.empty());
    EXPECT_EQ(ev_se_toggle, 0);
    for (const auto& room : ev_se_reg_files)
        for (const EV_SE_FILE& e : room) EXPECT_NE(e.bank, 800);
    void* block = nullptr;
    // The save block is the registration table itself: 60 rooms of 5 entries at 8 bytes make 2400.
    EXPECT_EQ(ev_seSetSave(&block), 2400);
    EXPECT_EQ(block, static_cast<void*>(ev_se_reg_files));
}

TEST_F(EvSe, TheBankCommandsRegisterAndRemove) {
    EventInit();
    // The bank number follows the room with its low byte first: 0xBC, 0x02 is 700 and 0xBD, 0x02
    // is 701. Command 64 registers a bank, 65 registers one with the wait flag and 66 removes one,
    // so 701 ends up in the first entry.
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(64, {7, 0xBC, 0x02}), Cmd(65, {7, 0xBD, 0x02}),
                                                  Cmd(66, {7, 0xBC, 0x02}), Mark(1)})}}}));
    SetEventExeStatus(5);
    EventExe();
    EXPECT_EQ(ev_se_reg_files[7][0].bank, 701);
    EXPECT_EQ(ev_se_reg_files[7][0].wait, 1);
    EXPECT_EQ(ev_se_reg_files[7][1].bank, -1);
    // This fixture's TearDown resets only the sound banks, so the event system is released here.
    EventRelease();
}

}  // namespace ev_se_testCases
