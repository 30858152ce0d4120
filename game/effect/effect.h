// Effect memory and the effects' save block. So far only the allocation pair
// that the toolkit's linked lists take their cells from, and the saved
// screen-effect state as a zero-filled record of its saved size.
#pragma once

// None for size 0 or less or when memory is short.
void* EFFECT_MALLOC(int size);
// None is ignored.
void EFFECT_FREE(void* block);

int ScreenEffectParamSaveGet(void** out);  // 12 bytes
