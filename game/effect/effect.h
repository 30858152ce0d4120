// Effect memory. So far only the allocation pair that the toolkit's linked
// lists take their cells from.
#pragma once

// None for size 0 or less or when memory is short.
void* EFFECT_MALLOC(int size);
// None is ignored.
void EFFECT_FREE(void* block);
