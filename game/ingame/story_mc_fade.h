// The title movie behind a card screen: paused under a black fade as the
// screen starts, resumed under one as it ends. Steps on the phase node's
// step value from 1; each returns 1 when done. Without the fade flag both
// are done at once. Game thread only.
#pragma once

struct GPHASE_NODE;

int StoryMcFadeOutStep(int fade, GPHASE_NODE* node);
int StoryMcFadeInStep(int fade, GPHASE_NODE* node);
