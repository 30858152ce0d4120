// The story's scene and movie phases driven by the phase controller from a
// stand-in play phase: a real-time scene goes 39 -> 66 -> 89 and a movie
// 39 -> 67 -> 90, each back to play; a missing scene file returns at once;
// the locks a scene raises end as they were found; a skip press ends a
// scene only after its fifteenth frame; a stream channel still busy after
// 900 frames is stopped before a movie; the end of a scene gives back the
// world side, the room and monochrome drawing; characters draw nearest
// first.
#include "game/ingame/story_movie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/file/file_cache.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/graph3d/gra3d.h"
#include "game/effect/effect_flash.h"
#include "game/map/MapLoad.h"
#include "game/ingame/movie.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_play.h"
#include "game/mpeg/playpss.h"
#include "game/sound/snd_stream.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/libmpeg.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"
#include "support/movie_fixture.h"
#include "support/phase_handlers.h"
#include "support/scene_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_renderer.h"

namespace StorySceneMovieCases {

using namespace TestData;

constexpr int kPlay = 32;
constexpr int kMovieScene = 0, kRealScene = 12, kMissingScene = 4;
constexpr uint64_t kPeriod = 33366667;
constexpr int kLocks[] = {6, 11, 13, 25};

uint64_t now_ns = 7000000000;
uint64_t Clock() { return now_ns; }

// A real-time scene of `frames` recorded frames in a room the map does not
// know (its rooms stay as they are).
Bytes RealScene(int frames) {
    ScenePackSpec p;
    p.head.room = "xx";
    p.camera.records.resize(size_t(frames));
    return ScenePackage(p);
}

Bytes MovieFile() {
    std::vector<int16_t> left(4800), right(4800);
    for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = int16_t((i % 64) * 100);
    return TestMovie::PackProgramStream(TestMovie::EncodeVideo(TestMovie::MakePictures(320, 224, 6)),
                                        TestMovie::SoundTrack(left, right));
}

TestSound::System scene_files([](TestSound::DataSet& set) {
    set.Add(2427 + 3 * kMovieScene, MovieFile());
    set.Add(2429 + 3 * kMovieScene, SceneEffectData({.frames = {{2, {{6, 10, 20, 4}}}}}));
    set.Add(2427 + 3 * kRealScene, RealScene(40));
    playPssInit();
});

// The play phase: asks for phase 39 once when told to, counts its frames.
bool ask = false;
int play_frames = 0;
int OnePlay() {
    ++play_frames;
    if (!ask) return 0;
    ask = false;
    GetGPhaseCtrl()->SetNext(39, 0);
    return 1;
}

class StorySceneMovie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
        StartGraph3d();
        model_collision_set.Init();
        ingame_draw_flags = 0;
        InitEffects();
        MapNoRooms();
        SceneWrkClear();
        title_start_flg = TITLE_START_FLG{};
        ingame_wrk = INGAME_WRK{};
        VantorMpegTest::SetClock(Clock);
        VantorRendererTest::StartWithoutDevice();
        MovieSetRetryWait(nullptr);
        MovieReqInit();
        saved = TestPhases::Swap(kPlay, {nullptr, pre_func[kPlay], OnePlay, after_func[kPlay], nullptr});
        GetGPhaseTree()->Init(gphase_tree_def);
        GetGPhaseCtrl()->Init();
        GetGPhaseCtrl()->SetNext(kPlay, 0);
        GetGPhaseCtrl()->Change();
        Frame();
        ASSERT_EQ(Leaf(), kPlay);
    }
    void TearDown() override {
        GetGPhaseCtrl()->Term();
        TestPhases::Swap(kPlay, saved);
        EndMovie();
        SceneWrkRelease();
        MovieSetRetryWait(Vantor_Sleep);
        VantorMpegTest::SetClock(nullptr);
        MapNoRooms();
        MovieReqInit();
        pad_wrk[0].pressed = 0;
    }
    static int Leaf() { return GPhaseLeaf() != nullptr ? GPhaseLeaf()->phase : -1; }
    static void Frame() {
        Vantor_RendererBeginFrame();
        file_cache.PollAll();
        GetGPhaseCtrl()->Main();
        Vantor_RendererEndFrame();
        now_ns += kPeriod;
    }
    // Asks for the scene from play and steps until play runs again: the
    // phases asked for on the way. START is pressed once, on the frame that
    // steps the playing scene on from recorded frame `press_at`.
    std::vector<int> Play(int scene, int skip = 0, int press_at = -1,
                          const std::function<void(int frame)>& each = nullptr) {
        movie_req.scene = int16_t(scene);
        movie_req.ret_phase = kPlay;
        movie_req.play = 1;
        movie_req.skip = skip;
        ask = true;
        std::vector<int> seen;
        int frames = 0;
        scene_frames = 0;
        bool pressed = false;
        const bool back = TestSound::WaitUntil([&] {
            const SCENE_CTRL* playing = ScenePlayCtrlGet();
            const bool press = !pressed && playing != nullptr && playing->fod.frame == press_at;
            pressed = pressed || press;
            pad_wrk[0].pressed = press ? PAD_START : 0;
            if (playing != nullptr) ++scene_frames;
            Frame();
            ++frames;
            if (each) each(frames);
            const int target = GetGPhaseCtrl()->target;
            if (seen.empty() || seen.back() != target) seen.push_back(target);
            return seen.size() > 1 && Leaf() == kPlay;
        });
        EXPECT_TRUE(back) << "still in phase " << Leaf();
        frames_taken = frames;
        return seen;
    }
    TestPhases::Handlers saved;
    int frames_taken = 0;
    int scene_frames = 0;  // frames that stepped a playing scene
};

TEST_F(StorySceneMovie, ARealTimeSceneGoesThroughItsPhasesAndLeavesTheLocksAsFound) {
    LockTblInc(11);
    uint8_t before[28];
    std::memcpy(before, reinterpret_cast<const uint8_t*>(&ingame_wrk) + 56, sizeof before);
    EXPECT_EQ(Play(kRealScene), (std::vector<int>{39, 66, 89, kPlay}));
    EXPECT_EQ(std::memcmp(before, reinterpret_cast<const uint8_t*>(&ingame_wrk) + 56, sizeof before), 0);
    EXPECT_GE(scene_frames, 40) << "every recorded frame was played";
    EXPECT_EQ(ScenePlayCtrlGet(), nullptr);
    EXPECT_EQ(SceneCtrlFind(kRealScene), nullptr) << "the slot was released";
    LockTblDec(11);
}

TEST_F(StorySceneMovie, ASkipEndsASceneOnlyAfterItsFifteenthFrame) {
    Play(kRealScene, 1, 14);  // the press meets frame 15
    const int unskipped = scene_frames;
    EXPECT_GE(unskipped, 40) << "ignored";
    Play(kRealScene, 1, 15);  // the press meets frame 16
    EXPECT_EQ(scene_frames, 15) << "frames 1 to 15 stepped on; the press on the step to 16 ended it";
    Play(kRealScene, 0, 15);
    EXPECT_EQ(scene_frames, unskipped) << "not skippable";
}

TEST_F(StorySceneMovie, AMovieSceneGoesThroughItsPhasesWithItsEffectData) {
    EXPECT_EQ(Play(kMovieScene), (std::vector<int>{39, 67, 90, kPlay}));
    EXPECT_EQ(StoryMovieGetEffectData(), nullptr) << "freed with phase 67";
    EXPECT_EQ(MovieCountGet(), -1) << "the movie was ended";
    EXPECT_EQ(eff_wrk.story_scr_on, 1u);
}

TEST_F(StorySceneMovie, AStreamStillBusyAfter900FramesIsStoppedBeforeTheMovie) {
    snd_stream_wrk[0] = SND_STREAM_WRK{};
    snd_stream_wrk[0].state = SND_STREAM_PLAYING;
    int stopped_at = -1;
    const auto watch = [&](int frame) {
        if (stopped_at >= 0 || snd_stream_wrk[0].flags == 0) return;
        stopped_at = frame;
        snd_stream_wrk[0] = SND_STREAM_WRK{};  // the channel is free from here
    };
    EXPECT_EQ(Play(kMovieScene, 0, -1, watch), (std::vector<int>{39, 67, 90, kPlay}));
    EXPECT_GT(stopped_at, 900);
    EXPECT_LT(stopped_at, 960);
    snd_stream_wrk[0] = SND_STREAM_WRK{};
}

// The end of a scene: the other room buffer goes while the return room
// stays; a scene that ends on the dream side with monochrome drawing off
// gives back the saved side and loads the return room (the current one)
// again in place, and monochrome drawing is on again.
TEST_F(StorySceneMovie, TheEndGivesBackTheSideTheRoomAndMonochrome) {
    const auto end = [](int side_during, int monotone_before) {
        MapResidentRoom(0, 5);
        MapResidentRoom(1, 6);
        MapAreaSideInit();
        MapAreaNoSet(5);
        ASSERT_EQ(MapLoadGetRoomNoNow(), 5);
        SCENE_CTRL& s = scene_ctrl[0];
        s.load_step = 5;
        s.scene = int16_t(kRealScene);
        s.room = s.sub_room = -1;
        s.room_return = 5;
        s.save_side = 0;
        s.save_monotone = monotone_before;
        s.save_near = 1.0f;
        s.save_far = 2000.0f;
        s.save_fov = 0.8f;
        scn_play_ctrl = &s;
        EffectMonochromeSet(0, 0);
        MapAreaSideSet(side_during);
        ScenePlayEnd();
        EXPECT_EQ(ScenePlayCtrlGet(), nullptr);
        EXPECT_EQ(s.load_step, 0) << "the slot is released";
        EXPECT_FLOAT_EQ(gra3dGetCamera()->farClip, 2000.0f);
        EXPECT_EQ(MapLoadGetBuffID(6), -1) << "the other buffer is emptied";
    };
    end(0, 0);
    EXPECT_EQ(MapLoadGetBuffID(5), 0) << "the return room stays as it is";
    EXPECT_EQ(gra3dIsMonotoneDrawEnable(), 0);
    end(1, 1);
    EXPECT_EQ(MapAreaSideGet(), 0);
    EXPECT_NE(gra3dIsMonotoneDrawEnable(), 0);
    EXPECT_TRUE(MapLoadCheckLoadNow() != 0 || MapLoadGetBuffID(5) == -1)
        << "loading again (a room without its files empties its buffer at once)";
    EXPECT_TRUE(MapLoadFinish());
    EffectMonochromeSet(0, 0);
    MapAreaSideInit();
}

TEST(SceneDrawOrder, CharactersAreDrawnNearestDepthFirst) {
    static SCENE_CTRL s;
    s.man_num = 3;
    s.mdl[0].scr_z = 50;
    s.mdl[1].scr_z = 20;
    s.mdl[2].scr_z = 35;
    int order[8] = {};
    SceneManDrawOrder(&s, order);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);
    s.man_num = 2;
    SceneManDrawOrder(&s, order);
    EXPECT_EQ(order[0], 1) << "depths 50 (slot 0) and 20 (slot 1): slot 1 first";
    EXPECT_EQ(order[1], 0);
}

TEST_F(StorySceneMovie, AMissingSceneFileReturnsAtOnce) {
    EXPECT_EQ(Play(kMissingScene), (std::vector<int>{39, kPlay}));
    EXPECT_LE(frames_taken, 4);
}

}  // namespace StorySceneMovieCases
