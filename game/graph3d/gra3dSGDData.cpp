// SGD files: checking against the file size, relocation and its inverse,
// coordinates, chunk lookup, the whole-file box and room light data.
#include "game/graph3d/gra3dSGDData.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/graph3d/g3dDma.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/gra3dTRI2.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_log.h"

namespace {

// Checks SGD files, turns their offsets into console addresses and back, and gives access to the
// result. sgdRemap first has sgdCheckFile test everything through a Checker without changing the
// file, and writes only if that passes. The file's address and size then go into the Remapped
// table, which sgdIsRemapped consults for the functions that need a relocated file. The coordinate
// functions work out world matrices from local ones by way of the parents.
constexpr uint32_t kCoordSize = sizeof(SGDCOORDINATE);
constexpr uint32_t kMaterialSize = sizeof(SGDMATERIAL);

// Files relocated here, by console address, with their checked size.
std::unordered_map<uint32_t, uint32_t>& Remapped() {
    // Maps the console address of a file to the size it was checked with. Being local to the
    // function, the table is built on first use.
    static std::unordered_map<uint32_t, uint32_t> files;
    return files;
}

bool s_optimize_texture = false;

uint32_t Address(const void* p) { return static_cast<uint32_t>(Vantor_GetPs2Address(p)); }

// The byte view of an unrelocated file for its check.
class FileView {
public:
    FileView(const uint8_t* p, uint32_t size) : p_(p), size_(size) {}
    // Subtracting instead of adding keeps huge values from wrapping round. In a file of 100 bytes,
    // offset 90 leaves 10, so a length of 20 fails.
    bool In(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    // The readers do no bounds test of their own; callers establish the range first, through In or
    // a chunk's extent.
    uint32_t U32(uint32_t o) const {
        uint32_t v;
        std::memcpy(&v, p_ + o, 4);
        return v;
    }
    int32_t I32(uint32_t o) const { return static_cast<int32_t>(U32(o)); }
    int16_t I16(uint32_t o) const {
        int16_t v;
        std::memcpy(&v, p_ + o, 2);
        return v;
    }
    uint16_t U16(uint32_t o) const { return static_cast<uint16_t>(I16(o)); }
    uint8_t U8(uint32_t o) const { return p_[o]; }
    const uint8_t* At(uint32_t o) const { return p_ + o; }
    uint32_t size() const { return size_; }

private:
    const uint8_t* p_;
    uint32_t size_;
};

// A table the file names by a value at or above 0x30000000 is taken as a
// console address as it stands: it must lie wholly in console memory.
bool ExternalRegionOk(uint32_t address, uint64_t length) {
    if (length == 0) return true;
    uint64_t first = 0, last = 0;
    if (!Vantor_TryGetHostPointer(address, &first)) return false;
    if (!Vantor_TryGetHostPointer(address + length - 1, &last)) return false;
    // Both ends must map to host memory the same distance apart as in console memory: for 64 bytes
    // the difference has to be 63. A region split on the host fails.
    return last - first == length - 1;
}

// Host bytes [first, end) of a table named by console address; empty for a
// table in the file or none.
std::pair<uint64_t, uint64_t> ExternalRange(uint32_t address, uint64_t length) {
    uint64_t first = 0;
    if (address < 0x30000000 || length == 0 || !Vantor_TryGetHostPointer(address, &first)) return {0, 0};
    return {first, first + length};
}

// Relocation and drawing write into the coordinate and material tables: one
// named by console address may share no byte with the file or with the
// other, or those writes would change what the check found there.
bool ExternalTablesApart(const FileView& f, uint32_t coords, uint64_t coordBytes, uint32_t materials,
                         uint64_t materialBytes) {
    const auto file = reinterpret_cast<uint64_t>(f.At(0));
    const std::pair<uint64_t, uint64_t> ranges[3] = {
        {file, file + f.size()}, ExternalRange(coords, coordBytes), ExternalRange(materials, materialBytes)};
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (ranges[a].first < ranges[a].second && ranges[b].first < ranges[b].second &&
                ranges[a].first < ranges[b].second && ranges[b].first < ranges[a].second)
                return false;
    return true;
}

// Where a table named in the header lies: in the file, outside it, or bad.
bool TableOk(const FileView& f, uint32_t value, uint64_t length) {
    if (value == 0) return true;
    if (value >= 0x30000000) return (value & 3) == 0 && ExternalRegionOk(value, length);
    return (value & 3) == 0 && f.In(value, length);
}

// Collects what the stages of sgdCheckFile learn. Coordinates come first, then VectorInfo, which
// sets vinfoEntries and blend, and then each Unit, which relies on both. Every method that returns
// bool reports false for a file that must not be used.
struct Checker {
    explicit Checker(const FileView& view) : f(view) {}

    const FileView& f;
    // One less than the number of units, and 0 when the file has no coordinate table, which makes
    // every coordinate index fail.
    uint32_t coordCount = 0;
    uint32_t unitCount = 0;
    bool isStatic = false;
    uint32_t vinfo = 0;
    uint32_t vinfoEntries = 0;
    bool blend = false;  // blend table present after relocation
    int globalSize = 0;
    // What relocation and drawing write into: the header, the tables and
    // every chunk (the last of a chain counted by its head). No two may
    // share a byte, or one would change what the check found in another.
    std::vector<std::pair<uint64_t, uint64_t>> regions;
    mutable uint64_t used = 0;  // end of what the current chunk's readers touch
    mutable uint64_t weightedRecords = 0;  // read for per-vertex coordinates

    // Matters for the last chunk of a chain: it has no next offset, so its size is known only from
    // what its readers touch.
    void Use(uint64_t end) const { used = std::max(used, end); }

    void Region(uint64_t at, uint64_t length) {
        // An empty range is left out, as it holds no byte to protect.
        if (length != 0) regions.emplace_back(at, at + length);
    }

    bool RegionsApart() {
        // After sorting by start, comparing neighbours is enough to find an overlap. Ranges 0 to
        // 40 and 40 to 60 pass, 0 to 40 and 32 to 60 do not.
        std::sort(regions.begin(), regions.end());
        for (size_t i = 1; i < regions.size(); ++i)
            if (regions[i].first < regions[i - 1].second) return false;
        return true;
    }

    // Offset word `slot` (0-2) of vector info entry `entry`, when relocation
    // turns it into an address (0 when it stays as it is).
    uint32_t VectorOffset(uint32_t entry, uint32_t slot) const {
        if (vinfo == 0 || entry >= vinfoEntries) return 0;
        const uint32_t e = vinfo + 4 + 16 * entry;
        // Relocation adjusts only as many words as the entry's own count says, so a slot beyond
        // that count is not an address.
        if (slot >= f.U32(e)) return 0;
        return f.U32(e + 4 + 4 * slot);
    }

    // A buffer of `count` records of `stride` bytes at a relocated offset.
    bool BufferOk(uint32_t offset, int count, uint32_t stride) const {
        // A count of zero or less reads nothing and needs no buffer. Otherwise offset 0 means the
        // buffer is missing.
        if (count <= 0) return true;
        return offset != 0 && f.In(offset, static_cast<uint64_t>(count) * stride);
    }

    bool VectorInfo() {
        if (vinfo == 0) return true;
        if ((vinfo & 3) != 0 || !f.In(vinfo, 4)) return false;
        vinfoEntries = f.U32(vinfo);
        if (!f.In(vinfo + 4, static_cast<uint64_t>(vinfoEntries) * 16)) return false;
        Region(vinfo, 4 + static_cast<uint64_t>(vinfoEntries) * 16);
        for (uint32_t i = 0; i < vinfoEntries; ++i) {
            const uint32_t e = vinfo + 4 + 16 * i;
            const uint32_t n = f.U32(e);
            // An entry has room for three words after its count; with more, relocation would
            // change words of the next entry.
            if (n > 3) return false;
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t o = f.U32(e + 4 + 4 * k);
                if (o != 0 && ((o & 3) != 0 || o >= f.size())) return false;
            }
        }
        // The blend table (word 48) as relocation leaves it: readers take any
        // word it keeps there for the table's address.
        if (vinfoEntries < 4 || f.U32(vinfo + 48) == 0) return true;
        bool mayDrop = false;  // dropped when a list needs more than the buffers
        // These cases mirror the ones in sgdRemap that clear the blend table. The two places must
        // agree, or the check would judge a table by rules that relocation does not follow.
        if (vinfoEntries == 4 && f.U32(vinfo + 16) != 0) {
            if (globalSize == 0) return true;
            if (f.U32(vinfo + 40) == 0 && f.U32(vinfo + 44) == 0) return true;
            mayDrop = true;
        }
        const uint32_t table = VectorOffset(2, 2);
        if (table == 0) return false;  // kept, but not made an address
        // Two lists (vertices, normals) of entries A, B, count, first index.
        uint32_t at = table;
        for (int list = 0; list < 2; ++list) {
            if (!f.In(at, 4)) return false;
            const int32_t n = f.I32(at);
            if (n < 0 || !f.In(at + 4, static_cast<uint64_t>(n) * 8)) return false;
            // The list belongs to the protected ranges because relocation writes the first index
            // into its entries.
            Region(at, 4 + static_cast<uint64_t>(n) * 8);
            uint64_t total = 0;
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t e = at + 4 + 8 * i;
                if (f.I16(e) < 0 || static_cast<uint32_t>(f.I16(e)) >= coordCount) return false;
                if (f.I16(e + 2) < 0 || static_cast<uint32_t>(f.I16(e + 2)) >= coordCount) return false;
                // Summed in 64 bits, so many large counts cannot wrap below the buffer size.
                total += f.U16(e + 4);
            }
            if (total > static_cast<uint64_t>(globalSize)) {
                // With room for 1000 records and lists of 600 and 1200, the second list ends the
                // check here with blend still false, which is the state relocation will produce.
                if (mayDrop) return true;  // relocation drops the table
                return false;              // the blend would overrun the buffers
            }
            if (!BufferOk(VectorOffset(2, list), static_cast<int>(total), 32)) return false;
            at += 4 + 8 * static_cast<uint32_t>(n);
        }
        blend = true;
        return true;
    }

    bool Coordinates(uint32_t coords) {
        if (coords == 0) return true;
        const uint64_t bytes = static_cast<uint64_t>(coordCount) * kCoordSize;
        // The drawing entry accepts 16-byte aligned coordinate tables only, so the same alignment
        // is demanded of the file's own.
        if ((coords & 15) != 0 || !TableOk(f, coords, bytes)) return false;
        const uint8_t* table = coords >= 0x30000000 ? reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(coords))
                                                    : f.At(coords);
        // Parents: an index inside the table or none, and no loops.
        auto parent = [&](uint32_t i) {
            int32_t p;
            std::memcpy(&p, table + kCoordSize * i + 208, 4);
            return p;
        };
        // Follows the parents of each coordinate up to a negative index. A chain without a loop
        // cannot be longer than the table, so more steps than coordinates reveal one.
        // sgdCalcCoordinateMatrix recurses along the same chain and relies on it ending.
        for (uint32_t i = 0; i < coordCount; ++i) {
            int32_t p = parent(i);
            for (uint32_t steps = 0; p >= 0; ++steps) {
                if (static_cast<uint32_t>(p) >= coordCount || steps > coordCount) return false;
                p = parent(static_cast<uint32_t>(p));
            }
        }
        return true;
    }

    bool CoordIndex(int32_t i) const { return i >= 0 && static_cast<uint32_t>(i) < coordCount; }

    // The colour section of a static mesh: the vertex count over its strips.
    bool ColourSection(uint32_t mesh, uint32_t extent, uint32_t* vertices) const {
        *vertices = 0;
        // The offset counts 4-byte words from the start of the chunk, and 0 means the mesh has no
        // colours.
        const int16_t c = f.I16(mesh + 22);
        if (c == 0) return true;
        if (c < 0) return false;
        const uint32_t strips = f.U8(mesh + 14);
        uint32_t at = 4 * static_cast<uint32_t>(c);
        for (uint32_t s = 0; s < strips; ++s) {
            for (;;) {
                // GetNextUnpackAddr runs the same search without an end test. This bound makes
                // sure that it meets a strip head inside the chunk.
                if (at + 4 > extent) return false;
                if ((f.U32(mesh + at) & 0x60000000) == 0x60000000) break;
                at += 4;
            }
            const uint32_t n = f.U8(mesh + at + 2);
            // A strip is its head word and 12 bytes per vertex, so 10 vertices take 124 bytes.
            at += 4 + 12 * n;
            if (at > extent) return false;
            *vertices += n;
        }
        Use(static_cast<uint64_t>(mesh) + at);
        return true;
    }

    bool StaticMesh(uint32_t mesh, uint32_t extent, uint32_t header, uint32_t headerExtent) const {
        const uint8_t kind = f.U8(mesh + 13);
        const uint32_t strips = f.U8(mesh + 14);
        uint32_t vertices = 0;
        if (!ColourSection(mesh, extent, &vertices)) return false;
        if ((kind & 0xDF) == 0x12) {  // UV section
            const int16_t u = f.I16(mesh + 20);
            if (u < 0) return false;
            // The same start and strip layout that gra3dChangeST writes through: the head word,
            // then 8 bytes per vertex.
            uint64_t at = 4ull * static_cast<uint32_t>(u) + 12;
            for (uint32_t s = 0; s < strips; ++s) {
                if (at + 4 > extent) return false;
                at += 4 + 8ull * f.U8(mesh + static_cast<uint32_t>(at) + 2);
                if (at > extent) return false;
            }
            Use(mesh + at);
        }
        // A mesh with neither section needs no vertex header here.
        if (f.I16(mesh + 22) == 0 && (kind & 0xDF) != 0x12) return true;
        // Positions and normals of the mesh's vertices in the current header.
        if (header == 0) return false;
        uint64_t records;
        if ((kind & 0xFD) == 0x10) {
            // Kinds 0x10 and 0x12 keep a position and a normal for each vertex of the mesh, hence
            // two records per vertex.
            records = 2ull * vertices;
        } else {
            const int16_t first = f.I16(header + 10);
            if (first < 0) return false;
            // Other kinds share records starting at the header's first index, and there must be at
            // least one per strip.
            records = std::max<uint64_t>(static_cast<uint64_t>(first) + vertices, strips);
        }
        // Records of 12 bytes start at byte 56 of the header. 50 vertices of kind 0x10 make 100
        // records and need 1256 bytes.
        return 56 + 12 * records <= headerExtent;
    }

    bool DynamicUVs(uint32_t mesh, uint32_t extent) const {
        const uint32_t strips = f.U8(mesh + 14);
        if (80 + 8ull * strips > extent) return false;
        uint64_t total = 0;
        for (uint32_t s = 0; s < strips; ++s) {
            const int32_t n = f.I32(mesh + 64 + 8 * s + 4);
            // A negative count would turn into a huge one in the unsigned sum.
            if (n < 0) return false;
            total += static_cast<uint32_t>(n);
        }
        Use(mesh + 80 + 8ull * strips + 8 * total);
        // Two strips with 3 and 5 vertices need 80 + 16 + 64 = 160 bytes.
        return 80 + 8ull * strips + 8 * total <= extent;
    }

    // The header's address pairs as relocation fills them.
    bool HeaderEntries(uint32_t header, uint32_t headerExtent) const {
        const int16_t count = f.I16(header + 8);
        const uint8_t kind = f.U8(header + 13);
        // Relocation writes an 8-byte address pair for every record from byte 48 on, so all of
        // them must lie within the header chunk.
        if (count > 0 && 48 + 8ull * static_cast<uint32_t>(count) > headerExtent) return false;
        if (kind == 1 || count <= 0) return true;
        // Kind 0 reads plain 16-byte vectors from entry 0; the weighted kinds below use 32-byte
        // records from entry 2.
        if (kind == 0) return BufferOk(VectorOffset(0, 0), count, 16) && BufferOk(VectorOffset(0, 1), count, 16);
        if (headerExtent < 48) return false;
        if (kind == 2 && (!CoordIndex(f.U8(header + 44)) || !CoordIndex(f.U8(header + 45)))) return false;
        // With a blend table the pairs will point into the global buffers, so their size is the
        // limit and not the file's own records.
        if (blend) return count <= globalSize;
        const uint32_t v = VectorOffset(2, 0), n = VectorOffset(2, 1);
        if (!BufferOk(v, count, 32) || !BufferOk(n, count, 32)) return false;
        if (kind == 3) {
            // Remembers how many records had their coordinate bytes checked. sgdCheckFile later
            // guards that stretch against other ranges, so that no relocation write can alter
            // those bytes.
            weightedRecords = std::max<uint64_t>(weightedRecords, static_cast<uint64_t>(count));
            for (int i = 0; i < count; ++i) {
                if (!CoordIndex(f.U8(v + 32 * i + 28)) || !CoordIndex(f.U8(v + 32 * i + 29))) return false;
            }
        }
        return true;
    }

    bool Unit(uint32_t index, uint32_t at) {
        if ((at & 3) != 0) return false;
        // The post unit is the last one of a dynamic file, and its coordinate chunk names two
        // coordinates instead of one.
        const bool post = !isStatic && index + 1 == unitCount && unitCount >= 2;
        uint32_t header = 0, headerExtent = 0;
        for (;;) {
            if (!f.In(at, 8)) return false;
            const uint32_t next = f.U32(at);
            // The offset counts from the chunk itself. A minimum of 8 keeps the walk moving
            // forward so that it ends, and the extra 8 bytes make sure the next chunk's head can
            // be read.
            if (next != 0 && (next < 8 || (next & 3) != 0 || !f.In(at, static_cast<uint64_t>(next) + 8))) return false;
            // The last chunk may reach to the end of the file, as nothing states its size.
            const uint32_t extent = next != 0 ? next : f.size() - at;
            used = at + 16;
            const uint32_t type = f.U32(at + 4);
            switch (type) {
            case SGD_CHUNK_VUVN:
                if (extent < 16) return false;
                // Meshes use the latest vertex header before them in the same unit; none is
                // carried over from another unit.
                header = at, headerExtent = extent;
                if (f.I16(at + 8) > 0) Use(at + 48 + 8ull * static_cast<uint32_t>(f.I16(at + 8)));  // address pairs
                break;
            case SGD_CHUNK_MESH: {
                if (extent < 24) return false;
                const uint8_t kind = f.U8(at + 13);
                if (kind & 0x10) {
                    if (!StaticMesh(at, extent, header, headerExtent)) return false;
                } else {
                    if ((kind & 0x53) == 0x02 && !DynamicUVs(at, extent)) return false;
                    // Kinds below 0x40 have their address pairs filled by relocation and 0x80 and
                    // 0x82 are drawn with the current header, so all of these need a valid one.
                    if (kind < 0x40 || (kind & 0xD3) == 0x80 || (kind & 0xD3) == 0x82) {
                        if (header == 0 || !HeaderEntries(header, headerExtent)) return false;
                    }
                }
                break;
            }
            case SGD_CHUNK_MATERIAL: {
                if (extent < 12) return false;
                const uint32_t m = f.U32(at + 8);
                // The index is checked against the material count at byte 6. A missing table also
                // fails, because relocation would build an address from nothing.
                if (m >= f.U16(6) || f.U32(12) == 0) return false;
                break;
            }
            case SGD_CHUNK_COORDINATE:
                if (extent < (post ? 16u : 12u) || !CoordIndex(f.I32(at + 8))) return false;
                if (post && !CoordIndex(f.I32(at + 12))) return false;
                break;
            case SGD_CHUNK_BOUNDINGBOX:
                // Eight corners of 16 bytes follow a 16-byte head.
                if (extent < 16 + 128 || !CoordIndex(f.I32(at + 8))) return false;
                Use(at + 16 + 128);
                break;
            case SGD_CHUNK_GSIMAGE:
                if (extent < 16 || 16 + 16ull * f.U32(at + 8) > extent) return false;
                Use(at + 16 + 16ull * f.U32(at + 8));
                break;
            case SGD_CHUNK_TRI2:
            case SGD_CHUNK_TRI2_MONO: {
                if (extent < 16) return false;
                const int32_t count = f.I32(at + 8), offset = f.I32(at + 12);
                if (count < 0 || offset < 0 || (offset & 15) != 0) return false;
                const uint64_t first = 16ull + static_cast<uint32_t>(offset);
                if (first + 16 > extent) return false;
                // Must pass before the loop below, which steps from file to file by the size
                // stored in each head.
                if (!gra3dCheckTRI2Run(f.At(at + static_cast<uint32_t>(first)), extent - first, count)) return false;
                uint64_t end = at + first;
                // A texture file takes its stored number of quadwords plus one for the head: 99
                // means 1600 bytes.
                for (int32_t i = 0; i < count; ++i) end += 16 * (f.U16(static_cast<uint32_t>(end) + 12) + 1ull);
                Use(end);
                break;
            }
            case SGD_CHUNK_MIRROR:
                if (extent < 12) return false;
                if (f.I32(at + 8) < 0 || static_cast<uint32_t>(f.I32(at + 8)) >= unitCount) return false;
                break;
            default: break;
            }
            // A chunk with a successor is guarded up to that successor, the last one only as far
            // as it is read, so data stored behind a chain does not count as an overlap.
            Region(at, next != 0 ? next : used - at);
            if (next == 0) return true;
            at += next;
        }
    }
};

// Repacks the textures of a TRI2 chunk as whole GS pages when the chunk has
// room for them.
void sgdOptimizeTRI2Chunk(SGDPROCUNITHEADER* chunk) {
    auto* bytes = reinterpret_cast<uint8_t*>(chunk);
    int32_t count, offset;
    std::memcpy(&count, bytes + 8, 4);
    std::memcpy(&offset, bytes + 12, 4);
    // The chunk's size is known only by way of its successor, so the last chunk of a unit is left
    // as it is, and so are runs of one or two files.
    if (count <= 2 || chunk->next == 0) return;
    auto* first = reinterpret_cast<SGDTRI2FILEHEADER*>(bytes + 16 + offset);
    // The upload below bypasses SendTri2, so the remembered chunk would no longer describe what is
    // in video memory.
    _SetPREVIOUSTRI2PRIM(nullptr);
    gra3dLoadTRI2FileToVRAM(count, first, 1);
    // The low end starts at the highest value so that the first texture can lower it; each pass
    // then feeds the result back in.
    TRI2SIZEDATA size = {0, 0xFFFFFFFF, 0, 0, 0};
    auto* file = reinterpret_cast<uint8_t*>(first);
    for (int i = 0; i < count; ++i) {
        gra3dGetTRI2SizeData(&size, &size, reinterpret_cast<SGDTRI2FILEHEADER*>(file));
        file += 16 * (reinterpret_cast<SGDTRI2FILEHEADER*>(file)->qwords + 1);
    }
    g3dSetGsRegister(0, 0x3F, 0);
    // The textures have to be in video memory before they are measured out and read back into new
    // files.
    g3dDmaFlush();
    if (size.lowBase > size.endBlock) return;
    const int pages = gra3dCalcVRAMPageSize(size.endBlock - size.lowBase);
    // The caller has already turned next into an address, so the difference is the size of the
    // chunk in bytes.
    const uint64_t storage = chunk->next - Address(chunk);
    if (storage < static_cast<uint64_t>(pages) * 8192 + 384) return;
    size.pageCount = pages;
    // The rebuilt files start where the first one did and must end inside
    // the chunk.
    if (16 + static_cast<uint64_t>(offset) + static_cast<uint64_t>(pages) * 8192 + 112 * ((pages + 62) / 63) > storage)
        return;
    const int files = gra3dGenerateTRI2FileFromVRAM(first, &size);
    // The rebuilt run usually has another number of files, and SendTri2 reads the count from here.
    std::memcpy(bytes + 8, &files, 4);
}

}  // namespace

int sgdCheckFile(SGDFILEHEADER* h, uint32_t size) {
    // 24 bytes are the fixed part of the header; the unit offsets start right behind it.
    if (!h || size < 24) return 0;
    const FileView f(reinterpret_cast<const uint8_t*>(h), size);
    if (f.U32(0) != SGD_MAGIC || f.U8(4) != 0) return 0;
    Checker c(f);
    c.unitCount = f.U32(20);
    if (!f.In(24, 4ull * c.unitCount)) return 0;
    c.coordCount = c.unitCount > 0 ? c.unitCount - 1 : 0;
    c.isStatic = (f.U8(5) & 1) != 0;
    c.vinfo = f.U32(16);
    c.globalSize = _GetGlobalBufferSize();
    if (!c.Coordinates(f.U32(8))) return 0;
    // Comes after Coordinates, which needs the real count, and before the units, whose chunks may
    // not name a coordinate of a table that does not exist.
    if (f.U32(8) == 0) c.coordCount = 0;
    if (!TableOk(f, f.U32(12), static_cast<uint64_t>(f.U16(6)) * kMaterialSize)) return 0;
    c.Region(0, 24 + 4ull * c.unitCount);
    // Regions hold file offsets, so tables named by console address stay out; ExternalTablesApart
    // compares those by host address.
    if (f.U32(8) < 0x30000000) c.Region(f.U32(8), static_cast<uint64_t>(c.coordCount) * kCoordSize);
    if (f.U32(12) != 0 && f.U32(12) < 0x30000000) c.Region(f.U32(12), static_cast<uint64_t>(f.U16(6)) * kMaterialSize);
    if (!c.VectorInfo()) return 0;
    if (!ExternalTablesApart(f, f.U32(8), static_cast<uint64_t>(c.coordCount) * kCoordSize, f.U32(12),
                             static_cast<uint64_t>(f.U16(6)) * kMaterialSize))
        return 0;
    for (uint32_t i = 0; i < c.unitCount; ++i) {
        const uint32_t at = f.U32(24 + 4 * i);
        if (at != 0 && !c.Unit(i, at)) return 0;
    }
    // Added after the unit loop because only then is the largest number of weighted records known.
    c.Region(c.VectorOffset(2, 0), 32 * c.weightedRecords);
    return c.RegionsApart() ? 1 : 0;
}

int sgdRemap(SGDFILEHEADER* h, uint32_t size) {
    // Not even a header: nothing in it may be read.
    if (!h || size < 24 || h->magic != SGD_MAGIC) return 0;
    const uint32_t base = Address(h);
    // Relocated before: only a file this call relocated, of this size, is
    // taken as it stands (another file loaded at the same place is not).
    if (h->relocated != 0) return sgdIsRemapped(h) && Remapped()[base] == size ? 1 : 0;
    if (base == 0 || !sgdCheckFile(h, size)) {
        Vantor_LogPrintf("SGD: file at %08X (%u bytes) is damaged; not used\n", base, size);
        return 0;
    }
    // Skin data held for an earlier file at this address must go before the new contents are used.
    Vantor_Graph3dInvalidateSkinCache(h);
    h->relocated = 1;
    // Only values below 0x30000000 are offsets and get the base added; 0 stays as no table and
    // larger values are addresses already.
    if (h->coordinates >= 1 && h->coordinates <= 0x2FFFFFFF) h->coordinates += base;
    if (h->materials >= 1 && h->materials <= 0x2FFFFFFF) h->materials += base;

    if (h->coordinates != 0) {
        auto* table = sgdPtr<SGDCOORDINATE>(h->coordinates);
        for (uint32_t i = 0; i + 1 < h->unitCount; ++i) {
            const int32_t parent = static_cast<int32_t>(table[i].parent);
            // Parents turn from indices into addresses: -1 becomes 0 for none, 2 becomes the table
            // address plus 448. Parent 0 becomes the table address itself and so stays distinct
            // from none.
            if (parent < 0) table[i].parent = 0;
            else if (table[i].parent < h->coordinates) table[i].parent = h->coordinates + 224 * table[i].parent;
        }
    }

    uint32_t* vinfo = nullptr;
    if (h->vectorInfo != 0) {
        h->vectorInfo += base;
        vinfo = sgdPtr<uint32_t>(h->vectorInfo);
        for (uint32_t i = 0; i < vinfo[0]; ++i) {
            uint32_t* entry = vinfo + 1 + 4 * i;
            for (uint32_t k = 0; k < entry[0]; ++k) {
                if (entry[1 + k] != 0) entry[1 + k] += base;
            }
        }
        // Decides whether the CPU blend stays in use. It is dropped when there are no global
        // buffers, when the weighted buffers are missing or when a list needs more room than there
        // is.
        if (vinfo[0] == 4 && vinfo[4] != 0) {
            const int global = _GetGlobalBufferSize();
            if (global == 0) {
                vinfo[8] = vinfo[12] = vinfo[4] = 0;
            } else if (vinfo[10] == 0 && vinfo[11] == 0) {
                vinfo[12] = vinfo[4] = 0;
            } else {
                vinfo[4] = 0;
                if (vinfo[12] != 0) {
                    int32_t* list = sgdPtr<int32_t>(vinfo[12]);
                    for (int l = 0; l < 2 && vinfo[12] != 0; ++l) {
                        const int32_t n = list[0];
                        uint16_t* e = reinterpret_cast<uint16_t*>(list + 1);
                        int total = 0;
                        for (int32_t i = 0; i < n; ++i) {
                            // Stores where each entry's output starts: counts 3, 4 and 2 give 0, 3
                            // and 7.
                            e[4 * i + 3] = static_cast<uint16_t>(total);
                            total += e[4 * i + 2];
                        }
                        if (total > global) {
                            Vantor_LogPrintf("VNBuffer Over size %d needs %d\n", global, total);
                            vinfo[12] = vinfo[4] = 0;
                        }
                        list = reinterpret_cast<int32_t*>(e + 4 * n);
                    }
                }
            }
        }
    }

    for (uint32_t u = 0; u < h->unitCount; ++u) {
        if (h->units[u] != 0) h->units[u] += base;
    }
    // Read only after the block above, which may have cleared the table.
    const bool blend = vinfo && vinfo[0] >= 4 && vinfo[12] != 0;
    for (uint32_t u = 0; u < h->unitCount; ++u) {
        if (h->units[u] == 0) continue;
        uint8_t* header = nullptr;
        for (auto* chunk = sgdPtr<SGDPROCUNITHEADER>(h->units[u]);;) {
            auto* bytes = reinterpret_cast<uint8_t*>(chunk);
            // The offset is kept because the field is overwritten with an address on the next
            // line, while the walk still steps by offset.
            const uint32_t next = chunk->next;
            if (next != 0) chunk->next = next + Address(chunk);
            switch (chunk->type) {
            case SGD_CHUNK_VUVN: header = bytes; break;
            case SGD_CHUNK_MESH: {
                const uint8_t kind = bytes[13];
                // Fills the header when a mesh that uses it comes up. Several meshes may share a
                // header: the pairs depend on the header alone, so filling them again writes the
                // same values.
                if ((kind & 0x10) == 0 && kind < 0x40 && header) {
                    const int16_t count = *reinterpret_cast<int16_t*>(header + 8);
                    const uint8_t hkind = header[13];
                    uint32_t bv = 0, bn = 0, stride = 16;
                    // Without a vector info block the header has no entries.
                    if (hkind == 0 && vinfo) {
                        bv = vinfo[2], bn = vinfo[3];
                    } else if (hkind != 1 && blend) {
                        // The global buffers hold finished 16-byte vectors, so the stride stays
                        // 16; records straight from the file include the second vector and take
                        // 32.
                        bv = Address(_GetGlobalVertexBuffer()), bn = Address(_GetGlobalNormalBuffer());
                    } else if (hkind != 1 && vinfo) {
                        bv = vinfo[10], bn = vinfo[11], stride = 32;
                    }
                    if (hkind != 1) {
                        auto* pairs = reinterpret_cast<uint32_t*>(header + 48);
                        for (int i = 0; i < count; ++i) {
                            pairs[2 * i] = bv + stride * i;
                            pairs[2 * i + 1] = bn + stride * i;
                        }
                    }
                }
                break;
            }
            // The index becomes the address of its record, index 3 turning into the table address
            // plus three records. h->materials must be an address by now.
            case SGD_CHUNK_MATERIAL: {
                auto* index = reinterpret_cast<uint32_t*>(bytes + 8);
                *index = h->materials + kMaterialSize * *index;
                break;
            }
            case SGD_CHUNK_TRI2:
                if (s_optimize_texture) sgdOptimizeTRI2Chunk(chunk);
                break;
            default: break;
            }
            if (next == 0) break;
            chunk = reinterpret_cast<SGDPROCUNITHEADER*>(bytes + next);
        }
    }
    // Registered last, so sgdIsRemapped reports false until every address is in place.
    Remapped()[base] = size;
    return 1;
}

int sgdIsRemapped(const SGDFILEHEADER* h) {
    // The flag in the header alone is not enough, since loaded bytes could hold it by chance; the
    // table proves that sgdRemap did the work here.
    if (!h || h->magic != SGD_MAGIC || h->relocated != 1) return 0;
    return Remapped().count(Address(h)) != 0;
}

uint32_t sgdGetFileSize(const SGDFILEHEADER* h) {
    if (!sgdIsRemapped(h)) return 0;
    return Remapped()[Address(h)];
}

void sgdRemapInverse(SGDFILEHEADER* h) {
    if (!sgdIsRemapped(h)) return;
    const uint32_t base = Address(h);
    Vantor_Graph3dInvalidateSkinCache(h);
    // From here on the file counts as not relocated, so the functions that test for that leave it
    // alone.
    Remapped().erase(base);
    h->relocated = 0;
    if (h->coordinates != 0) {
        auto* table = sgdPtr<SGDCOORDINATE>(h->coordinates);
        for (uint32_t i = 0; i + 1 < h->unitCount; ++i) {
            const uint32_t p = table[i].parent;
            // Divides while h->coordinates is still an address; the table's own offset is restored
            // only after this loop. An address 448 bytes into the table becomes index 2 again,
            // given records of 224 bytes.
            table[i].parent = (p == 0 || p == 0xFFFFFFFF) ? 0xFFFFFFFF : (p - h->coordinates) / kCoordSize;
        }
        if (h->coordinates > base && h->coordinates <= 0x2FFFFFFF + base) h->coordinates -= base;
    }
    if (h->vectorInfo != 0) {
        auto* vinfo = sgdPtr<uint32_t>(h->vectorInfo);
        for (uint32_t i = 0; i < vinfo[0]; ++i) {
            uint32_t* entry = vinfo + 1 + 4 * i;
            for (uint32_t k = 0; k < entry[0]; ++k) {
                if (entry[1 + k] != 0) entry[1 + k] -= base;
            }
        }
        if (vinfo[0] == 4 && vinfo[4] != 0) vinfo[4] = vinfo[8] = vinfo[12] = 0;
        h->vectorInfo -= base;
    }
    for (uint32_t u = 0; u < h->unitCount; ++u) {
        if (h->units[u] == 0) continue;
        for (auto* chunk = sgdPtr<SGDPROCUNITHEADER>(h->units[u]); chunk->next != 0;) {
            // The successor is fetched before next shrinks back to an offset.
            auto* next = sgdPtr<SGDPROCUNITHEADER>(chunk->next);
            if (chunk->type == SGD_CHUNK_MATERIAL) {
                auto* m = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(chunk) + 8);
                *m = (*m - h->materials) / kMaterialSize;
            }
            chunk->next -= Address(chunk);
            chunk = next;
        }
        h->units[u] -= base;
    }
    // Has to wait until the unit loop is done, because the material indices are worked out from
    // this address.
    if (h->materials > base) h->materials -= base;
}

// Brings the parent up to date first, then multiplies. The calculated flag stops the recursion at
// finished coordinates, so a shared parent is worked out once per round.
void sgdCalcCoordinateMatrix(SGDCOORDINATE* c) {
    if (c->calculated) return;
    if (c->parent == 0 || c->parent == 0xFFFFFFFF) {
        std::memcpy(c->world, c->local, sizeof c->world);
    } else {
        auto* parent = sgdPtr<SGDCOORDINATE>(c->parent);
        sgdCalcCoordinateMatrix(parent);
        sceVu0MulMatrix(c->world, parent->world, c->local);
    }
    c->calculated = 1;
}

void sgdCalcBoneCoordinate(SGDCOORDINATE* table, int n) {
    if (!table || n <= 0) return;
    // All flags are cleared before the first matrix is made; done in one loop, a coordinate could
    // use a later parent's old matrix.
    for (int i = 0; i < n; ++i) table[i].calculated = 0;
    for (int i = 0; i < n; ++i) sgdCalcCoordinateMatrix(&table[i]);
}

void sgdCalcCoordinate(SGDFILEHEADER* h, const float (*m)[4]) {
    // A file of fewer than two units has no coordinate to place.
    if (!sgdIsRemapped(h) || h->coordinates == 0 || h->unitCount < 2) return;
    auto* table = sgdPtr<SGDCOORDINATE>(h->coordinates);
    // Places the whole model by replacing the local matrix of coordinate 0; the coordinates below
    // it follow through their parents.
    std::memcpy(table[0].local, m, sizeof table[0].local);
    sgdCalcBoneCoordinate(table, static_cast<int>(h->unitCount) - 1);
}

void sgdClearCoordCalcFlgCoord(SGDCOORDINATE* c) { c->calculated = 0; }

// Clears the coordinate and all its ancestors, so its next calculation redoes the whole chain.
// Other branches keep their flags and their matrices.
void sgdClearCoordCalcFlgParents(SGDCOORDINATE* c) {
    for (;;) {
        c->calculated = 0;
        if (c->parent == 0 || c->parent == 0xFFFFFFFF) return;
        c = sgdPtr<SGDCOORDINATE>(c->parent);
    }
}

void sgdClearCoordCalcFlg(SGDFILEHEADER* h, int i) {
    // Only the table is tested for existence; the caller must keep i below the number of
    // coordinates.
    if (SGDCOORDINATE* t = sgdGetCoordinates(h)) sgdClearCoordCalcFlgCoord(&t[i]);
}

void sgdClearCoordCalcFlgParentsId(SGDFILEHEADER* h, int i) {
    if (SGDCOORDINATE* t = sgdGetCoordinates(h)) sgdClearCoordCalcFlgParents(&t[i]);
}

// The stored next is taken as an address, which holds after sgdRemap and not before.
SGDPROCUNITHEADER* sgdNextChunk(const SGDPROCUNITHEADER* chunk) {
    return chunk->next ? sgdPtr<SGDPROCUNITHEADER>(chunk->next) : nullptr;
}

SGDPROCUNITHEADER* sgdGetProcUnit(SGDPROCUNITHEADER* first, int type, int n) {
    for (SGDPROCUNITHEADER* c = first; c; c = sgdNextChunk(c)) {
        // n counts down on chunks of the right type only, so n = 1 returns the second match.
        if (c->type == static_cast<uint32_t>(type) && n-- == 0) return c;
    }
    return nullptr;
}

// Returns null for an index out of range and for an empty unit. The chunk walkers take null as an
// empty chain.
SGDPROCUNITHEADER* sgdGetUnit(const SGDFILEHEADER* h, int i) {
    if (i < 0 || static_cast<uint32_t>(i) >= h->unitCount || h->units[i] == 0) return nullptr;
    return sgdPtr<SGDPROCUNITHEADER>(h->units[i]);
}

SGDCOORDINATE* sgdGetCoordinates(const SGDFILEHEADER* h) {
    return h && h->coordinates ? sgdPtr<SGDCOORDINATE>(h->coordinates) : nullptr;
}

SGDMATERIAL* sgdGetMaterials(const SGDFILEHEADER* h) {
    return h && h->materials ? sgdPtr<SGDMATERIAL>(h->materials) : nullptr;
}

void sgdGetBoundingBox(SGDFILEHEADER* h, float (*box)[4]) {
    // Starting from zero means the result always includes the origin: a single box from 5 to 9 in
    // x comes out as 0 to 9. The fourth component stays 0.
    std::memset(box, 0, sizeof(float) * 32);
    if (!sgdIsRemapped(h)) return;
    for (uint32_t u = 0; u < h->unitCount; ++u) {
        SGDPROCUNITHEADER* unit = sgdGetUnit(h, static_cast<int>(u));
        for (int k = 0;; ++k) {
            SGDPROCUNITHEADER* c = sgdGetProcUnit(unit, SGD_CHUNK_BOUNDINGBOX, k);
            if (!c) break;
            const auto* corners = reinterpret_cast<const float (*)[4]>(reinterpret_cast<uint8_t*>(c) + 16);
            for (int j = 0; j < 8; ++j) {
                for (int a = 0; a < 3; ++a) {
                    const float v = corners[j][a];
                    // Bit a of the corner number tells whether it holds the maximum on that axis:
                    // corner 5 has the largest x and z and the smallest y.
                    const bool max = (j >> a) & 1;
                    if (max ? v > box[j][a] : v < box[j][a]) box[j][a] = v;
                }
            }
        }
    }
}

// Makes SetMaterialDataVU calculate each material again instead of reading a packet from an
// earlier draw.
void sgdResetMaterialCache(SGDFILEHEADER* h) {
    SGDMATERIAL* m = sgdGetMaterials(h);
    if (!m || h->magic != SGD_MAGIC) return;
    for (int i = 0; i < h->materialCount; ++i) m[i].cacheState = -1;
}

// Corrects the lights in the loaded file itself before copying them out, so the file's data
// changes too.
void sgdVerifyLightData(GRA3DLIGHTDATA* out, MURA2LIGHTDATAFILE* file) {
    if (!out || !file) return;
    auto* set = reinterpret_cast<GRA3DLIGHTDATA*>(file->lightData);
    for (G3DLIGHT& l : set->lights) {
        if (l.type == G3D_LIGHT_POINT) std::memset(l.direction, 0, sizeof l.direction);
        l.scale = 1.0f;
    }
    std::memcpy(out, file->lightData, sizeof file->lightData);
}

// Affects files relocated afterwards; those already relocated keep their textures as they are.
void sgdEnableOptimizeTexture(int on) { s_optimize_texture = on != 0; }

// Returns p itself when it already points at a word with both bits set, so callers must step past
// a strip before asking for the next. There is no end test; ColourSection has verified the strips
// of a checked file.
uint32_t* GetNextUnpackAddr(uint32_t* p) {
    while ((*p & 0x60000000) != 0x60000000) ++p;
    return p;
}
