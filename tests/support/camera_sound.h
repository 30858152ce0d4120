// The camera's sounds under test: the programs that link this wrap the sound
// front end's bank queries, so that the banks a test names read as loaded,
// and wrap the sound play as the window tests do (support/window_fixture),
// which keeps every sound id played.
#pragma once

#include <cstdint>
#include <vector>

namespace TestCameraSound {

// From now on only these banks read as loaded (and as entries); the played
// sounds are forgotten.
void Start(std::vector<int> banks);
// The banks answer for real again.
void Stop();
// The sound ids played since Start.
const std::vector<uint32_t>& Played();
// The sound number (low 16 bits) of the last sound played from `bank`, -1
// when none.
int Last(int bank);

}  // namespace TestCameraSound
