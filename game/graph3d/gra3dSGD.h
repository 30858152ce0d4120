// SGD model drawing: so far the initialisation of its global buffers.
#pragma once

struct GRA3DSGDCREATIONDATA {
    void* buffer;  // 16-byte records
    int count;     // first half vertices, second half normals
};

void gra3dsgdInit(GRA3DSGDCREATIONDATA* data);
