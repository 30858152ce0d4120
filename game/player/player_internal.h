// What the player's units share: the current record, angle wrapping, the
// player's time step and the lock numbers the player tests.
#pragma once

#include "game/common/utility.h"
#include "game/player/player.h"

namespace PlayerInternal {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr int kLockPlayer = 2;   // the player frame stops
constexpr int kLockControl = 3;  // no player control
constexpr int kLockRootMotion = 4;
constexpr int kLockNoRun = 5;
constexpr int kRcbEntry = 3;     // the room data entry of the collision file
constexpr uint8_t kAnalogPad = 0x79;

// The current record; callers have made sure there is one.
inline PLYR_WRK& Cur() { return *PlyrGetCurWrk(); }

inline float Wrap(float a) { return RotLimitChk(&a); }

// Whether a record is in one of the damage modes.
inline bool InDamage(const PLYR_WRK& w) { return w.mode >= PLYR_MODE_DMG_START && w.mode <= PLYR_MODE_DMG_RECOVER; }

// The current character's time step.
float Step();

}  // namespace PlayerInternal
