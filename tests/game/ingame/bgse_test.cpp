// The area background sound: the table, the draws of an area's sounds in
// table order, no new draws for the current area, sounds that wait for their
// bank or their region, and stopping.
#include "game/ingame/BgSe.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/common/utility.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"
#define FAKE_BANKS_WRAPS
#include "support/fake_banks.h"
#include "support/label_regions.h"
#include "support/map_room.h"
#include "support/window_fixture.h"
#include "vantor/vantor_rand.h"

// The banks of the area sound load or wait as the test says.
namespace BgSeCases {
// Checks how an area's background sounds are drawn, held back, played and stopped, with the sound
// banks and the played sounds replaced by records the tests can set and read. SetArea draws the
// sounds and asks for their banks, and repeated calls to Main then move each channel from state 1,
// bank pending, through 2, waiting for its region, to 3, playing. The sound object and the random
// generator are shared by all tests, so the fixture resets both, and StopAll has to come before an
// area can be drawn afresh.
inline bool& fake_banks = FakeBanks::on;
inline int& bank_loaded = FakeBanks::loaded;
inline std::vector<int>& banks_loaded = FakeBanks::loads;
}  // namespace BgSeCases

namespace BgSeCases {

namespace {

class BgSe : public testing::Test {
protected:
    void SetUp() override {
        fake_banks = true;
        bank_loaded = 1;
        banks_loaded.clear();
        TestData::MapNoRooms();
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
        GetLayoutSeWrk()->StopAll();
        // Cleared after StopAll, so each test begins with an empty list whatever the stop may have
        // recorded.
        TestWindows::sounds.clear();
    }
    void TearDown() override {
        GetLayoutSeWrk()->StopAll();
        fake_banks = false;
        // plyr_ is a member of the fixture and dies with it, so the global pointer must not
        // outlast the test.
        ingame_wrk.plyr = nullptr;
        Vantor_SRand(0);
    }
    // The table rows of an area the draws of a seed accept, at most four.
    static std::vector<int> Accepted(uint64_t seed, int area) {
        Vantor_SRand(seed);
        std::vector<int> rows;
        // Has to use up random numbers just as SetArea does: one draw for each row of the area,
        // none for other rows, and no more after the fourth accepted row. Any other order of
        // conditions would shift the later draws.
        for (int i = 0; i < LAYOUT_SE_DAT_NUM && rows.size() < 4; ++i)
            if (layout_se_dat[i].area == area && GetRandValF(100.0f) <= layout_se_dat[i].chance) rows.push_back(i);
        return rows;
    }
    static int Playing() {
        int n = 0;
        // Counts waiting channels too, since state 0 alone means free.
        for (const LAYOUT_SE_CH& c : GetLayoutSeWrk()->ch) n += c.state != 0;
        return n;
    }
    PLYR_WRK plyr_{};
};

TEST_F(BgSe, TheTableHoldsEveryAreasEntries) {
    int per_area[64] = {};
    for (const LAYOUT_SE_DAT& e : layout_se_dat) {
        // Guards the index into per_area on the next line.
        ASSERT_LT(e.area, 64);
        ++per_area[e.area];
        EXPECT_EQ(e.positional, 1);
        EXPECT_EQ(e.volume, 100);
    }
    const int want[][2] = {{38, 2}, {1, 1}, {11, 2}, {18, 1}, {6, 1}, {8, 1}, {7, 1}, {10, 1}, {39, 2}, {41, 11}, {43, 11}};
    for (const auto& w : want) EXPECT_EQ(per_area[w[0]], w[1]) << w[0];
    // The two rows are 11 apart, which is the number of entries each of these areas has.
    EXPECT_EQ(layout_se_dat[12].x, layout_se_dat[23].x) << "areas 41 and 43 share their points";
}

TEST_F(BgSe, AnAreaStartsAtMostFourOfItsSoundsInTableOrder) {
    TestData::MapResidentRoom(0, 41);
    CBgSe* se = GetLayoutSeWrk();
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        const std::vector<int> rows = Accepted(seed, 41);
        // Forgets the current area; without it SetArea(41) would draw nothing from the second seed
        // on.
        se->StopAll();
        Vantor_SRand(seed);
        se->SetArea(41);
        ASSERT_EQ(Playing(), int(rows.size())) << seed;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(se->ch[i].state, 1) << seed;
            EXPECT_FLOAT_EQ(se->ch[i].pos[2], layout_se_dat[rows[i]].z) << seed << " channel " << i;
            EXPECT_FLOAT_EQ(se->ch[i].pos[3], 1.0f);
        }
    }
    // Entering it again draws nothing; another area and back draws anew.
    Vantor_SRand(7);
    se->StopAll();
    se->SetArea(41);
    se->SetArea(41);
    // The next random number shows how many were used. It equals the one after a single SetArea
    // from the same seed, so the repeated call drew none.
    const uint32_t after_again = Vantor_Rand();
    Vantor_SRand(7);
    se->StopAll();
    se->SetArea(41);
    EXPECT_EQ(Vantor_Rand(), after_again);
    EXPECT_EQ(se->area, 41);
    se->SetArea(18);
    // The bank number fills the upper 16 bits of the sound, and the lower 16 are 0 here.
    EXPECT_EQ(se->ch[0].sound, 7131u << 16) << "area 18's one sound at 100 percent";
    EXPECT_EQ(Playing(), 1);
}

TEST_F(BgSe, SoundsWaitForTheirBankAndALabelledOneForItsRegion) {
    CBgSe* se = GetLayoutSeWrk();
    uint64_t seed = 1;
    while (Accepted(seed, 1).empty()) ++seed;
    // Accepted has already used up draws, so the seed is set again for SetArea to meet the same
    // ones.
    Vantor_SRand(seed);
    se->SetArea(1);
    ASSERT_EQ(se->ch[0].state, 1);
    EXPECT_EQ(banks_loaded, std::vector<int>{7129});
    bank_loaded = 0;
    se->Main();
    EXPECT_EQ(se->ch[0].state, 1) << "its bank still loads";
    bank_loaded = 1;
    se->Main();
    EXPECT_EQ(se->ch[0].state, 2);
    se->Main();
    EXPECT_TRUE(TestWindows::sounds.empty()) << "the character is elsewhere";
    TestData::LabelRegions regions({{10061, 20, 20, 30, 30}});
    se->Main();
    EXPECT_TRUE(TestWindows::sounds.empty()) << "outside the labelled spot";
    // Inside the labelled region, whereas the earlier position 0, 0 was outside it.
    plyr_.pos[0] = 24, plyr_.pos[2] = 27;
    se->Main();
    EXPECT_EQ(se->ch[0].state, 3);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{7129u << 16});
    plyr_.pos[0] = plyr_.pos[2] = 0;
    se->Main();
    EXPECT_EQ(se->ch[0].state, 3) << "a playing sound stays";
    se->StopAll();
    EXPECT_EQ(se->area, -1);
    EXPECT_EQ(se->ch[0].state, 0);
    EXPECT_EQ(se->ch[0].sound, 0xFFFFFFFFu);
    EXPECT_EQ(se->ch[0].voice, -1);
}

TEST_F(BgSe, AnUnlabelledSoundPlaysOnceItsBankIsInAndAFailedLoadTakesNoChannel) {
    CBgSe* se = GetLayoutSeWrk();
    se->SetArea(18);
    // With the bank in and no region to wait for, one call takes the channel all the way to
    // playing.
    se->Main();
    EXPECT_EQ(se->ch[0].state, 3);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{7131u << 16});
    // Needed so that the second SetArea(18) is not skipped as the current area.
    se->StopAll();
    fake_banks = false;  // the sound system does not run here: the load fails
    se->SetArea(18);
    EXPECT_EQ(Playing(), 0);
}

}  // namespace

}  // namespace BgSeCases
