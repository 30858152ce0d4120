// The title's room backdrop: which scene is picked, how the camera travels
// and when the scene changes, the cameras a room offers and how a scene is
// framed from them or from the floor, the music choice and the dim, the
// editor's catalogue and switches, and a room loaded behind the title in
// the screen harness.
#include "game/outgame/title_room.h"

#include "game/file/fileload.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/camera_room.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "support/title_rooms.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TitleRoomCases {

struct BgmPlay {
    int file, volume, fade;
};
int bgm_set_file = -1;  // a music file the tests pretend is set on a channel
std::vector<std::pair<int, int>> bgm_fades;  // volume, frames
std::vector<BgmPlay> bgm_plays;

}  // namespace TitleRoomCases

extern "C" {
bool __real__Z21TitleRoomHoldsAttractv();
int __real__Z15SndBgmIsFileSeti(int);
int __wrap__Z15SndBgmIsFileSeti(int file) {
    if (TitleRoomCases::bgm_set_file >= 0) return file == TitleRoomCases::bgm_set_file;
    return __real__Z15SndBgmIsFileSeti(file);
}
void __wrap__Z13SndBgmVolFadeiii(int volume, int frames, int) { TitleRoomCases::bgm_fades.push_back({volume, frames}); }
int __wrap__Z10SndBgmPlayiiiiP10SND_3D_SETii(int file, int volume, int, int fade, SND_3D_SET*, int, int) {
    TitleRoomCases::bgm_plays.push_back({file, volume, fade});
    return -1;
}
}

namespace TitleRoomCases {

namespace {

using namespace TestData;

Vantor_ConfigTitleScene SceneOn(int area, int camera_set = 0) {
    Vantor_ConfigTitleScene s;
    Vantor_ConfigTitleSceneDefault(&s);
    s.room = area;
    s.camera_set = camera_set;
    return s;
}

// Keeps the title settings and puts them back. Made once the fixture is
// set up: the settings are loaded (once per process) on the way.
class TitleSettings {
public:
    TitleSettings() : saved_(vantor_config.title) {
        Vantor_ConfigTitle& t = vantor_config.title;
        t.backdrop = 1;
        t.change = 1;
        t.passes = 1;
        t.dim = 0.2f;
        t.music = 0;
        t.music_volume = 1.0f;
        t.attract_movie = 0;
        t.scene_count = 0;
        bgm_set_file = -1;
        bgm_fades.clear();
        bgm_plays.clear();
        TitleRoomResetGenerator();
    }
    ~TitleSettings() {
        vantor_config.title = saved_;
        bgm_set_file = -1;
    }
    static void Add(const Vantor_ConfigTitleScene& s) {
        Vantor_ConfigTitle& t = vantor_config.title;
        t.scenes[t.scene_count++] = s;
    }

private:
    Vantor_ConfigTitle saved_;
};

// The tests without the phase tree still read the file table of the
// screen harness's data set.
class TitleRoomData : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        settings_ = std::make_unique<TitleSettings>();
    }
    void TearDown() override {
        settings_.reset();
        Harness::TearDown();
    }
    std::unique_ptr<TitleSettings> settings_;
};

TEST_F(TitleRoomData, PicksAmongTheEnabledScenesOnAvailableAreas) {
    // Nothing to pick: scene 0.
    EXPECT_EQ(TitleRoomPickScene(-1), 0);
    Vantor_ConfigTitleScene off = SceneOn(kTitleRoomShown);
    off.enabled = 0;
    TitleSettings::Add(SceneOn(kTitleRoomNoObjects));
    TitleSettings::Add(SceneOn(kTitleRoomNoModel));
    TitleSettings::Add(off);
    TitleSettings::Add(SceneOn(59));
    EXPECT_EQ(TitleRoomPickScene(-1), 0);
    EXPECT_FALSE(TitleRoomIsOnDisc(kTitleRoomNoObjects));
    EXPECT_FALSE(TitleRoomIsOnDisc(kTitleRoomNoModel));
    EXPECT_TRUE(TitleRoomIsOnDisc(kTitleRoomShown));

    // One candidate is picked every time, even as the previous one.
    TitleSettings::Add(SceneOn(kTitleRoomShown));
    for (int previous : {-1, 4, 4, 0}) EXPECT_EQ(TitleRoomPickScene(previous), 4);
    // Two alternate.
    TitleSettings::Add(SceneOn(kTitleRoomBare));
    int scene = TitleRoomPickScene(-1);
    for (int i = 0; i < 6; ++i) {
        const int next = TitleRoomPickScene(scene);
        EXPECT_NE(next, scene);
        EXPECT_TRUE(next == 4 || next == 5);
        scene = next;
    }
}

TEST_F(TitleRoomData, AFixedSeedGivesAFixedSequence) {
    for (int i = 0; i < 3; ++i) TitleSettings::Add(SceneOn(kTitleRoomShown));
    const uint32_t seed[] = {0x1234567u, 0x7654321u};
    auto run = [&] {
        TitleRoomResetGenerator();
        Vantor_RandScript(seed, 2);
        std::vector<int> picks;
        for (int i = 0; i < 12; ++i) picks.push_back(TitleRoomPickScene(-1));
        Vantor_RandScript(nullptr, 0);
        return picks;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    // Three candidates: the picks are not all one scene.
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 12);
}

struct PathCase {
    int motion, easing;
    float travel, hold;
    double clock, position;
};

class TitleRoomPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(TitleRoomPath, PositionAlongThePath) {
    const PathCase c = GetParam();
    Vantor_ConfigTitleScene s = SceneOn(1);
    s.motion = c.motion;
    s.easing = c.easing;
    s.travel_seconds = c.travel;
    s.hold_seconds = c.hold;
    EXPECT_NEAR(TitleRoomPathPosition(s, c.clock), c.position, 1e-5) << c.clock;
}

// Motions: 0 pingpong, 1 loop, 2 once; easing 0 smooth, 1 linear.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleRoomPath,
    ::testing::Values(PathCase{2, 1, 0.0f, 0.0f, 0.25, 0.5},     // travel 0 takes 0.5 s
                      PathCase{2, 1, 0.0f, 0.0f, 0.5, 1.0},      //
                      PathCase{2, 1, 10.0f, 2.0f, 500.0, 1.0},   // once stops at B
                      PathCase{1, 1, 10.0f, 2.0f, 17.0, 0.1},    // loop starts again
                      PathCase{2, 0, 10.0f, 0.0f, 2.5, 0.15625}, // smooth: t t (3 - 2t)
                      PathCase{0, 1, 30.0f, 4.0f, 2.0, 0.0},     // holding at A
                      PathCase{0, 1, 30.0f, 4.0f, 19.0, 0.5},    //
                      PathCase{0, 1, 30.0f, 4.0f, 36.0, 1.0},    // holding at B
                      PathCase{0, 1, 30.0f, 4.0f, 53.0, 0.5},    // back again
                      PathCase{0, 0, 30.0f, 4.0f, 60.5, 0.15625},
                      PathCase{0, 1, 30.0f, 4.0f, 68.0 + 19.0, 0.5}));

TEST(TitleRoomPathLength, HoldTwiceAndTravelOnceOrTwice) {
    Vantor_ConfigTitleScene s = SceneOn(1);
    s.travel_seconds = 30.0f;
    s.hold_seconds = 4.0f;
    const double lengths[] = {68.0, 38.0, 38.0};
    for (int motion = 0; motion < 3; ++motion) {
        s.motion = motion;
        EXPECT_DOUBLE_EQ(TitleRoomPathLength(s), lengths[motion]);
    }
    s.travel_seconds = 0.0f;
    s.hold_seconds = -3.0f;
    EXPECT_DOUBLE_EQ(TitleRoomPathLength(s), 0.5);
}

TEST(TitleRoomDim, AlphaOverTheRoom) {
    const struct {
        float dim, fade;
        int alpha;
    } cases[] = {{0.2f, 1.0f, 26}, {0.2f, 0.0f, 128}, {1.0f, 0.7f, 128}, {0.0f, 1.0f, 0}, {0.5f, 0.5f, 96}};
    for (const auto& c : cases) EXPECT_EQ(TitleRoomDimAlpha(c.dim, c.fade), c.alpha) << c.dim << " " << c.fade;
}

TEST(TitleRoomCatalogue, AreasAndMusic) {
    EXPECT_EQ(TitleRoomCount(), 59);
    EXPECT_EQ(TitleRoomMusicCount(), 56);
    for (int area : {-1, 0, 53, 58, 59}) EXPECT_STREQ(TitleRoomCode(area), "?") << area;
    EXPECT_STREQ(TitleRoomCode(1), "RS101");
    EXPECT_STREQ(TitleRoomCode(7), "RS201");
    EXPECT_STREQ(TitleRoomCode(46), "RS509");
    EXPECT_STREQ(TitleRoomCode(52), "RRE06");
    EXPECT_STREQ(TitleRoomPlace(46), "Hall of Stillness");
    EXPECT_STREQ(TitleRoomPlace(47), "Toreval house");
    EXPECT_STREQ(TitleRoomPlace(53), "");
    EXPECT_FALSE(TitleRoomHasNight(46));
    EXPECT_TRUE(TitleRoomHasNight(52));
    EXPECT_FALSE(TitleRoomIsOnDisc(0));
    EXPECT_EQ(TitleRoomMusicFile(12), 3859);
    EXPECT_EQ(TitleRoomMusicFile(54), 3943);
    EXPECT_STREQ(TitleRoomMusicName(55), "KAN_SE_14_KAZE2");
    EXPECT_STREQ(TitleRoomMusicNote(19), "");
    EXPECT_EQ(TitleRoomMusicIndex(4029), 11);
    EXPECT_EQ(TitleRoomMusicIndex(4010), -1);
    for (int i : {-1, 56}) {
        EXPECT_EQ(TitleRoomMusicFile(i), 0);
        EXPECT_STREQ(TitleRoomMusicName(i), "?");
        EXPECT_STREQ(TitleRoomMusicNote(i), "");
        EXPECT_FALSE(TitleRoomMusicIsOnDisc(i));
    }
    // The game's own music needs no stream file.
    EXPECT_TRUE(TitleRoomMusicIsOnDisc(0));
    TitleRoomSetPreview(1);
    EXPECT_EQ(TitleRoomGetPreview(), 1);
    TitleRoomSetPreview(2);
    EXPECT_EQ(TitleRoomGetPreview(), -1);
}

// A room made resident in buffer 0 with a region file of the tests' own
// sections, at a world offset.
class TitleRoomShots : public ::testing::Test {
protected:
    static constexpr std::array<float, 3> kOffset = {100.0f, -20.0f, 50.0f};
    void SetUp() override {
        RegDatInit();
        MapNoRooms();
        room_ = MapResidentRoom(0, 1);
        for (int k = 0; k < 3; ++k) room_->offset[k] = kOffset[k];
        std::fill(std::begin(room_->reg_list), std::end(room_->reg_list), int8_t(-1));
    }
    void TearDown() override {
        std::fill(std::begin(room_->reg_list), std::end(room_->reg_list), int8_t(-1));
        RegDatInit();
        MapNoRooms();
    }
    // Registers a region file of these sections, one rectangle each.
    void Load(const std::vector<RegionSection>& sections) {
        RegionSpec s;
        s.fileNo = 3;
        s.label = 3000;
        s.sections = sections;
        for (size_t i = 0; i < sections.size(); ++i)
            s.rects.push_back(RegionSquare(int32_t(i), 0, 0, 10, 10));
        std::stable_sort(s.rects.begin(), s.rects.end(), [&](const RegionRect& a, const RegionRect& b) {
            return s.sections[a.section].kind < s.sections[b.section].kind;
        });
        const Bytes file = RegionFile(s);
        void* at = PlaceBytes(0x01480000, file);
        const int slot = RegDatRegist(at, uint32_t(file.size()));
        ASSERT_GE(slot, 0);
        room_->reg_list[0] = int8_t(slot);
    }
    static Bytes Fixed(int32_t type, float x, float fov) {
        return CameraZone(type, {x, 1, 2}, {x, 3, 12}, fov, 0, 0);
    }
    // Four views of 9 words after the type and one more word.
    static Bytes Special(int32_t type, float x, int views = 4) {
        ByteSink b;
        b.Put(type).Put(int32_t{0});
        for (int v = 0; v < views; ++v) b.Floats({x + v, 0, 0, x + v, 0, 10, 0.5f, 0, 0});
        return b.bytes;
    }
    MAP_ROOM_DAT* room_ = nullptr;
};

TEST_F(TitleRoomShots, FixedAndSpecialCamerasOfTheRightTypes) {
    Load({{1, 3001, Fixed(0, 1, 0.9f)},
          {1, 3002, Fixed(4, 2, 0.01f)},
          {1, 3003, Fixed(2, 3, 0.9f)},   // not a fixed shot
          {1, 3004, Fixed(0, 1, 0.9f)},   // the same as the first
          {1, 3005, Bytes(8, 0)},         // too short: skipped
          {9, 3006, Special(1, 10)},
          {9, 3007, Special(2, 20)},      // not a type of its own views
          {9, 3008, Special(0, 30, 3)}}); // too short for four views
    ASSERT_EQ(TitleRoomCollectShots(), 6);
    const TITLE_ROOM_SHOT* s = TitleRoomShot(0);
    EXPECT_FLOAT_EQ(s->eye[0], 101.0f);
    EXPECT_FLOAT_EQ(s->eye[1], -19.0f);
    EXPECT_FLOAT_EQ(s->target[2], 62.0f);
    EXPECT_NEAR(s->fov, 0.9f * 180.0f / 3.14159265f, 1e-3);
    EXPECT_FLOAT_EQ(TitleRoomShot(1)->eye[0], 102.0f);
    EXPECT_FLOAT_EQ(TitleRoomShot(1)->fov, 51.5662f) << "outside 0.05..3 radians";
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(TitleRoomShot(2 + v)->eye[0], 110.0f + v) << v;
        EXPECT_FLOAT_EQ(TitleRoomShot(2 + v)->target[2], 60.0f) << v;
    }
    EXPECT_EQ(TitleRoomShot(6), nullptr);
}

TEST_F(TitleRoomShots, AtMost48AndFramingTurnsTheTargetFourDegreesEachWay) {
    std::vector<RegionSection> sections;
    for (int i = 0; i < 50; ++i) sections.push_back({1, uint32_t(3001 + i), Fixed(0, float(i), 0.9f)});
    Load(sections);
    EXPECT_EQ(TitleRoomCollectShots(), 48);

    TitleSettings settings;
    TitleSettings::Add(SceneOn(1));
    TitleRoomFrameFromShot(0, 2);
    const Vantor_ConfigTitleScene& s = vantor_config.title.scenes[0];
    const TITLE_ROOM_SHOT* shot = TitleRoomShot(2);
    EXPECT_EQ(s.camera_set, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(s.a_eye[k], shot->eye[k]);
        EXPECT_FLOAT_EQ(s.b_eye[k], shot->eye[k]);
    }
    EXPECT_FLOAT_EQ(s.a_target[1], shot->target[1]);
    EXPECT_FLOAT_EQ(s.b_target[1], shot->target[1]);
    // The shot looks along +z, 10 away: turned by 4 degrees either way.
    const float sn = 10.0f * std::sin(4.0f * 3.14159265f / 180.0f), cs = 10.0f * std::cos(4.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(s.a_target[0] - s.a_eye[0], sn, 1e-3);
    EXPECT_NEAR(s.b_target[0] - s.b_eye[0], -sn, 1e-3);
    EXPECT_NEAR(s.a_target[2] - s.a_eye[2], cs, 1e-3);
    EXPECT_NEAR(s.b_target[2] - s.b_eye[2], cs, 1e-3);
    EXPECT_FLOAT_EQ(s.a_fov, shot->fov);
}

TEST_F(TitleRoomData, EditorSwitchesOnScenesWhoseRoomIsNotShown) {
    TitleSettings::Add(SceneOn(kTitleRoomShown, 1));
    TitleSettings::Add(SceneOn(kTitleRoomBare, 1));
    // Another scene, or a room not shown: no shot is used.
    EXPECT_EQ(TitleRoomUseShot(1, 0), 0);
    EXPECT_EQ(TitleRoomUseShot(TitleRoomCurrentScene(), 0), 0);
    TitleRoomFrameAutomatically(1);
    EXPECT_EQ(vantor_config.title.scenes[1].camera_set, 0) << "framed when its room comes up";

    // The view taken: the target 300 along the view, the field of view in
    // degrees; point B alone, then neither.
    IngameSetOutgame(1);
    gra3dcamSetPosition(10.0f, 20.0f, 30.0f);
    gra3dcamSetTarget(10.0f, 20.0f, 35.0f, 1);
    gra3dcamSetFov(1.0f);
    const Vantor_ConfigTitleScene before = vantor_config.title.scenes[0];
    EXPECT_FALSE(TitleRoomCaptureView(0, 1));
    const Vantor_ConfigTitleScene& s = vantor_config.title.scenes[0];
    EXPECT_FLOAT_EQ(s.b_eye[0], 10.0f);
    EXPECT_FLOAT_EQ(s.b_target[2], 330.0f);
    EXPECT_NEAR(s.b_fov, 57.29578f, 1e-3);
    EXPECT_FLOAT_EQ(s.a_target[2], before.a_target[2]);
    vantor_config.title.scenes[0].camera_set = 0;
    TitleRoomCaptureView(0, 2);
    EXPECT_FLOAT_EQ(s.a_target[2], before.a_target[2]);
    EXPECT_EQ(s.camera_set, 1);
}

// The title in the screen harness, its frame time stepped by a tick source
// of the tests' own.
uint64_t title_ticks = 1;
uint64_t TitleTicks() { return title_ticks; }

class TitleRoomScreen : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        settings_ = std::make_unique<TitleSettings>();
        TitleRoomSetCounter(TitleTicks);
        log_from_ = TestSound::LogText().size();
    }
    void TearDown() override {
        Leave();
        TitleRoomSetCounter(nullptr);
        settings_.reset();
        Harness::TearDown();
    }
    // One frame, a tenth of a second after the last.
    static void Tick() {
        title_ticks += Vantor_GetPerformanceFrequency() / 10;
        Step();
    }
    static bool TickUntil(const std::function<bool()>& done, int max = 300) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    // Ends the title root as the phase tree would: the room faded out and
    // released, then the title's own end.
    static void Leave() {
        for (int i = 0; i < 300; ++i) {
            title_ticks += Vantor_GetPerformanceFrequency() / 10;
            pre_TitleRoom_Mode();
            if (end_TitleRoom_Mode()) return;
            Arrive();
        }
        ADD_FAILURE() << "the title room did not end";
    }
    std::string Log() const { return TestSound::LogText().substr(log_from_); }

    std::unique_ptr<TitleSettings> settings_;
    size_t log_from_ = 0;
};

TEST_F(TitleRoomScreen, ARoomComesUpFramedFromItsOwnCameras) {
    TitleSettings::Add(SceneOn(kTitleRoomShown));
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    EXPECT_EQ(TitleRoomGetState(), 2);
    EXPECT_TRUE(TitleRoomHidesTitleArt());
    EXPECT_TRUE(__real__Z21TitleRoomHoldsAttractv());
    const std::string log = Log();
    const size_t loading = log.find("[title] room: loading area 1 (RS101)");
    const size_t shots = log.find("[title] room: area 1 has 2 shots of its own");
    const size_t up = log.find("[title] room: area 1 up, floor");
    ASSERT_NE(loading, std::string::npos) << log;
    ASSERT_NE(shots, std::string::npos) << log;
    ASSERT_NE(up, std::string::npos) << log;
    EXPECT_LT(loading, shots);
    EXPECT_LT(shots, up);
    // Framed from shot 0: the first camera zone, at the room's offset.
    const Vantor_ConfigTitleScene& s = vantor_config.title.scenes[0];
    EXPECT_EQ(s.camera_set, 1) << log;
    EXPECT_EQ(TitleRoomShotCount(), 2);
    EXPECT_EQ(TitleRoomShotCurrent(), 0);
    EXPECT_FLOAT_EQ(s.a_eye[0], kZoneRoomOffset[0]);
    EXPECT_FLOAT_EQ(s.a_eye[2], kZoneRoomOffset[2] - 8.0f);

    // The other shot, then over the floor, which lies at the room's height:
    // the eyes 30 above it on a line through the hits' centre, 0.6 of the
    // hits' extent apart (the samples on the floor triangles' shared edge
    // may miss), the targets 18 above the centre.
    EXPECT_EQ(TitleRoomUseShot(0, 1), 1);
    EXPECT_EQ(TitleRoomShotCurrent(), 1);
    EXPECT_FLOAT_EQ(s.a_eye[2], kZoneRoomOffset[2] + 8.0f);
    TitleRoomFrameFromFloor(0);
    const float step = 20.0f / 12.0f, extent = 20.0f - step;
    const int axis = s.a_eye[0] != s.b_eye[0] ? 0 : 2, other = 2 - axis;
    EXPECT_NEAR(std::fabs(s.b_eye[axis] - s.a_eye[axis]), 0.6f * extent, step);
    EXPECT_NEAR(s.a_eye[axis] + s.b_eye[axis], 2.0f * s.a_target[axis], step);
    EXPECT_FLOAT_EQ(s.a_eye[other], s.a_target[other]);
    EXPECT_FLOAT_EQ(s.b_eye[other], s.a_target[other]);
    EXPECT_NEAR(s.a_eye[1], kZoneRoomOffset[1] - 30.0f, 1e-3);
    EXPECT_NEAR(s.b_eye[1], kZoneRoomOffset[1] - 30.0f, 1e-3);
    EXPECT_NEAR(s.a_target[1], kZoneRoomOffset[1] - 18.0f, 1e-3);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(s.b_target[k], s.a_target[k]);
    EXPECT_FLOAT_EQ(s.a_fov, 50.0f);
    EXPECT_NE(Log().find("[title] room: framed area 1 over 1"), std::string::npos) << "over 100 samples and more";

    // The camera follows the path: held at A.
    Tick();
    EXPECT_NEAR(gra3dcamGetPosition()[0], s.a_eye[0], 1e-3);
}

TEST_F(TitleRoomScreen, ARoomWithoutCamerasOrFloorIsFramedAtItsQuarterPoints) {
    TitleSettings::Add(SceneOn(kTitleRoomBare));
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    EXPECT_NE(Log().find("[title] room: area 2 has 0 shots of its own"), std::string::npos);
    EXPECT_NE(Log().find("[title] room: framed area 2 over 0 floor samples"), std::string::npos);
    const Vantor_ConfigTitleScene& s = vantor_config.title.scenes[0];
    // The model's box is 20 wide and deep: x is the long axis.
    const MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
    const float base = r->offset[1];
    EXPECT_NEAR(s.b_eye[0] - s.a_eye[0], 10.0f, 1e-3);
    EXPECT_NEAR(s.a_eye[2], s.b_eye[2], 1e-3);
    EXPECT_NEAR(s.a_eye[1], base - 30.0f, 1e-3);
    EXPECT_NEAR(s.a_target[1], base - 18.0f, 1e-3);
}

TEST_F(TitleRoomScreen, PassesChangeTheSceneAfterTheirFade) {
    Vantor_ConfigTitleScene a = SceneOn(kTitleRoomShown), b = SceneOn(kTitleRoomBare);
    for (Vantor_ConfigTitleScene* s : {&a, &b}) {
        s->travel_seconds = 30.0f;
        s->hold_seconds = 4.0f;
        s->motion = 0;
    }
    TitleSettings::Add(a);
    TitleSettings::Add(b);
    vantor_config.title.change = 0;
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    const int first = TitleRoomCurrentScene();
    for (int i = 0; i < 12; ++i) Tick();  // faded in
    TitleRoomSetProgress(66.0f / 68.0f);
    double clock = 66.0;
    while (TitleRoomCurrentScene() == first && clock < 70.0) {
        Tick();
        clock += 0.1;
    }
    EXPECT_NE(TitleRoomCurrentScene(), first);
    EXPECT_NEAR(clock, 68.0, 0.15) << "pending at 67 s, changed a second later";
    // The other scene's room comes up in place of the first.
    EXPECT_TRUE(TickUntil([] { return TitleRoomRoomState() != 3; }));
    EXPECT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    EXPECT_NE(Log().find("[title] room: releasing area"), std::string::npos);

    // Held, the clock passes the end of the path and nothing changes.
    TitleRoomHoldScene(true);
    const int held = TitleRoomCurrentScene();
    TitleRoomSetProgress(67.5f / 68.0f);
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(TitleRoomCurrentScene(), held);
    TitleRoomHoldScene(false);
}

TEST_F(TitleRoomScreen, ARoomThatDoesNotComeUpLeavesTheClassicTitle) {
    TitleSettings::Add(SceneOn(kTitleRoomBroken));
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomGetState() == 4; })) << TitleRoomRoomState() << Log();
    EXPECT_NE(Log().find("[title] room: area 5 did not come up"), std::string::npos) << Log();
    EXPECT_EQ(TitleRoomRoomState(), 0);
    EXPECT_FALSE(TitleRoomHidesTitleArt());
    // It is not tried again.
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(TitleRoomRoomState(), 0);
}

TEST_F(TitleRoomScreen, TheMusicFallsBackToTheTitleThemeAndFadesToNewVolumes) {
    ASSERT_TRUE(Enter(15));
    bgm_fades.clear();
    vantor_config.title.music_volume = 0.5f;
    for (int music : {1234, 4011}) {  // unlisted; listed but not on the disc
        vantor_config.title.music = music;
        EXPECT_EQ(TitleRoomTitleBgm(), TITLE_ROOM_TITLE_BGM) << music;
    }
    bgm_set_file = TITLE_ROOM_TITLE_BGM;
    TitleRoomMusicMain();
    ASSERT_EQ(bgm_fades.size(), 1u);
    EXPECT_EQ(bgm_fades[0], std::make_pair(100, 10));
    TitleRoomMusicMain();
    EXPECT_EQ(bgm_fades.size(), 1u) << "nothing changed";

    // A playable ambience (its pair of files is in the data set) at half
    // volume: the title music is switched over.
    vantor_config.title.music = 3945;
    EXPECT_TRUE(TitleRoomMusicIsOnDisc(55));
    EXPECT_EQ(TitleRoomTitleBgm(), 3945);
    TitleRoomMusicMain();
    ASSERT_EQ(bgm_plays.size(), 1u);
    EXPECT_EQ(bgm_plays[0].file, 3945);
    EXPECT_EQ(bgm_plays[0].volume, 50);
    EXPECT_EQ(bgm_plays[0].fade, 30);
    bgm_set_file = 3945;
    vantor_config.title.music_volume = 0.8f;
    TitleRoomMusicMain();
    EXPECT_EQ(bgm_fades.back(), std::make_pair(80, 10));
}

TEST_F(TitleRoomScreen, FreeFlyMovesAlongTheViewAndTakesThePad) {
    TitleSettings::Add(SceneOn(kTitleRoomShown));
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    // Looking up (y points down) at 45 degrees along +z.
    gra3dcamSetPosition(0.0f, 0.0f, 0.0f);
    gra3dcamSetTarget(0.0f, -10.0f, 10.0f, 1);
    TitleRoomSetFly(true);
    EXPECT_TRUE(TitleRoomGetFly());
    const float progress = TitleRoomGetProgress();
    // The left stick pulled fully back for a tenth of a second, at a
    // quarter of the room's size (20) a second.
    for (uint8_t& axis : pad_wrk[0].analog) axis = 128;
    pad_wrk[0].analog[3] = 255;
    Tick();
    pad_wrk[0].analog[3] = 128;
    const float back = 0.5f * std::sqrt(0.5f);
    const float* eye = gra3dcamGetPosition();
    EXPECT_NEAR(eye[0], 0.0f, 1e-4);
    EXPECT_NEAR(eye[1], back, 1e-4);
    EXPECT_NEAR(eye[2], -back, 1e-4);
    EXPECT_NEAR(gra3dcamGetTarget()[2] - eye[2], 300.0f * std::sqrt(0.5f), 1e-2);
    EXPECT_FLOAT_EQ(TitleRoomGetProgress(), progress) << "the clock stands while flying";
    // R1 raises, four times as fast with R2; the buttons go no further.
    Step(PAD_R1 | PAD_R2);
    EXPECT_NEAR(gra3dcamGetPosition()[1], back, 1e-4) << "no time passed";
    title_ticks += Vantor_GetPerformanceFrequency() / 10;
    Step(PAD_R1 | PAD_R2);
    EXPECT_NEAR(gra3dcamGetPosition()[1], back - 2.0f, 1e-4);
    Step(PAD_START);
    EXPECT_FALSE(Changed(15, 17)) << "the top screen saw no START";
    TitleRoomSetFly(false);
}

TEST_F(TitleRoomScreen, AReloadBringsTheRoomUpAgainAndAChosenSceneOnItIsFramedAtOnce) {
    TitleSettings::Add(SceneOn(kTitleRoomShown));
    TitleSettings::Add(SceneOn(kTitleRoomShown));
    ASSERT_TRUE(Enter(15));
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));
    TitleRoomReload();
    Tick();
    EXPECT_NE(TitleRoomRoomState(), 3);
    EXPECT_NE(Log().find("[title] room: releasing area 1"), std::string::npos);
    ASSERT_TRUE(TickUntil([] { return TitleRoomRoomState() == 3; }));

    const int other = 1 - TitleRoomCurrentScene();
    EXPECT_EQ(vantor_config.title.scenes[other].camera_set, 0);
    TitleRoomShowScene(other);
    EXPECT_EQ(TitleRoomCurrentScene(), other);
    EXPECT_NE(Log().find("[title] room: scene " + std::to_string(other) + ", "), std::string::npos);
    EXPECT_EQ(vantor_config.title.scenes[other].camera_set, 1) << "its room is up: framed at once";
    Tick();
    EXPECT_EQ(TitleRoomRoomState(), 3) << "the same room stays";
}

}  // namespace

}  // namespace TitleRoomCases
