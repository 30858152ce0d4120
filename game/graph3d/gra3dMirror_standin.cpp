// Stand-in for mirrors until they are built: no mirror is ever drawn into.
#include "game/graph3d/gra3dMirror.h"

void gra3dDrawModelCb(GRA3DCAMERA*, SGDFILEHEADER*, SGDCOORDINATE*, void (*)()) {}
int gra3dCalcMeshScreenRect(SGDPROCUNITHEADER*) { return 0; }
void Vu0LoadMatrices_4_25_8(const float (*)[4], const float (*)[4], const float (*)[4]) {}
