// The carry-over store of the mission mode: a snapshot of the loaded game
// taken when a mission is chosen and put back when the start menu takes the
// player back, keeping what the mission changed in the mission records, the
// options, the ghost list and the equipment levels (carried blocks), and in
// the equipment, the lens work and the points (backups).
#pragma once

#include "game/system/heap.h"

class CExtraMissionShelt {
public:
    // Registers itself as the one store.
    CExtraMissionShelt();
    // Frees the snapshot and forgets the registration.
    virtual ~CExtraMissionShelt();

    // Snapshots the whole play data, then resets the slow-motion gauge, the
    // lens charge and the play time.
    void Save();
    // Puts the snapshot back into every play-data block.
    void Load();
    // Keeps the carried blocks and backs up the equipment, the lens work and
    // the points; CarryRestore puts them back and frees the kept copies.
    static void CarryStore();
    static void CarryRestore();

    int stored = 0;
    CmemShelt store;
};

// The store while one exists, else null.
CExtraMissionShelt* GetExtraMissionShelt();
