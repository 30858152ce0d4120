// A synthetic layout for the camera upgrade menu: every item its pages
// place, hook or read, each at a place of its own, and the labels the menu
// plays. Served under the frame, page and flash files of every language.
#pragma once

#include <cstdint>
#include <vector>

namespace TestData {
class DataSet;
}

namespace TestCamMenu {

// Every item is 10 x 10 at (X(id), Y(id)); named items have the ids
// NameId(name).
constexpr int kItemW = 10;
inline int X(int id) { return 100 + (id % 97) * 5; }
inline int Y(int id) { return 20 + (id % 89) * 4; }
// -1 for a name the layout does not hold.
int NameId(const char* name);
// The "shine" label runs this many frames.
constexpr int kShineFrames = 40;

void AddFiles(TestData::DataSet& set);

// The story menu's top page, its backdrop and the backdrop's pictures, as
// AddFiles serves them.
std::vector<uint8_t> TopLayout();
std::vector<uint8_t> BackdropLayout();
std::vector<uint8_t> BackdropPicture();

}  // namespace TestCamMenu
