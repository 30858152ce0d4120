// Stand-ins for what the player's damage, holds and death call of units
// that are not built yet: the heat haze, the ghosts'
// voice stream, flying parts and random-ghost
// appearance, the tattoo event's effect, the game
// over request.
// Each keeps the name and signature of the real call, does the least its
// callers need and counts its calls in PlyrDmgStandin for tests, until the
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

// The heat haze in front of the player.
void EffPlyrHazeReq();
// The ghost voice stream fades out.
void EneStreamFadeOut(int frames);
// The tattoo event's effect: stop it, ask whether it has stopped, free it.
void TattooEvEffectStop();
int TattooEvEffectIsStop();
void TattooEvEffectRelease();
void GameOverReq();
// Every flying ghost part fades; random ghosts may appear again.
void FlyFadeAll();
void RandGhostAppearReq(int kind);

namespace PlyrDmgStandin {

struct State {
    int hazes = 0;
    int streamFades = 0;
    int tattooStops = 0;
    int tattooStopped = 1;  // TattooEvEffectIsStop's answer
    int tattooReleases = 0;
    int gameOvers = 0;
    int flyFades = 0;
    int randAppear = -1;  // the last kind allowed
};
State& Get();

}  // namespace PlyrDmgStandin
