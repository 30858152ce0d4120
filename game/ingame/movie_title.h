// Captions: game-text lines centred near the bottom of the screen on a
// backing plate, used by story movies, subtitles and radios. Not in place
// yet: nothing is drawn.
#pragma once

// Draws message `message` of text group `group` centred at height y in text
// colour `colour`, on a plate when plate is set, with alpha 0..128; with
// caption 0 only messages marked for display every time are drawn.
void MovieTitleDispMain(int group, int message, int y, int colour, int plate, int alpha, int caption);
