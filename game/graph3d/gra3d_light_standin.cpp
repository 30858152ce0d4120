// Stand-in for the game light table until its operations are built: the
// 39 lights and their status entries with their accessors, nothing more.
#include "game/graph3d/gra3d.h"

namespace {

G3DLIGHT s_aLight[39];
GRA3DLIGHTSTATUS s_aLightStatus[39];

}  // namespace

G3DLIGHT* gra3dGetLightRef(int i) { return &s_aLight[i]; }
GRA3DLIGHTSTATUS* gra3dGetLightStatusRef(int i) { return &s_aLightStatus[i]; }
