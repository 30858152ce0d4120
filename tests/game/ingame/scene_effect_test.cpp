// Scene effect scripts over written effect data: the timed screen filters
// and their interpolated values, the removals, frames skipped by the PAL
// step, model fades, texture frames, part deformation, the vibration table
// with its rumble (movies only on the final frame), and data whose index,
// lists or requests leave the file.
#include "game/ingame/scene_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/scene.h"
#include "game/outgame/option.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/scene_writer.h"
#include "support/system_heap.h"
#include "vantor/vantor_haptics.h"

namespace SceneEffectCases {

using TestData::Bytes;
using TestData::SceneEffectData;
using TestData::SceneEffectSpec;

// The tests build small effect files, step a scene slot through them frame by frame and read the
// outcome from the effect slots, the model fields, the pad state and the effect counters. Requests
// start on their list's frame, and timed ones stay as entries that are evaluated again on later
// calls. The player remembers the last frame it handled, so replaying data needs a fresh
// SceneEffectInit and, for slot playback, a frame number set back. Rumble cues are caught by a
// wrapper and collected in one shared list, which tests clear between steps.
struct Cue {
    int cue;
    float strength;
};
std::vector<Cue> cues;

}  // namespace SceneEffectCases

// Records the rumble cues (the scene effects raise them through the game's
// cue, which passes them on while vibration is on).
extern "C" void __real_Vantor_HapticsCue(int cue, float strength);
// With the linker's symbol wrapping, calls to the cue land here and the __real_ name reaches the
// wrapped function. The cue is noted first and then passed on, so its normal effect still happens.
extern "C" void __wrap_Vantor_HapticsCue(int cue, float strength) {
    SceneEffectCases::cues.push_back({cue, strength});
    __real_Vantor_HapticsCue(cue, strength);
}

namespace SceneEffectCases {

class SceneEffect : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ingame_draw_flags = 0;
        InitEffects();
        slot = new SCENE_CTRL;
        // Zeroing the slot leaves its model pointers null, so TearDown can delete the whole array
        // even when a test adds no characters.
        std::memset(static_cast<void*>(slot), 0, sizeof *slot);
        // Zero would be a valid room number, so both rooms are set to -1 after the clear.
        slot->room = slot->sub_room = -1;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        GetOptionWrk()->vibration = 1;
        pad_wrk[0].small_motor_frames = pad_wrk[0].large_motor_frames = pad_wrk[0].large_motor_level = 0;
        cues.clear();
        SceneEffectInit(0);
    }
    void TearDown() override {
        // The effects are ended while the slot and its models still exist; the models go next and
        // the slot that holds them last.
        SceneEffectEnd();
        for (SCN_MDL& m : slot->mdl) delete m.mdl;
        delete slot;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    }
    // Character models by scene model number, in slots 0...
    void Characters(std::initializer_list<int> numbers) {
        for (int n : numbers) {
            // Appends at man_num, so a second call would continue after the models of the first.
            // Tests rely on this order when they index slot->mdl.
            SCN_MDL& m = slot->mdl[slot->man_num++];
            m.mdl = new SceneModel();
            m.number = int16_t(n);
            m.kind = SCN_MDL_CHR;
            m.alpha = 128;
            m.tex_frame = -1;
        }
    }
    void Frame(const Bytes& data, int frame) {
        // Only the frame number is set, without running the scene track. A jump of more than one
        // frame therefore looks to the effects like skipped frames.
        slot->fod.frame = frame;
        SceneEffectMain(slot, data.data(), uint32_t(data.size()));
    }
    static const EFFECT_CONT* Screen(int type) { return EffectGetScreenCont(type); }

    SCENE_CTRL* slot = nullptr;
};

// One timed request from frame 1, read at frame 5 (t = 0.5 for a duration
// of 8): the screen filter it asks for every frame with interpolated values.
struct TimedCase {
    const char* name;
    std::vector<int16_t> request;
    // The effect type expected in the screen slot. It is not the request's first number: handler
    // 3, for example, fills type 2.
    int type;
    std::vector<int> bytes;  // dat_b[2], dat_b[3], ...
    float f0, f1;            // dat_f as floats (dither) or unsigned (blur)
};

TEST_F(SceneEffect, TimedFiltersAreAskedForEveryFrameWithInterpolatedValues) {
    // Halfway, each start and end pair gives its mean: the dither's 100 and 200 give 150 and its
    // 10 and 30 give 20, while its 5, 54 and 18 are passed through unchanged. The negative's 0 and
    // 128 give the 64 that is read through a pointer below.
    const TimedCase cases[] = {
        {"dither", {3, 5, 10, 30, 100, 200, 54, 18, 8, 0}, 2, {5, 54, 18}, 150.0f, 20.0f},
        {"blur", {4, 1, 0, 0, 100, 300, 10, 30, 8, 0}, 3, {1, 188}, 200, 20},
        {"deform", {5, 7, 10, 30, 8, 0}, 4, {7, 20}, 0, 0},
        {"focus", {6, 40, 80, 8}, 5, {60}, 0, 0},
        {"contrast kind 3", {7, 3, 0, 100, 50, 150, 8, 0}, 12, {50, 100}, 0, 0},
        {"negative", {8, 10, 30, 100, 200, 0, 128, 8}, 10, {20, 150}, 0, 0},
        {"fade frame", {9, 0, 64, 8}, 7, {32}, 0, 0},
    };
    for (const TimedCase& c : cases) {
        // The cases share one slot, and each starts again at frame 1, so the running entries and
        // the effect slots are both reset. Otherwise the count of one entry at the end would
        // include earlier cases.
        SceneEffectInit(0);
        InitEffects();
        const Bytes data = SceneEffectData({.frames = {{1, {c.request}}}});
        for (int f = 1; f <= 5; ++f) Frame(data, f);
        const EFFECT_CONT* s = Screen(c.type);
        ASSERT_EQ(s->eff_type, c.type) << c.name;
        // The filter is asked for one frame at a time, so it lasts only as long as the entry keeps
        // renewing it.
        EXPECT_EQ(s->req_flags, EFF_REQ_ONE_FRAME) << c.name;
        for (size_t k = 0; k < c.bytes.size(); ++k) EXPECT_EQ(s->dat_b[2 + k], c.bytes[k]) << c.name << " byte " << k;
        if (c.type == 2) {
            EXPECT_FLOAT_EQ(s->dat_f[0], c.f0) << c.name;
            EXPECT_FLOAT_EQ(s->dat_f[1], c.f1) << c.name;
        }
        if (c.type == 3) {
            EXPECT_EQ(s->dat_f_u[0], uint32_t(c.f0)) << c.name;
            EXPECT_EQ(s->dat_f_u[1], uint32_t(c.f1)) << c.name;
            EXPECT_FLOAT_EQ(s->fval[0], 320.0f);
        }
        if (c.type == 10) {
            // The slot holds an address here and not a value, so the memory it points to must stay
            // valid while the request is in use.
            EXPECT_EQ(*static_cast<const uint8_t*>(s->pnt[0]), 64) << "the negative's alpha by address";
        }
        // Past the end the end values hold.
        for (int f = 6; f <= 20; ++f) Frame(data, f);
        if (c.type == 5) {
            // The focus runs from frame 1 to 9, so by frame 20 it has long been at its end value
            // of 80.
            EXPECT_EQ(Screen(5)->dat_b[2], 80);
        }
        // Reaching the end value does not remove the entry; it stays and keeps asking for its
        // filter.
        EXPECT_EQ(SceneEffectStatGet().timed, 1) << c.name;
    }
}

TEST_F(SceneEffect, RequestsReplaceAndRemoveRunningEntries) {
    // The second number of a contrast request is its kind, and the kinds that add an entry show up
    // as types 11 (kind 2), 12 (kind 3) and 13 (kind 4). For a dither the second number switches
    // it on or off.
    const Bytes data = SceneEffectData({.frames = {
                                            {1, {{3, 1, 0, 0, 0, 0, 0, 0, 4, 0}, {7, 2, 0, 0, 0, 0, 4, 0}}},
                                            {2, {{7, 4, 0, 0, 0, 0, 4, 0}}},
                                            {3, {{3, 0, 0, 0, 0, 0, 0, 0, 4, 0}}},
                                            {4, {{7, 3, 0, 0, 0, 0, 4, 0}, {9, 0, 0, 4}, {9, 0, 0, 4}}},
                                            {5, {{1, 9}, {1, 13}, {13, 0}}},
                                            {6, {{7, 1, 0, 0, 0, 0, 4, 0}}},
                                        }});
    Frame(data, 1);
    SCENE_EFFECT_STAT s = SceneEffectStatGet();
    ASSERT_EQ(s.timed, 2);
    EXPECT_EQ(s.timed_types[0], 2);
    EXPECT_EQ(s.timed_types[1], 11);
    Frame(data, 2);
    s = SceneEffectStatGet();
    ASSERT_EQ(s.timed, 2);
    EXPECT_EQ(s.timed_types[1], 13) << "a contrast replaces the one of another kind";
    Frame(data, 3);
    s = SceneEffectStatGet();
    ASSERT_EQ(s.timed, 1) << "a dither with on 0 removes the running one and adds none";
    EXPECT_EQ(s.timed_types[0], 13);
    Frame(data, 4);
    s = SceneEffectStatGet();
    ASSERT_EQ(s.timed, 2) << "a contrast of kind 3 removes all three kinds first; a second fade frame replaces";
    EXPECT_EQ(s.timed_types[0], 12);
    EXPECT_EQ(s.timed_types[1], 7);
    // The {1, 9} request stops handler 9, the fade frame, and leaves the contrast running. {1, 13}
    // and {13, 0} both act on the flare, so their order within the list decides the result.
    Frame(data, 5);
    EXPECT_EQ(SceneEffectStatGet().timed, 1) << "switched off by handler number";
    EXPECT_EQ(SceneEffectLenzFlareFlgGet(), 1) << "13 switches the flare off, then on";
    Frame(data, 6);
    EXPECT_EQ(SceneEffectStatGet().timed, 0) << "a contrast of kind 1 only removes";
}

TEST_F(SceneEffect, FramesSkippedByThePalStepStillRunTheirListsInOrder) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    // The lists are given out of frame order on purpose: the expected order of the entries follows
    // the frame numbers, not the order in which the lists were written.
    const Bytes data = SceneEffectData({.frames = {{4, {{3, 1, 0, 0, 0, 0, 0, 0, 4, 0}}},
                                                   {5, {{4, 1, 0, 0, 0, 0, 0, 0, 4, 0}}},
                                                   {3, {{6, 1, 1, 1}}}}});
    Frame(data, 3);
    ASSERT_EQ(SceneEffectStatGet().timed, 1);
    // Frame 4 is never asked for. Its dither still has to start, and before the blur of frame 5,
    // which the order of the types shows.
    Frame(data, 5);
    const SCENE_EFFECT_STAT s = SceneEffectStatGet();
    ASSERT_EQ(s.timed, 3);
    EXPECT_EQ(s.timed_types[1], 2);
    EXPECT_EQ(s.timed_types[2], 3);
    EXPECT_EQ(s.last_frame, 5);
    // A movie's frame is taken x 1.2: frames 3 to 5 of the movie are 3 to 6.
    SceneEffectInit(0);
    SceneMovieEffectMain(3, data.data(), uint32_t(data.size()));
    SceneMovieEffectMain(5, data.data(), uint32_t(data.size()));
    EXPECT_EQ(SceneEffectStatGet().timed, 3);
    // 5 x 1.2 = 6, so the remembered frame is in scene frames and not in the movie's own count.
    EXPECT_EQ(SceneEffectStatGet().last_frame, 6);
}

TEST_F(SceneEffect, ModelFadesPickTheIndexedMatchOrEveryMatch) {
    Characters({12, 7, 12, 12});
    // From frame 1: number 12, index 1, 128 -> 0 over 4; then index -1 to 40
    // at once.
    const Bytes data = SceneEffectData({.frames = {{1, {{11, 0, 12, 1, 128, 0, 4, 0}}}, {10, {{11, 0, 12, -1, 0, 40, 0, 0}}}}});
    Frame(data, 1);
    Frame(data, 3);
    // Halfway through the four frames, 128 has dropped to 64. The value is in the low byte and the
    // top bit is a mark, so the two are checked apart.
    EXPECT_EQ(slot->mdl[2].alpha & 0xFF, 64u);
    EXPECT_NE(slot->mdl[2].alpha & 0x80000000u, 0u) << "marked changed";
    // Compared without the mask: a model that no fade touches must not get the mark either.
    EXPECT_EQ(slot->mdl[0].alpha, 128u);
    EXPECT_EQ(slot->mdl[3].alpha, 128u);
    Frame(data, 9);
    EXPECT_EQ(slot->mdl[2].alpha & 0xFF, 0u);
    Frame(data, 10);
    for (int k : {0, 2, 3}) EXPECT_EQ(slot->mdl[k].alpha & 0xFF, 40u) << k;
    EXPECT_EQ(slot->mdl[1].alpha, 128u) << "another number";
}

TEST_F(SceneEffect, TextureFramesEaseInAndAFrameOutsideTheRangeIsLeft) {
    Characters({5, 6});
    // Number 5: 0 -> 100 over 10 frames; number 6: at once to 129, then 128.
    const Bytes data = SceneEffectData(
        {.frames = {{1, {{27, 5, 0, 0, 100, 10}, {27, 6, 0, 0, 129, 0}}}, {2, {{27, 6, 0, 0, 128, 0}}}}});
    Frame(data, 1);
    EXPECT_EQ(slot->mdl[0].tex_frame, 0);
    EXPECT_EQ(slot->mdl[1].tex_frame, -1) << "129 leaves the frame";
    Frame(data, 2);
    EXPECT_EQ(slot->mdl[1].tex_frame, 128);
    // Five of the ten frames have passed, so the sine is taken at half of a quarter turn: 100 x
    // 0.707 = 70.7, stored as 70.
    Frame(data, 6);
    EXPECT_EQ(slot->mdl[0].tex_frame, 70) << "100 x sin(pi/4), truncated";
    Frame(data, 11);
    EXPECT_EQ(slot->mdl[0].tex_frame, 100);
    // An ease to 200 leaves the frame from where it passes 128.
    const Bytes high = SceneEffectData({.frames = {{12, {{27, 5, 0, 0, 200, 10}}}}});
    // On the same sine curve, frame 16 gives 200 x sin(36°) = 117 and frame 17 gives 141, which is
    // above 128. From there on the model keeps its 117, so the checks below allow a span above 100
    // and up to 128.
    for (int f = 12; f <= 22; ++f) Frame(high, f);
    EXPECT_LE(slot->mdl[0].tex_frame, 128);
    EXPECT_GT(slot->mdl[0].tex_frame, 100);
}

TEST_F(SceneEffect, PartDeformationIsRefreshedAfterTheFrames) {
    Characters({3});
    // The last number is the duration, so frame 3 is halfway. Some values are written in
    // hundredths: 100 and 300 meet at 200, which is read back as 2.0, and 400 and 800 meet at 600,
    // read back as 6.0. The pair 2 and 6 is in whole units and gives 4.
    std::vector<int16_t> req = {12, 3, 0, 9, 100, 300, 50, 50, 2, 6, 0, 0, 0, 0, 400, 800, 0, 4};
    const Bytes data = SceneEffectData({.frames = {{1, {req}}, {4, {{20, 3, 0, 0}}}}});
    Frame(data, 1);
    Frame(data, 3);
    ASSERT_EQ(SceneEffectStatGet().pdeforms, 1);
    const EFFECT_CONT* s = nullptr;
    // The test does not rely on which model slot the request received, so it searches them by
    // type. The null check after it stops the test before the pointer is used.
    for (int n = 0; n < EFF_WORLD_SLOTS; ++n)
        if (EffectGetModelCont(n)->eff_type == 22) s = EffectGetModelCont(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dat_b[2], 9);
    EXPECT_EQ(s->dat_l, 4u) << "C at t = 0.5";
    EXPECT_FLOAT_EQ(s->dat_f[0], 2.0f);
    EXPECT_FLOAT_EQ(s->dat_f[1], 0.5f);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(s->pnt[2]), 6.0f) << "X by address";
    EXPECT_EQ(s->tail_b[0], 128);
    Frame(data, 4);
    EXPECT_EQ(SceneEffectStatGet().pdeforms, 0) << "removed by number and index";
}

TEST_F(SceneEffect, VibrationRumblesByStrengthOrOnOffAndMoviesOnlyOnTheFinalFrame) {
    // Frames 2..5: two pulse frames, one pause frame, strength 102, level
    // mode; frame 3..4 on/off mode.
    const Bytes data = SceneEffectData({.vibrations = {{2, 6, 1, 2, 102, 1}, {3, 5, 0, 5, 255, 0}}});
    Frame(data, 1);
    EXPECT_TRUE(cues.empty());
    Frame(data, 2);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].cue, VANTOR_CUE_SCENE);
    // In level mode the strength is scaled by the byte range, 102 / 255 = 0.4, while the pad
    // receives the unscaled 102.
    EXPECT_FLOAT_EQ(cues[0].strength, 0.4f);
    EXPECT_EQ(pad_wrk[0].large_motor_level, 102);
    EXPECT_EQ(pad_wrk[0].large_motor_frames, 1);
    Frame(data, 3);
    // Two more cues were added on this frame: the second pulse of the first entry, then the start
    // of the second. The on/off entry gives a fixed 0.6 whatever its strength field says, here
    // 255.
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_FLOAT_EQ(cues[2].strength, 0.6f) << "on/off vibration";
    EXPECT_EQ(pad_wrk[0].small_motor_frames, 1);
    cues.clear();
    Frame(data, 4);  // the first entry pauses
    EXPECT_EQ(cues.size(), 1u);
    cues.clear();
    Frame(data, 5);  // reloaded after its pause
    // The second entry ended before frame 5, so this one cue belongs to the first entry.
    EXPECT_EQ(cues.size(), 1u);

    // With vibration off the pad is left alone and no cue passes.
    GetOptionWrk()->vibration = 0;
    // Cleared first, since the earlier frames left a value here and an unwanted write would not be
    // noticed otherwise.
    pad_wrk[0].large_motor_frames = 0;
    cues.clear();
    SceneEffectInit(0);
    // The slot frame goes back to 0 along with the reset, so that frame 2 lies ahead again and its
    // vibration entry would start if vibration were on.
    slot->fod.frame = 0;
    Frame(data, 2);
    EXPECT_TRUE(cues.empty());
    EXPECT_EQ(pad_wrk[0].large_motor_frames, 0);
    GetOptionWrk()->vibration = 1;

    // A movie steps its entries without rumbling and rumbles for the final
    // frame of the call only.
    SceneEffectInit(0);
    cues.clear();
    SceneMovieEffectMain(3, data.data(), uint32_t(data.size()));
    ASSERT_EQ(cues.size(), 1u) << "the first entry spent its pulses on frames 2 and 3";
    EXPECT_FLOAT_EQ(cues[0].strength, 0.6f);
    cues.clear();
    SceneMovieEffectMain(4, data.data(), uint32_t(data.size()));
    EXPECT_EQ(cues.size(), 2u) << "the first entry reloaded after its pause";
}

TEST_F(SceneEffect, DataOutsideItsFileIsRefusedOrEndsTheList) {
    Characters({1});
    const std::vector<int16_t> dither = {3, 1, 0, 0, 0, 0, 0, 0, 4, 0};
    struct Broken {
        const char* name;
        Bytes data;
        int timed;  // entries left after frames 1 and 2
    };
    Bytes index_out = SceneEffectData({.frames = {{1, {dither}}}});
    // The bytes patched here belong to the header: the frame count is at 0, the offset of the
    // frame index at 4 and the offset of the vibration table at 8. This one moves the index beyond
    // the end of the small file.
    index_out[4] = 0xF0;
    Bytes count_big = SceneEffectData({.frames = {{1, {dither}}}});
    // 64 index entries of 8 bytes need 512 bytes, more than the file holds, so the whole index is
    // refused and even its valid first entry is not run.
    count_big[0] = 0x40;
    Bytes list_out = SceneEffectData({.frames = {{1, {dither}}, {2, {dither}}}});
    // Index entries start at byte 12 and hold a frame number and a list offset of four bytes each.
    // The second entry begins at 12 + 8 = 20 and its offset at 24. Frame 1's list is intact, so
    // one entry is still expected.
    list_out[12 + 12] = 0xFF;  // frame 2's list offset
    list_out[12 + 13] = 0xFF;
    Bytes cut = SceneEffectData({.frames = {{1, {{13, 0}, dither}}}});
    // Header 12, one index entry 8, the complete {13, 0} request 4, then 6 of the dither's 20
    // bytes. The first request can run and the dither must not be read.
    cut.resize(12 + 8 + 4 + 6);  // the dither runs past the end
    const Broken cases[] = {
        {"index outside", index_out, 0},
        {"count too large", count_big, 0},
        {"a list outside", list_out, 1},
        {"handler 30", SceneEffectData({.frames = {{1, {{30, 0}, dither}}}}), 0},
        {"handler -1", SceneEffectData({.frames = {{1, {{-1}, dither}}}}), 0},
        {"header only", Bytes(8, 0), 0},
        {"noise", Bytes(64, 7), 0},
        {"request past the end", cut, 0},
    };
    for (const Broken& c : cases) {
        SceneEffectInit(0);
        slot->fod.frame = 0;
        Frame(c.data, 1);
        Frame(c.data, 2);
        EXPECT_EQ(SceneEffectStatGet().timed, c.timed) << c.name;
        // The movie path reads the same broken data. There is no value to compare; the call just
        // has to return.
        SceneMovieEffectMain(3, c.data.data(), uint32_t(c.data.size()));
    }
    // Reads the state left by the last case, the cut file, which is the one case with a flare
    // request. A case added after it would make this check test something else.
    EXPECT_EQ(SceneEffectLenzFlareFlgGet(), 1) << "requests before a cut-off one still ran";
    // A vibration table offset outside the file adds nothing.
    Bytes vib = SceneEffectData({.vibrations = {{1, 9, 0, 9, 200, 1}}});
    vib[8] = 0xFF;
    SceneEffectInit(0);
    SceneEffectVibrationReq(vib.data(), uint32_t(vib.size()), 1);
    EXPECT_EQ(SceneEffectStatGet().vibrations, 0);
    // No data at all must simply return.
    SceneEffectVibrationReq(nullptr, 0, 1);
}

TEST_F(SceneEffect, TheEndFreesEverythingAndSwitchesTheTintOff) {
    Characters({2});
    const Bytes data = SceneEffectData({.frames = {{1, {{2, 1}, {10, 77}, {25, 10, 20, 30, 90, 0}, {22, 2}}}}});
    Frame(data, 1);
    // The effects are first shown to be active, so that the zeros after SceneEffectEnd prove a
    // removal and not a request that never started.
    EXPECT_EQ(Screen(1)->eff_type, 1) << "focus depth kept as a slot";
    EXPECT_EQ(Screen(6)->dat_b[2], 77) << "overlap";
    EXPECT_EQ(Screen(16)->eff_type, 16) << "the filters' switch from the start";
    EXPECT_EQ(screen_flash.alpha, 90);
    EXPECT_EQ(SceneEffectStatGet().hazes, 1);
    // TearDown calls this a second time, so ending effects that have already ended has to be
    // harmless.
    SceneEffectEnd();
    EXPECT_EQ(Screen(1)->eff_type, 0);
    EXPECT_EQ(Screen(6)->eff_type, 0);
    EXPECT_EQ(Screen(16)->eff_type, 0);
    EXPECT_EQ(screen_flash.alpha, 0);
    const SCENE_EFFECT_STAT s = SceneEffectStatGet();
    // The counters are never negative, so a sum of 0 means that each one is 0.
    EXPECT_EQ(s.timed + s.hazes + s.fades + s.pdeforms + s.vibrations + s.tex_frames, 0);
}

}  // namespace SceneEffectCases
