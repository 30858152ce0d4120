// The animation-code player of animated game models: the manager keeps the
// script clock, its speed, the blend length of motion changes and four flags
// that scripts raise for one step, and counts the passes of its loops; the
// interpreter turns frame words into motions and command words into shape
// animations, flags and two hooks.
#pragma once

#include <cstdint>

#include "game/common/anime_code.h"

class ModelManager;

class AnimeCodeManagerGame : public AnimeCodeManager {
public:
    AnimeCodeManagerGame() = default;
    int Step() override;
    void Reset() override;

    // Starts script `index` skipping `skip` frame waits; blend, the start-yaw
    // flag, clock and speed hold for the motions it starts.
    void Start(int index, int blend, int skip, int startYaw, float clock, float speed);
    void Advance();

    // Whether the script has gone round a loop that never ends: it holds
    // its pose (or its cycle) from then on.
    bool IsHeld() const;
    // The loop the script is in goes round for ever from now on: a counted
    // loop no longer runs out (nothing outside a loop or after the end).
    void KeepLooping();

    float clock = 0.0f;
    float speed = 0.0f;
    int32_t passes = 0;  // loop ends passed since the start
    int32_t blend = 0;
    int32_t start_yaw = 0;
    int32_t flags[4] = {};
};

class AnimeCodeInterpretorGame : public AnimeCodeInterpretor {
public:
    AnimeCodeInterpretorGame(ModelManager* manager, AnimeCodeManagerGame* anime) : manager_(manager), anime_(anime) {}
    int Frame(const uint16_t* word) override;
    void Command(const uint16_t* word) override;
    int Query(const uint16_t* word) override;
    bool CanStep() override;
    void Play(short shape, short type) override;

protected:
    ModelManager* manager_;
    AnimeCodeManagerGame* anime_;
};

// Argument field 0 or 1 of a script word by its layout (bits 9-10).
int AnimeCodeField(uint16_t word, int n);
