// Runs a check once for each vector level of a list that this processor has,
// with the run-time dispatch capped to that level, so that every path is
// compared with the same reference. The cap is lifted afterwards.
#pragma once

#include "vantor/vantor_simd.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace TestSimd {

template <class Check>
void ForEachLevel(std::initializer_list<VantorSimd::Level> levels, Check&& check) {
    static const char* const kNames[] = {"plain", "SSSE3", "AVX2", "AVX-512"};
    for (const VantorSimd::Level level : levels) {
        if (level > VantorSimd::Supported()) continue;
        SCOPED_TRACE(kNames[level]);
        VantorSimdTest::SetCap(level);
        check();
    }
    VantorSimdTest::SetCap(VantorSimd::kAvx512);
}

}  // namespace TestSimd
