// The chapter title of the event system. Not in place yet: no title shows.
#pragma once

// 1 while a chapter title is being displayed.
int EvChapterDispIsActive(void);
