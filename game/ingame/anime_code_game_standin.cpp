/*
 * Keeps a clock, speed and script number for an animation but runs no script words; Step only
 * clears the flags.
 */
#include "game/ingame/anime_code_game_standin.h"

#include "game/system/sys_wrk.h"

void AnimeCodeManagerGame::Start(int s, int, int, int, float c, float sp) {
    script = static_cast<uint16_t>(s);
    clock = c;
    speed = sp;
    end = 0;
}

void AnimeCodeManagerGame::Advance() { clock += speed * GetFrameTimeScale(); }

int AnimeCodeManagerGame::Step() {
    for (uint32_t& f : flags) f = 0;
    return 0;
}
