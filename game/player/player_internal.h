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
// A ghost's own flags (its 32-bit word, whose second byte is bits 8-15) as
// the player reads them.
constexpr uint32_t kEneActLock = 0x100;     // bit 8: its action is locked
constexpr uint32_t kEneNoNearest = 0x1000;  // bit 4 of the second byte: no nearest-ghost choice takes it

// The current record; callers have made sure there is one.
inline PLYR_WRK& Cur() { return *PlyrGetCurWrk(); }

inline float Wrap(float a) { return RotLimitChk(&a); }

// The character is in one of the damage modes (1-4).
inline bool InDamage(const PLYR_WRK& w) { return w.mode >= PLYR_MODE_DMG_START && w.mode <= PLYR_MODE_DMG_RECOVER; }

// The current character's time step.
float Step();

}  // namespace PlayerInternal
