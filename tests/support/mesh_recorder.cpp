/*
 * Takes the place of the mesh renderer and keeps what the game code hands it, so tests can check
 * draws without a GPU. The bridge is a table of plain functions with no object of their own, so
 * they find the living recorder through one global pointer. Only one recorder can be active at a
 * time, and its vectors grow until the test clears them.
 */
#include "support/mesh_recorder.h"

#include <algorithm>
#include <utility>

#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_memory.h"

namespace TestData {

namespace {

MeshRecorder* g_recorder = nullptr;

// The file is stored before the hook runs, so a Count made inside the hook includes the current
// draw.
void Note(SGDFILEHEADER* file) {
    if (g_recorder == nullptr) return;
    const uint32_t at = static_cast<uint32_t>(Vantor_GetPs2Address(file));
    g_recorder->files.push_back(at);
    if (g_recorder->on_draw) g_recorder->on_draw(at);
}

// The entries are matched by position, so their order must follow the members of
// Vantor_Graph3dBridge. The second and fourth are the mesh draws that are noted.
const Vantor_Graph3dBridge kBridge = {
    [](const GRA3DCAMERA*, const float (*)[4]) {},
    [](SGDFILEHEADER* file, SGDPROCUNITHEADER*, SGDPROCUNITHEADER*, const float (*)[4]) { Note(file); },
    [](SGDFILEHEADER*, SGDPROCUNITHEADER*, SGDPROCUNITHEADER*, const float (*)[4]) {},
    [](SGDFILEHEADER* file, SGDPROCUNITHEADER*, SGDPROCUNITHEADER*, const float (*)[4]) { Note(file); },
    [](SGDFILEHEADER*, SGDPROCUNITHEADER*, SGDPROCUNITHEADER*, const float (*)[4], const float (*)[2][4]) {},
    [](SGDPROCUNITHEADER*) {},
    [](SGDFILEHEADER*) {},
    [](SGDFILEHEADER*) {},
    [](const void*) { return 0; },
    [](const void*) {},
    [](const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b, int a, uint64_t tex0,
       float z) {
        // Only triangles and quads fit the four fixed slots; other counts are dropped.
        if (g_recorder == nullptr || count < 3 || count > 4) return;
        // Zeroed first, so a triangle leaves its fourth point and uv at zero.
        MeshRecorder::EffectQuad q{};
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 4; ++k) q.points[i][k] = points[i][k];
            q.uvs[i][0] = uvs[i][0];
            q.uvs[i][1] = uvs[i][1];
        }
        q.count = count, q.r = r, q.g = g, q.b = b, q.a = a, q.tex0 = tex0, q.z = z;
        g_recorder->effect_quads.push_back(q);
    },
    [](const float (*points)[4], const uint8_t (*colours)[4], int count) {
        if (g_recorder == nullptr) return;
        MeshRecorder::GouraudCall call;
        // The values are copied out, so the record does not depend on the caller's arrays after
        // the call.
        for (int i = 0; i < count; ++i) {
            call.points.push_back({points[i][0], points[i][1], points[i][2], points[i][3]});
            call.colours.push_back({colours[i][0], colours[i][1], colours[i][2], colours[i][3]});
        }
        g_recorder->gouraud.push_back(std::move(call));
    },
    [](const float*, float) {},
    [](const float*) {},
};

}  // namespace

MeshRecorder::MeshRecorder() {
    g_recorder = this;
    Vantor_Graph3dSetBridge(&kBridge);
}

// The bridge is removed before the pointer is cleared, so no draw is sent here once the recorder
// is gone.
MeshRecorder::~MeshRecorder() {
    Vantor_Graph3dSetBridge(nullptr);
    g_recorder = nullptr;
}

// Takes a console address as Note stores it, not a host pointer.
int MeshRecorder::Count(uint32_t address) const {
    return static_cast<int>(std::count(files.begin(), files.end(), address));
}

}  // namespace TestData
