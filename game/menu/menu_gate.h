// Whether a menu may open over play now: the in-game menu and the map.
// Asked by the in-game frame before it opens them, and by the candle gauge,
// the memo notices and menu, the caption idle display and the map page.
#pragma once

// 1 when lock 15 is off, the current character's status word has neither
// bit 0x40 nor bit 0x100 set and the deepest running phase is not the night
// change (35).
int IsMenuEnable();
// IsMenuEnable, and the player is not in finder mode and the map lock 27 is
// off.
int IsMapEnable();
