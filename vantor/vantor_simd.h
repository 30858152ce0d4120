// The vector instruction sets that speed-critical code (the sound mixer, the
// GS memory layouts) chooses between at run time. The build targets plain
// x86-64; wider paths are taken when the processor has them, and every path
// computes the same result.
#pragma once

namespace VantorSimd {

enum Level : int {
    kPlain = 0,   // SSE2, which every x86-64 processor has
    kSsse3 = 1,
    kAvx2 = 2,
    kAvx512 = 3,  // AVX-512F
};

// The widest level this processor has.
Level Supported();
// The level to use: the supported one unless a test lowered it.
Level Active();

}  // namespace VantorSimd

namespace VantorSimdTest {
// Lets the dispatching code use at most `cap` (kAvx512 lifts the cap), so that
// tests can check each path the processor has against the same reference.
void SetCap(VantorSimd::Level cap);
}  // namespace VantorSimdTest
