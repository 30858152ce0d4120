// The life cycle of the ghost slots: create (load), start, release. Events,
// random ghosts and the action-script jobs drive it by kind and id or by
// slot; the frame update finishes loads and carries out release requests.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

// Hit-point factor by difficulty 0-3.
extern const float ene_hp_rate[4];

// In-game start: all slots, random ghosts, id flags, tattoo event and ghost
// sounds cleared.
void EnemyMainInit();
// After a saved game has been loaded: nothing to do.
void EnemyMainLoadRestore();

// 1 when the ghost already has a slot or one was created; 0 without a
// player, a free slot, its record or a loadable model.
int EneLoadReq(uint8_t kind, short id);
// Creates the slot if needed, asks for a start and starts a loaded ghost at
// once; 1, or 0 when no slot could be had.
int EneLoadStart(uint8_t kind, short id);
// Takes and fills a free slot and starts loading its model; 1 with the slot
// in out_slot, else 0 (a failed model load reports slot -1).
int EneWrkCreate(uint8_t kind, short id, int* out_slot);
// Starts a loaded ghost (a ghost still loading is started once ready).
void EnemyStart(int slot);
// Ready when the model, the flying parts and (model 28) the hand prints
// are; a ready ghost other than model 30 is registered for drawing.
int enemyIsReadyData(ENE_WRK* wrk);
// Releases a slot; with keep_if_event 0 an event ghost of the player's area
// keeps its slot, cleared, in state 2.
void EneRelease(int slot, int keep_if_event);
void EneReleaseReq(uint8_t kind, short id);
void EnemyReleaseAll();
// Releases the active, living kind 0 and 1 ghosts of enemy type 95.
void EneReleaseKind5f();
