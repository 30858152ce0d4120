// The effect script of story scenes and movies: for chosen frames a list of
// requests (screen filters, fades, light changes, model fades and auras,
// texture frames, haze, part deformation, lens flare, pad vibration) run
// through one table of handlers, with the timed requests kept in lists and
// applied again every frame with interpolated values.
//
// Effect data is outside data: the frame index, every request list and the
// vibration table must lie inside the file, and each request must fit before
// its end. A file whose index does not fit plays no effects; a list whose
// start lies outside is skipped; a request that runs past the end, or a
// handler number outside the table, ends its list with a log line.
// Game thread only.
#pragma once

#include <cstdint>

struct SCENE_CTRL;
struct SCN_MDL;

constexpr int SCENE_EFFECT_FUNC_NUM = 30;

// Empties the lists, resets the flare and the last frame; clears the room
// glow when asked; fixes the room glow setting; asks for screen effect 16.
void SceneEffectInit(int clear_glow);
// Frees every entry with its effect, removes the haze, switches the screen
// tint off, frees the room glow setting and cuts screen effect 16.
void SceneEffectEnd();

// One real-time scene frame, keyed by the slot's integer track frame; nothing
// without data.
void SceneEffectMain(SCENE_CTRL* slot, const void* data, uint32_t size);
// One movie frame (the frame is taken x 1.2 in PAL mode); nothing without
// data.
void SceneMovieEffectMain(int frame, const void* data, uint32_t size);
// Adds the vibration table's entries that start at `frame`.
void SceneEffectVibrationReq(const void* data, uint32_t size, int frame);

int SceneEffectLenzFlareFlgGet();
// Draws the hand light's lens flare on a scene character's accessory slot 1.
void SceneEffectLenzFlareExec(SCN_MDL* model);

// What the lists hold now, for tests and the developer tools.
struct SCENE_EFFECT_STAT {
    int timed;
    int timed_types[8];  // the first eight entries' screen effect types
    int fades;
    int pdeforms;
    int vibrations;
    int auras;
    int hazes;
    int tex_frames;
    int last_frame;
};
SCENE_EFFECT_STAT SceneEffectStatGet();
