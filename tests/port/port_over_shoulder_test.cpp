// The over-the-shoulder camera over the game's camera step: which shots it
// replaces, the game's camera put back, the boom against a recorded wall,
// resuming, recentring and the walking yaw across a switch of cameras.
#include "port/port_over_shoulder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "game/system/pad_wrk.h"
#include "support/camera_room.h"
#include "vantor/vantor_ots_geometry.h"
#include "vantor/vantor_over_shoulder.h"

namespace PortOverShoulderCases {

namespace {

using namespace TestData;
using Vec = std::array<float, 4>;

constexpr float kDeg = 0.0174532925f;

Vec CamPos() {
    const float* p = gra3dcamGetPosition();
    return {p[0], p[1], p[2], p[3]};
}

float Dist(const Vec& a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

Vantor_OverShoulderDebug Debug() {
    Vantor_OverShoulderDebug d;
    Vantor_OverShoulderGetDebug(&d);
    return d;
}

void Enable(int on, int scare = 0) {
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderDefaults(&s);
    s.enabled = on;
    s.scare_camera = scare;
    Vantor_OverShoulderSetSettings(&s);
}

// A wall across x at world z, 10000 wide and high, as one piece of scenery.
struct Wall {
    float pos[12];
    uint32_t index[6] = {0, 1, 2, 0, 2, 3};
    explicit Wall(float z) {
        const float corners[4][3] = {{-5000, -5000, z}, {5000, -5000, z}, {5000, 5000, z}, {-5000, 5000, z}};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) pos[3 * i + k] = corners[i][k];
        Vantor_OtsGeomAddMesh(this, this, pos, 4, index, 6);
    }
    ~Wall() { Vantor_OtsGeomForgetOwner(this); }
    // Drawn in this frame: read by the next.
    void Draw() {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Vantor_OtsGeomBeginScenery();
        Vantor_OtsGeomRecordDraw(this, this, kIdentity);
        Vantor_OtsGeomEndScenery();
    }
};

class OverShoulder : public ::testing::Test {
protected:
    OverShoulder() {
        // A fixed room shot: the camera at P + (0, -20, -40) looking at P.
        room_.Load({{1, 1001, CameraZone(0, {0, -20, -40}, {0, 0, 0}, 0.0f, 0.0f, 0.0f)}},
                   {RegionSquare(1, 0, 0, 40, 20)});
        room_.Stand(10, 0, 10);
        pad_wrk[0].pressed = 0;
        pad_wrk[0].analog[0] = pad_wrk[0].analog[1] = 128;
        Enable(1);
    }
    ~OverShoulder() override {
        Enable(0);
        pad_wrk[0].pressed = 0;
        pad_wrk[0].analog[0] = pad_wrk[0].analog[1] = 128;
        EventCameraCut();
    }
    PLYR_WRK& Pl() { return room_.Player(); }
    CameraRoom room_;
};

TEST_F(OverShoulder, SettingsAreCorrectedAndSwitchingResetsTheDrive) {
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderDefaults(&s);
    s.enabled = 1;
    s.distance = 100.0f;
    s.fov = 20.0f;
    s.sensitivity = std::numeric_limits<float>::quiet_NaN();
    s.scare_camera = 7;
    Vantor_OverShoulderSetSettings(&s);
    Vantor_OverShoulderGetSettings(&s);
    EXPECT_EQ(s.distance, 45.0f);
    EXPECT_EQ(s.fov, 35.0f);
    EXPECT_EQ(s.sensitivity, 1.0f);
    EXPECT_EQ(s.scare_camera, 0);

    CameraMain();
    EXPECT_EQ(Vantor_OverShoulderActive(), 1);
    Vantor_OverShoulderSetEnabled(0);
    EXPECT_EQ(Vantor_OverShoulderActive(), 0);
    EXPECT_EQ(Vantor_OverShoulderEnabled(), 0);
    EXPECT_EQ(Vantor_OverShoulderCameraName(1), std::string("room camera"));
    EXPECT_EQ(Vantor_OverShoulderCameraName(11), std::string("?"));
}

TEST_F(OverShoulder, ReplacesTheRoomShotBehindThePlayerAndPutsTheGameCameraBack) {
    CameraMain();
    ASSERT_EQ(Vantor_OverShoulderActive(), 1);
    const Vec eye = CamPos();
    // Behind her (facing +z) at about the distance from the pivot, above her.
    EXPECT_LT(eye[2], Pl().pos[2] - 20.0f);
    EXPECT_LT(eye[1], Pl().pos[1] - 2.2f);
    EXPECT_NEAR(gra3dGetCamera()->fov, 60.0f * kDeg, 1e-5f);
    EXPECT_EQ(Vantor_OverShoulderOwnsMovement(), 1);

    // The next frame starts with the game's own shot back in place.
    EXPECT_EQ(Vantor_OverShoulderBeginFrame(), 1);
    const auto room = CameraRoom::World(0, -20, -40);
    EXPECT_NEAR(Dist(CamPos(), room.data()), 0.0f, 1e-3f);
}

TEST_F(OverShoulder, LadderAndViewfinderAreNeverReplacedAndNothingIsRestored) {
    CameraMain();
    ASSERT_EQ(Vantor_OverShoulderActive(), 1);
    for (int which = 0; which < 2; ++which) {
        if (which == 0) Pl().mode = 5;  // on a ladder: no camera runs
        else Pl().flags = 0x800000;     // the viewfinder
        CameraMain();
        EXPECT_EQ(Vantor_OverShoulderActive(), 0) << which;
        EXPECT_EQ(Debug().game_kind, which == 0 ? MAP_CAM_KIND_LADDER : MAP_CAM_KIND_FINDER);
        gra3dcamSetPosition(7.0f, 8.0f, 9.0f);
        EXPECT_EQ(Vantor_OverShoulderBeginFrame(), 0);
        EXPECT_EQ(CamPos()[0], 7.0f) << which;  // nothing put back
        Pl().mode = 0;
        Pl().flags = 0;
    }
}

TEST_F(OverShoulder, AnEventCameraIsTakenAfterSixFreeFramesNeverInOriginal) {
    EventCameraReq();
    for (int scare : {0, 1}) {
        Enable(1, scare);
        Pl().mode = 1;  // hurt: not free to walk
        CameraMain();
        EXPECT_EQ(Vantor_OverShoulderActive(), 0);
        Pl().mode = 0;
        int first = -1;
        for (int frame = 1; frame <= 8; ++frame) {
            CameraMain();
            if (first < 0 && Vantor_OverShoulderActive()) first = frame;
        }
        EXPECT_EQ(Debug().game_kind, MAP_CAM_KIND_EVENT);
        EXPECT_EQ(first, scare == 1 ? -1 : 6) << scare;
    }
}

TEST_F(OverShoulder, BackToAWallTheBoomDropsAndRegrowsAfterTenFrames) {
    // The camera looks along +z: the wall 10 behind the pivot.
    Wall wall(Pl().pos[2] - 10.0f);
    CameraMain();
    wall.Draw();
    CameraMain();  // reads the wall drawn last frame
    Vantor_OverShoulderDebug d = Debug();
    // The boom tilts 8 degrees; the thick ray's sample 1 off its axis meets
    // the wall first.
    const float hit = (10.0f - std::sin(8.0f * kDeg)) / std::cos(8.0f * kDeg);
    EXPECT_NEAR(d.boom, hit - 1.1f, 1e-2f);
    EXPECT_EQ(d.cast_hit, 1);
    // The wall gone: the boom holds for 10 frames, then grows 12% of the way a frame.
    for (int i = 0; i < 10; ++i) {
        CameraMain();
        EXPECT_NEAR(Debug().boom, hit - 1.1f, 1e-2f) << i;
    }
    const float before = Debug().boom;
    CameraMain();
    EXPECT_NEAR(Debug().boom, before + (25.0f - before) * 0.12f, 1e-3f);
}

TEST_F(OverShoulder, CloseUpHidesThePlayerUntilTheBoomPassesSeven) {
    {
        Wall wall(Pl().pos[2] - 3.0f);  // 3 behind: the boom pulls in under 5
        CameraMain();
        wall.Draw();
        CameraMain();
    }
    ASSERT_LT(Debug().boom, 5.0f);
    EXPECT_EQ(Vantor_OverShoulderHidePlayer(), 1);
    float before = Debug().boom;
    for (int frame = 0; frame < 40 && Vantor_OverShoulderHidePlayer(); ++frame) {
        before = Debug().boom;
        CameraMain();
    }
    EXPECT_EQ(Vantor_OverShoulderHidePlayer(), 0);
    EXPECT_GT(Debug().boom, 7.0f);  // shown again only beyond 7 ...
    EXPECT_LE(before, 7.0f);        // ... and not a frame before
}

TEST_F(OverShoulder, ReEntryNearWhereItLastDroveResumesYawAndPitch) {
    CameraMain();
    pad_wrk[0].analog[0] = 255;  // turn right
    CameraMain();
    pad_wrk[0].analog[0] = 128;
    const float yaw = Debug().yaw_deg;
    EXPECT_NEAR(yaw, 6.4f, 1e-3f);
    struct Case {
        float dx, dfacing;
        bool resumed;
    } cases[] = {{5, 20 * kDeg, true}, {12, 0, false}, {0, 30 * kDeg, false}};
    for (const Case& c : cases) {
        Pl().mode = 5;  // another shot in between
        CameraMain();
        Pl().mode = 0;
        room_.Stand(10 + c.dx, 0, 10);
        Pl().rot[1] = c.dfacing;
        CameraMain();
        EXPECT_NEAR(Debug().yaw_deg, c.resumed ? yaw : c.dfacing / kDeg, 1e-3f) << c.dx;
        // Back to the place it last drove from.
        Pl().mode = 5;
        CameraMain();
        Pl().mode = 0;
        room_.Stand(10, 0, 10);
        Pl().rot[1] = 0.0f;
        CameraMain();
        pad_wrk[0].analog[0] = 255;
        if (!c.resumed) CameraMain();
        pad_wrk[0].analog[0] = 128;
    }
}

TEST_F(OverShoulder, R3ClosesThirtyNinePercentAFrameAndStopsWithinHalfADegree) {
    CameraMain();
    Pl().rot[1] = 90.0f * kDeg;  // she turned; the camera stays
    CameraMain();
    float yaw = Debug().yaw_deg;
    pad_wrk[0].pressed = PAD_R3;
    CameraMain();
    pad_wrk[0].pressed = 0;
    int frames = 1;
    EXPECT_NEAR(Debug().yaw_deg, yaw + 0.39f * (90.0f - yaw), 1e-2f);
    while (std::fabs(90.0f - Debug().yaw_deg) >= 0.5f && frames < 50) {
        yaw = Debug().yaw_deg;
        CameraMain();
        ++frames;
        EXPECT_NEAR(Debug().yaw_deg, yaw + 0.39f * (90.0f - yaw), 1e-2f);
    }
    EXPECT_LT(frames, 20);
    yaw = Debug().yaw_deg;
    CameraMain();  // one more frame closes once more and stops
    CameraMain();
    const float settled = Debug().yaw_deg;
    CameraMain();
    EXPECT_EQ(Debug().yaw_deg, settled);
    EXPECT_NEAR(settled, 90.0f, 0.5f);
}

TEST_F(OverShoulder, TheWalkingYawHoldsAcrossACameraSwitchWhileTheStickIsHeld) {
    CameraMain();
    pad_wrk[0].analog[0] = 255;
    CameraMain();
    pad_wrk[0].analog[0] = 128;
    float yaw = 0.0f;
    ASSERT_EQ(Vantor_OverShoulderMoveYaw(1, &yaw, 2.0f), 1);
    const float camera = yaw;
    EXPECT_NEAR(camera, 6.4f * kDeg, 1e-4f);
    Pl().mode = 5;  // the game's camera takes the view
    CameraMain();
    yaw = 0.0f;
    EXPECT_EQ(Vantor_OverShoulderMoveYaw(1, &yaw, 2.0f), 1);
    EXPECT_EQ(yaw, camera);
    EXPECT_EQ(Vantor_OverShoulderMoveYaw(1, &yaw, 2.0f), 1);  // still held
    EXPECT_EQ(yaw, camera);
    EXPECT_EQ(Vantor_OverShoulderMoveYaw(0, &yaw, 2.0f), 0);  // released: the game's own
    Pl().mode = 0;
    // Released while the camera drives the view, the player's control asks
    // only to forget the held yaw and has nowhere to put one.
    CameraMain();
    EXPECT_EQ(Vantor_OverShoulderMoveYaw(0, nullptr, 2.0f), 1);
}

}  // namespace

}  // namespace PortOverShoulderCases
