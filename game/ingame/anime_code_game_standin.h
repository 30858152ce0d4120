// Stand-ins for the game's anime-code manager and interpreter until in-game
// play is built: the manager keeps its clock, speed, end flag, running
// script and four flag words; the interpreter only remembers its manager.
#pragma once

#include <cstdint>

#include "game/common/anime_code.h"

class ModelManager;

class AnimeCodeManagerGame : public AnimeCodeManager {
public:
    AnimeCodeManagerGame() = default;
    void Start(int script, int blendFrames, int skipWaits, int flag, float clock, float speed);
    void Advance();
    int Step() override;

    float clock = 0.0f;
    float speed = 1.0f;
    int32_t end = 0;
    uint16_t script = 0;
    uint32_t flags[4] = {};
};

class AnimeCodeInterpretorGame : public AnimeCodeInterpretor {
public:
    AnimeCodeInterpretorGame(ModelManager* manager, AnimeCodeManagerGame* anime) : manager_(manager), anime_(anime) {}
    int Frame(const uint16_t*) override { return 0; }
    void Command(const uint16_t*) override {}
    int Query(const uint16_t*) override { return 0; }
    bool CanStep() override { return true; }

private:
    ModelManager* manager_;
    AnimeCodeManagerGame* anime_;
};
