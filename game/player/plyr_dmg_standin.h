// Stand-ins for what the player's damage, holds and death call of units
// that are not built yet: the heat haze, flying parts and random-ghost
// appearance, the game over request and the health display's easing.
// Each keeps the name and signature of the real call, does the least its
// callers need and counts its calls in PlyrDmgStandin for tests, until the
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct HUD_HP_WRK;

// The heat haze in front of the player.
void EffPlyrHazeReq();
void GameOverReq();
// Every flying ghost part fades; random ghosts may appear again.
void FlyFadeAll();
void RandGhostAppearReq(int kind);
// The health display eases to a fraction.
void HudHpSet(HUD_HP_WRK* work, float rate);

namespace PlyrDmgStandin {

struct State {
    int hazes = 0;
    int gameOvers = 0;
    int flyFades = 0;
    int randAppear = -1;  // the last kind allowed
    float hudRate = -1.0f;  // the last eased fraction
};
State& Get();

}  // namespace PlyrDmgStandin
