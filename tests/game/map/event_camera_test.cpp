// The event camera and its paths: the fixed shot after a request, the
// setters, the path pack's entries refused or taken, and the speed profile
// and the three interpolations of a played path.
#include "game/map/event_camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/map/camVci.h"
#include "game/map/map_camera.h"
#include "support/camera_room.h"
#include "support/gamedata.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace EventCameraCases {

namespace {

using namespace TestData;
using Vec = std::array<float, 4>;

constexpr uint32_t kPathAt = 0x01500000;

void ExpectAt(const float* got, const Vec& want, const char* what, float tol = 1e-3f) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

using Point = CameraPathPoint;

Bytes Path(uint16_t frames, int16_t type, std::array<uint16_t, 3> weights, const std::vector<Point>& pts,
           int count = -1) {
    return CameraPath(frames, type, weights, pts, count);
}

// A straight line of two points along x, 0 to `length`.
std::vector<Point> Line(float length) { return {{{0, 0, 0}, {0, 0, 100}}, {{length, 0, 0}, {length, 0, 100}}}; }

const VCI_CAMERA_HEADER* Place(const Bytes& path) {
    return reinterpret_cast<const VCI_CAMERA_HEADER*>(PlaceBytes(kPathAt, path));
}

class EventCamera : public ::testing::Test {
protected:
    void TearDown() override {
        EventCameraCut();
        GetEvCamVci()->Release();
    }
    // One frame of the room camera while the event camera holds the view.
    void Frame() { MapCamNormalCameraCtrl(1); }
    CameraRoom room_;
};

TEST_F(EventCamera, ABareRequestLooksAtTheRoomOrigin) {
    EventCameraReq();
    EXPECT_EQ(MapCamGetEventCameraFlg(), 1);
    Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(0, 0, -5000), "position");
    ExpectAt(gra3dcamGetTarget(), CameraRoom::World(0, 0, 0), "target");
    EXPECT_FLOAT_EQ(gra3dGetCamera()->fov, 0.7683707f);
    EXPECT_EQ(map_camera_ctrl.normal_ran, 0);

    EventCameraSetWorldFlg(5);
    EXPECT_EQ(event_camera_ctrl.world, 1);
    const float at[4] = {1, 2, 3, 1};
    EventCameraSetPosition(at);
    Frame();
    ExpectAt(gra3dcamGetPosition(), {1, 2, 3, 1}, "world position");

    // A linked target is left where the previous camera put it.
    EventCameraSetTargetObjId(2, 4);
    const float there[4] = {50, 60, 70, 1};
    EventCameraSetTarget(there);
    EventCameraSetTargetObjId(2, 4);
    gra3dcamSetTarget(CameraRoom::World(9, 9, 9).data(), 1);
    Frame();
    ExpectAt(gra3dcamGetTarget(), CameraRoom::World(9, 9, 9), "linked target", 1e-2f);

    EventCameraCut();
    EXPECT_EQ(MapCamGetEventCameraFlg(), 0);
    EXPECT_EQ(event_camera_ctrl.world, 0);
    EXPECT_EQ(event_camera_ctrl.tgt_obj_kind, -1);
}

TEST_F(EventCamera, TheChangeFlagIsRaisedOnlyWhileTheEventCameraRuns) {
    EventCameraSetChgFlg(0);
    EventCameraSetChgFlg(1);
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
    EventCameraSetChgFlg(2);
    EXPECT_EQ(EventCameraGetChgFlg(), 2);
    EventCameraReq();
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
    EventCameraSetChgFlg(1);
    EXPECT_EQ(EventCameraGetChgFlg(), 1);
    EventCameraSetChgFlg(0);
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
}

// Weights (1, 2, 1), F 40: A 10, D 10, area2 60; u stops at 39 with b 2995.
TEST_F(EventCamera, SpeedProfileEasesInAndOutAndHoldsShortOfTheEnd) {
    EventCameraVCIReqAddr(Place(Path(40, 0, {1, 2, 1}, Line(600))));
    EXPECT_EQ(MapCamGetEventCameraFlg(), 1);
    std::vector<float> xs;
    for (int u = 0; u < 45; ++u) {
        Frame();
        xs.push_back(gra3dcamGetPosition()[0] - kCameraRoomOffset[0]);
    }
    // Ease-in: b = u * 100 * u / 10 * 0.5, dp = 600 * 2 / 60 * b / 100.
    EXPECT_NEAR(xs[0], 0.0f, 1e-3f);
    EXPECT_NEAR(xs[10], 100.0f, 1e-3f);
    EXPECT_NEAR(xs[5], 25.0f, 1e-3f);
    // Steady: 20 per frame.
    EXPECT_NEAR(xs[20], 300.0f, 1e-3f);
    EXPECT_NEAR(xs[39], 599.0f, 1e-2f);
    EXPECT_NEAR(xs[44], 599.0f, 1e-2f);  // held
    EXPECT_EQ(vci_cam_ctrl.frame, 40);
    ExpectAt(gra3dcamGetTarget(), CameraRoom::World(599, 0, 100), "target", 1e-2f);
}

TEST_F(EventCamera, ASteadyProfileMovesAtConstantSpeed) {
    EventCameraVCIReqAddr(Place(Path(10, 0, {0, 1, 0}, Line(100))));
    for (int u = 0; u < 10; ++u) {
        Frame();
        EXPECT_NEAR(gra3dcamGetPosition()[0] - kCameraRoomOffset[0], 10.0f * u, 1e-3f) << u;
    }
}

// Roll and field of view share one rule; the field of view is read back.
TEST_F(EventCamera, FieldOfViewTurnsByTheTravelledAmount) {
    std::vector<Point> pts = {{{0, 0, 0}, {0, 0, 100}, 0.0f, 0.2f},
                              {{100, 0, 0}, {100, 0, 100}, 0.0f, 0.6f},
                              {{200, 0, 0}, {200, 0, 100}, 0.0f, 0.6f}};
    EventCameraVCIReqAddr(Place(Path(10, 0, {0, 1, 0}, pts)));
    Frame();
    Frame();  // u 1: a tenth of the way, the view a tenth of its 0.4 change
    EXPECT_NEAR(gra3dGetCamera()->fov, 0.2f + 0.04f, 1e-5f);
    for (int i = 0; i < 8; ++i) Frame();  // second segment: no change there
    EXPECT_NEAR(gra3dGetCamera()->fov, 0.6f, 1e-5f);
    // Narrowing turns the other way.
    pts = {{{0, 0, 0}, {0, 0, 100}, 0.0f, 0.9f}, {{100, 0, 0}, {100, 0, 100}, 0.0f, 0.5f}};
    EventCameraVCIReqAddr(Place(Path(10, 0, {0, 1, 0}, pts)));
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_NEAR(gra3dGetCamera()->fov, 0.7f, 1e-5f);
}

TEST_F(EventCamera, BezierAndHermiteCurves) {
    // Bezier through (0,0), (100,100), (200,0) in x, z: at t 0.5 the point (100, 50).
    std::vector<Point> arc = {{{0, 0, 0}, {0, 0, 500}}, {{100, 0, 100}, {0, 0, 500}}, {{200, 0, 0}, {0, 0, 500}}};
    EventCameraVCIReqAddr(Place(Path(10, 1, {0, 1, 0}, arc)));
    for (int i = 0; i < 6; ++i) Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(100, 0, 50), "bezier middle", 1e-2f);

    // Hermite on two points is the straight line.
    EventCameraVCIReqAddr(Place(Path(10, 2, {0, 1, 0}, Line(100))));
    for (int i = 0; i < 6; ++i) Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(50, 0, 0), "hermite middle", 1e-2f);

    // 51 Bezier points: only roll and field of view are set.
    std::vector<Point> many;
    for (int i = 0; i < 51; ++i) many.push_back({{float(i), 0, 0}, {float(i), 0, 100}, 0.3f, 0.9f});
    gra3dcamSetPosition(CameraRoom::World(-7, -7, -7).data());
    EventCameraVCIReqAddr(Place(Path(10, 1, {0, 1, 0}, many)));
    Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(-7, -7, -7), "51 points");
    EXPECT_FLOAT_EQ(gra3dGetCamera()->fov, 0.9f);
}

TEST_F(EventCamera, AFixedPositionAfterAPathClearsIt) {
    EventCameraVCIReqAddr(Place(Path(10, 0, {0, 1, 0}, Line(100))));
    Frame();
    const float at[4] = {5, 6, 7, 0};
    EventCameraSetPosition(at);
    EXPECT_EQ(event_camera_ctrl.path, nullptr);
    Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(5, 6, 7), "fixed after path");
    EXPECT_EQ(EventCameraVCIPlay(), 0);  // the play state keeps its own path
    vci_cam_ctrl.path = nullptr;
    EXPECT_EQ(EventCameraVCIPlay(), 1);
}

// The pack's entries: a path shorter than its count or of fewer than two
// points is refused; a sound one becomes the event camera's path.
TEST_F(EventCamera, PackEntriesAreCheckedBeforeUse) {
    const Bytes good = Path(10, 0, {0, 1, 0}, Line(100));
    Bytes cut = Path(10, 0, {0, 1, 0}, Line(100), 3);
    const Bytes single = Path(10, 0, {0, 1, 0}, {{{0, 0, 0}, {0, 0, 1}}});
    const Bytes pack = Pk4(std::vector<Bytes>{good, cut, single});
    camVci* vci = GetEvCamVci();
    vci->pack = PlaceBytes(kVciAddress, pack);
    vci->size = static_cast<uint32_t>(pack.size());
    for (int n : {1, 2, 3, -1}) {
        vci->SetEvCam(n);
        EXPECT_EQ(MapCamGetEventCameraFlg(), 0) << n;
    }
    vci->SetEvCam(0);
    EXPECT_EQ(MapCamGetEventCameraFlg(), 1);
    ASSERT_NE(event_camera_ctrl.path, nullptr);
    EXPECT_EQ(event_camera_ctrl.path->num, 2);
    vci->DelEvCam();
    EXPECT_EQ(MapCamGetEventCameraFlg(), 0);
    EXPECT_EQ(event_camera_ctrl.path, nullptr);

    EXPECT_EQ(VciPathCheck(good.data(), static_cast<uint32_t>(good.size())), 1);
    EXPECT_EQ(VciPathCheck(good.data(), static_cast<uint32_t>(good.size()) - 1), 0);
    EXPECT_EQ(VciPathCheck(good.data(), 15), 0);
}

// Path n of the offset table at 0x03100000: its number, its offset and all
// its points are checked against the end of console memory before use.
TEST_F(EventCamera, TablePathsAreCheckedBeforeUse) {
    constexpr uint32_t kRegion = static_cast<uint32_t>(VantorMemory::kMainEnd - kVciTableAddress);
    const Bytes good = Path(10, 0, {0, 1, 0}, Line(100));
    const Bytes single = Path(10, 0, {0, 1, 0}, {{{0, 0, 0}, {0, 0, 1}}});
    // At the very end: the header and one of its two points.
    const uint32_t tail = kRegion - 16 - 48;
    ByteSink table;
    table.Zero(16).Put<uint32_t>(0x40).Put<uint32_t>(kRegion).Put<uint32_t>(tail).Put<uint32_t>(0x100);
    table.Put<uint32_t>(0xFFFFFFF0u);
    PlaceBytes(kVciTableAddress, table.bytes);
    PlaceBytes(kVciTableAddress + 0x40, good);
    PlaceBytes(kVciTableAddress + 0x100, single);
    PlaceBytes(kVciTableAddress + tail, Bytes(good.begin(), good.begin() + 16 + 48));
    const struct {
        const char* what;
        int n;
        int taken;
    } cases[] = {
        {"a path", 0, 1},
        {"an offset at the end of memory", 1, 0},
        {"a path running past the end", 2, 0},
        {"a single point", 3, 0},
        {"an offset past the end", 4, 0},
        {"a negative number", -1, 0},
        {"a number whose word is past the end", static_cast<int>((kRegion - 16) / 4), 0},
        {"the largest number", 0x7FFFFFFF, 0},
    };
    for (const auto& c : cases) {
        EventCameraCut();
        EventCameraVCIReq(c.n);
        EXPECT_EQ(MapCamGetEventCameraFlg(), c.taken) << c.what;
        EXPECT_EQ(event_camera_ctrl.path != nullptr, c.taken == 1) << c.what;
    }
    // The path taken plays from its first frame.
    EventCameraVCIReq(0);
    EXPECT_EQ(static_cast<const void*>(vci_cam_ctrl.path), Vantor_GetHostPointer(kVciTableAddress + 0x40));
    Frame();
    Frame();
    EXPECT_NEAR(gra3dcamGetPosition()[0] - kCameraRoomOffset[0], 10.0f, 1e-3f);
}

// The pack is loaded only when it fits below the mark layouts at 0xFCF000.
TEST(EventCameraPack, AFileThatWouldOverrunTheMarkLayoutsIsNotLoaded) {
    for (uint32_t size : {0x3010u, 0u}) {
        TableSpec spec;
        spec.count = 40;
        if (size != 0) spec.files[kVciFile] = {size, size << 1, 100, 0, "", "camera.pk4"};
        const std::vector<uint8_t> table = BuildTable(spec);
        cddatInit("host0:", table.data(), table.size());
        camVci* vci = GetEvCamVci();
        vci->Load();
        EXPECT_EQ(vci->pack, nullptr) << size;
        EXPECT_EQ(vci->IsLoadEnd(), 1) << size;
        vci->SetEvCam(0);
        EXPECT_EQ(MapCamGetEventCameraFlg(), 0) << size;
        vci->Release();
        cddatSetHeader(nullptr, 0);
    }
}

}  // namespace

}  // namespace EventCameraCases
