/*
 * Answers the two bank queries from a test's list while g_fake is set and passes them to the real
 * functions otherwise.
 */
#include "support/camera_sound.h"

#include <algorithm>

#include "support/window_fixture.h"

namespace TestCameraSound {
namespace {

bool g_fake = false;
std::vector<int> g_banks;

bool Loaded(int file) { return std::find(g_banks.begin(), g_banks.end(), file) != g_banks.end(); }

}  // namespace
}  // namespace TestCameraSound

extern "C" {
// The linker's wrap option pairs these by symbol, so the mangled names must match exactly.
int __real__Z16SndSeBankIsEntryi(int file);
int __real__Z17SndSeBankIsLoadedi(int file);
int __wrap__Z16SndSeBankIsEntryi(int file) {
    return TestCameraSound::g_fake ? TestCameraSound::Loaded(file) : __real__Z16SndSeBankIsEntryi(file);
}
int __wrap__Z17SndSeBankIsLoadedi(int file) {
    return TestCameraSound::g_fake ? TestCameraSound::Loaded(file) : __real__Z17SndSeBankIsLoadedi(file);
}
}

namespace TestCameraSound {

void Start(std::vector<int> banks) {
    g_fake = true;
    g_banks = std::move(banks);
    TestWindows::sounds.clear();
}

void Stop() {
    g_fake = false;
    g_banks.clear();
    TestWindows::sounds.clear();
}

const std::vector<uint32_t>& Played() { return TestWindows::sounds; }

int Last(int bank) {
    // Searches from the newest sound back. The bank is the upper half of an id: 0x000B0003 is
    // sound 3 of bank 11.
    for (auto it = TestWindows::sounds.rbegin(); it != TestWindows::sounds.rend(); ++it)
        if (int(*it >> 16) == bank) return int(*it & 0xFFFF);
    return -1;
}

}  // namespace TestCameraSound
