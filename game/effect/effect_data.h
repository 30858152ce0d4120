// The effect sprite table: 46 images in GS memory, each as a pair of the
// colour entry (even index) and the monochrome entry (odd index).
#pragma once

#include <array>

#include "game/2d/g2d_draw.h"

constexpr int EFFDAT_NUM = 92;

extern const std::array<SPRT_DAT, EFFDAT_NUM> effdat;
