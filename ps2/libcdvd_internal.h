// Shared by the disc and host-file units.
#pragma once

#include <mutex>

namespace VantorCd {

// One lock for the listed disc files, the open stream and the file
// descriptors: the game thread, the loader thread and the IOP threads all
// search, open and read. Never held while waiting for the IOP run lock.
std::recursive_mutex& TableLock();

}  // namespace VantorCd
