// The effect sound bank list over a scripted sound engine: plays that wait
// for their bank, releases that wait for their plays, loads that cancel a
// release, stops by sound and by key.
#include "game/effect/effect_snd_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "support/system_heap.h"

namespace effect_snd_list_testCases {

// The engine: banks become ready when told, voices play until stopped.
struct FakeEngine {
    int next_bank = 10, next_voice = 100;
    std::map<int, int> bank_file;  // handle -> body file
    std::set<int> ready, released, playing, faded;
    std::vector<std::vector<int>> plays;  // bank, sound, param, looping, volume, pitch
    std::vector<bool> positioned;
};
FakeEngine* eng = nullptr;

class SndBankListTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        eng = &engine;
        snd_bank_list_ops.bank_new = [](int body, int header, int) {
            EXPECT_EQ(header, body - 1);
            eng->bank_file[eng->next_bank] = body;
            return eng->next_bank++;
        };
        snd_bank_list_ops.bank_is_ready = [](int bank) { return int(eng->ready.count(bank)); };
        snd_bank_list_ops.bank_release = [](int bank) { return int(eng->released.insert(bank).second); };
        snd_bank_list_ops.bank_is_loop = [](int, int sound) { return sound == 7 ? 1 : 0; };
        snd_bank_list_ops.bank_play = [](int bank, int sound, int param, int loop, int vol, int pitch, int,
                                         SND_3D_SET* set) {
            eng->plays.push_back({bank, sound, param, loop, vol, pitch});
            eng->positioned.push_back(set != nullptr);
            eng->playing.insert(eng->next_voice);
            return eng->next_voice++;
        };
        snd_bank_list_ops.buf_stop = [](int v) { eng->playing.erase(v); };
        snd_bank_list_ops.buf_fade_stop = [](int v, int frames) {
            EXPECT_EQ(frames, 60);
            eng->faded.insert(v);
        };
        snd_bank_list_ops.buf_is_playing = [](int v) { return int(eng->playing.count(v)); };
        SndBankListInit();
    }
    void TearDown() override {
        SndBankListRelease();
        snd_bank_list_ops = snd_bank_list_engine_ops;
        eng = nullptr;
    }
    static int Plays() { return snd_bank_list_c.count; }
    FakeEngine engine;
};

TEST_F(SndBankListTest, APlayBeforeTheBankIsReadyStartsOnTheFirstMainStepAfter) {
    const float at[4] = {1, 2, 3, 1};
    SndBankListPlay(5001, 7, 3, 99, at, 0);
    ASSERT_EQ(SndBankListGetBank(5001), 10) << "the play opened the bank";
    EXPECT_EQ(Plays(), 1);
    SndBankListMain();
    SndBankListMain();
    EXPECT_TRUE(engine.plays.empty()) << "waits while the bank loads";
    engine.ready.insert(10);
    SndBankListMain();
    ASSERT_EQ(engine.plays.size(), 1u);
    EXPECT_EQ(engine.plays[0], (std::vector<int>{10, 7, 3, 1, 12800, 4096})) << "looping from the bank";
    EXPECT_TRUE(engine.positioned[0]);
    EXPECT_EQ(SndBankListIsReady(5001), 1);
    // Ready now: the next play starts at once, flat without a position.
    SndBankListPlayNoKey(5001, 2, 0, 0, nullptr);
    ASSERT_EQ(engine.plays.size(), 2u);
    EXPECT_FALSE(engine.positioned[1]);
    // A finished voice leaves the list at the next step.
    engine.playing.erase(100);
    SndBankListMain();
    EXPECT_EQ(Plays(), 1);
}

TEST_F(SndBankListTest, AReleaseWaitsForItsPlaysAndALoadCancelsIt) {
    SndBankListLoadReq(6001);
    engine.ready.insert(10);
    SndBankListMain();
    SndBankListPlayKey(6001, 1, 0, 0, nullptr, 42);
    SndBankListReleaseReq(6001);
    SndBankListReleaseReq(6001);
    EXPECT_EQ(snd_bank_list_b.count, 1) << "one request per file";
    SndBankListMain();
    EXPECT_TRUE(engine.released.empty()) << "the play still uses the bank";
    EXPECT_TRUE(SndBankListIsBank(6001));
    SndBankListStopKey(42, 1);
    EXPECT_TRUE(engine.faded.count(100)) << "a fade-out of 60 frames";
    engine.playing.erase(100);
    SndBankListMain();
    EXPECT_EQ(engine.released, (std::set<int>{10}));
    EXPECT_FALSE(SndBankListIsBank(6001));
    EXPECT_FALSE(SndBankListIsReleaseReq(6001));

    // A load between the release request and the step keeps the bank.
    SndBankListLoadReq(6003);
    SndBankListReleaseReq(6003);
    SndBankListLoadReq(6003);
    EXPECT_FALSE(SndBankListIsReleaseReq(6003));
    SndBankListMain();
    EXPECT_TRUE(SndBankListIsBank(6003));
    EXPECT_EQ(engine.bank_file.size(), 2u) << "the second load opened nothing";
    // A release request for a file without a bank is ignored.
    SndBankListReleaseReq(7777);
    EXPECT_EQ(snd_bank_list_b.count, 0);
}

TEST_F(SndBankListTest, StoppingDropsWaitingPlaysAndStopsStartedOnes) {
    SndBankListPlay(8001, 4, 0, 0, nullptr, 1);  // waits: bank not ready
    SndBankListStop(8001, 4, 0);
    EXPECT_EQ(Plays(), 0);
    engine.ready.insert(10);
    SndBankListMain();
    SndBankListPlay(8001, 4, 0, 0, nullptr, 1);
    SndBankListPlay(8001, 5, 0, 0, nullptr, 1);
    SndBankListStop(8001, 4, 0);
    EXPECT_FALSE(engine.playing.count(100));
    EXPECT_TRUE(engine.playing.count(101));
    EXPECT_EQ(Plays(), 2) << "a started one goes with the next play step";
    SndBankListMain();
    EXPECT_EQ(Plays(), 1);
    SndBankListBufAllStop();
    EXPECT_TRUE(engine.playing.empty());
    EXPECT_EQ(Plays(), 0);
    SndBankListRelease();
    EXPECT_EQ(engine.released, (std::set<int>{10}));
    EXPECT_EQ(snd_bank_list_a.count, 0);
}

}  // namespace effect_snd_list_testCases
