// The cat: its work, start, frame, restore and release, its models, and the
// calls that switch it, restart it or put it somewhere. Until the cat's
// behaviour is built these are played by stand-ins (player_standin.cpp).
#pragma once

#include <cstdint>

class CharCatModel;

// The cat: its first model is placed by position and yaw, the second hangs
// from the first.
struct CAT_WRK {
    float pos[4];
    float yaw;
    int32_t room;  // -1: the player's room
    CharCatModel* model[2];
    // What the developers' start-point window shows of the cat.
    int32_t active, loaded, visible, run_act, type, acs;
    CharCatModel* acs_model;
    int32_t area;
    int32_t act, label, step, move[2], sub[2], next;
    int32_t stay, idle, idle_step, left, pet[2], look, eye, door;
    int32_t motion[2], fixed;
    uint8_t lock[6];
};

// The cat.
extern CAT_WRK cat_wrk;

void CatCtrlInit();
void CatCtrlReset();
void CatCtrlLoadRestore();
void CatCtrlMain();
void CatCtrlEnd();
void CatMdlCreate(int a, int b, int c);
// The cat's work (there is one cat: any number gives it); switching it on or
// off, restarting its free action, putting it at a position or a label.
CAT_WRK* CatGetWrk(int cat);
void CatSetActive(int cat, int active);
void CatActRestart(int cat);
void CatSetPos(int cat, int area, const float* pos, float facing);
void CatSetPosLabel(int cat, int label);
// Locks (1) or frees (0) one of the cat's labels; sends the cat to one of its
// fixed positions (-1: none); whether companion 0 holds the cat.
void CatSetLabelLock(int cat, int label, int lock);
void CatSetFixPos(int cat, int pos);
int CatIsHeld(int cat);
