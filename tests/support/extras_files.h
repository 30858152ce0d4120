// Synthetic layouts for the start menu's points shop and gallery: the items
// their pages hook, place and show, and the labels they play. Served under
// the shop, gallery, picture-view and information-page files of every
// language.
#pragma once

namespace TestData {
class DataSet;
}

namespace TestExtras {

// The texel x of the named sprites the gallery draws by name; every other
// sprite has texel x 0.
constexpr int kMarkU = 40, kLockOffU = 48, kLockOnU = 56;

void AddFiles(TestData::DataSet& set);

}  // namespace TestExtras
