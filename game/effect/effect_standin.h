// Stand-ins for what in-game play calls of the effects until they are
// built: their start, restore, draw passes and release. Each keeps the name
// and signature of the real call, logs the call to the stand-in log and does
// the least its callers need; CheckSetEffectsOK answers 1 unless a test sets
// it (StandinQuerySet). The units that own them replace this file (both
// together fail the link).
#pragma once

void InitEffects();
void ScreenEffectParamInit();
void MonotoneLoadRestore();
void MonotoneSaveStore();
void EffectsReleaseAll();
// 1 once the effect models are loaded.
int CheckSetEffectsOK();
void EffSoraDraw();
void EffectDrawMain(int flags);
void EffectOthBufCopy();
