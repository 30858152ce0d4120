// Stand-ins for what the mission pages call of the start menu, which is not
// built yet. Each keeps the name and signature of the real call and logs it
// to the stand-in log; the start menu's unit replaces this file (both
// together fail the link).
#pragma once

// Moves the start menu's shared selection window to item `item` of the
// layout `layout` (a handle) and shows message `number` of `group` in it.
void StartMenuSelWinSet(int layout, int item, int group, int number);
// Puts the top page's cursor on `entry` (0-6).
void StartMenuTopSetCsr(int entry);
