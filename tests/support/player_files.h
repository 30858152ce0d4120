// The files of a playable character's model for tests that load it as play
// does (PlyrMdlCreate): the body of the first costume on the tests' star
// skeleton, one motion for every motion the character's animation scripts
// play (each holding the skeleton's pose over two keys, the root still), the
// shape pack and the three hand-held accessories.
#pragma once

#include "tools/gamedata/data_set.h"

namespace TestData {

constexpr int kPlayerFileBones = 27;

// Adds character `chr`'s files (motion type 0) to the set: the body of
// costume entry `kind` (as PlyrGetCostumeMdlDat picks it), and the
// accessories unless a program's other data sets hold files of their own
// under those numbers.
void AddPlayerFiles(DataSet& set, int chr, int kind = 0, bool accessories = true);

}  // namespace TestData
