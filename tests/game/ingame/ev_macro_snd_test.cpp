// The sound, stream and music commands through the event engine, over a
// recorded stream player and sound front end: preloads remembered in the two
// slots, a preloaded stream started without a second load, persistent
// streams started again after a load and forgotten once stopped, looping
// sounds remembered only when their bank is resident, and paused and resumed
// together.
#include "game/ingame/ev_macro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/sound3d.h"
#include "support/event_script.h"
#include "support/fake_banks.h"
#include "support/window_fixture.h"

namespace FakeStreams {

// One recorded stream request. Add fills the first five fields from the call and leaves the rest
// at their defaults; preload and started together decide whether the stream still counts as
// preloaded.
struct Stream {
    int number;
    int keep;
    int volume;
    int fade;
    bool preload;
    bool started = false;
    bool at = false;
    float pos[3] = {};
};

// While false, every wrapper below hands its call to the real function, so other tests linked into
// the same program keep the real sound code. Only a fixture that calls Reset(true) sees the
// records.
inline bool on = false;
inline int next_id = 100;
// Ordered by id, and ids only grow between resets, so begin() is the oldest request still held.
// Several tests read the stream they expect through begin().
inline std::map<int, Stream> streams;
inline std::vector<int> fade_outs;
inline int all_stops = 0;
inline std::vector<uint32_t> auto_plays;
inline std::vector<int> se_stops;
inline int se_loop = 0;
inline int bank_entry = 1;
inline std::vector<int> pauses;
inline std::vector<int> restarts;

// Clears the records whichever way the switch goes, so a test neither inherits requests from the
// one before nor leaves any behind. The defaults describe a sound that does not loop and a bank
// that is resident.
inline void Reset(bool fake) {
    on = fake;
    next_id = 100;
    streams.clear();
    fade_outs.clear();
    all_stops = 0;
    auto_plays.clear();
    se_stops.clear();
    se_loop = 0;
    bank_entry = 1;
    pauses.clear();
    restarts.clear();
}

// Shared by the play and the preload wrapper, which differ only in the last argument. A null set
// or a set without a position leaves `at` false, which tells an unplaced stream from one placed at
// the origin.
inline int Add(int body, int keep, int volume, int fade, SND_3D_SET* set, bool preload) {
    Stream s{body, keep, volume, fade, preload};
    if (set && set->position) {
        s.at = true;
        // The three floats are copied, so the record stays readable after the caller's position
        // has moved on.
        std::copy(set->position, set->position + 3, s.pos);
    }
    streams[next_id] = s;
    // The id returned is the key just stored under, then the counter moves on: the first request
    // after a reset gets 100, the second 101. Clearing the map alone does not restart the
    // numbering.
    return next_id++;
}

}  // namespace FakeStreams

extern "C" {
// These names follow the linker's --wrap option: a call to a wrapped symbol goes to __wrap_ plus
// the symbol, and __real_ plus the symbol reaches the original. The symbol here is the mangled C++
// name, so the block is extern "C" to keep it from being mangled twice, and each parameter list
// must agree with the types coded in the name (seven i, the set pointer, one i).
int __real__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(int, int, int, int, int, int, int, SND_3D_SET*, int);
int __real__Z22StreamAutoPreloadPitchiiiiiiiP10SND_3D_SETi(int, int, int, int, int, int, int, SND_3D_SET*, int);
int __real__Z19StreamAutoIsPreloadi(int);
int __real__Z21StreamAutoPreloadPlayi(int);
void __real__Z17StreamAutoFadeOutii(int, int);
void __real__Z14StreamAutoFadeiii(int, int, int);
void __real__Z19StreamAutoFadePitchiii(int, int, int);
int __real__Z15StreamAutoSet3DiP10SND_3D_SET(int, SND_3D_SET*);
void __real__Z17StreamAutoAllStopv();
int __real__Z13SndSeAutoPlayjiiiP10SND_3D_SETi(uint32_t, int, int, int, SND_3D_SET*, int);
int __real__Z11SndSeIsLoopj(uint32_t);
void __real__Z13SndSeFadeStopii(int, int);
int __real__Z16SndSeBankIsEntryi(int);
void __real__Z11SndBufPausei(int);
void __real__Z13SndBufRestarti(int);

// Only number, keep, volume, fade and position are recorded; header, channel, priority and pitch
// are dropped, so no test can check them.
int __wrap__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(int body, int header, int channel, int priority, int keep,
                                                         int volume, int fade, SND_3D_SET* set, int pitch) {
    if (!FakeStreams::on)
        return __real__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(body, header, channel, priority, keep, volume, fade,
                                                                   set, pitch);
    return FakeStreams::Add(body, keep, volume, fade, set, false);
}
int __wrap__Z22StreamAutoPreloadPitchiiiiiiiP10SND_3D_SETi(int body, int header, int channel, int priority,
                                                            int keep, int volume, int fade, SND_3D_SET* set,
                                                            int pitch) {
    if (!FakeStreams::on)
        return __real__Z22StreamAutoPreloadPitchiiiiiiiP10SND_3D_SETi(body, header, channel, priority, keep, volume,
                                                                      fade, set, pitch);
    return FakeStreams::Add(body, keep, volume, fade, set, true);
}
// True only between the preload and its start: an unknown id, a stream played directly and a
// preload already started all give 0.
int __wrap__Z19StreamAutoIsPreloadi(int id) {
    if (!FakeStreams::on) return __real__Z19StreamAutoIsPreloadi(id);
    auto it = FakeStreams::streams.find(id);
    return it != FakeStreams::streams.end() && it->second.preload && !it->second.started;
}
// Starting marks the same entry instead of adding one, which lets a test tell a started preload
// from a second load. An unknown id or a stream that was not preloaded returns 0.
int __wrap__Z21StreamAutoPreloadPlayi(int id) {
    if (!FakeStreams::on) return __real__Z21StreamAutoPreloadPlayi(id);
    auto it = FakeStreams::streams.find(id);
    if (it == FakeStreams::streams.end() || !it->second.preload) return 0;
    it->second.started = true;
    return 1;
}
// Notes the id and leaves the stream in the map, so Requests goes on counting a stream that has
// been faded out.
void __wrap__Z17StreamAutoFadeOutii(int id, int frames) {
    if (!FakeStreams::on) return __real__Z17StreamAutoFadeOutii(id, frames);
    FakeStreams::fade_outs.push_back(id);
}
// The new volume applies at once and the frame count is ignored. This is the only wrapper that
// changes the volume of a stream already recorded.
void __wrap__Z14StreamAutoFadeiii(int id, int volume, int frames) {
    if (!FakeStreams::on) return __real__Z14StreamAutoFadeiii(id, volume, frames);
    auto it = FakeStreams::streams.find(id);
    if (it != FakeStreams::streams.end()) it->second.volume = volume;
}
void __wrap__Z19StreamAutoFadePitchiii(int id, int pitch, int frames) {
    if (!FakeStreams::on) __real__Z19StreamAutoFadePitchiii(id, pitch, frames);
}
int __wrap__Z15StreamAutoSet3DiP10SND_3D_SET(int id, SND_3D_SET* set) {
    if (!FakeStreams::on) return __real__Z15StreamAutoSet3DiP10SND_3D_SET(id, set);
    auto it = FakeStreams::streams.find(id);
    if (it == FakeStreams::streams.end()) return 0;
    it->second.at = true;
    std::copy(set->position, set->position + 3, it->second.pos);
    return 1;
}
// Counts the call without touching the map; the effect on the event slots has to come from the
// event code itself.
void __wrap__Z17StreamAutoAllStopv() {
    if (!FakeStreams::on) return __real__Z17StreamAutoAllStopv();
    ++FakeStreams::all_stops;
}
// Keeps the id alone, one entry per call, so the size of the list is the number of on-demand
// plays.
int __wrap__Z13SndSeAutoPlayjiiiP10SND_3D_SETi(uint32_t id, int volume, int pitch, int fade, SND_3D_SET* set, int x) {
    if (!FakeStreams::on) return __real__Z13SndSeAutoPlayjiiiP10SND_3D_SETi(id, volume, pitch, fade, set, x);
    FakeStreams::auto_plays.push_back(id);
    return 1;
}
// One answer serves for all ids: a test sets se_loop once and every sound in it loops, or none
// does.
int __wrap__Z11SndSeIsLoopj(uint32_t id) {
    return FakeStreams::on ? FakeStreams::se_loop : __real__Z11SndSeIsLoopj(id);
}
void __wrap__Z13SndSeFadeStopii(int handle, int frames) {
    if (!FakeStreams::on) return __real__Z13SndSeFadeStopii(handle, frames);
    FakeStreams::se_stops.push_back(handle);
}
int __wrap__Z16SndSeBankIsEntryi(int file) {
    return FakeStreams::on ? FakeStreams::bank_entry : __real__Z16SndSeBankIsEntryi(file);
}
void __wrap__Z11SndBufPausei(int handle) {
    if (!FakeStreams::on) return __real__Z11SndBufPausei(handle);
    FakeStreams::pauses.push_back(handle);
}
void __wrap__Z13SndBufRestarti(int handle) {
    if (!FakeStreams::on) return __real__Z13SndBufRestarti(handle);
    FakeStreams::restarts.push_back(handle);
}
}

namespace ev_macro_snd_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// A record whose arguments start at byte `at`, each {value, size}.
Bytes Rec(int op, int at, std::initializer_list<std::pair<int, int>> args) {
    // Writes into the bytes Cmd already made and never grows the record, so `at` plus the sizes
    // must fit in the length of that command.
    Bytes r = Cmd(op);
    size_t i = size_t(at);
    // Values go in low byte first, cut to their size: 4000 (0x0FA0) in two bytes becomes A0 0F,
    // and -20 becomes EC FF.
    for (auto [value, size] : args)
        for (int b = 0; b < size; ++b) r[i++] = uint8_t(uint32_t(value) >> (8 * b));
    return r;
}
// The keep flag lands in byte 1, the stream number in bytes 2 and 3, and the volume in bytes 8 and
// 9.
Bytes StreamPlay(int number, int keep, int volume = 9000) {
    return Rec(73, 1, {{keep, 1}, {number, 2}, {7, 2}, {0, 2}, {volume, 2}, {0, 2}});
}
Bytes StreamPreload(int number) { return Rec(74, 1, {{0, 1}, {number, 2}}); }
Bytes StreamStop(int number) { return Rec(75, 2, {{number, 2}, {4, 2}}); }
Bytes SoundPlay(uint32_t id) { return Rec(67, 2, {{0, 2}, {int(id), 4}}); }
// The extra leading byte makes up for starting at 1 instead of 2, so the id sits in bytes 4 to 7,
// as in the play record.
Bytes SoundStop(uint32_t id) { return Rec(68, 1, {{0, 1}, {0, 2}, {int(id), 4}}); }

class EvSndCmds : public ::testing::Test {
protected:
    void SetUp() override {
        // The fakes go on before the event system is released and set up, so stream calls made by
        // either end up in the records and not in the real player.
        FakeStreams::Reset(true);
        FakeBanks::Reset(true);
        // Every sound that is really started gets handle 7, the value the loop tests look for in
        // the slots.
        TestWindows::sound_answer = [](uint32_t) { return 7; };
        EventRelease();
        EventInit();
        PlyrSetCurrent(0);
    }
    void TearDown() override {
        EventRelease();
        // The saved stream records are cleared separately: EventMacroLoad_StreamInit would
        // otherwise start a stream kept by an earlier test.
        EvSaveStreamInit();
        TestWindows::sound_answer = nullptr;
        FakeBanks::Reset(false);
        FakeStreams::Reset(false);
        plyr_wrk[0] = PLYR_WRK{};
    }
    // Runs the script as event 5 with a closing mark and requires it to end within one frame, so a
    // command that waits fails here. EventInit is not called, which lets slots and saved records
    // carry over from one Run to the next within a test.
    static void Run(const Bytes& script) {
        ASSERT_TRUE(Install({{5, {.exec = EventJoin({script, Mark(1)})}}}));
        SetEventExeStatus(5);
        EventExe();
        ASSERT_EQ(GetEvState(5), EV_STATE_END);
    }
    // Counts requests, not streams still sounding: stopped and started entries stay in the map
    // until it is cleared.
    static int Requests(int number) {
        return int(std::count_if(FakeStreams::streams.begin(), FakeStreams::streams.end(),
                                 [&](const auto& s) { return s.second.number == number; }));
    }
};

TEST_F(EvSndCmds, APreloadIsRememberedOnceAndDroppedWhenBothSlotsAreTaken) {
    Run(EventJoin({StreamPreload(4000), StreamPreload(4000)}));
    EXPECT_EQ(Requests(4000), 1) << "already in a slot";
    EXPECT_EQ(ev_stream_ctrl[0].number, 4000);
    EXPECT_EQ(ev_stream_ctrl[0].state, EV_STREAM_PRELOADED);
    // 4000 still holds slot 0, so 4010 takes slot 1 and 4020 finds none left.
    Run(EventJoin({StreamPreload(4010), StreamPreload(4020)}));
    EXPECT_EQ(Requests(4020), 1) << "requested";
    EXPECT_EQ(ev_stream_ctrl[1].number, 4010);
    // Looks up the id by number; if 4020 was never requested, -1 remains and is not found among
    // the fade-outs.
    int dropped = -1;
    for (const auto& [id, stream] : FakeStreams::streams)
        if (stream.number == 4020) dropped = id;
    EXPECT_NE(std::find(FakeStreams::fade_outs.begin(), FakeStreams::fade_outs.end(), dropped),
              FakeStreams::fade_outs.end())
        << "not remembered, so dropped";
    // A number in neither slot answers ready, so a script that waits for it is not stuck on a
    // preload that was dropped.
    EXPECT_EQ(EvStreamIsPreload(4020), 1) << "and not waited for";
    Run(StreamPreload(4020));
    EXPECT_EQ(Requests(4020), 2) << "asked again";
}

TEST_F(EvSndCmds, APreloadedStreamStartsWithoutASecondLoadAndIsReadyOnlyBefore) {
    Run(StreamPreload(4000));
    // Taken before the play command, which empties the slot.
    const int handle = ev_stream_ctrl[0].handle;
    EXPECT_EQ(EvStreamIsPreload(4000), 1);
    Run(StreamPlay(4000, 0, 5000));
    EXPECT_EQ(Requests(4000), 1);
    EXPECT_TRUE(FakeStreams::streams[handle].started);
    // The preload was recorded with its own volume, so 5000 shows that the play command set the
    // volume on the existing stream.
    EXPECT_EQ(FakeStreams::streams[handle].volume, 5000);
    EXPECT_EQ(EvStreamIsPreload(4000), 0);
    EXPECT_EQ(ev_stream_ctrl[0].state, EV_STREAM_NONE);

    Run(StreamPlay(4100, 1));
    Run(StreamPlay(4100, 1));
    EXPECT_EQ(Requests(4100), 1) << "a kept stream in a slot plays once";
}

TEST_F(EvSndCmds, APersistentStreamPlaysAgainAfterALoadAndAStoppedOneDoesNot) {
    Run(EventJoin({StreamPlay(4000, 1, 8000), StreamPlay(4100, 0)}));
    EXPECT_EQ(ev_save_stream[0].active, 1);
    EXPECT_EQ(ev_save_stream[0].number, 4000);
    EXPECT_EQ(ev_save_stream[1].active, 0) << "not kept";
    void* block = nullptr;
    ASSERT_EQ(EvSaveStreamSaveGet(&block), 96);
    EV_SAVE_STREAM saved[2];
    // Copied out before the release and set-up below, so the restored records do not depend on
    // what those do to the live ones.
    std::memcpy(saved, block, sizeof(saved));

    // A load: the records come back, the slots are empty.
    EventRelease();
    EventInit();
    std::memcpy(ev_save_stream, saved, sizeof(saved));
    // Removes the requests made before the load, so the single one counted next can only come from
    // the restart.
    FakeStreams::streams.clear();
    EventMacroLoad_StreamInit();
    ASSERT_EQ(Requests(4000), 1);
    const auto& again = FakeStreams::streams.begin()->second;
    EXPECT_EQ(again.volume, 8000);
    // No argument StreamPlay writes is 5, so this fade belongs to the restart after a load.
    EXPECT_EQ(again.fade, 5);
    EXPECT_EQ(again.keep, 1);
    // The record must take the new id: the two plays got 100 and 101, the restart 102, and a stop
    // sent to the saved 100 would miss it.
    EXPECT_EQ(ev_save_stream[0].handle, FakeStreams::streams.begin()->first);
    EXPECT_EQ(ev_stream_ctrl[0].state, EV_STREAM_PLAYING);

    const int playing = ev_save_stream[0].handle;
    Run(StreamStop(4000));
    EXPECT_EQ(FakeStreams::fade_outs, std::vector<int>{playing});
    EXPECT_EQ(ev_stream_ctrl[0].state, EV_STREAM_NONE);
    EXPECT_EQ(ev_save_stream[0].active, 0);
    FakeStreams::streams.clear();
    EventMacroLoad_StreamInit();
    EXPECT_TRUE(FakeStreams::streams.empty());
}

TEST_F(EvSndCmds, PlacedStreamsKeepTheirObjectOrPoint) {
    plyr_wrk[0].pos[0] = 3.0f;
    plyr_wrk[0].pos[2] = -2.0f;
    // Object kind 6 takes the position from the player's work, set just above; the object kind is
    // saved beside the position kind, not just the point it gave.
    Run(Rec(79, 1, {{6, 1}, {4000, 2}, {0, 2}, {0, 2}, {9000, 2}, {1, 1}, {0, 1}, {0, 4}}));
    ASSERT_EQ(Requests(4000), 1);
    EXPECT_TRUE(FakeStreams::streams.begin()->second.at);
    EXPECT_EQ(FakeStreams::streams.begin()->second.pos[0], 3.0f);
    EXPECT_EQ(ev_save_stream[0].pos_kind, 1);
    EXPECT_EQ(ev_save_stream[0].obj_kind, 6);

    // The point is three signed 16-bit values, so -20 has to come back negative. Record 0 is held
    // by the stream above, which puts this one in record 1.
    Run(Rec(81, 1, {{1, 1}, {4100, 2}, {0, 2}, {10, 2}, {-20, 2}, {30, 2}, {0, 2}, {7000, 2}}));
    EXPECT_EQ(ev_save_stream[1].pos_kind, 2);
    EXPECT_EQ(ev_save_stream[1].point[1], -20.0f);
    EXPECT_EQ(ev_save_stream[1].volume, 7000);

    Run(Rec(79, 1, {{0, 1}, {4200, 2}, {0, 2}, {0, 2}, {9000, 2}, {1, 1}, {0, 1}, {3, 4}}));
    EXPECT_EQ(Requests(4200), 0) << "a ghost not there: nothing";
}

TEST_F(EvSndCmds, LoopingSoundsAreRememberedOnlyWhenTheirBankIsResident) {
    constexpr uint32_t kLoop = 0x02BC0003;
    FakeStreams::se_loop = 1;
    FakeStreams::bank_entry = 0;
    // Without a resident bank the play goes through SndSeAutoPlay, whose result is not kept in a
    // slot, so the stop in the same script finds nothing to act on.
    Run(EventJoin({SoundPlay(kLoop), SoundStop(kLoop)}));
    EXPECT_EQ(FakeStreams::auto_plays, std::vector<uint32_t>{kLoop});
    EXPECT_TRUE(FakeStreams::se_stops.empty()) << "played on demand: cannot be stopped";

    FakeStreams::bank_entry = 1;
    // The bank is now entered but not loaded, and both conditions are needed before a loop is
    // started and remembered.
    FakeBanks::loaded = 0;
    Run(SoundPlay(kLoop));
    EXPECT_EQ(FakeStreams::auto_plays.size(), 2u) << "still loading: on demand";

    FakeBanks::loaded = 1;
    Run(EventJoin({SoundPlay(kLoop), SoundPlay(kLoop + 1)}));
    EXPECT_EQ(ev_sound_ctrl[0].handle, 7);
    EXPECT_EQ(ev_sound_ctrl[1].id, int32_t(kLoop + 1));
    // Both slots hold handle 7, so only the id tells them apart: one stop recorded and slot 1
    // untouched show that the match is made by id.
    Run(SoundStop(kLoop));
    EXPECT_EQ(FakeStreams::se_stops, std::vector<int>{7});
    EXPECT_EQ(ev_sound_ctrl[0].handle, -1);
    EXPECT_EQ(ev_sound_ctrl[1].handle, 7) << "another id stays";
}

TEST_F(EvSndCmds, ThePauseAndRestartReachEveryRememberedLoop) {
    constexpr uint32_t kLoop = 0x02BC0003;
    FakeStreams::se_loop = 1;
    static int next;
    // Assigned apart from the declaration because a static is initialised only once; a repeated
    // run in the same process would otherwise not begin at 7.
    next = 7;
    TestWindows::sound_answer = [](uint32_t) { return next++; };
    Run(EventJoin({SoundPlay(kLoop), SoundPlay(kLoop + 1)}));
    EvSoundPause();
    EXPECT_EQ(FakeStreams::pauses, (std::vector<int>{7, 8}));
    EXPECT_TRUE(FakeStreams::restarts.empty());
    EvSoundRestart();
    EXPECT_EQ(FakeStreams::restarts, (std::vector<int>{7, 8}));
    Run(SoundStop(kLoop));
    FakeStreams::pauses.clear();
    EvSoundPause();
    EXPECT_EQ(FakeStreams::pauses, std::vector<int>{8}) << "a stopped loop is forgotten";
}

TEST_F(EvSndCmds, AllStopFreesTheSlotsAndKeepsTheRecords) {
    // The play and the preload fill both slots before command 83 runs in the same script.
    Run(EventJoin({StreamPlay(4000, 1), StreamPreload(4100), Rec(83, 1, {})}));
    EXPECT_EQ(FakeStreams::all_stops, 1);
    EXPECT_EQ(ev_stream_ctrl[0].state, EV_STREAM_NONE);
    EXPECT_EQ(ev_stream_ctrl[1].state, EV_STREAM_NONE);
    // Unlike the stop of a single stream, which clears the record, this leaves it active.
    EXPECT_EQ(ev_save_stream[0].active, 1);
}

}  // namespace ev_macro_snd_testCases
