// In-game play: the start of every play module in a fixed order, the
// first-room loading, one play frame (update, then draw) with skip flags
// that switch module groups off, the release of every module in a fixed
// order, phase requests by priority, the sound-mute count, the 3D sound
// listener and the model resets after a camera cut. Game thread only.
#pragma once

#include <cstdint>

// Draw-enable switches read by model drawing, set by IngameDrawSub for the
// frame; all 1 outside the in-game draw.
extern int32_t draw_en_371300;  // translucent parts and the mirror pass
extern int32_t draw_en_371304;  // projected shadows
extern int32_t draw_en_371308;  // multi-texture blending of room models
extern int32_t draw_en_37126c;  // model collision hit checks
extern int32_t draw_en_37127c;  // collision-sphere updates; keeps its value after the draw
extern int32_t draw_en_371348;  // cloth posing

// Start and end of play.
int IngameMainInit(void);
void IngamePre(void);
void IngameAfter(void);
int IngameInit(void);
int IngameStartEnd(void);
void IngameNewGameReset(void);
void IngameStartNewGame(void);
// Rebuilds run-time state from loaded save blocks when a saved game is
// restored; else nothing.
void IngameLoadRestore(void);
// The first-room loading machine on the running phase node's step; 1 when
// play can begin.
int IngameNowLoadingMain(void);
int IngameLoadWait(void);
int IngameLoadEnd(void);
int IngameSaveInit(void);
int IngameSaveEnd(void);
int IngameEnd(void);
// Releases what play started, in order; with keep_screen the layout windows
// and the play sounds are left to the screen that stays (the title's room).
void IngameReleaseModules(int keep_screen);

// One play frame. A set bit of the flags skips a module group; IngameMain
// returns 1 when a phase change is requested.
int IngameMain(unsigned flags);
void IngameDrawSub(unsigned flags);
unsigned IngameGetDrawFlags(void);
// 1 for the areas of the heroine's house (above 46).
int IngameIsIdOver2e(int area);

// Requests a phase by priority (the earlier in the priority list wins
// against a pending request); returns the phase requested.
int16_t GPhaseCtrlRequest(int16_t phase, int link);

// Sound.
void SndSePlayStd(uint32_t id);
// 1: the first outstanding mute silences volume channel 0; 0: one mute less,
// the last restoring the option level.
void SndVolume0Mute(int flag);
void SndVolume0MuteReset(void);
void IngameSndMuteReset(void);
// 0: the listener at the camera; 1: at the current character.
void IngameSndListenerSet(int flag);

// Model resets after a camera cut: shapes written, cloth reset (mode 0 at
// once, 1 marked to reset).
void IngamePlyrMdlReset(int mode);
void IngamePlyrCamMdlReset(int mode);
// Ghost slots in states 2 to 4 with the given ghost id, or all for -1.
void IngameEffSlotMdlReset(int id, int mode);
void IngameMdlResetAll(int mode);
