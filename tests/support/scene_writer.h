// Builds the files of a real-time scene byte by byte for tests: the camera
// and light tracks, the scene header, the scene package of eight entries,
// the light settings file and the scene volume table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/sgd_writer.h"

namespace TestData {

using SceneVec = std::array<float, 4>;

// One camera frame record: the items whose presence byte is 1 follow.
struct SceneCamFrame {
    std::array<uint8_t, 6> has{};
    SceneVec pos{}, target{};
    float roll = 0, fov = 0, value1 = 0, value2 = 0;
    int64_t payload = -1;  // the payload size written (-1: the items' size)
};
struct SceneCamSpec {
    uint32_t ticks = 1;
    int32_t frames = -1;  // F written (-1: the records' count)
    SceneVec pos{}, target{};
    float roll = 0, fov = 45, value1 = 0, value2 = 0;
    std::vector<SceneCamFrame> records;
};
Bytes SceneCameraTrack(const SceneCamSpec& spec);

// One track light with its initial record.
struct SceneLight {
    uint8_t id = 0;
    uint8_t type = 1;
    uint8_t animated = 0;
    std::string name;
    SceneVec colour{}, pos{}, target{};  // pos is the direction of a parallel light
    float angle = 0;                     // spot cone, degrees
};
// A light's data in a light frame record.
struct SceneLightSub {
    int32_t type = 1;
    bool colour = false, pos = false, target = false, angle = false;
    SceneVec c{}, p{}, t{};
    float a = 0;
};
struct SceneLightFrame {
    std::vector<SceneLightSub> subs;  // one per animated light
    int64_t size = -1;                // the record size written (-1: its own)
};
struct SceneLightSpec {
    std::vector<SceneLight> lights;
    SceneVec ambient{};
    std::vector<SceneLightFrame> frames;
    int32_t frameCount = -1;  // -1: the frames' count
    int32_t lightField = -1;  // the "lights plus one" word (-1: its own)
};
Bytes SceneLightTrack(const SceneLightSpec& spec);

struct SceneHeadSpec {
    std::string room = "rs101", room2;
    std::vector<std::string> chars, doors, furns, objs;
    std::vector<uint32_t> variants;  // one per character (0 when missing)
    uint8_t side = 0;
    std::array<uint8_t, 4> flags{};
    std::array<int, 4> counts = {-1, -1, -1, -1};  // the counts written (-1: the names')
};
Bytes SceneHeader(const SceneHeadSpec& spec);

// The package: header, camera and light tracks, then the character motion
// and shape packs and the furniture, door and object packs (each a PK4 whose
// entry 0 is empty unless given).
struct ScenePackSpec {
    SceneHeadSpec head;
    SceneCamSpec camera;
    SceneLightSpec light;
    std::vector<Bytes> motions;  // entries 1.. of the motion pack
    std::vector<std::pair<std::string, Bytes>> shapes;  // named shape data
    std::vector<Bytes> furns, doors, objs;
};
Bytes ScenePackage(const ScenePackSpec& spec);

// Light settings: the records' names and types, fog and ambient records.
struct SceneSetting {
    uint8_t type = 1;
    std::string name;
    SceneVec colour{}, colour2{};
    int32_t mode = 0;
    float range = 0, cone = 0;
};
Bytes SceneLightSettings(const std::vector<SceneSetting>& records, int32_t count = -1);

// Scene effect data: per frame a list of requests (each its words, the
// handler number first; the list's end word 0 is added), and the vibration
// records {start, end, pause, pulse, strength, mode} (the mark 15 is added,
// and a record without it ends the table).
struct SceneEffectSpec {
    std::vector<std::pair<int32_t, std::vector<std::vector<int16_t>>>> frames = {};
    std::vector<std::array<int16_t, 6>> vibrations = {};
};
Bytes SceneEffectData(const SceneEffectSpec& spec);

// "VOL" with a count and {name, volume} records.
Bytes SceneVolumeTable(const std::vector<std::pair<std::string, int16_t>>& records, int32_t count = -1);

}  // namespace TestData
