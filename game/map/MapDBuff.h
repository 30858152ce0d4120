// The double-buffered door model of a door opening: the door's map put is
// taken over by a holder that alternates between the door object's own
// model and a second copy built from the door model file, prelighting the
// one drawn each frame with the lights of that moment. Game thread only.
#pragma once

#include <cstdint>

#include "game/file/fileload.h"
#include "game/map/MapObjWrk.h"

struct MAP_PUT;

constexpr int MAP_DOOR_MODEL_FILE = 5520;  // + door number

class CMapDBuff {
public:
    CMapDBuff();
    virtual ~CMapDBuff();
    CMapDBuff(const CMapDBuff&) = delete;
    CMapDBuff& operator=(const CMapDBuff&) = delete;

    // Loads door model file 5520 + n.
    void LoadReq(int n);
    // 1 unless loading; the second model is built once the file is in.
    int IsReady();
    // Takes the put over and plays the motion on both models.
    void Set(MAP_PUT* put, int motion);
    // Gives the put its own model drawing back.
    void PutChange();
    // The opaque pass prelights and draws the next model and flips to the
    // other; the translucent pass draws the current one.
    void Draw(int opaque);

    int32_t state = 0;  // 0 none, 1 loading, 2 built
    MAP_OBJ_MDL* model[2] = {nullptr, nullptr};
    CLoad loader;
    MAP_OBJ_MDL mdl{};
    float* matrix = nullptr;
    int32_t index = 0;
    MAP_PUT* put = nullptr;
};

void MapDBuffDrawFunc(MAP_PUT* put, uint32_t draw_flags);
