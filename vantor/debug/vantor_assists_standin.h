// Stand-in for the assists' unlock-everything switch, until the assists are
// built: a plain flag.
#pragma once

// 1 while every unlock is put back each frame.
int Vantor_AssistsUnlockAll(void);
void Vantor_AssistsSetUnlockAll(int on);
