#include "game/ingame/ev_chapter.h"

// Weak until the chapter title is in place, so that tests can show one.
__attribute__((weak)) int EvChapterDispIsActive(void) { return 0; }
