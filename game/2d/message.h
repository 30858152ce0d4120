// The game-text printer. Not in place yet: it never waits at a page break.
#pragma once

// 1 while the printer waits at a page break.
int MsgIsPageWait(void);
