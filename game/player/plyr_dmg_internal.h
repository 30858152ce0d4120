// What the damage, hold and death units share.
#pragma once

struct ENE_WRK;

namespace PlyrDmgInternal {

constexpr int kCueHeartbeat = 0;
constexpr int kCueHit = 1;
constexpr int kCueHeld = 2;

// The ghost slot of the hold; none for a slot number past the table.
ENE_WRK* HoldGhost();
// The midpoint of the player and the ghost (the player's position without).
void Midpoint(float* out, const ENE_WRK* ghost);
// The haptic hit, at least 15 small-motor frames with one used, the pain
// voice.
void BlowFeedback();

}  // namespace PlyrDmgInternal
