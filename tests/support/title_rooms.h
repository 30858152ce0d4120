// The areas the title room backdrop finds in the screen tests' data set:
// area 1 is the camera tests' zone room (two fixed cameras, a flat floor);
// area 2 the same model with a region file of no cameras and a height map
// with no floor; area 3 has only its model pack and area 4 only its object
// pack, so neither is available; area 5's model pack does not fit a room
// buffer, so the area is available but does not come up. The ambience choice 3945 has its
// pair of stream files.
#pragma once

#include <array>

namespace TestData {

class DataSet;

constexpr int kTitleRoomShown = 1;
constexpr int kTitleRoomBare = 2;
constexpr int kTitleRoomNoObjects = 3;
constexpr int kTitleRoomNoModel = 4;
constexpr int kTitleRoomBroken = 5;

void AddTitleRoomFiles(DataSet& set);

}  // namespace TestData
