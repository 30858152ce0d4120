// A mesh bridge for tests that records which SGD files reach it: every
// preset (static) and runtime mesh draw notes its file's console address and
// calls an optional hook; the bridge's other entries do nothing.
#pragma once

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

    std::vector<uint32_t> files;  // in draw order
    std::function<void(uint32_t file)> on_draw;
    // How many draws came from the file at `address`.
    int Count(uint32_t address) const;
};

}  // namespace TestData
