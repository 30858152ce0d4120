/*
 * Picks the vector level for dispatching code: the processor is probed once, and a cap stored by a
 * test takes precedence over that result.
 */
#include "vantor/vantor_simd.h"

#include <algorithm>
#include <atomic>

namespace {

// The level a test capped the dispatch to; -1 when none did.
constinit std::atomic<int> g_capped{-1};

VantorSimd::Level Detect() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return __builtin_cpu_supports("avx512f") ? VantorSimd::kAvx512 : VantorSimd::kAvx2;
    if (__builtin_cpu_supports("ssse3")) return VantorSimd::kSsse3;
#endif
    return VantorSimd::kPlain;
}

}  // namespace

namespace VantorSimd {

Level Supported() {
    static const Level level = Detect();
    return level;
}

Level Active() {
    const int capped = g_capped.load(std::memory_order_relaxed);
    return capped >= 0 ? Level(capped) : Supported();
}

}  // namespace VantorSimd

namespace VantorSimdTest {

// The minimum keeps a cap from naming instructions the processor lacks: kAvx512 on an AVX2 machine
// stores kAvx2.
void SetCap(VantorSimd::Level cap) { g_capped.store(std::min<int>(cap, VantorSimd::Supported())); }

}  // namespace VantorSimdTest
