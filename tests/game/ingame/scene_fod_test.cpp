// The scene track player: stepping by ticks and in PAL mode with its cut
// times, camera and light frame records, records that leave their track,
// light selection by selector, drop spots and the light changes of effects.
#include "game/ingame/scene_fod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/system/sys_wrk.h"
#include "support/scene_writer.h"

namespace SceneFodCases {

using namespace TestData;

// The tests write camera and light tracks into memory, hand them to the track player and step it,
// then read back the frame counters, the current records and the converted lights. Frames count
// from 1. Track values are in the file's own axes and degrees, and the player flips y and z, adds
// the scene offset and converts to radians. The player keeps pointers into the track bytes, so
// those bytes must outlive it, and after a change to them FodInit has to run again.
constexpr float kPi = 3.14159265f;
// The three axes differ so that a mixed-up axis shows in the result. The last part is 0 so that a
// position's w of 1 stays 1.
const float kOffset[4] = {100, 200, 300, 0};

// Only borrows the bytes. Passing a temporary would leave the track pointing at freed memory.
FOD_TRACK Track(const Bytes& b) { return {b.data(), uint32_t(b.size())}; }

// A camera track of `frames` records, record k moving the position to x = k.
SceneCamSpec Camera(int frames, uint32_t ticks = 1) {
    SceneCamSpec c;
    c.ticks = ticks;
    c.pos = {1, 2, 3, 1};
    c.target = {4, 5, 6, 1};
    // Above half a turn on purpose: the conversion has to wrap it to -90 degrees.
    c.roll = 270;
    c.fov = 60;
    for (int k = 1; k <= frames; ++k) {
        SceneCamFrame r;
        // The flags say which items a record carries, the first standing for the position and the
        // fourth for the field of view. Items without a flag keep the value they had.
        r.has = {1, 0, 0, 0, 0, 0};
        r.pos = {float(k), 0, 0, 1};
        c.records.push_back(r);
    }
    return c;
}

class Fod : public testing::Test {
protected:
    void SetUp() override { GetSysWrk()->video_mode = VIDEO_MODE_NTSC; }
    void TearDown() override { GetSysWrk()->video_mode = VIDEO_MODE_NTSC; }
    void Init(const SceneCamSpec& c, const SceneLightSpec& l = {}) {
        // The bytes go into members first, because the records in fod_ point into them for as long
        // as the test steps the player.
        cam_ = SceneCameraTrack(c);
        lit_ = SceneLightTrack(l);
        FodInit(&fod_, Track(cam_), Track(lit_), {}, kOffset);
    }
    // The position x of the current camera record.
    float CamX() {
        // Starts from zeros, which is enough because the records of Camera carry a position. The
        // offset is taken off again, so the result equals the record number.
        FOD_CAMERA_DATA v{};
        FodGetCamData(&v, fod_.cam_now, kOffset);
        return v.pos[0] - kOffset[0];
    }
    Bytes cam_, lit_;
    FOD_CTRL fod_{};
};

TEST_F(Fod, TicksPerFrameMoveTheFrameEveryThirdGameFrame) {
    Init(Camera(5, 3));
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(FodNextFrame(&fod_, 2), 0);
        frames.push_back(fod_.frame);
    }
    // The frame starts at 1 and moves on calls 3, 6 and 9, so nine calls end on frame 4.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
    EXPECT_EQ(CamX(), 4.0f);
    // Ticks 0 and 1 both step every game frame.
    for (uint32_t ticks : {0u, 1u}) {
        Init(Camera(5, ticks));
        FodNextFrame(&fod_, 2);
        EXPECT_EQ(fod_.frame, 2) << ticks;
    }
}

TEST_F(Fod, StepsToTheEndAndStaysEnded) {
    Init(Camera(3));
    EXPECT_EQ(FodNextFrame(&fod_, 2), 0);
    EXPECT_EQ(FodNextFrame(&fod_, 2), 0);
    EXPECT_EQ(CamX(), 3.0f);
    // Frames 1 to 3 exist, so the third step would leave the track. It reports the end instead,
    // and the frame stays at 3.
    EXPECT_EQ(FodNextFrame(&fod_, 2), 1);
    EXPECT_EQ(fod_.end, 1);
    EXPECT_EQ(fod_.frame_f, 3.0f) << "pinned to F";
    EXPECT_EQ(FodNextFrame(&fod_, 2), 1);
}

TEST_F(Fod, PalSceneSixStepsByOnePointTwoAndIsPinnedToItsCut) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    Init(Camera(300));
    FodNextFrame(&fod_, 6);
    // 1 + 1.2 = 2.2. The fraction is kept for the next step, and the whole part picks the frame.
    EXPECT_FLOAT_EQ(fod_.frame_f, 2.2f);
    EXPECT_EQ(fod_.frame, 2);
    FodNextFrame(&fod_, 6);
    EXPECT_FLOAT_EQ(fod_.frame_f, 3.4f);
    EXPECT_EQ(fod_.frame, 3);
    float before = fod_.frame_f;
    while (fod_.frame_f < 249.0f) before = (FodNextFrame(&fod_, 6), fod_.frame_f);
    // The steps run 1 + 1.2 x n. The loop stops at n = 207 with 249.4, and one more step would
    // give 250.6, which jumps over the cut at 250. Pinning it there makes the cut appear on its
    // exact frame.
    FodNextFrame(&fod_, 6);
    ASSERT_LT(before, 250.0f);
    EXPECT_EQ(fod_.frame_f, 250.0f) << "the first frame past the cut is the cut";
    EXPECT_EQ(fod_.frame, 250);
    FodNextFrame(&fod_, 6);
    EXPECT_FLOAT_EQ(fod_.frame_f, 251.2f) << "the list has run out";
    // Without PAL mode the cut list is not used.
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    Init(Camera(300));
    // Single steps reach 250 by plain counting: 1 + 249.
    for (int i = 0; i < 249; ++i) FodNextFrame(&fod_, 6);
    EXPECT_EQ(fod_.frame_f, 250.0f);
    EXPECT_EQ(SceneCutTimingGet(3)[8], 1250);
    // The lists end with -1, so a reader can stop without knowing their length. A scene without
    // cuts has no list at all and gives null.
    EXPECT_EQ(SceneCutTimingGet(3)[9], -1);
    EXPECT_EQ(SceneCutTimingGet(33)[17], 2525);
    EXPECT_EQ(SceneCutTimingGet(4), nullptr);
}

TEST_F(Fod, SetFrameJumpsOnlyInsideTheTrack) {
    Init(Camera(5));
    FodNextFrame(&fod_, 2);
    // Just below the first frame, just above the last, and negative. Each must leave both the
    // frame and the camera record alone.
    for (int bad : {0, 6, -1}) {
        FodSetFrame(&fod_, bad);
        EXPECT_EQ(fod_.frame, 2) << bad;
        EXPECT_EQ(CamX(), 2.0f) << bad;
    }
    // A leftover tick would make the frame after a jump too short, so the jump has to clear it.
    fod_.tick = 5;
    FodSetFrame(&fod_, 4);
    EXPECT_EQ(fod_.frame, 4);
    EXPECT_EQ(fod_.frame_f, 4.0f);
    EXPECT_EQ(fod_.tick, 0);
    EXPECT_EQ(CamX(), 4.0f);
}

TEST_F(Fod, CameraValuesFlipMoveAndKeepAbsentItems) {
    SceneCamSpec c = Camera(0);
    SceneCamFrame r;
    r.has = {0, 0, 0, 1, 0, 0};
    r.fov = 30;
    c.records = {r};
    Init(c);
    FOD_CAMERA_DATA v{};
    FodGetFirstCam(&v, &fod_, kOffset);
    // 1 + 100. On the other axes the sign changes before the offset is added: -2 + 200 = 198 and
    // -3 + 300 = 297. Doing it the other way round would give -202.
    EXPECT_EQ(v.pos[0], 101.0f);
    EXPECT_EQ(v.pos[1], 198.0f) << "y and z flipped, then moved";
    EXPECT_EQ(v.pos[2], 297.0f);
    EXPECT_EQ(v.target[2], 294.0f);
    EXPECT_NEAR(v.roll, -kPi / 2, 1e-5) << "above pi: one turn back";
    EXPECT_NEAR(v.fov, kPi / 3, 1e-5);
    const FOD_CAMERA_DATA before = v;
    FodGetCamData(&v, fod_.cam_now, kOffset);
    EXPECT_NEAR(v.fov, kPi / 6, 1e-5);
    // Puts the one expected change back, so the comparison of the whole struct covers the
    // remaining fields at once.
    v.fov = before.fov;
    EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0) << "only the field of view changed";
}

TEST_F(Fod, RecordsThatLeaveTheTrackEndItThere) {
    SceneCamSpec c = Camera(4);
    // The next record is found from the size of the one before it, so a wrong size in record 3
    // makes record 4 unreachable too. Two records remain.
    c.records[2].payload = 1 << 20;  // record 3 claims more than the track holds
    Init(c);
    EXPECT_EQ(fod_.cam_records, 2);
    EXPECT_EQ(fod_.frame_num, 4) << "the scene still runs its frames";
    for (int i = 0; i < 3; ++i) FodNextFrame(&fod_, 2);
    EXPECT_EQ(fod_.frame, 4);
    EXPECT_EQ(CamX(), 2.0f) << "the last good record";

    // A light frame record whose size does not move forward ends the light
    // track; the camera head cut short leaves no records at all.
    SceneLightSpec l;
    l.lights = {{.id = 1, .type = 3, .animated = 1, .name = "room_a"}};
    SceneLightSub sub{.type = 3, .colour = true, .c = {1, 1, 1, 1}};
    // The second frame claims a size of 8, too small to lead to a next record. Following it could
    // loop on the same place, so the track is cut after the first record while the frame count
    // stays 3.
    l.frames = {{{sub}}, {{sub}, 8}, {{sub}}};
    Init(Camera(3), l);
    EXPECT_EQ(fod_.lit_frames, 3);
    EXPECT_EQ(fod_.lit_records, 1);
    cam_ = SceneCameraTrack(Camera(3));
    // The bytes are intact, but the length given is 63, too short for the camera head. With no
    // frames and no current record, the first step must report the end without reading a record.
    FodInit(&fod_, {cam_.data(), 63}, Track(lit_), {}, kOffset);
    EXPECT_EQ(fod_.frame_num, 0);
    EXPECT_EQ(fod_.cam_now, nullptr);
    EXPECT_EQ(FodNextFrame(&fod_, 2), 1);
}

TEST_F(Fod, LightCountsAreClampedAndMustFit) {
    SceneLightSpec l;
    for (int i = 0; i < 40; ++i) l.lights.push_back({.id = uint8_t(i), .type = 3, .name = "room" + std::to_string(i)});
    Init(Camera(1), l);
    EXPECT_EQ(fod_.light_num, FOD_LIGHT_MAX);
    l.lights.resize(2);
    // The field holds the number of lights plus one. Only two entries are present, so the whole
    // list is refused; it is not shortened to the two that fit.
    l.lightField = 30;  // claims 29 lights: their entries would leave the track
    Init(Camera(1), l);
    EXPECT_EQ(fod_.light_num, 0);
    EXPECT_EQ(fod_.lit_first, nullptr);
}

// Lights for the selection: two room lights, the hand light, four spots of
// model f023, a point of model ch012 and a parallel light.
SceneLightSpec SelectionLights() {
    // Type 1 is a parallel light, 2 a spot and 3 a point light. A light's place in the player's
    // array is its id less one, so the hand light with id 3 is light 2. The tests below use these
    // places, so a new light belongs at the end.
    SceneLightSpec l;
    l.ambient = {0.1f, 0.1f, 0.1f, 0};
    l.lights = {
        {.id = 1, .type = 1, .name = "ROOM_sun", .pos = {0, 1, 0, 0}},
        {.id = 2, .type = 3, .name = "room_lamp", .pos = {5, 5, 5, 1}},
        {.id = 3, .type = 3, .name = "Hand-Spot", .pos = {1, 1, 1, 1}},
        {.id = 4, .type = 2, .name = "f023_spot1", .pos = {0, 10, 0, 1}, .target = {0, 0, 0, 1}, .angle = 60},
        {.id = 5, .type = 2, .name = "f023_spot2"},
        {.id = 6, .type = 2, .name = "f023_spot3"},
        {.id = 7, .type = 2, .name = "f023_spot4"},
        {.id = 8, .type = 3, .name = "ch012_point1", .pos = {7, 0, 0, 1}},
    };
    return l;
}

int Enabled(const GRA3DLIGHTDATA& set) {
    int n = 0;
    // Relies on enabled being 0 or 1.
    for (const GRA3DLIGHTSTATUS& s : set.status) n += s.enabled;
    return n;
}

TEST_F(Fod, SelectorsTakeTheirLightsTheRoomLightsAndTheHandLight) {
    Init(Camera(1), SelectionLights());
    ASSERT_EQ(fod_.hand_spot, 2);
    EXPECT_STREQ(std::string(fod_.light[0].name).c_str(), "room_sun") << "names in lower case";
    // Set after Init, since FodInit fills the player again. The group's share is added to the
    // scene's ambient: 0.1 + 0.5 = 0.6 for "ch012" and 0.1 + 0.25 = 0.35 for "f023".
    fod_.ambient[1][0] = 0.5f;  // group "c"
    fod_.ambient[3][0] = 0.25f;  // group "f"

    // The same set is filled three times in a row, so each call also has to switch off what the
    // one before it left on.
    static GRA3DLIGHTDATA set;
    FodChangeFodLightToGra3dLight(&set, &fod_, "ch012");
    EXPECT_EQ(Enabled(set), 2) << "the point of ch012 and the hand light; never a room light";
    // In the set, parallel lights start at slot 0, point lights at 3 and spots at 30. The slot
    // depends on the kind of light and not on its place in the track.
    EXPECT_EQ(set.status[3].enabled, 1);
    EXPECT_EQ(set.lights[3].position[0], 107.0f);
    EXPECT_EQ(set.status[30].enabled, 1) << "the hand light as a spot";
    EXPECT_EQ(set.status[0].enabled, 0);
    EXPECT_FLOAT_EQ(set.ambient[0], 0.6f);

    FodChangeFodLightToGra3dLight(&set, &fod_, "f023");
    EXPECT_EQ(set.status[0].enabled, 1) << "the room's parallel light";
    EXPECT_EQ(set.status[3].enabled, 1) << "the room's point light";
    EXPECT_EQ(set.status[4].enabled, 0) << "not ch012's";
    int spots = 0;
    for (int i = 30; i < 39; ++i) spots += set.status[i].enabled;
    // There is room for three spots and the hand light takes the first, so two are left for the
    // model, in track order.
    EXPECT_EQ(spots, 3) << "the hand light and two spots of f023: the fourth spot is dropped";
    EXPECT_EQ(set.status[31].enabled, 1);
    // A spot's direction is normalise(position - target).
    EXPECT_NEAR(set.lights[31].direction[1], -1.0f, 1e-6);
    EXPECT_EQ(set.lights[31].position[3], 1.0f);
    EXPECT_FLOAT_EQ(set.ambient[0], 0.35f);
    EXPECT_EQ(set.lights[3].direction[0], 0.0f) << "a taken point light's direction is cleared";

    FodChangeFodLightToGra3dLight(&set, &fod_, "room");
    EXPECT_FLOAT_EQ(set.ambient[0], 0.1f);
    // The sun, the lamp and the hand light. The call before enabled five lights, so a set that was
    // not cleared would show up here.
    EXPECT_EQ(Enabled(set), 3);
}

TEST_F(Fod, InitialRecordsAndLightFramesSetTheLights) {
    SceneLightSpec l = SelectionLights();
    // The frame records below do not name their lights: the first goes to light 1 and the second
    // to light 3, the two marked as animated.
    l.lights[1].animated = 1;
    l.lights[3].animated = 1;
    SceneLightSub point{.type = 3, .colour = true, .pos = true, .c = {1, 0, 0, 1}, .p = {9, 0, 0, 1}};
    SceneLightSub spot{.type = 2, .target = true, .angle = true, .t = {0, 2, 0, 1}, .a = 0};
    l.frames = {{{point, spot}}, {{point, spot}}};
    Init(Camera(2), l);
    const G3DLIGHT& lamp = fod_.g3dlight[1];
    EXPECT_EQ(lamp.type, G3D_LIGHT_POINT);
    EXPECT_EQ(lamp.range, 60.0f);
    // 5 becomes -5 with the flip, and -5 + 300 = 295.
    EXPECT_EQ(lamp.position[2], 295.0f);
    const G3DLIGHT& s = fod_.g3dlight[3];
    EXPECT_EQ(s.type, G3D_LIGHT_SPOT);
    EXPECT_EQ(s.range, 200.0f);
    EXPECT_FLOAT_EQ(s.intensity, 0.25f) << "cos(60)^2";
    EXPECT_EQ(fod_.g3dlight[0].type, G3D_LIGHT_DIRECTIONAL);
    EXPECT_EQ(fod_.g3dlight[0].direction[1], 199.0f) << "flipped and moved";

    G3DLIGHT lights[FOD_LIGHT_MAX];
    // The frame values are applied to a copy, so the player keeps the initial lights. The checks
    // below still need them, first for the position a record leaves out and then as the start of
    // the blend.
    std::memcpy(lights, fod_.g3dlight, sizeof lights);
    FodGetToSgLight(&fod_, lights, fod_.lit_now, kOffset);
    EXPECT_EQ(lights[1].diffuse[0], 1.0f);
    EXPECT_EQ(lights[1].specular[0], 1.0f);
    EXPECT_EQ(lights[1].position[0], 109.0f);
    EXPECT_EQ(lights[3].direction[1], 198.0f) << "the spot's target";
    // The record gives an angle of 0, and cos(0)^2 = 1 replaces the initial 0.25.
    EXPECT_FLOAT_EQ(lights[3].intensity, 1.0f);
    EXPECT_EQ(lights[3].position[1], s.position[1]) << "absent: kept";

    // Halfway between two frames the lights are blended.
    fod_.frame_f = 1.5f;
    fod_.lit_next = fod_.lit_now;
    // With no current record the blend starts from the initial lights, where the lamp is at 5 +
    // 100 = 105. The next record puts it at 9 + 100 = 109, and half of the way at frame 1.5 is
    // 107.
    fod_.lit_now = nullptr;
    FodLerpLights(&fod_, lights);
    EXPECT_FLOAT_EQ(lights[1].position[0], (105.0f + 109.0f) / 2);
}

TEST_F(Fod, DropSpotsAndLightChangesOfEffects) {
    SceneLightSpec l = SelectionLights();
    l.lights.push_back({.id = 9, .type = 2, .name = "s123_drop_spot", .pos = {1, 0, 0, 1}, .target = {2, 0, 0, 1}});
    // The character after "s123" differs from the light before it, yet both match, so it is not
    // compared. "s12" below is too short to match "s123".
    l.lights.push_back({.id = 10, .type = 2, .name = "s123xdrop_spot2", .pos = {3, 0, 0, 1}, .target = {4, 0, 0, 1}});
    l.lights.push_back({.id = 11, .type = 2, .name = "s12_drop_spot", .pos = {5, 0, 0, 1}});
    Init(Camera(1), l);
    float pos[4] = {}, target[4] = {};
    FodGetDropSpotPos(&fod_, "s123", pos, target);
    EXPECT_EQ(pos[0], 103.0f) << "the last match";
    EXPECT_EQ(target[0], 104.0f);
    float none[4] = {-1, -1, -1, -1};
    // Without a match the outputs are left as they were, so a caller has to fill them beforehand.
    FodGetDropSpotPos(&fod_, "zzzz", none, none);
    EXPECT_EQ(none[0], -1.0f);

    // The last four numbers are the light's type, its number, the kind of model and the model's
    // number, so this names f023_spot1. The near distance becomes half of the range, 80 / 2 = 40,
    // and the angle of 0 gives full intensity.
    FodChangeLightParameter(&fod_, 0.5f, 0.25f, 1, 80, 0, 2, 1, 1, 23);
    EXPECT_EQ(fod_.g3dlight[3].diffuse[0], 0.5f);
    EXPECT_EQ(fod_.g3dlight[3].range, 80.0f);
    EXPECT_EQ(fod_.g3dlight[3].nearDistance, 40.0f);
    EXPECT_FLOAT_EQ(fod_.g3dlight[3].intensity, 1.0f);
    EXPECT_EQ(fod_.g3dlight[4].range, 200.0f) << "spot2 is not spot1";
    FodChangeLightParameter(&fod_, 1, 1, 1, 10, 0, 3, 1, 0, 12);
    EXPECT_EQ(fod_.g3dlight[7].range, 10.0f) << "ch012_point1";
    // First a type of 4, then a kind of 4. Both calls name the light changed above and would set
    // its range to 99, so the 10 that remains shows that neither was applied.
    FodChangeLightParameter(&fod_, 1, 1, 1, 99, 0, 4, 1, 0, 12);
    FodChangeLightParameter(&fod_, 1, 1, 1, 99, 0, 3, 1, 4, 12);
    EXPECT_EQ(fod_.g3dlight[7].range, 10.0f) << "a type or kind above 3 does nothing";
    // Takes no name or number: it goes to the light that FodInit found as the hand light.
    FodChangeHandSpotLightParameter(&fod_, 0, 0, 0, 33, 0);
    EXPECT_EQ(fod_.g3dlight[2].range, 33.0f);
}

}  // namespace SceneFodCases
