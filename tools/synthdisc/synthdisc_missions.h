// The first mission of the mission mode (group 0, number 0): the area it is
// played in, its event script, the heroine's mission costume, the mission
// screens' layouts and their words.
//
// The mission is played by keys: its script arms it and starts its start
// screen; walking forward (east) into the target square and raising the
// camera there clears it; walking back (west) into the dark corner ends it
// with a game over; the pause's quit leaves it.
#pragma once

#include "tools/synthdisc/synthdisc.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace TestData {
struct RegionSpec;
}

namespace SynthDisc {

// The area of the first mission (its definition's area) and its place in
// the world, away from the story's rooms.
constexpr int kMissionRoom = 5;
// The mission's event scripts (+ 1 the PAL one).
constexpr uint32_t kMissionScript = 2670;
// Its squares (room-relative x0, z0, x1, z1): the target, east of where she
// starts, and the dark corner in the south-west, where walking back leads.
constexpr float kMissionTarget[4] = {20.0f, -58.0f, 58.0f, 58.0f};
constexpr float kMissionDarkCorner[4] = {-58.0f, -58.0f, -20.0f, -30.0f};
// Their sections of the room's region file (label: (room + 10) x 1000 +
// section) and the events that watch them.
constexpr int kMissionTargetSection = 3, kMissionDarkSection = 4;
constexpr int kMissionClearEvent = 1, kMissionFailEvent = 2;

// Everything above, by file number (after the heroine's files: her mission
// costume is her first costume's body).
void AddMissions(TestData::DataSet& set);
// The mission room's squares added to its region file (other rooms: none).
void AddMissionRects(int room, TestData::RegionSpec& region);
// The words of the mission screens: (message group, number) -> text.
const std::map<std::pair<int, int>, std::string>& MissionTexts();

}  // namespace SynthDisc
