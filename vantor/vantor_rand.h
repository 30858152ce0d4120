// The random source of all game code.
#pragma once

#include <cstdint>

extern "C" {

// 31 random bits: a value in 0..0x7FFFFFFF.
uint32_t Vantor_Rand(void);
// Seeds the generator; 0 seeds from the performance counter. The same
// non-zero seed always gives the same sequence.
void Vantor_SRand(uint64_t seed);
// The next `count` calls (at most 64) return these values (masked to 31
// bits) before the generator goes on; null or 0 drops what is left.
void Vantor_RandScript(const uint32_t* values, int count);

}  // extern "C"
