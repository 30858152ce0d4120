// A mesh bridge for tests that records which SGD files reach it: every
// preset (static) and runtime mesh draw notes its file's console address and
// calls an optional hook; effect quads and Gouraud triangles are kept whole;
// the bridge's other entries do nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace TestData {

class MeshRecorder {
public:
    // Installs the bridge; the destructor removes it.
    MeshRecorder();
    ~MeshRecorder();
    MeshRecorder(const MeshRecorder&) = delete;
    MeshRecorder& operator=(const MeshRecorder&) = delete;

    // One effect quad (count 3: a triangle) as handed over.
    struct EffectQuad {
        float points[4][4];
        float uvs[4][2];
        int count, r, g, b, a;
        uint64_t tex0;
        float z;
    };

    // One call of Gouraud triangles: its points and colours.
    struct GouraudCall {
        std::vector<std::array<float, 4>> points;
        std::vector<std::array<uint8_t, 4>> colours;
    };

    std::vector<uint32_t> files;  // in draw order
    std::vector<EffectQuad> effect_quads;
    std::vector<GouraudCall> gouraud;
    std::function<void(uint32_t file)> on_draw;
    // How many draws came from the file at `address`.
    int Count(uint32_t address) const;
};

}  // namespace TestData
