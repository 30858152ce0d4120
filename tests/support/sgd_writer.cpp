/*
 * Assembles SGD and TRI2 test files as plain byte vectors. The SgdWriter constructor lays down a
 * header and a zeroed unit table; the table methods and Unit append 16-byte aligned blocks behind
 * them and patch the offsets into those slots. The static builders make Chunk values without
 * touching a writer, and Unit strings them into a chain. Offsets inside a chunk count from its
 * start, while a body begins at chunk byte 8. Place copies the bytes as they stand, so it comes
 * after the last append.
 */
#include "support/sgd_writer.h"

#include <array>
#include <cstring>

#include "game/graph3d/gra3dSGDData.h"
#include "vantor/vantor_memory.h"

namespace TestData {

// Each image becomes 96 bytes of setup followed by its pixels, and the file header holds the
// body's quadword count at byte 12. One default 8 x 2 image has 64 pixel bytes, so the body is 160
// bytes and the count is 10.
Bytes Tri2File(const std::vector<Tri2Image>& images, int extraQwords) {
    ByteSink body;
    for (const Tri2Image& im : images) {
        Bytes pixels = im.pixels;
        if (pixels.empty()) {
            ByteSink p;
            for (uint32_t i = 0; i < uint32_t(im.w) * im.h; ++i) p.Put<uint32_t>(0x11223344u + i);
            pixels = p.bytes;
        }
        // The count in q is in whole quadwords, so the pixels must fill the last one: 20 bytes
        // grow to 32 and give q = 2.
        pixels.resize((pixels.size() + 15) / 16 * 16);
        const uint16_t q = static_cast<uint16_t>(pixels.size() / 16);
        body.Put<uint64_t>(0x4000000000000001ull).Put<uint64_t>(0xEEEE);
        body.Put<uint64_t>((uint64_t(im.base) << 32) | (uint64_t(im.width) << 48) | (uint64_t(im.psm) << 56));
        body.Put<uint64_t>(0x50).Put<uint64_t>(0).Put<uint64_t>(0x51);
        body.Put<uint64_t>(uint64_t(im.w) | (uint64_t(im.h) << 32)).Put<uint64_t>(0x52);
        body.Put<uint64_t>(0).Put<uint64_t>(0x53);
        body.Put<uint64_t>(q | (2ull << 58)).Put<uint64_t>(0);
        body.Append(pixels);
    }
    body.Zero(16 * static_cast<size_t>(extraQwords));
    ByteSink file;
    file.Put<uint64_t>(0).Put<uint32_t>(0).Put<uint16_t>(static_cast<uint16_t>(body.bytes.size() / 16)).Put<uint16_t>(0);
    return file.Append(body.bytes).bytes;
}

// Byte 6 and the offsets at 8, 12 and 16 stay zero until Materials, Coordinates and VectorInfo
// patch them. The unit table starts at byte 24: with 3 units it ends at 36 and the file is padded
// to 48.
SgdWriter::SgdWriter(bool isStatic, uint32_t unitCount) : unitCount_(unitCount) {
    file_.Put<uint32_t>(SGD_MAGIC).Put<uint8_t>(0).Put<uint8_t>(isStatic ? 1 : 0).Put<uint16_t>(0);
    file_.Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(unitCount);
    file_.Zero(4 * unitCount).Align(16);
}

uint32_t SgdWriter::Data(const Bytes& b) {
    file_.Align(16);
    const uint32_t at = static_cast<uint32_t>(file_.bytes.size());
    file_.Append(b).Align(16);
    return at;
}

// The index must be below the unit count, since the offset goes straight into the table slot at 24
// + 4 * index. A second call for one index appends a new chain and repoints the slot.
void SgdWriter::Unit(uint32_t index, const std::vector<Chunk>& chunks) {
    file_.Align(16);
    const uint32_t at = static_cast<uint32_t>(file_.bytes.size());
    std::memcpy(&file_.bytes[24 + 4 * index], &at, 4);
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Distance to the next chunk: the 8 header bytes plus the body, rounded up to 16, so a
        // 20-byte body gives 32. The Align below must pad by the same rule.
        const size_t size = (8 + chunks[i].body.size() + 15) / 16 * 16;
        file_.Put<uint32_t>(i + 1 < chunks.size() ? static_cast<uint32_t>(size) : 0).Put<uint32_t>(chunks[i].type);
        file_.Append(chunks[i].body).Align(16);
    }
}

// A record takes 224 bytes, with the matrix first and the parent at byte 208.
uint32_t SgdWriter::Coordinates(const std::vector<int32_t>& parents) {
    ByteSink t;
    for (size_t i = 0; i < parents.size(); ++i) {
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(i), 0, 0, 1};
        for (float f : m) t.Put(f);
        t.Zero(64 + 80).Put<int32_t>(parents[i]).Put<int32_t>(0).Put<int32_t>(0).Put<int32_t>(0);
    }
    // Appending may reallocate the vector, so the header's address is taken only after Data
    // returns.
    const uint32_t at = Data(t.bytes);
    std::memcpy(&file_.bytes[8], &at, 4);
    return at;
}

// A record takes 176 bytes: kind at 0, four vectors from byte 16, then one integer at byte 80 and
// zeros.
uint32_t SgdWriter::Materials(uint16_t count, uint32_t kind) {
    ByteSink t;
    for (int i = 0; i < count; ++i) {
        t.Put<uint32_t>(kind).Zero(12);
        t.Floats({0.5f, 0.5f, 0.5f, 1}).Floats({1, 1, 1, 128}).Floats({0, 0, 0, 1}).Floats({0, 0, 0, 0});
        t.Put<int32_t>(7).Zero(176 - 84);
    }
    const uint32_t at = Data(t.bytes);
    std::memcpy(&file_.bytes[12], &at, 4);
    std::memcpy(&file_.bytes[6], &count, 2);
    return at;
}

uint32_t SgdWriter::VectorInfo(const std::vector<std::array<uint32_t, 4>>& entries) {
    ByteSink t;
    t.Put<uint32_t>(static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries)
        for (uint32_t w : e) t.Put(w);
    const uint32_t at = Data(t.bytes);
    std::memcpy(&file_.bytes[16], &at, 4);
    return at;
}

SGDFILEHEADER* SgdWriter::Place(uint32_t address) const {
    return static_cast<SGDFILEHEADER*>(PlaceBytes(address, file_.bytes));
}

void* PlaceBytes(uint32_t address, const Bytes& b) {
    char* p = Vantor_GetHostPointer(address);
    std::memcpy(p, b.data(), b.size());
    return p;
}

// Bits 0, 1 and 2 of j pick max over min on x, y and z, so corner 5 is (max, min, max).
SgdWriter::Chunk SgdWriter::BoundingBox(int32_t coord, float min[3], float max[3]) {
    ByteSink b;
    b.Put(coord).Zero(4);
    for (int j = 0; j < 8; ++j)
        b.Floats({(j & 1) ? max[0] : min[0], (j & 2) ? max[1] : min[1], (j & 4) ? max[2] : min[2], 1});
    return {SGD_CHUNK_BOUNDINGBOX, b.bytes};
}

SgdWriter::Chunk SgdWriter::Material(uint32_t index) { return {SGD_CHUNK_MATERIAL, ByteSink().Put(index).bytes}; }

SgdWriter::Chunk SgdWriter::Coordinate(int32_t index, int32_t second) {
    return {SGD_CHUNK_COORDINATE, ByteSink().Put(index).Put(second).bytes};
}

SgdWriter::Chunk SgdWriter::Mirror(int32_t unit) { return {SGD_CHUNK_MIRROR, ByteSink().Put(unit).bytes}; }

// The files follow one another from chunk byte 16 without padding; each must be whole quadwords,
// as Tri2File makes them, for the next to start aligned.
SgdWriter::Chunk SgdWriter::Tri2(const std::vector<Bytes>& files) {
    ByteSink b;
    b.Put<int32_t>(static_cast<int32_t>(files.size())).Put<int32_t>(0);
    for (const Bytes& f : files) b.Append(f);
    if (files.empty()) b.Zero(16);
    return {SGD_CHUNK_TRI2, b.bytes};
}

// The vertex count is stored as given and is not derived from the number of records.
SgdWriter::Chunk SgdWriter::StaticHeader(const std::vector<std::array<float, 3>>& records, int16_t firstPosition,
                                         int16_t vertexCount) {
    ByteSink b;
    b.Put<int16_t>(vertexCount).Put<int16_t>(firstPosition).Put<uint8_t>(3).Put<uint8_t>(0).Zero(2);
    b.Zero(56 - 16);
    for (const auto& r : records) b.Floats({r[0], r[1], r[2]});
    return {SGD_CHUNK_VUVN, b.bytes};
}

// The two coordinate bytes land at chunk bytes 44 and 45, and 8 zero bytes per entry follow from
// byte 48. The count must not be negative.
SgdWriter::Chunk SgdWriter::DynamicHeader(int16_t count, uint8_t kind, uint8_t coordA, uint8_t coordB) {
    ByteSink b;
    b.Put<int16_t>(count).Put<int16_t>(0).Put<uint8_t>(2).Put<uint8_t>(kind).Zero(2);
    b.Zero(44 - 16).Put(coordA).Put(coordB).Zero(2);
    b.Zero(8 * static_cast<size_t>(count));
    return {SGD_CHUNK_VUVN, b.bytes};
}

// Colours are taken in order across all strips, not restarted per strip. A given colour should
// hold three floats like the default, or the records behind it shift.
SgdWriter::Chunk SgdWriter::StaticMesh(uint8_t kind, const std::vector<uint8_t>& strips,
                                      const std::vector<std::vector<float>>& colours) {
    ByteSink b;  // from chunk byte 8
    b.Put<uint32_t>(1).Put<uint8_t>(0).Put<uint8_t>(kind).Put<uint8_t>(static_cast<uint8_t>(strips.size())).Zero(1);
    const bool uv = (kind & 0xDF) == 0x12;
    b.Zero(4).Put<int16_t>(0).Put<int16_t>(0);  // bytes 16..23: u and c filled below
    b.Zero(8);                                  // up to byte 32
    size_t j = 0;
    const uint32_t colourAt = 32;
    for (uint8_t n : strips) {
        b.Put<uint32_t>(0x6C000000u | (uint32_t(n) << 16));
        for (int k = 0; k < n; ++k, ++j) {
            if (j < colours.size()) {
                for (float f : colours[j]) b.Put(f);
            } else {
                b.Floats({10, 20, 30});
            }
        }
    }
    int16_t u = 0;
    if (uv) {
        // Counted in 4-byte words from the chunk start to 12 bytes before the UV section. One
        // strip of 3 makes the body 64 bytes, so the section starts at chunk byte 72 and u is 15.
        u = static_cast<int16_t>((b.bytes.size() + 8 - 12) / 4);
        for (uint8_t n : strips) {
            b.Put<uint32_t>(0x6D000000u | (uint32_t(n) << 16));
            for (int k = 0; k < n; ++k) b.Floats({0.25f * k, 0.5f});
        }
    }
    const int16_t c = static_cast<int16_t>(colourAt / 4);
    std::memcpy(&b.bytes[20 - 8], &u, 2);
    std::memcpy(&b.bytes[22 - 8], &c, 2);
    return {SGD_CHUNK_MESH, b.bytes};
}

SgdWriter::Chunk SgdWriter::DynamicMesh(uint8_t kind) {
    ByteSink b;
    b.Put<uint32_t>(1).Put<uint8_t>(0).Put<uint8_t>(kind).Put<uint8_t>(0).Zero(1).Zero(8);
    b.Zero(80 - 24);  // the strip table of a mesh with UVs (no strips)
    return {SGD_CHUNK_MESH, b.bytes};
}

}  // namespace TestData
