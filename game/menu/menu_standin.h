// Stand-ins for what in-game play calls of the in-game menus until they are
// built: the film menu's sort. Each keeps the name and signature of the real
// call, logs the call to the stand-in log and does the least its callers
// need. The units that own them replace this file (both together fail the
// link).
#pragma once

void FilmMenuSortInit();
