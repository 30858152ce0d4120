// Tests that need a display, a window or a GPU device skip without one. Under
// scripts/test.sh, which provides them (Xvfb and Mesa's software Vulkan) and
// sets VANTOR_TEST_REQUIRE_DEVICE, such a test fails instead: a run that
// quietly skips them would count them as passed.
//   if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestDevice {

inline bool Required() {
    const char* v = std::getenv("VANTOR_TEST_REQUIRE_DEVICE");
    return v && v[0] != '\0' && v[0] != '0';
}

}  // namespace TestDevice

#define VANTOR_SKIP_WITHOUT_DEVICE()                                                                          \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                                              \
                             ::TestDevice::Required() ? "a display and a GPU device are required here" : "", \
                             ::TestDevice::Required() ? ::testing::TestPartResult::kFatalFailure              \
                                                      : ::testing::TestPartResult::kSkip)
