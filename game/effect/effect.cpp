#include "game/effect/effect.h"

#include "game/system/save_block_standin.h"

#include <cstdlib>

void* EFFECT_MALLOC(int size) {
    if (size <= 0) return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void EFFECT_FREE(void* block) { std::free(block); }

SAVE_BLOCK_STANDIN(ScreenEffectParamSaveGet, 12)
