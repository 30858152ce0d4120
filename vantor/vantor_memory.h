// The console address space: game records hold 32-bit console addresses into
// a 77 MiB main-RAM window (0x00400000..0x050FFFFF, bits 28-29 ignored as
// mirrors) and a 16 KiB scratchpad (0x70000000..0x70003FFF). These calls
// translate between them and host pointers.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Sets the two regions up, or clears them when already set up. The first
// translation that needs the window calls it.
void Vantor_InitPs2Memory(void);

// Console address to host pointer. Never fails: 0 gives null, and values that
// are neither console addresses nor inside the block pass through unchanged
// (they are taken to be host pointers already).
char* Vantor_GetHostPointer(uint64_t a);

// The same translation, reporting failure (0) instead of passing values
// through; 1 with *out set on success.
int Vantor_TryGetHostPointer(uint64_t a, uint64_t* out);

// Host pointer to console address; 0 for anything outside both regions.
uint64_t Vantor_GetPs2Address(const void* p);

bool Vantor_IsPs2Address(uint64_t a);

// Bytes from a host pointer to the end of the console region it lies in; 0
// for anything outside both regions.
uint64_t Vantor_Ps2BytesFrom(const void* p);

}  // extern "C"

namespace VantorMemory {

constexpr uint64_t kMainBase = 0x00400000;
constexpr uint64_t kMainEnd = 0x05100000;  // one past the window
constexpr uint64_t kMainSize = kMainEnd - kMainBase;
constexpr uint64_t kMirrorMask = 0x30000000;
constexpr uint64_t kScratchBase = 0x70000000;
constexpr uint64_t kScratchSize = 0x4000;

}  // namespace VantorMemory

namespace VantorMemoryTest {
// Replaces the zero-filled block allocation (null restores it).
void SetAllocator(void* (*alloc)(size_t count, size_t size));
}  // namespace VantorMemoryTest
