// Camera control and the room camera: the camera chosen by the player's
// state, the pin, the shake, the viewfinder cross-fade, the fixed and
// following shots of the camera zones, the rail zones and the special zones.
#include "game/map/map_camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/tattoo_event.h"
#include "game/map/RegDat.h"
#include "game/map/cam_rail.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/map/map_rectangle.h"
#include "game/outgame/option.h"
#include "game/photo/photo_obj.h"
#include "game/system/pad_wrk.h"
#include "support/camera_room.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_rand.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapCameraCases {

namespace {

using namespace TestData;
using Vec = std::array<float, 4>;

constexpr std::array<float, 3> kCamPos = {1, -2, 3};
constexpr std::array<float, 3> kCamInt = {4, 5, 6};

// The game's camera kind of the last frame, as the over-the-shoulder camera
// noted it.
int GameKind() {
    Vantor_OverShoulderDebug d;
    Vantor_OverShoulderGetDebug(&d);
    return d.game_kind;
}

Vec Position() {
    const float* p = gra3dcamGetPosition();
    return {p[0], p[1], p[2], p[3]};
}
Vec Target() {
    const float* p = gra3dcamGetTarget();
    return {p[0], p[1], p[2], p[3]};
}

void ExpectNear(const Vec& got, const Vec& want, const char* what, float tol = 1e-3f) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

// The camera placed at (x, y, z) looking along +z.
void PlaceCamera(const Vec& pos) {
    gra3dcamSetRoll(0.0f);
    gra3dcamSetPosition(pos.data());
    const Vec tgt = {pos[0], pos[1], pos[2] + 1.0f, 1.0f};
    gra3dcamSetTarget(tgt.data(), 1);
}

class MapCamera : public ::testing::Test {
protected:
    // One zone of the type over x 0..20, z 0..20 (section 1).
    void Zone(int32_t type, float margin, std::array<float, 3> pos = kCamPos) {
        room_.Load({{1, 1001, CameraZone(type, pos, kCamInt, 0.5f, 0.25f, margin)}}, {RegionSquare(1, 0, 0, 20, 20)});
    }
    CameraRoom room_;
};

// --- Camera control --------------------------------------------------------

TEST_F(MapCamera, PlayerStatesChooseTheCameraKind) {
    Zone(0, 0.0f);
    struct Case {
        const char* name;
        uint64_t flags;
        uint8_t peep, mode;
        int stance, tattoo, approach, kind;
    };
    const Case cases[] = {
        {"room", 0, 0, 0, 0, 1, 0, MAP_CAM_KIND_ROOM},
        {"crawl", 0x08000000, 1, 0, 1, 1, 1, MAP_CAM_KIND_CRAWL},
        {"peep", 0x800000, 1, 0, 1, 1, 1, MAP_CAM_KIND_PEEP},
        {"finder", 0x800000, 0, 5, 1, 0, 1, MAP_CAM_KIND_FINDER},
        {"stance", 0, 0, 10, 1, 0, 1, MAP_CAM_KIND_STANCE},
        {"ladder", 0, 0, 5, 0, 0, 1, MAP_CAM_KIND_LADDER},
        {"death shot", 0, 0, 7, 0, 0, 1, MAP_CAM_KIND_APPROACH},
        {"tattoo", 0, 0, 1, 0, 0, 1, MAP_CAM_KIND_TATTOO},
        {"approach", 0, 0, 1, 0, 1, 1, MAP_CAM_KIND_APPROACH},
        {"death without a request", 0, 0, 7, 0, 1, 0, MAP_CAM_KIND_ROOM},
    };
    for (const Case& c : cases) {
        PLYR_WRK& pl = room_.Player();
        pl.flags = c.flags;
        pl.view_bits = c.peep;
        pl.mode = c.mode;
        pl.anime = c.stance ? 161 : 255;  // the stance's starting animation
        tattoo_ev_wrk.state = c.tattoo ? 0 : 8;  // idle, or counting in the dream's fade-out
        app_camera.req = c.approach;
        Vantor_OverShoulderNoteCamera(0);
        EXPECT_EQ(CameraMain(), 0);
        EXPECT_EQ(GameKind(), c.kind) << c.name;
    }
}

TEST_F(MapCamera, PinBeatsTheViewfinderAndTheLadderRunsNoCamera) {
    Zone(0, 0.0f);
    room_.Player().flags = 0x800000;
    Vec pos = {10, -20, 30, 1}, pin = {40, -20, 30, 1};
    MapCamSetFinCamera(pos.data(), pin.data());
    pin[2] = 90;  // the caller may move the pinned target
    CameraMain();
    EXPECT_EQ(GameKind(), MAP_CAM_KIND_PINNED);
    ExpectNear(Target(), pin, "pinned target");
    ExpectNear(Position(), pos, "pinned position");

    MapCamCutFinCamera();
    room_.Player().flags = 0;
    room_.Player().mode = 5;
    PlaceCamera({7, 8, 9, 1});
    CameraMain();
    EXPECT_EQ(GameKind(), MAP_CAM_KIND_LADDER);
    ExpectNear(Position(), {7, 8, 9, 1}, "ladder keeps the camera");
}

// A straight rail of room 5 and type `type` along x at z = P.z - 30.
void UseStraightRail(int type) {
    const auto a = CameraRoom::World(-100, 0, -30), b = CameraRoom::World(100, 0, -30);
    UseRailFile(RailFile({RailRecord(kCameraRoom, type, 0, {a[0], a[1], a[2]}),
                          RailRecord(kCameraRoom, type, 1, {b[0], b[1], b[2]}),
                          RailRecord(kCameraRoom, type, 2, {0, 0, 0})}));
}

TEST_F(MapCamera, TheViewfinderStillStartsAndStepsARail) {
    Zone(120, 0.0f);
    UseStraightRail(120);
    room_.Stand(5, 0, 4);
    CameraMain();  // the rail zone comes into force
    EXPECT_EQ(cam_rail.first, 0);
    room_.Player().flags = 0x800000 | 0x400000;
    CamRailOff();
    PlaceCamera({0, 0, 0, 1});
    CameraMain();
    EXPECT_EQ(GameKind(), MAP_CAM_KIND_FINDER);
    EXPECT_EQ(cam_rail.first, 0);  // started again and stepped: on the rail
    // Then the finder camera takes the view from the character's eye.
    const float* at = room_.Player().pos;
    ExpectNear(Position(), {at[0], at[1] + room_.Player().eye_ofs, at[2], 1}, "the finder's eye");
}

TEST_F(MapCamera, TheEventKindIsReportedWhenTheFlagWasSetBefore) {
    Zone(0, 0.0f);
    EventCameraReq();
    CameraMain();
    EXPECT_EQ(GameKind(), MAP_CAM_KIND_EVENT);
    EventCameraCut();
    CameraMain();
    EXPECT_EQ(GameKind(), MAP_CAM_KIND_ROOM);
}

// Ten frames: nothing on the first, eight shaken frames scaled n / 15, the
// request ending or restarting at 300-600 frames.
TEST_F(MapCamera, ShakeScalesItsLastFramesAndRepeatsAfterAPause) {
    room_.Player().mode = 5;  // no camera runs: the shake alone moves it
    const Vec base = {100, -50, 200, 1};
    const float amp = 3.0f;
    QuakeCameraReq(amp, 10, 1);
    EXPECT_EQ(QuakeCameraGetReq(), 1);
    Vantor_SRand(77);
    for (int frame = 1; frame <= 10; ++frame) {
        PlaceCamera(base);
        // The numbers the shake will draw: three for the position, then three for the target.
        const int n = 10 - frame;
        const uint64_t state = frame;  // reseeded alike below
        Vantor_SRand(state);
        float r[6];
        for (float& v : r) v = 2.0f * GetRandValF(1.0f);  // scaled below
        Vantor_SRand(state);
        CameraMain();
        if (frame == 1 || n <= 0) {
            ExpectNear(Position(), base, "no shake");
            continue;
        }
        const float scale = n < 15 ? n / 15.0f : 1.0f;
        // d = (0, 0, 1), u = (0, -1, 0), s = d x u = (1, 0, 0).
        const Vec want = {base[0] + (r[0] * amp - amp) * scale, base[1] - (r[1] * amp - amp) * scale,
                          base[2] + (r[2] * amp - amp) * scale, 1};
        ExpectNear(Position(), want, "shaken position", 1e-3f);
    }
    EXPECT_EQ(QuakeCameraGetReq(), 1);
    EXPECT_GE(QuakeCameraCtrl.count, 300);
    EXPECT_LE(QuakeCameraCtrl.count, 600);
    EXPECT_EQ(QuakeCameraCtrl.repeat, 0);
    // Paused until the counter falls below the length again.
    QuakeCameraCtrl.count = 10;
    PlaceCamera(base);
    CameraMain();
    ExpectNear(Position(), base, "pause");
    PlaceCamera(base);
    CameraMain();
    EXPECT_GT(std::fabs(Position()[0] - base[0]) + std::fabs(Position()[1] - base[1]), 0.0f);
    QuakeCameraStop();
    EXPECT_EQ(QuakeCameraGetReq(), 0);
}

// With the vibration option on, the shake's odd frames ask the large motor
// for 20000 frames at level 160; the end of the run or a stop takes the
// request back. With the option off the motor is left alone.
TEST_F(MapCamera, TheShakeRumblesTheLargeMotorWhileItShakes) {
    room_.Player().mode = 5;  // no camera runs: the shake alone
    PAD_WRK& pad = pad_wrk[0];
    const int32_t vibration = GetOptionWrk()->vibration;
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        GetOptionWrk()->vibration = on;
        pad.large_motor_frames = pad.large_motor_level = 0;
        QuakeCameraReq(1.0f, 10, 0);
        std::vector<std::array<int32_t, 2>> asked;
        for (int frame = 1; frame <= 10; ++frame) {
            PlaceCamera({0, 0, 0, 1});
            CameraMain();
            asked.push_back({pad.large_motor_frames, pad.large_motor_level});
        }
        const std::array<int32_t, 2> none = {0, 0}, rumble = {on ? 20000 : 0, on ? 160 : 0};
        // n runs 9 (no shake: the counter was at the length) down to 0.
        EXPECT_EQ(asked[0], none);
        EXPECT_EQ(asked[1], none) << "n 8";
        EXPECT_EQ(asked[2], rumble) << "n 7";
        EXPECT_EQ(asked[8], rumble) << "n 1";
        EXPECT_EQ(asked[9], none) << "the run has ended";
        EXPECT_EQ(QuakeCameraGetReq(), 0);

        QuakeCameraReq(1.0f, 10, 3);
        for (int frame = 1; frame <= 3; ++frame) CameraMain();
        EXPECT_EQ(pad.large_motor_frames, rumble[0]);
        QuakeCameraStop();
        EXPECT_EQ(pad.large_motor_frames, 0) << "stopped";
    }
    // The motor asked for by someone else in between is not taken back.
    GetOptionWrk()->vibration = 1;
    QuakeCameraReq(1.0f, 10, 0);
    for (int frame = 1; frame <= 3; ++frame) CameraMain();
    pad.large_motor_frames = 1, pad.large_motor_level = 200;
    QuakeCameraStop();
    EXPECT_EQ(pad.large_motor_level, 200);
    pad.large_motor_frames = pad.large_motor_level = 0;
    GetOptionWrk()->vibration = vibration;
}

TEST_F(MapCamera, TheViewfinderCrossFadeRequestsTheOverlapEachFrame) {
    Zone(0, 0.0f);
    InitEffects();
    EFFECT_CONT* overlap = EffectGetScreenCont(6);
    int requests = 0;
    ReqFinderInOverRap(3);
    EXPECT_EQ(GetApproachCameraCrossFade(), 1);
    for (int i = 0; i < 5; ++i) {
        ResetEffects(overlap);
        CameraMain();
        if (overlap->eff_type == 6) {
            ++requests;
            EXPECT_EQ(overlap->req_flags, 1);
            EXPECT_EQ(overlap->dat_b[2], 3);
        }
    }
    EXPECT_EQ(requests, 3);
}

// --- Room camera -----------------------------------------------------------

// Relative to P; the player moves from (5, 0, 4) to (7, 0, 4), margin 1.
TEST_F(MapCamera, FixedTypesFreshAndContinuing) {
    struct Case {
        int type;
        Vec freshPos, freshTgt, contPos, contTgt;
    };
    const Vec fixedPos = {1, -2, 3, 1}, fixedTgt = {4, 5, 6, 1};
    const Vec plPos = {8, -2, 7, 1}, plTgt = {11, 5, 10, 1};
    const Vec lagPos = {7, -2, 7, 1}, lagTgt = {10, 5, 10, 1};
    const Case cases[] = {
        {0, fixedPos, fixedTgt, fixedPos, fixedTgt}, {4, fixedPos, fixedTgt, fixedPos, fixedTgt},
        {1, plPos, fixedTgt, lagPos, fixedTgt},      {5, plPos, fixedTgt, lagPos, fixedTgt},
        {2, fixedPos, plTgt, fixedPos, lagTgt},      {6, fixedPos, plTgt, fixedPos, lagTgt},
        {3, plPos, plTgt, lagPos, lagTgt},           {7, plPos, plTgt, lagPos, lagTgt},
        {8, plPos, fixedTgt, lagPos, fixedTgt},      {9, fixedPos, plTgt, fixedPos, lagTgt},
    };
    auto world = [](const Vec& v) { return CameraRoom::World(v[0], v[1], v[2]); };
    for (const Case& c : cases) {
        for (int continuing = 0; continuing < 2; ++continuing) {
            CameraRoom room;
            room.Load({{1, 1001, CameraZone(c.type, kCamPos, kCamInt, 0.5f, 0.25f, 1.0f)}},
                      {RegionSquare(1, 0, 0, 20, 20)});
            room.Stand(5, 0, 4);
            MapCamNormalCameraCtrl(0);
            room.Stand(7, 0, 4);
            MapCamNormalCameraCtrl(continuing);
            const std::string name = "type " + std::to_string(c.type) + (continuing ? " continuing" : " fresh");
            ExpectNear(Position(), world(continuing ? c.contPos : c.freshPos), (name + " position").c_str());
            ExpectNear(Target(), world(continuing ? c.contTgt : c.freshTgt), (name + " target").c_str());
            EXPECT_FLOAT_EQ(gra3dGetCamera()->fov, 0.5f) << name;
            EXPECT_EQ(MapCamGetCurType(), 1) << name;
            EXPECT_EQ(map_camera_ctrl.normal_ran, 1) << name;
        }
    }
}

TEST_F(MapCamera, TypeThreeCutsThenTrailsByTheMargin) {
    Zone(3, 3.0f);
    room_.Stand(5, 0, 4);
    MapCamNormalCameraCtrl(1);  // a new zone is fresh whatever the flag
    ExpectNear(Position(), CameraRoom::World(6, -2, 7), "cut");
    room_.Stand(7, 0, 4);
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(6, -2, 7), "within the margin");
    room_.Stand(15, 0, 4);
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(13, -2, 7), "trailing");
}

TEST_F(MapCamera, NegativeMarginKeepsAndTypeEightKeepsItsHeight) {
    Zone(1, -1.0f);
    room_.Stand(5, 0, 4);
    MapCamNormalCameraCtrl(0);
    room_.Stand(15, 0, 12);
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(6, -2, 7), "margin -1");

    CameraRoom room;
    room.Load({{1, 1001, CameraZone(8, kCamPos, kCamInt, 0.5f, 0.0f, 0.0f)}}, {RegionSquare(1, 0, 0, 20, 20)});
    room.Stand(5, 0, 4);
    MapCamNormalCameraCtrl(0);
    room.Stand(9, -30, 4);
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(10, -2, 7), "type 8 height");
}

TEST_F(MapCamera, TypesTenToNinetyNineSetNothingButBecomeCurrent) {
    Zone(42, 0.0f);
    room_.Stand(5, 0, 4);
    PlaceCamera({1, 2, 3, 1});
    const float fov = gra3dGetCamera()->fov;
    cam_rail.first = 3;
    MapCamNormalCameraCtrl(0);
    ExpectNear(Position(), {1, 2, 3, 1}, "type 42");
    EXPECT_EQ(gra3dGetCamera()->fov, fov);
    EXPECT_EQ(MapCamGetCurType(), 1);
    EXPECT_EQ(MapCamGetCurData(), MrecGetCameraInfo());
    EXPECT_EQ(cam_rail.first, -1);  // the rail is off
}

TEST_F(MapCamera, RailZonesStartOnFreshShotsOnly) {
    Zone(130, 0.0f);
    UseStraightRail(130);
    room_.Stand(5, 0, 4);
    MapCamNormalCameraCtrl(1);  // the zone changed: fresh, the rail starts
    EXPECT_EQ(cam_rail.first, 0);
    EXPECT_EQ(CamRailGetCutFlg(), 1);
    CamRailOff();
    MapCamNormalCameraCtrl(1);  // continuing: no start, so no rail steps
    EXPECT_EQ(cam_rail.first, -1);
    MapCamNormalCameraCtrl(0);  // after another camera: fresh again
    EXPECT_EQ(cam_rail.first, 0);
    EXPECT_NEAR(Position()[2], kCameraRoomOffset[2] - 30.0f, 1e-3f);
}

TEST_F(MapCamera, AlternateZonesNeedThePlayerOutsideOnceAfterTheBit) {
    room_.Load({{1, 1001, CameraZone(0, {1, 1, 1}, kCamInt, 0, 0, 0)},
                {8, 1002, CameraZone(0, {2, 2, 2}, kCamInt, 0, 0, 0)}},
               {RegionSquare(1, 0, 0, 40, 20), RegionSquare(2, 10, 0, 20, 20)});
    room_.Player().flags = 0x20;
    room_.Stand(15, 0, 5);  // inside the alternate zone, not armed
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(1, 1, 1), "not armed");
    room_.Stand(5, 0, 4);  // outside: armed
    MapCamNormalCameraCtrl(1);
    room_.Stand(15, 0, 5);
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(2, 2, 2), "armed");
    EXPECT_EQ(MapCamGetCurType(), 8);
    room_.Player().flags = 0;
    MapCamNormalCameraCtrl(1);
    ExpectNear(Position(), CameraRoom::World(1, 1, 1), "bit cleared");
    EXPECT_EQ(map_camera_ctrl.alt_armed, 0);
}

// --- Special zones ---------------------------------------------------------

REG_DAT_VEC Rect(float x0, float z0, float x1, float z1) {
    REG_DAT_VEC v{};
    const float c[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (int k = 0; k < 4; ++k) v.v[k][0] = c[k][0], v.v[k][2] = c[k][1], v.v[k][3] = 1.0f;
    return v;
}

TEST(MapCameraSpecial, ParallelAndDiagonalWeights) {
    const REG_DAT_VEC r = Rect(0, 0, 20, 10);
    float w[4];
    const float q1[4] = {20, 0, 0, 1};
    MapCamSpWeightsParallel(w, &r, q1);
    EXPECT_FLOAT_EQ(w[0], 0.0f);
    EXPECT_FLOAT_EQ(w[1], 1.0f);
    EXPECT_FLOAT_EQ(w[2], 0.0f);
    EXPECT_FLOAT_EQ(w[3], 0.0f);
    const float mid[4] = {10, 0, 5, 1};
    MapCamSpWeightsParallel(w, &r, mid);
    for (float v : w) EXPECT_FLOAT_EQ(v, 0.25f);
    const float off[4] = {4, 0, 7, 1};
    MapCamSpWeightsDiagonal(w, &r, off);
    EXPECT_NEAR(w[0] + w[2], 1.0f, 1e-6f);
    EXPECT_NEAR(w[1] + w[3], 1.0f, 1e-6f);
    const float beyond[4] = {40, 0, 20, 1};  // twice the diagonal from Q0
    MapCamSpWeightsDiagonal(w, &r, beyond);
    EXPECT_FLOAT_EQ(w[0], 0.0f);  // clamped from -1
    EXPECT_FLOAT_EQ(w[2], 1.0f);  // clamped from 2
}

// Corner j: position (10 j, -10, 0), target (j, 0, 5), fov 0.5 + 0.1 j, roll
// 0.1 j; corner 2 uses entry 0, corner 3's index (7) means itself.
Bytes SpecialSection(int32_t mode) {
    ByteSink b;
    b.Put(mode);
    const int32_t index[4] = {0, 1, 0, 7};
    for (int j = 0; j < 4; ++j) {
        const float f = static_cast<float>(j);
        b.Put(index[j]).Floats({10 * f, -10, 0, f, 0, 5, 0.5f + 0.1f * f, 0.1f * f});
    }
    return b.bytes;
}

// At the zone's centre every corner weighs 0.25 in either mode.
TEST_F(MapCamera, SpecialZoneBlendsTheCornerCameras) {
    room_.Load({{9, 1009, SpecialSection(0)}}, {RegionSquare(1, 0, 0, 20, 10)});
    room_.Stand(10.001f, 0, 5);  // off the rectangle's diagonal, where neither half holds it
    MapCamNormalCameraCtrl(0);
    ExpectNear(Position(), CameraRoom::World(10, -10, 0), "parallel position", 1e-2f);
    ExpectNear(Target(), CameraRoom::World(1, 0, 5), "parallel target", 1e-2f);
    EXPECT_NEAR(gra3dGetCamera()->fov, 0.6f, 1e-4f);
    EXPECT_EQ(MapCamGetCurType(), 9);
    EXPECT_EQ(map_camera_ctrl.special_flg, 1);
    EXPECT_EQ(map_camera_ctrl.normal_ran, 0);

    // Diagonal and following: the target is taken from the player.
    CameraRoom room;
    room.Load({{9, 1009, SpecialSection(3)}}, {RegionSquare(1, 0, 0, 20, 10)});
    room.Stand(10.001f, 0, 5);  // off the rectangle's diagonal, where neither half holds it
    MapCamNormalCameraCtrl(0);
    ExpectNear(Position(), CameraRoom::World(10, -10, 0), "diagonal position", 1e-2f);
    ExpectNear(Target(), CameraRoom::World(10 + 1, 0, 5 + 5), "diagonal target", 1e-2f);
}

TEST_F(MapCamera, AShortSpecialSectionIsNotUsed) {
    ByteSink b;
    b.Put(int32_t(0)).Zero(40);
    room_.Load({{9, 1009, b.bytes}}, {RegionSquare(1, 0, 0, 20, 10)});
    room_.Stand(5, 0, 4);
    PlaceCamera({1, 2, 3, 1});
    MapCamNormalCameraCtrl(0);
    ExpectNear(Position(), {1, 2, 3, 1}, "short section");
    EXPECT_EQ(MapCamGetCurType(), -1);
}

}  // namespace

}  // namespace MapCameraCases

