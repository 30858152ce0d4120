// Builds SGD and TRI2 files byte by byte for tests, and places them into the
// emulated console memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

struct SGDFILEHEADER;

namespace TestData {

using Bytes = std::vector<uint8_t>;

// Appends little-endian values to a byte vector.
class ByteSink {
public:
    Bytes bytes;
    template <class T>
    ByteSink& Put(T v) {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof v);
        std::memcpy(bytes.data() + at, &v, sizeof v);
        return *this;
    }
    ByteSink& Floats(std::initializer_list<float> v) {
        for (float f : v) Put(f);
        return *this;
    }
    ByteSink& Zero(size_t n) {
        bytes.resize(bytes.size() + n);
        return *this;
    }
    ByteSink& Append(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    ByteSink& Align(size_t n) {
        bytes.resize((bytes.size() + n - 1) / n * n);
        return *this;
    }
};

// One image of a TRI2 file: where it lands and its pixel data (its size is
// rounded up to whole quadwords).
struct Tri2Image {
    uint16_t base = 0;
    uint8_t width = 1;  // buffer width, 64-pixel units
    uint8_t psm = 0;
    uint16_t w = 8, h = 2;
    Bytes pixels;  // empty: w x h 32-bit pixels of value 0x11223344 + i
};

// A TRI2 file with the given images (N counts every qword behind the header).
Bytes Tri2File(const std::vector<Tri2Image>& images, int extraQwords = 0);

// An SGD file under construction. Offsets are from the start of the file.
class SgdWriter {
public:
    SgdWriter(bool isStatic, uint32_t unitCount);

    // Chunk bodies are the bytes from chunk byte 8 on.
    struct Chunk {
        uint32_t type;
        Bytes body;
    };
    // A unit's chain (chunks placed back to back; the last one's next is 0).
    void Unit(uint32_t index, const std::vector<Chunk>& chunks);
    // The coordinate table (unitCount - 1 entries): parents as stored, local
    // matrices translation (i, 0, 0) unless given.
    uint32_t Coordinates(const std::vector<int32_t>& parents);
    uint32_t Materials(uint16_t count, uint32_t kind = 0);
    // A vector info block of the given entries (addressCount, 3 offsets).
    uint32_t VectorInfo(const std::vector<std::array<uint32_t, 4>>& entries);
    // Raw data appended (16-byte aligned); returns its offset.
    uint32_t Data(const Bytes& b);

    Bytes& bytes() { return file_.bytes; }
    // Copies the file to a console address; returns the host header.
    SGDFILEHEADER* Place(uint32_t address) const;

    // Chunk builders.
    static Chunk BoundingBox(int32_t coord, float min[3], float max[3]);
    static Chunk Material(uint32_t index);
    static Chunk Coordinate(int32_t index, int32_t second = 0);
    static Chunk Tri2(const std::vector<Bytes>& files);
    static Chunk Mirror(int32_t unit);
    // Static vertex/normal header with 12-byte records from byte 56 and the
    // given vertex count.
    static Chunk StaticHeader(const std::vector<std::array<float, 3>>& records, int16_t firstPosition = 0,
                              int16_t vertexCount = 0);
    // Dynamic header of `count` entries of the given kind.
    static Chunk DynamicHeader(int16_t count, uint8_t kind, uint8_t coordA = 0, uint8_t coordB = 0);
    // Static mesh with a colour section: per strip the vertex count, each
    // record's first word as given by `firstWords` (else colour 10, 20, 30).
    static Chunk StaticMesh(uint8_t kind, const std::vector<uint8_t>& strips,
                            const std::vector<std::vector<float>>& colours = {});
    static Chunk DynamicMesh(uint8_t kind);

private:
    uint32_t unitCount_;
    ByteSink file_;
};

// Placed bytes at a console address (host pointer).
void* PlaceBytes(uint32_t address, const Bytes& b);

}  // namespace TestData
