// The title's room backdrop: instead of the title movie and picture, one of
// the game's own rooms, loaded with the map's room loader as a game outside
// the story would load it, drawn behind the logo while the camera travels
// between the two points of a title scene. Scenes, timing, dim and music
// come from the [title] settings (vantor_config.title); a scene without a
// camera is framed from the room's own fixed cameras or from its floor.
// The developer overlay's title editor drives the same state through the
// plain functions at the end. Game thread only.
#pragma once

#include <cstdint>

#include "vantor/vantor_config.h"

constexpr int TITLE_ROOM_AREAS = 59;   // areas 0-58
constexpr int TITLE_ROOM_TRACKS = 56;  // music choices
constexpr int TITLE_ROOM_SHOTS_MAX = 48;
constexpr int TITLE_ROOM_TITLE_BGM = 4009;

// One music choice: the stream's body file (its header is file + 1).
struct TITLE_ROOM_TRACK {
    int32_t file;
    const char* name;
    const char* note;
};

// One camera of the shown room: eye, target, field of view in degrees.
struct TITLE_ROOM_SHOT {
    float eye[3];
    float target[3];
    float fov;
};

// Area codes by area number ("" for no area) and the music choices.
extern const char* const title_room_code[TITLE_ROOM_AREAS];
extern const TITLE_ROOM_TRACK title_room_track[TITLE_ROOM_TRACKS];

// Phase 5, the title root: the title's own start, frame and end with the
// room around them.
int init_TitleRoom_Mode();
void pre_TitleRoom_Mode();
int end_TitleRoom_Mode();

// What the title asks.
// Draws the shown room and the dim layer over it.
void TitleRoomDrawBackdrop();
// Whether the title movie and picture stay hidden: while a room loads or
// shows, and while leaving with the backdrop on an area that did not fail.
bool TitleRoomHidesTitleArt();
// Whether the attract movie is held back (a room backdrop with the attract
// movie switched off).
bool TitleRoomHoldsAttract();
// The title music: the chosen stream, or the game's own (4009).
int TitleRoomTitleBgm();

// A random enabled scene on an available area, other than `previous` when
// there is another; 0 when there is none.
int TitleRoomPickScene(int previous);
// Forgets the generator state: the next pick seeds it afresh.
void TitleRoomResetGenerator();
// One run of a scene's camera path in seconds, and the eased position
// 0 (point A) to 1 (point B) on it at `clock` seconds.
double TitleRoomPathLength(const Vantor_ConfigTitleScene& scene);
float TitleRoomPathPosition(const Vantor_ConfigTitleScene& scene, double clock);
// Frames a scene from shot k of the shown room, or over its floor.
void TitleRoomFrameFromShot(int scene, int k);
void TitleRoomFrameFromFloor(int scene);
// Collects the cameras of the room in room buffer 0; their count.
int TitleRoomCollectShots();
const TITLE_ROOM_SHOT* TitleRoomShot(int k);
// The music choice, run each frame.
void TitleRoomMusicMain();
// Releases the loading or shown room with everything play started for it.
void TitleRoomRelease();
// The room state: 0 none, 1 loading files, 2 starting the map, 3 shown.
int TitleRoomRoomState();
// The dim layer's alpha for a dim setting and a room fade.
int TitleRoomDimAlpha(float dim, float fade);
// One frame of the room with this time step (seconds); the phase's pre
// handler runs it with the time measured since its last frame.
void TitleRoomFrame(double dt);
// The tick source of the frame's time step (ticks at the performance
// frequency); null restores the performance counter.
void TitleRoomSetCounter(uint64_t (*counter)());

// The title editor's interface.
int TitleRoomCount();
const char* TitleRoomCode(int area);
const char* TitleRoomPlace(int area);
bool TitleRoomHasNight(int area);
bool TitleRoomIsOnDisc(int area);
int TitleRoomMusicCount();
int TitleRoomMusicFile(int i);
const char* TitleRoomMusicName(int i);
const char* TitleRoomMusicNote(int i);
int TitleRoomMusicIndex(int file);
bool TitleRoomMusicIsOnDisc(int i);
// 0 off (not active, or the classic backdrop), 1 loading, 2 shown, 3 a
// movie runs, 4 the scene's area is missing or failed.
int TitleRoomGetState();
int TitleRoomShotCount();
int TitleRoomShotCurrent();
int TitleRoomUseShot(int scene, int shot);
void TitleRoomMusicChanged();
void TitleRoomReload();
int TitleRoomCurrentScene();
void TitleRoomShowScene(int scene);
void TitleRoomHoldScene(bool on);
void TitleRoomFrameAutomatically(int scene);
bool TitleRoomCaptureView(int scene, int which);
float TitleRoomGetProgress();
void TitleRoomSetProgress(float p);
bool TitleRoomGetPaused();
void TitleRoomSetPaused(bool on);
int TitleRoomGetPreview();
void TitleRoomSetPreview(int p);
bool TitleRoomGetFly();
void TitleRoomSetFly(bool on);
