// Stand-ins for what the title calls of the title room backdrop, which is
// not built yet: the backdrop's queries and the handlers of the title root
// phase 5, which wrap the title's own start, frame and end. Each keeps the
// name and signature of the real call; the unit that owns them replaces
// this file (both together fail the link).
#pragma once

// Stand-in: no room is drawn.
void TitleRoomDrawBackdrop();
// Stand-in: the classic title shows (false).
bool TitleRoomHidesTitleArt();
// Stand-in: the attract movie is never held back (false).
bool TitleRoomHoldsAttract();
// Stand-in: the game's title music, file 4009.
int TitleRoomTitleBgm();

// Phase 5: the title's start, its frame and its end.
int init_TitleRoom_Mode();
void pre_TitleRoom_Mode();
int end_TitleRoom_Mode();
