// The rooms of the synthetic disc: where they lie and how they are seen.
#pragma once

#include "tools/synthdisc/synthdisc.h"

#include "support/map_files.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SynthDisc {

constexpr uint32_t kAreaModelPacks = 7303;   // + 7 x area file number
constexpr uint32_t kRoomObjectPacks = 7305;  // + 7 x room + side
constexpr uint32_t kCameraPaths = 38;        // the event camera's paths
constexpr int kFirstRoom = 1;                // where a new game begins
constexpr int kNeighbourRoom = 2;
// A room with a film projector (the third projector's area, a dark one):
// no door leads there, the story's area change does.
constexpr int kProjectorRoom = 28;
// A room is 2 x kRoomHalf square (x and z -kRoomHalf..kRoomHalf of the
// room), its walls kRoomHeight high (world y points down), its floor
// checked in kRoomTiles x kRoomTiles tiles.
constexpr float kRoomHalf = 60.0f;
constexpr float kRoomHeight = 70.0f;
constexpr int kRoomTiles = 6;
// The room camera's place, room-relative, and the length of the opening
// camera move (path 0), in frames.
constexpr std::array<float, 3> kRoomCamera = {-52.0f, -35.0f, -52.0f};
constexpr uint16_t kOpeningFrames = 60;
// Where the first event puts the player, room-relative.
constexpr int kPlayerStartX = 0, kPlayerStartZ = -20;

// The rooms and the camera paths.
void AddRooms(TestData::DataSet& set);

// The doors between the two rooms (synthdisc_door.cpp): what a room's files
// hold of them (its door zones and the floor its door walls stand on, its
// collision walls with a gap behind its own door, its door's position entry
// and model), and the doors' own files.
void AddDoorZones(int room, TestData::RegionSpec& region);
TestData::RcbGroup RoomWalls(int room);
std::vector<TestData::PosEntry> DoorPlacements(int room);
std::vector<std::pair<std::string, Bytes>> DoorObjects(int room);
void AddDoors(TestData::DataSet& set);

}  // namespace SynthDisc
