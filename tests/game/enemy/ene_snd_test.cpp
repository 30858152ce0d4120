/*
 * Drives the ghost sound code against a fake sound front end and checks which sounds, streams and
 * music fades it asks for. The wrapped functions log requests into one shared Front object and
 * answer from its switches, so a case sets a switch, runs some frames and reads the logs. Three
 * groups use it: voices and bank sounds of placed ghosts, ambient emitters chosen by map region,
 * and the random ghosts' warning music. Front and the game's work areas are globals, so each group
 * resets Front first and puts the player pointer back at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/enemy/ene_snd.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/enemy/random_ghost.h"
#include "game/enemy/ene_slot.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/sound3d.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"
#include "support/label_regions.h"
#include "vantor/vantor_rand.h"

namespace EneSndCases {

// What the sound front end was asked, and how it answers.
struct Front {
    struct Play {
        uint32_t id;
        int volume, pitch;
    };
    std::vector<Play> se;
    std::vector<std::pair<int, int>> pitch_fades;  // handle, pitch
    std::vector<std::pair<int, int>> se_stops;     // handle, frames
    std::vector<int> bank_loads;
    std::vector<int> streams;                     // files started
    std::vector<std::pair<int, int>> stream_outs;  // handle, frames
    std::vector<int> bgm_out, bgm_in;             // frames
    // Read by both the effect and the stream query. A handle absent from the set counts as
    // playing, so a sound runs until a case inserts its handle here.
    std::set<int> stopped;                        // handles no longer playing
    // Decides both the answer to a load request (0 or -1) and the later loaded query, so a case
    // can hold a ghost in its wait for the bank.
    bool bank_ready = true;
    bool stream_fails = false;
    bool preload_done = true;
    int preload_plays = 0;
    // Effects, streams and preloads draw from this one counter, so no two share a handle. The
    // first is 100 and a seventeenth is 116.
    int next = 100;
    // Keeps the volume without its handle, so it is meaningful only while a single sound is being
    // faded.
    int last_vol = -1;  // the last volume set
};
Front front;

}  // namespace EneSndCases

using EneSndCases::front;

extern "C" {
// The linker's wrap option sends calls of the mangled name to this function. The name encodes the
// parameter types, so a changed signature of the real function needs a new name here too.
int __wrap__Z9SndSePlayjiiiP10SND_3D_SETi(uint32_t id, int volume, int pitch, int, SND_3D_SET*, int) {
    front.se.push_back({id, volume, pitch});
    return front.next++;
}
int __wrap__Z14SndSeIsPlayingi(int h) { return front.stopped.count(h) ? 0 : 1; }
void __wrap__Z14SndSeFadePitchiii(int h, int pitch, int) { front.pitch_fades.push_back({h, pitch}); }
void __wrap__Z13SndSeFadeStopii(int h, int frames) { front.se_stops.push_back({h, frames}); }
void __wrap__Z12SndSeVolFadeiii(int, int volume, int) { front.last_vol = volume; }
void __wrap__Z16SndSeSetPositioniPf(int, float*) {}
int __wrap__Z13SndSeBankLoadi(int file) {
    front.bank_loads.push_back(file);
    return front.bank_ready ? 0 : -1;
}
int __wrap__Z17SndSeBankIsLoadedi(int) { return front.bank_ready ? 1 : 0; }
int __wrap__Z16SndSeBankReleaseii(int, int) { return 1; }
// The file is logged before the result is chosen, so a failed start still shows up in streams, but
// it uses up no handle.
int __wrap__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(int file, int, int, int, int, int, int, SND_3D_SET*, int) {
    front.streams.push_back(file);
    return front.stream_fails ? -1 : front.next++;
}
// Leaves streams untouched, which lets a case tell a voice that is only preloaded from one started
// directly.
int __wrap__Z22StreamAutoPreloadPitchiiiiiiiP10SND_3D_SETi(int, int, int, int, int, int, int, SND_3D_SET*, int) {
    return front.next++;
}
int __wrap__Z19StreamAutoIsPlayingi(int h) { return front.stopped.count(h) ? 0 : 1; }
void __wrap__Z17StreamAutoFadeOutii(int h, int frames) { front.stream_outs.push_back({h, frames}); }
void __wrap__Z14StreamAutoFadeiii(int, int, int) {}
void __wrap__Z19StreamAutoFadePitchiii(int, int, int) {}
int __wrap__Z15StreamAutoSet3DiP10SND_3D_SET(int, SND_3D_SET*) { return 1; }
int __wrap__Z19StreamAutoIsPreloadi(int) { return front.preload_done ? 1 : 0; }
// A preload that begins to play is counted here and not in streams. The handle is not recorded, so
// cases keep to one preloaded voice.
int __wrap__Z21StreamAutoPreloadPlayi(int) {
    ++front.preload_plays;
    return 1;
}
void __wrap__Z14map_bgmFadeOutii(int frames, int) { front.bgm_out.push_back(frames); }
void __wrap__Z13map_bgmFadeIni(int frames) { front.bgm_in.push_back(frames); }
void __wrap__Z14SubTitleReqEneii(int, int) {}
}

namespace EneSndCases {

// Sits in the upper 16 bits of a sound id, with the sound's number below: 700 << 16 | 5 is
// 45875205.
constexpr int kBank = 700;

// Ghosts of kind 0 in slots, the player at the origin in a battle.
class EneSnd : public ::testing::Test {
protected:
    // The player pointer is saved in the initializer list, before the body replaces it with the
    // fixture's own player.
    EneSnd() : saved_(ingame_wrk.plyr) {
        front = Front{};
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        EneSndInit();
        ingame_wrk.plyr = &P_;
        P_.pos[3] = 1;
        P_.flags = PLYR_FLG_BATTLE;
        // Slots 0 to 3 have a record. The helpers index recs_ without a check, so a higher slot
        // needs more records here.
        for (int i = 0; i < 4; ++i) recs_.emplace_back(0);
    }
    // P_ dies with the fixture, so the global pointer must go back first or it would dangle into
    // the next case.
    ~EneSnd() override {
        ingame_wrk.plyr = saved_;
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        EneSndInit();
    }
    // A voiced battle ghost of a voice group at x.
    ENE_WRK& Voiced(int slot, int voice, int group, float x) {
        // The bank is -1 so that a voiced ghost asks for no bank, and the logs hold requests for
        // its voice alone.
        recs_[slot].Set<int32_t>(ENE_DAT_VOICE, voice).Set<int32_t>(ENE_DAT_SE_BANK, -1).Set<uint8_t>(ENE_DAT_VOICE_GRP,
                                                                                                      group);
        ENE_WRK& w = TestEne::PlaceGhost(slot, recs_[slot], slot);
        w.pos[0] = x;
        // The literal must be 64 bits wide, because shifting a 32-bit one by 38 is undefined.
        w.flags |= 1ull << 38;
        return w;
    }
    ENE_WRK& WithBank(int slot, int bank) {
        recs_[slot].Set<int32_t>(ENE_DAT_VOICE, -1).Set<int32_t>(ENE_DAT_SE_BANK, bank);
        // The three loop entries lie four bytes apart. They become sound 5, none (-1) and sound 7
        // of kBank, whatever bank the caller passed, so a gap in the middle is covered as well.
        for (int k = 0; k < 3; ++k) recs_[slot].Set<int32_t>(ENE_DAT_LOOP_SE + 4 * k, k == 1 ? -1 : (kBank << 16) | (5 + k));
        return TestEne::PlaceGhost(slot, recs_[slot], slot);
    }
    // Calls the sound step alone. Ghosts and player do not move or change state between frames
    // unless the case does it.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EneSndMain();
    }
    PLYR_WRK P_{};
    PLYR_WRK* saved_;
    std::vector<TestEne::Record> recs_;
};

TEST_F(EneSnd, WithoutABankFileNoLoopsPlayAndOneShotsAreSilent) {
    ENE_WRK& w = WithBank(0, -1);
    EneSndStart(&w);
    Frames(3);
    // With no bank there is nothing to build a sound id from, so the one-shot must end without a
    // request and not with a bad id.
    EneSePlay(&w, 2);
    EXPECT_TRUE(front.bank_loads.empty());
    EXPECT_TRUE(front.se.empty());
    EXPECT_EQ(ene_snd_wrk.slot[0].snd_state, 0);
}

TEST_F(EneSnd, LoopsStartSilentOnceTheBankIsReadyAndStopWithTheGhost) {
    ENE_WRK& w = WithBank(0, kBank);
    // Must be set before the start, so that the load request is answered with -1 and the ghost
    // enters its wait.
    front.bank_ready = false;
    EneSndStart(&w);
    Frames(3);
    // One entry after the start and three frames means that the load is asked for once and then
    // polled, even though the answer was -1.
    EXPECT_EQ(front.bank_loads, std::vector<int>{kBank});
    EXPECT_TRUE(front.se.empty());  // waiting for the bank
    front.bank_ready = true;
    Frames(1);
    ASSERT_EQ(front.se.size(), 2u);  // the record's second loop is none
    EXPECT_EQ(front.se[0].id, uint32_t(kBank << 16 | 5));
    EXPECT_EQ(front.se[1].id, uint32_t(kBank << 16 | 7));
    EXPECT_EQ(front.se[0].volume, 0);
    EXPECT_EQ(front.se[0].pitch, 4096);  // rates 1 here: 1024 + 3072
    // Zero hit points are enough to end the loops. The handles are 100 and 101, the first two
    // given out, and both stop with a fade of 0 frames.
    w.hp = 0;
    Frames(2);
    EXPECT_EQ(front.se_stops, (std::vector<std::pair<int, int>>{{100, 0}, {101, 0}}));
    EXPECT_EQ(ene_snd_wrk.slot[0].snd_state, 0);
}

TEST_F(EneSnd, SeventeenthOneShotPlaysUnstoredAndSlowMotionFadesTheStoredOnes) {
    ENE_WRK& w = WithBank(0, kBank);
    // Sixteen entries hold handles 100 to 115. The next sound, handle 116, is still played but is
    // not remembered, so later pitch changes cannot reach it.
    for (int i = 0; i < 17; ++i) EneSePlay(&w, i);
    ASSERT_EQ(front.se.size(), 17u);
    EXPECT_EQ(front.se[16].id, uint32_t(kBank << 16 | 16));
    EXPECT_EQ(front.se[16].pitch, 4096);
    EneSndSlowSet(1);
    ASSERT_EQ(front.pitch_fades.size(), 16u);
    for (const auto& f : front.pitch_fades) {
        EXPECT_LT(f.first, 116);  // not the 17th handle
        EXPECT_EQ(f.second, 2867);
    }
    // Handle 100 ends and the frame drops it. The next sound, handle 117, takes the free entry and
    // starts at the slow pitch itself, since no later fade would bring it there.
    front.stopped.insert(100);
    Frames(1);  // a stopped one-shot frees its entry
    EneSePlay(&w, 1);
    EXPECT_EQ(front.se.back().pitch, 2867);
    // Without this the 16 fades of the slowdown would be counted together with those of the return
    // to normal speed.
    front.pitch_fades.clear();
    EneSndSlowSet(0);
    EXPECT_EQ(front.pitch_fades.size(), 16u);
    EXPECT_EQ(front.pitch_fades.back().second, 4096);
}

TEST_F(EneSnd, ChanceTableOfFourSounds) {
    ENE_WRK& w = WithBank(0, kBank);
    // Pairs of sound number and percent. The draws are not scripted, so the chances are 0 or 100
    // and the result cannot depend on the generator.
    const uint8_t bytes[8] = {1, 0, 2, 100, 3, 0, 4, 0};  // only the second can play
    EneSePlayRand(&w, bytes);
    const uint8_t none[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    EneSePlayRand(&w, none);
    // One entry after two calls shows that the second table, whose chances are all zero, played
    // nothing.
    ASSERT_EQ(front.se.size(), 1u);
    EXPECT_EQ(front.se[0].id, uint32_t(kBank << 16 | 2));
}

TEST_F(EneSnd, TheNearestOfTheLowestGroupWithin120IsVoiced) {
    Voiced(0, 3000, 0, 100);
    Voiced(1, 3002, 0, 110);
    // Nearest by far at 10, but in group 1. The group is compared before the distance, so ghost 0
    // at 100 wins, and it beats ghost 1 of its own group at 110.
    Voiced(2, 3004, 1, 10);
    Frames(1);
    EXPECT_EQ(front.bgm_out, std::vector<int>{30});
    // The voice begins one frame after the music fade is asked for, which is why the case steps
    // the two frames apart.
    Frames(1);
    EXPECT_EQ(front.streams, std::vector<int>{3000});
    EXPECT_EQ(ene_snd_wrk.near_ghost, &ene_wrk[0]);
    EXPECT_EQ(ene_snd_wrk.near_state, 5);
}

TEST_F(EneSnd, TheVoicedGhostsDefeatFadesTheVoiceAndTheMusicReturns) {
    ENE_WRK& a = Voiced(0, 3000, 0, 100);
    Frames(2);
    ASSERT_EQ(front.streams, std::vector<int>{3000});
    // Copied while the voice plays, because near_stream may no longer hold the handle once the
    // voice has been faded.
    const int handle = ene_snd_wrk.near_stream;
    a.hp = 0;
    P_.flags = 0;  // the battle ends with it
    Frames(2);
    EXPECT_EQ(front.stream_outs, (std::vector<std::pair<int, int>>{{handle, 30}}));
    EXPECT_EQ(front.bgm_in, std::vector<int>{30});
    EXPECT_EQ(ene_snd_wrk.near_state, 0);
    EXPECT_EQ(EneStreamIsActive(), 0);
}

TEST_F(EneSnd, AFailedStartStillLeavesTheFadeStateSoTheMusicReturns) {
    front.stream_fails = true;
    ENE_WRK& a = Voiced(0, 3000, 0, 100);
    // Nearer than the first ghost but in a higher group, so it has to wait until that ghost is
    // gone.
    ENE_WRK& b = Voiced(1, 3010, 1, 20);
    Frames(2);
    // The fake logs the file although the start failed. A single entry after two frames shows
    // which voice was tried first.
    ASSERT_EQ(front.streams, std::vector<int>{3000});
    EXPECT_EQ(ene_snd_wrk.near_stream, -1);
    a.hp = 0;
    Frames(3);  // 5 -> 2 -> 3 -> 4, then the other ghost's voice
    EXPECT_EQ(front.streams, (std::vector<int>{3000, 3010}));
    b.state = 0;
    P_.flags = 0;
    Frames(2);
    // Just one music fade-in: the music stays away while the voice passes from one ghost to the
    // other, and returns when neither is left.
    EXPECT_EQ(front.bgm_in, std::vector<int>{30});
    EXPECT_EQ(ene_snd_wrk.near_state, 0);
}

TEST_F(EneSnd, NearStopFadesTheBattleVoiceOver20Frames) {
    Voiced(0, 3000, 0, 100);
    Frames(2);
    const int handle = ene_snd_wrk.near_stream;
    // Works at once, with no frame in between: the fade is sent and both the state and the ghost
    // pointer are cleared by the call itself.
    EneStreamNearStop();
    EXPECT_EQ(front.stream_outs, (std::vector<std::pair<int, int>>{{handle, 20}}));
    EXPECT_EQ(ene_snd_wrk.near_state, 0);
    EXPECT_EQ(ene_snd_wrk.near_ghost, nullptr);
}

TEST_F(EneSnd, EventVoiceStartsOnceItsPreloadIsComplete) {
    ENE_WRK& g = Voiced(0, 3000, 0, 100);
    // Set before the preload is asked for, so that the play request finds it unfinished and has to
    // wait.
    front.preload_done = false;
    EneEvStreamPreload(&g);
    EXPECT_EQ(EneEvStreamPlay(), 8);
    // A voiced ghost stands in range during a battle, so these frames would start its battle voice
    // if the event voice did not hold it back.
    Frames(2);
    EXPECT_EQ(front.preload_plays, 0);
    EXPECT_TRUE(front.streams.empty());  // the battle voice waits while the event voice holds
    front.preload_done = true;
    Frames(1);
    EXPECT_EQ(front.preload_plays, 1);
    EXPECT_EQ(ene_snd_wrk.ev_state, 9);
    EXPECT_EQ(EneStreamIsActive(), 1);
    // The frame count given by the caller reaches the stream unchanged. Only the last logged fade
    // is looked at.
    EneStreamFadeOut(3);
    EXPECT_EQ(front.stream_outs.back().second, 3);
    EneEvStreamReset();
    EXPECT_EQ(ene_snd_wrk.ev_state, 7);
}

TEST_F(EneSnd, AKind2VoiceWaitsItsDelayThenPlaysItsPreload) {
    TestEne::Record rec(2);
    // A delay of 3 means two frames of silence and a start on the third.
    rec.Set<int32_t>(ENE_DAT_VOICE, 5).Set<uint16_t>(ENE_DAT2_VOICE_WAIT, 3);
    ENE_WRK& w = TestEne::PlaceGhost(0, rec, 0);
    EneSndStart(&w);
    EXPECT_TRUE(front.streams.empty());  // preloaded, not played
    P_.flags = PLYR_FLG_BATTLE2;
    Frames(2);
    EXPECT_EQ(front.preload_plays, 0);
    Frames(1);
    EXPECT_EQ(front.preload_plays, 1);
    EXPECT_EQ(w.ev_stream_wait, 0.0f);
    // Further frames check that a delay which has run out does not start the same preload again.
    Frames(3);
    EXPECT_EQ(front.preload_plays, 1);
}

// The ambient ghost sounds, over labelled spots around the player (the
// definitions' points lie at their offsets: no room is resident).
class AmbientSnd : public ::testing::Test {
protected:
    AmbientSnd() : saved_(ingame_wrk.plyr) {
        front = Front{};
        ingame_wrk.plyr = &P_;
        P_.pos[3] = 1;
        At(kIn1019);
        // The regions are a member, so they are in place before this body runs and outlive the
        // release in the destructor.
        GetEneSpeObjTbl()->Start();
    }
    ~AmbientSnd() override {
        Vantor_RandScript(nullptr, 0);
        GetEneSpeObjTbl()->Release();
        ingame_wrk.plyr = saved_;
    }
    void At(const float* xz) { P_.pos[0] = xz[0], P_.pos[2] = xz[1]; }
    // The draw GetRandValF(100) turns into about `percent`.
    static uint32_t Percent(float percent) { return uint32_t(percent / 100.0 * 2147483520.0); }
    static void Script(std::vector<uint32_t> v) { Vantor_RandScript(v.data(), int(v.size())); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) GetEneSpeObjTbl()->Main();
    }
    static int Running(int def) {
        int n = 0;
        // Compares the definition's address as well as the active mark, so emitters of other
        // definitions are not counted.
        for (const ENE_SPE_OBJ* o : GetEneSpeObjTbl()->obj) n += o->active != 0 && o->dat == &ene_spe_obj_dat[def];
        return n;
    }
    // Pairs of x and z: the first lies in the 1019 spot (x 0 to 100, z 200 to 320), the second in
    // the 5000 spot (both from -100 to 0).
    static constexpr float kIn1019[2] = {51, 253}, kIn5000[2] = {-51, -47};
    static constexpr uint32_t kDef7 = 7157u << 16 | 4;
    TestData::LabelRegions regions_{{{1019, 0, 200, 100, 320}, {5000, -100, -100, 0, 0}}};
    PLYR_WRK P_{};
    PLYR_WRK* saved_;
};

TEST_F(AmbientSnd, Region1019StartsDefinitionSevenOnceItLoopsAndEndsOnLeaving) {
    // Definitions 0, 1 and 8 fail their 20 percent; 7 has no chance to miss
    // and no delay to draw beyond its one.
    Script({Percent(50), Percent(50), 0, 0, Percent(50)});
    Frames(1);
    ASSERT_EQ(Running(7), 1);
    EXPECT_EQ(Running(0) + Running(1) + Running(8), 0);
    ASSERT_EQ(front.se.size(), 1u);
    EXPECT_EQ(front.se[0].id, kDef7);
    EXPECT_EQ(front.se[0].volume, 100);
    // The counter has already moved on, so the handle just given out is one below it.
    const int first = front.next - 1;
    Frames(5);
    EXPECT_EQ(front.se.size(), 1u) << "rolled once for the stay";
    front.stopped.insert(first);  // the sound ends: it plays again
    Frames(1);
    ASSERT_EQ(front.se.size(), 2u);
    EXPECT_EQ(front.se[1].id, kDef7);
    const int second = front.next - 1;
    At(kIn5000);
    Frames(1);
    EXPECT_EQ(Running(7), 0);
    // Only the second handle is stopped. The first had already ended by itself and must not be
    // stopped again.
    EXPECT_EQ(front.se_stops, (std::vector<std::pair<int, int>>{{second, 10}})) << "a 10-frame fade";
    At(kIn1019);
    // Coming back is a new stay with new rolls, so the draws are supplied again.
    Script({Percent(50), Percent(50), 0, 0, Percent(50)});
    Frames(1);
    EXPECT_EQ(Running(7), 1) << "back again";
    EXPECT_EQ(front.se.size(), 3u);
}

TEST_F(AmbientSnd, OneEmitterAGroupAndAFailedRollWaitsForTheNextStay) {
    // Definition 0 starts (its delay drawn at 0); 1 shares its group.
    Script({0, 0, 0, 0, 0, Percent(50)});
    Frames(1);
    EXPECT_EQ(Running(0), 1);
    EXPECT_EQ(Running(1), 0) << "group 0 is taken";
    EXPECT_EQ(Running(7), 1);
    EXPECT_EQ(Running(8), 0) << "its roll failed";
    // A draw of 0 would pass the roll, so definition 8 staying silent shows that no roll is made
    // at all.
    Script({0, 0, 0, 0});
    Frames(3);
    EXPECT_EQ(Running(8), 0) << "no second roll in the same stay";
    Vantor_RandScript(nullptr, 0);
    At(kIn5000);
    // The fake still reports both sounds as playing, so what separates definition 7 from
    // definition 0 here is the region being left.
    Frames(1);
    EXPECT_EQ(Running(7), 0) << "a loop ends on leaving";
    EXPECT_EQ(Running(0), 1) << "a one-shot plays out";
    At(kIn1019);
    Script({Percent(50), Percent(50), Percent(50), 0, 0});
    Frames(1);
    EXPECT_EQ(Running(8), 1) << "a new stay rolls again";
}

TEST_F(AmbientSnd, TheVolumeFallsOffBetweenTheFullAndTheFarDistance) {
    Script({Percent(50), Percent(50), 0, 0, Percent(50)});
    Frames(1);
    ASSERT_EQ(Running(7), 1);
    struct Case {
        float d;
        int vol;
    } cases[] = {{10, 127}, {20, 127}, {45, 76}, {70, 0}, {90, 0}};
    for (const Case& c : cases) {
        // Below the emitter at (90, -39, 259), inside the spot.
        P_.pos[0] = 90, P_.pos[1] = -39 + c.d, P_.pos[2] = 259;
        Frames(1);
        EXPECT_EQ(front.last_vol, c.vol) << c.d;
    }
}

// The random ghosts' warning music: it starts once with nobody about after
// an expiry whose trigger did not fire, and an area change fades it out.
TEST(RandGhostMusic, AnAreaChangeFadesTheWarningMusicOver30Frames) {
    // There is no fixture here, so the logs and switches left by earlier cases are cleared by
    // hand.
    front = Front{};
    PLYR_WRK P{};
    P.pos[3] = 1;
    PLYR_WRK* saved = ingame_wrk.plyr;
    ingame_wrk.plyr = &P;
    TestEne::GhostModels models;
    TestEne::Table table{1, 4};
    // The voice goes into the record before the table is installed and the area change picks a
    // ghost from it. The number 40 is then seen as the music's file.
    table[0].Set<int32_t>(ENE_DAT_VOICE, 40);
    table.Install();
    EnemyMainInit();
    RandGhostOn(3, 0);
    RandGhostAreaChange(3);
    rand_ghost_wrk.trig_kind = 2;  // the camera trigger: the timer's does not fire
    // A wait of 0 has already expired, so the first step below acts on it.
    RandGhostTimeSet(0);
    const uint32_t zero[2] = {0, 0};
    Vantor_RandScript(zero, 2);
    RandGhostMain();
    EXPECT_EQ(front.streams, std::vector<int>{40});
    EXPECT_EQ(front.bgm_out, std::vector<int>{60});
    EXPECT_EQ(rand_ghost_wrk.music_no, 40);
    const int music = rand_ghost_wrk.music;
    // The timer is still expired and the music still plays, so this step could start it a second
    // time.
    RandGhostMain();
    EXPECT_EQ(front.streams.size(), 1u) << "once an expiry";
    RandGhostAreaChange(4);
    EXPECT_EQ(front.stream_outs, (std::vector<std::pair<int, int>>{{music, 30}}));
    EXPECT_EQ(front.bgm_in, std::vector<int>{30});
    EXPECT_EQ(rand_ghost_wrk.music, -1);
    EXPECT_GE(rand_ghost_wrk.timer, 2700.0f) << "a new wait";
    EnemyReleaseAll();
    RandGhostWrkClear();
    // P is local to this case, so the global pointer has to be put back before it goes out of
    // scope.
    ingame_wrk.plyr = saved;
}

}  // namespace EneSndCases
