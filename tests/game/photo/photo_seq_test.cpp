// The photo sequence: the steps each kind of photo walks, the flash and
// develop waits, the voice holding the hint, the seal burn, the end's
// bookings and the return to the phase it came from.
#include "game/effect/effect_seal_door.h"
#include "game/photo/photo_dat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/file/fileload.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_make.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "support/graph3d_layer.h"
#include "support/sound_system.h"
#include "support/system_heap.h"
#include "tools/gamedata/phf_writer.h"
#include "vantor/vantor_memory.h"

struct SND_3D_SET;

// The in-game draw and the voice stream, answered by the sequence tests
// while they run and passed through otherwise.
namespace PhotoSeqFake {
bool on = false;
std::vector<unsigned> draws;
int voice_frames = 0;  // frames the voice still plays
bool renderer = false;
}  // namespace PhotoSeqFake

extern "C" {
void __real__Z13IngameDrawSubj(unsigned flags);
int __real__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(int, int, int, int, int, int, int, SND_3D_SET*, int);
int __real__Z19StreamAutoIsPlayingi(int id);

void __wrap__Z13IngameDrawSubj(unsigned flags) {
    if (!PhotoSeqFake::on) return __real__Z13IngameDrawSubj(flags);
    PhotoSeqFake::draws.push_back(flags);
}
int __wrap__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(int body, int header, int priority, int reverb, int loop,
                                                        int volume, int fade, SND_3D_SET* set, int pitch) {
    if (!PhotoSeqFake::on)
        return __real__Z19StreamAutoPlayPitchiiiiiiiP10SND_3D_SETi(body, header, priority, reverb, loop, volume, fade,
                                                                    set, pitch);
    return body == 4035 ? 7 : -1;
}
int __wrap__Z19StreamAutoIsPlayingi(int id) {
    if (!PhotoSeqFake::on) return __real__Z19StreamAutoIsPlayingi(id);
    return id == 7 && PhotoSeqFake::voice_frames-- > 0 ? 1 : 0;
}
// The screen copies read nothing back unless a case turns the renderer on:
// only a child started for a device case does (the renderer would start for
// the whole process).
void __real_Vantor_RendererCaptureGsBlock(int32_t gs_addr, int32_t source_addr, int32_t width, int32_t height);
int32_t __real_Vantor_RendererReadbackScreen(uint8_t* buffer, int32_t stride, int32_t x, int32_t y, int32_t w,
                                             int32_t h, int32_t out_w, int32_t out_h);
void __wrap_Vantor_RendererCaptureGsBlock(int32_t gs_addr, int32_t source_addr, int32_t width, int32_t height) {
    if (PhotoSeqFake::renderer) __real_Vantor_RendererCaptureGsBlock(gs_addr, source_addr, width, height);
}
int32_t __wrap_Vantor_RendererReadbackScreen(uint8_t* buffer, int32_t stride, int32_t x, int32_t y, int32_t w,
                                             int32_t h, int32_t out_w, int32_t out_h) {
    if (!PhotoSeqFake::renderer) return 0;
    return __real_Vantor_RendererReadbackScreen(buffer, stride, x, y, w, h, out_w, out_h);
}
}

namespace PhotoSeqCases {

// The hint picture of subject 5 (no message); subject 3's stays absent.
constexpr int kHintFile = 1746;
TestSound::System hint_files([](TestSound::DataSet& set) { set.Add(kHintFile, TestPhf::RampTexture()); });

struct SeqRun {
    std::vector<int> path;   // the steps in the order first run
    std::vector<int> steps;  // the step of every frame
    int frames = 0;
    int FramesIn(int step) const {
        int n = 0;
        for (int s : steps) n += s == step;
        return n;
    }
};

class Sequence : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        TestData::StartGraph3d();  // the end step runs the finder camera
        PhotoSeqFake::on = true;
        PhotoSeqFake::draws.clear();
        PhotoSeqFake::voice_frames = 0;
        LockTblInit();
        PhotoObjInit();
        std::memset(static_cast<void*>(&plyr_wrk[0]), 0, sizeof plyr_wrk[0]);
        PlyrSetCurrent(0);
        GetGPhaseCtrl()->request = -1;
        GetGPhaseCtrl()->current = 45;
        def.Init();
        def.kind = 1;
        def.slot = 3;
    }
    void TearDown() override {
        PhotoSeqFake::on = false;
        DevelopFilmInit();
        PhotoObjInit();
        GetGPhaseCtrl()->request = -1;
        GetGPhaseCtrl()->current = -1;
    }
    // With `effects` the seal-door burn steps each frame, as the effect pass
    // steps it.
    SeqRun Play(int limit = 600, bool effects = false) {
        PhotoSeqReset();
        PhotoSeqStart(&def);
        EXPECT_EQ(eff_wrk.story_scr_on, 0u) << "story screen effects held";
        init_Story_Photo();
        EXPECT_EQ(eff_wrk.photo_seq, 1u);
        SeqRun r;
        for (; r.frames < limit; ++r.frames) {
            const int step = photo_wrk.step;
            if (r.path.empty() || r.path.back() != step) r.path.push_back(step);
            r.steps.push_back(step);
            // The hint picture's load takes its time on the file thread.
            if (step == 4) {
                EXPECT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() != 0; }));
            }
            ++GetSysWrk()->frame_count;
            if (one_Story_Photo()) {
                ++r.frames;
                break;
            }
            if (effects) EffSealDoorBurnStep();
        }
        return r;
    }
    PHOTO_WRK_DEF def{};
};

TEST_F(Sequence, APlainPhotoWalksItsStepsCapturesIntoItsSlotAndReturns) {
    std::memset(Vantor_GetHostPointer(PHOTO_SLOT_ADDR + 3 * PHOTO_SLOT_SIZE), 0xA5, 8);
    const SeqRun r = Play();
    EXPECT_EQ(r.path, (std::vector<int>{0, 1, 3, 7, 13, 14}));
    EXPECT_EQ(r.FramesIn(14), 11) << "ends 11 frames after the capture";
    EXPECT_EQ(r.FramesIn(7), 61) << "no battle: the develop waits 60 frames";
    EXPECT_EQ(GetGPhaseCtrl()->request, 45) << "back to the phase it was entered from";
    EXPECT_EQ(IsLockTblCnt(13), 0) << "lock 13 held from the subject step to the end";
    EXPECT_EQ(eff_wrk.photo_seq, 0u);
    EXPECT_EQ(eff_wrk.story_scr_on, 1u);
    int32_t method;
    std::memcpy(&method, Vantor_GetHostPointer(PHOTO_SLOT_ADDR + 3 * PHOTO_SLOT_SIZE + 4), 4);
    EXPECT_NE(method, int32_t(0xA5A5A5A5)) << "slot 3 received the capture";
    // The in-game draw: the subject and flash steps keep the scene, the end
    // draws everything, the develop steps nothing.
    ASSERT_GE(PhotoSeqFake::draws.size(), 3u);
    EXPECT_EQ(PhotoSeqFake::draws[0], 0x2000u);
    EXPECT_EQ(PhotoSeqFake::draws[1], 0x2000u);
    EXPECT_EQ(PhotoSeqFake::draws.size(), 2u + 11u);
    EXPECT_EQ(PhotoSeqFake::draws.back(), 0u);
}

TEST_F(Sequence, TheBattleFlagShortensTheFlashAndTheDevelop) {
    plyr_wrk[0].flags = PLYR_FLG_BATTLE;
    EXPECT_EQ(Play().FramesIn(7), 21);
}

TEST_F(Sequence, SpecialFurnitureShowsItsSubjectWithoutAHintAndBooksIt) {
    def.kind = 2;
    def.AddHint(5);  // no message, no voice
    const SeqRun r = Play();
    EXPECT_EQ(r.path, (std::vector<int>{0, 1, 2, 3, 7, 8, 9, 13, 14}));
    EXPECT_EQ(r.FramesIn(9), 51) << "no message: 50 frames";
    EXPECT_EQ(PhotoObjIsPhotographed(5), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 45);
}

TEST_F(Sequence, ALongVoiceHoldsTheHintStep) {
    def.kind = 2;
    def.AddHint(1);  // voice 4035
    PhotoSeqFake::voice_frames = 80;
    const SeqRun r = Play(200);
    ASSERT_GE(r.path.size(), 6u);
    EXPECT_EQ(r.path[5], 8);
    EXPECT_EQ(r.FramesIn(8), 50 + 81) << "held while the voice plays, then on to the message";
}

TEST_F(Sequence, TheSealBurnFollowsTheCapture) {
    def.seal_burn = 1;
    const SeqRun r = Play(600, true);
    EXPECT_EQ(r.path, (std::vector<int>{0, 1, 3, 7, 13, 11, 12, 14}));
    EXPECT_EQ(r.FramesIn(11), 11);
    EXPECT_EQ(r.FramesIn(12), 150) << "the burn's 150 steps, the first in the frame that loads it";
    EXPECT_EQ(SealDoorBurnCtrl.state, 0);
}

TEST_F(Sequence, AHintIsLoadedThenShownAfterTheDevelop) {
    ASSERT_TRUE(hint_files.Start());
    def.AddHint(5);
    const SeqRun r = Play();
    EXPECT_EQ(r.path, (std::vector<int>{0, 4, 5, 6, 7, 8, 9, 10, 13, 14}));
    EXPECT_EQ(r.FramesIn(8), 51) << "the hint fades in over 50 frames";
    EXPECT_EQ(PhotoObjIsPhotographed(5), 1);
    EXPECT_EQ(photo_wrk.hint, nullptr) << "the picture is freed at the end";
    EXPECT_EQ(GetGPhaseCtrl()->request, 45);
}

TEST_F(Sequence, AnAbsentHintFileTakesThePlainPath) {
    def.AddHint(3);  // its hint file is not on the (empty) disc
    const SeqRun r = Play();
    EXPECT_EQ(r.path, (std::vector<int>{0, 1, 3, 7, 13, 14}));
    EXPECT_EQ(photo_wrk.hint, nullptr);
    EXPECT_EQ(PhotoObjIsPhotographed(3), 1);
    EXPECT_NE(DevelopFilmGetState(0), DEVELOP_NONE) << "its special film was booked";
}

TEST(PhotoSeq, HintAlphaFadesInAndOut) {
    struct Case {
        int mode, wait, alpha;
    } cases[] = {{0, 60, 128}, {0, 50, 0}, {0, 25, 64}, {0, 0, 128}, {1, 10, 128},
                 {2, 50, 128}, {2, 25, 64}, {2, 0, 0},   {3, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PhotoHintAlpha(c.mode, c.wait, 128), c.alpha) << c.mode << " " << c.wait;
}

}  // namespace PhotoSeqCases
