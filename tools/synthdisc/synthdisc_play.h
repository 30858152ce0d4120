// What the first hour of play loads beyond the first room: the story menu's
// item, map and film pages, the room's save point with its menu and the card's
// slot screens, and the words all of them show.
#pragma once

#include "tools/gamedata/event_writer.h"
#include "tools/synthdisc/synthdisc.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace TestData {
struct RegionSection;
struct RegionSpec;
}

namespace SynthDisc {

// The starting items: the camera and a roll of the plain film come with the
// first room (synthdisc_events.cpp); besides them a few rolls of the slow film,
// which the item page loads into the camera.
constexpr int kSlowFilmItem = 0, kSlowFilmRolls = 10;
// The save point: a rectangle of the first room's floor (room-relative x0, z0,
// x1, z1: the south-west corner, where walking back from the start towards
// the room camera leads, off the way to the door in the east wall) in which
// decide opens the save point menu; the event that does it; the section of
// every room's region file that holds the rectangle (empty in other rooms).
constexpr float kSavePoint[4] = {-58.0f, -58.0f, -20.0f, -30.0f};
constexpr int kSavePointEvent = 1;
constexpr int kSavePointSection = 2;
// The first room's place on the 2D map (its room-table record: its place
// number, which names it, and its map number, which gives its picture, file
// kRoomPictures + the number). A save's slot shows the picture of the record
// whose place is the save's chapter, 0 in the first room.
constexpr uint32_t kRoomPictures = 4927;
constexpr int kFirstRoomPlace = 0, kFirstRoomMapNo = 1;

// Everything above, by file number.
void AddPlayScreens(TestData::DataSet& set);
// The commands of the first room's set-up that hand over the starting items
// beyond the camera and the plain film.
Bytes StartingItems();
// The save point's event (a sub-event of the root event); its section of a
// room's region file (section kSavePointSection of file `file_no`) and, in
// the first room, its rectangle.
void AddSavePointEvent(std::map<int, TestData::EventStreams>& events);
TestData::RegionSection SavePointSection(int file_no);
void AddSavePointRect(int room, TestData::RegionSpec& region);
// The words of these screens: (message group, number) -> text.
const std::map<std::pair<int, int>, std::string>& PlayTexts();

// The pieces.
void AddMenuPages(TestData::DataSet& set);
void AddMapScreen(TestData::DataSet& set);
void AddSaveScreens(TestData::DataSet& set);

}  // namespace SynthDisc
