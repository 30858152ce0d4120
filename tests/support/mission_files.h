// Synthetic layouts for the mission screens: the mission list with its
// backdrop, the loading screen's texts, the notice, clear, failed and start
// screens. Every item the screens place, hook or show is there, 10 x 10 at
// (X(id), Y(id)); the text items are hook items. Served under every
// language's file.
#pragma once

namespace TestData {
class DataSet;
}

namespace TestMission {

inline int X(int id) { return 100 + (id % 97) * 5; }
inline int Y(int id) { return 20 + (id % 89) * 4; }

void AddFiles(TestData::DataSet& set);

}  // namespace TestMission
