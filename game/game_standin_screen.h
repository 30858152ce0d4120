// Stand-ins for what the subtitles and the radios ask of screen units that
// are not built yet: the caption drawer. Each keeps the name and signature of
// the real call and does the least its callers need; the units that own
// them replace this file (a stand-in beside its real unit fails the link).
#pragma once

// Draws message `message` of text group `group` centred at height y in text
// colour `colour`, on a plate when plate is set, with alpha 0..128; with
// caption 0 only messages marked for display every time are drawn.
// Stand-in: nothing is drawn.
void MovieTitleDispMain(int group, int message, int y, int colour, int plate, int alpha, int caption);
