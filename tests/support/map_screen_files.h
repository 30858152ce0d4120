// The story map's files for the screen harness: the 2D map's room table and
// floor statistics, the mark layouts and the map screen's own packages of
// floors 0, 2, 3 and 4, the map frame and label layouts and the three colour
// tables. The rooms: on floor 2 a visited room (18 sprites of it, more than
// the screen saves), a room known from a map, a hidden room and a door; on
// floor 3 a visited room; floors 0 and 4 nothing visited.
#pragma once

#include "tools/gamedata/data_set.h"

namespace TestMapScreen {

// Room table rows.
enum Row { kVisited = 0, kKnown = 1, kHidden = 2, kFloor3 = 3, kFloor0 = 4, kFloor4 = 5 };
constexpr int kRoomSprites = 18;
// The arrows of the label layout put the centre point here.
constexpr int kCentreX = 315;
constexpr int kCentreY = 219;
// The map view of the frame layout: left, top, right, bottom.
constexpr int kView[4] = {100, 50, 540, 400};

void AddFiles(TestData::DataSet& set);

}  // namespace TestMapScreen
