// The mission's way into play: the texts of the mission loading screen and
// the start screen (phase 31 Story_Mission_St) shown when its play begins.
// Game thread only.
#pragma once

// The alpha the loading screen's text used last; its digits follow it.
extern int mission_load_alpha;

// Binds the loading screen's hooks (its layout is ready) and clears the
// alpha.
void MissionLoadSetHooks();

int init_Story_Mission_St();
int one_Story_Mission_St();
int end_Story_Mission_St();
