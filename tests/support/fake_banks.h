// Sound banks as the in-game tests decide: while `on`, a bank load is
// recorded and answers `load_result`, a release is recorded and answers 1,
// and every bank reports `loaded`; off, the calls pass through. One file of
// each program that links with the bank calls wrapped defines
// FAKE_BANKS_WRAPS before including this header, which then defines the
// wrappers.
#pragma once

#include <algorithm>
#include <vector>

namespace FakeBanks {

inline bool on = false;
inline int loaded = 1;
inline int load_result = 0;
inline std::vector<int> loads;
inline std::vector<int> releases;

inline void Reset(bool fake) {
    on = fake;
    loaded = 1;
    load_result = 0;
    loads.clear();
    releases.clear();
}

// References a bank holds: its recorded loads less its releases.
inline int Refs(int bank) {
    return int(std::count(loads.begin(), loads.end(), bank) - std::count(releases.begin(), releases.end(), bank));
}

}  // namespace FakeBanks

#ifdef FAKE_BANKS_WRAPS
extern "C" {
int __real__Z13SndSeBankLoadi(int file);
int __real__Z17SndSeBankIsLoadedi(int file);
int __real__Z16SndSeBankReleaseii(int file, int force);
int __wrap__Z13SndSeBankLoadi(int file) {
    if (!FakeBanks::on) return __real__Z13SndSeBankLoadi(file);
    FakeBanks::loads.push_back(file);
    return FakeBanks::load_result;
}
int __wrap__Z17SndSeBankIsLoadedi(int file) {
    return FakeBanks::on ? FakeBanks::loaded : __real__Z17SndSeBankIsLoadedi(file);
}
int __wrap__Z16SndSeBankReleaseii(int file, int force) {
    if (!FakeBanks::on) return __real__Z16SndSeBankReleaseii(file, force);
    FakeBanks::releases.push_back(file);
    return 1;
}
}
#endif
