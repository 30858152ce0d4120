// A room for the camera tests: room 5 resident in buffer 0 at a world
// offset, its region file of camera zones registered, the player standing
// in it, and the game camera at a known place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/map_files.h"

struct CAM_RAIL_DAT;
struct PLYR_WRK;

namespace TestData {

constexpr int kCameraRoom = 5;
// The room's world offset P.
constexpr std::array<float, 3> kCameraRoomOffset = {1000.0f, -50.0f, 2000.0f};

// The room the camera is tested in with its scene drawn: room 1, x and z
// -10..10, walls 10 high: the floor, the back wall at z 10 and the front
// wall at z -10, each in a colour of its own. Its camera zones: zone 1 (x
// below 0) looks from the front towards the back wall, slightly down; zone
// 2 (x above 0) from the back towards the front wall.
constexpr int kZoneRoom = 1;  // the start room when none is set
// The room's world offset, from its position file.
constexpr std::array<float, 3> kZoneRoomOffset = {100.0f, 0.0f, 50.0f};
constexpr std::array<float, 3> kZoneFloor = {0, 128, 0}, kZoneBack = {128, 0, 0}, kZoneFront = {0, 0, 128};
// The area model (file 7303 + 7 x room) and the room's data container
// (file 7305 + 7 x room, inside a "phf" package as "room").
Bytes ZoneRoomModel();
Bytes ZoneRoomContainer();
// Starts play in the zone room, its files served by a started data set: the
// map's state reset and the room loaded into its buffer; true once loaded.
bool ZoneRoomPlayStart();
// Waits for the loads and releases the map; true when the loads ended.
bool ZoneRoomPlayEnd();

// A rail file (ECB of 56-byte records) of these records, and one record:
// room, type, kind (0 start, 1 middle, 2 end), world point, radius, fixed
// flag, field of view, screen margin; no look offset or extra distances.
Bytes RailFile(const std::vector<CAM_RAIL_DAT>& records);
CAM_RAIL_DAT RailRecord(int room, int type, int kind, std::array<float, 3> point, float radius = 40.0f,
                        int fixed = 0, float fov = 0.6f, float margin = 200.0f);
// Uses the file, placed in console memory, as the rail file; the camera
// room's destructor takes it away.
void UseRailFile(const Bytes& file);

// The cameras started for play in `room`: the player's room, the camera
// state and the event camera reset, the rail, approach and tattoo cameras
// quiet; the player, on floor 0 at the origin, is the current character.
PLYR_WRK& StartCameras(int room);

// Empties the map, registers the region file at a fixed console address
// (floor 0, the room's offset; section 0 the outline 0..40 by 0..20 is
// added), makes room 5 resident at P, resets the camera state and puts the
// player at P + (x, 0, z) on floor 0.
class CameraRoom {
public:
    CameraRoom();
    ~CameraRoom();
    void Load(std::vector<RegionSection> sections, std::vector<RegionRect> rects);
    // The player at P + rel.
    void Stand(float x, float y, float z);
    PLYR_WRK& Player();
    // P + rel, w 1.
    static std::array<float, 4> World(float x, float y, float z);

private:
    uint32_t next_;
};

}  // namespace TestData
