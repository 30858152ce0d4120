// Rail cameras: the circle crossing and segment height, the rail's start,
// its frame (sliding, the cut, the fixed hold) and the rail file's checks.
#include "game/map/cam_rail.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "support/camera_room.h"

namespace CamRailCases {

namespace {

using namespace TestData;

std::array<float, 3> W(float x, float z) {
    const auto w = CameraRoom::World(x, 0, z);
    return {w[0], w[1], w[2]};
}

float CamX() { return gra3dcamGetPosition()[0] - kCameraRoomOffset[0]; }

class CamRail : public ::testing::Test {
protected:
    // A straight rail along x from -100 to 100 at z = -30, in room 5 with
    // type 120; the first record may hold the camera.
    void Straight(int fixed = 0) {
        UseRailFile(RailFile({RailRecord(kCameraRoom, 120, 0, W(-100, -30), 40.0f, fixed, 0.6f),
                              RailRecord(kCameraRoom, 120, 1, W(100, -30), 40.0f, 0, 0.7f),
                              RailRecord(kCameraRoom, 120, 2, W(0, 0))}));
    }
    CameraRoom room_;
};

TEST(CamRailGeometry, CircleCrossings) {
    struct Case {
        const char* name;
        std::array<float, 4> a, b;
        float r;
        int result;
        float x1, z1;
    };
    const Case cases[] = {
        {"through the centre", {-10, 0, 0, 1}, {10, 0, 0, 1}, 5.0f, 2, 5.0f, 0.0f},
        {"touching", {-10, 0, 5, 1}, {10, 0, 5, 1}, 5.0f, 1, 0.0f, 5.0f},
        {"far outside", {-10, 0, 50, 1}, {10, 0, 50, 1}, 5.0f, 0, 0, 0},
        {"a line of one point", {3, 0, 3, 1}, {3, 0, 3, 1}, 5.0f, 0, 0, 0},
    };
    const float c[4] = {0, 0, 0, 1};
    for (const Case& k : cases) {
        float o1[4] = {9, 9, 9, 7}, o2[4] = {9, 9, 9, 7};
        EXPECT_EQ(CamCircleCrossLine(k.r, o1, o2, k.a.data(), k.b.data(), c), k.result) << k.name;
        if (k.result == 0) continue;
        EXPECT_NEAR(o1[0], k.x1, 1e-4f) << k.name;
        EXPECT_NEAR(o1[2], k.z1, 1e-4f) << k.name;
        EXPECT_EQ(o1[3], 7.0f) << k.name;  // the fourth value stays
    }
    float p[4] = {5, 0, 0, 1};
    const float a[4] = {0, 10, 0, 1}, b[4] = {10, 20, 0, 1};
    CamRailSegHeight(p, a, b);
    EXPECT_FLOAT_EQ(p[1], 15.0f);
}

TEST_F(CamRail, OnePointLeavesTheCameraAloneWithFov089) {
    UseRailFile(RailFile({RailRecord(kCameraRoom, 120, 0, W(0, -30), 40.0f, 0, 0.6f),
                          RailRecord(kCameraRoom, 120, 2, W(0, 0))}));
    gra3dcamSetPosition(1.0f, 2.0f, 3.0f);
    CamRailStart(kCameraRoom, 120);
    EXPECT_EQ(cam_rail.num, 1);
    EXPECT_FLOAT_EQ(cam_rail.fov, 0.89f);
    CamRailMain();
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[0], 1.0f);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[2], 3.0f);
}

TEST_F(CamRail, StartsOnTheCircleAndRestartingTheRailInForceChangesNothing) {
    Straight();
    room_.Stand(5, 0, 4);
    CamRailStart(kCameraRoom, 120);
    ASSERT_EQ(cam_rail.first, 0);
    EXPECT_EQ(cam_rail.num, 2);  // the end record is no point
    EXPECT_NEAR(cam_rail.pos[2] - kCameraRoomOffset[2], -30.0f, 1e-3f);
    const float dx = cam_rail.pos[0] - kCameraRoomOffset[0] - 5.0f;
    EXPECT_NEAR(dx * dx + 34.0f * 34.0f, 40.0f * 40.0f, 0.5f);  // on the circle of radius 40
    EXPECT_FLOAT_EQ(cam_rail.fov, 0.6f);
    EXPECT_EQ(cam_rail.track, -1);
    for (int i = 0; i < 5; ++i) CamRailMain();
    room_.Stand(20, 0, 4);
    CamRailMain();
    CAM_RAIL_WRK before;
    std::memcpy(&before, &cam_rail, sizeof before);
    CamRailStart(kCameraRoom, 120);
    EXPECT_EQ(std::memcmp(&before, &cam_rail, sizeof before), 0);
    CamRailStart(kCameraRoom, 121);  // no such rail: the one in force ends
    EXPECT_EQ(cam_rail.first, -1);
}

TEST_F(CamRail, AFarCrossingCutsAndTheCameraFollowsTheRail) {
    Straight();
    room_.Stand(-60, 0, 4);
    CamRailStart(kCameraRoom, 120);
    CamRailMain();
    EXPECT_EQ(CamRailGetCutFlg(), 1);  // the first frame aims at once
    CamRailMain();
    EXPECT_EQ(CamRailGetCutFlg(), 0);
    const float x0 = CamX();
    room_.Stand(-55, 0, 4);  // a short step: the camera slides along
    CamRailMain();
    EXPECT_EQ(CamRailGetCutFlg(), 0);
    EXPECT_NEAR(CamX() - x0, 5.0f, 1.0f);
    EXPECT_NEAR(gra3dcamGetPosition()[2] - kCameraRoomOffset[2], -30.0f, 1e-3f);
    room_.Stand(90, 0, 4);  // the nearest crossing now lies 50 and more away
    CamRailMain();
    EXPECT_EQ(CamRailGetCutFlg(), 1);
    EXPECT_EQ(cam_rail.track, 0);
}

TEST_F(CamRail, AFixedSegmentHoldsUntilHoldRadiusPlusExtraDistance) {
    Straight(1);
    room_.Stand(90, 0, -10);
    CamRailStart(kCameraRoom, 120);
    CamRailMain();
    ASSERT_EQ(cam_rail.hold, 1);
    EXPECT_NEAR(CamX(), 100.0f, 1e-3f);  // the next record's point: the segment starts at the start record
    const float extra = cam_rail.ext_now;
    room_.Stand(100 - std::sqrt((40.0f + extra) * (40.0f + extra) - 400.0f) + 0.5f, 0, -10);  // just inside
    CamRailMain();
    EXPECT_EQ(cam_rail.hold, 1);
    EXPECT_NEAR(CamX(), 100.0f, 1e-3f);
    room_.Stand(50, 0, -10);  // beyond 40 + extra
    CamRailMain();
    EXPECT_EQ(cam_rail.hold, 0);
}

TEST_F(CamRail, LongRailsKeep48PointsAndShortRecordsRefuseTheFile) {
    std::vector<CAM_RAIL_DAT> records;
    for (int i = 0; i < 50; ++i) records.push_back(RailRecord(kCameraRoom, 120, i == 0 ? 0 : 1, W(i * 4.0f, -30)));
    records.push_back(RailRecord(kCameraRoom, 120, 2, W(0, 0)));
    UseRailFile(RailFile(records));
    CamRailStart(kCameraRoom, 120);
    EXPECT_EQ(cam_rail.num, kCamRailMaxPoints);

    Bytes file =
        RailFile({RailRecord(kCameraRoom, 120, 0, W(-100, -30)), RailRecord(kCameraRoom, 120, 1, W(100, -30))});
    const int32_t shortSize = 52;  // records under 56 bytes
    std::memcpy(file.data() + 12, &shortSize, sizeof shortSize);
    UseRailFile(file);
    CamRailStart(kCameraRoom, 120);
    EXPECT_EQ(cam_rail.first, -1);
}

// A header that claims far more records than the file holds: only the
// records inside it are searched (a search of the claimed count would take
// minutes), and one that is there still starts.
TEST_F(CamRail, OnlyRecordsInsideTheFileAreSearched) {
    Bytes file =
        RailFile({RailRecord(kCameraRoom, 120, 0, W(-100, -30)), RailRecord(kCameraRoom, 120, 1, W(100, -30))});
    const int32_t claimed = 0x7FFFFFFF;
    std::memcpy(file.data() + 8, &claimed, sizeof claimed);
    UseRailFile(file);
    CamRailStart(kCameraRoom, 121);  // no such rail
    EXPECT_EQ(cam_rail.first, -1);
    CamRailStart(kCameraRoom, 120);
    EXPECT_EQ(cam_rail.first, 0);
    EXPECT_EQ(cam_rail.num, 2);
}

}  // namespace

}  // namespace CamRailCases
