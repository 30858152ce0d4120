/*
 * Finds the parts of a model package, relocates its SGD files in place, then draws, lights and
 * poses them. All checking happens during construction: a refused file leaves a null slot that the
 * loops skip, and part 0's coordinate table serves the whole model. Draw calls BeginDraw before
 * DrawSgd, which lets the textured classes send their textures first. When blending, the
 * multi-texture class draws its base parts in BeginDraw, sends the second textures, and draws the
 * flagged parts again in DrawSgd with their frame value as alpha.
 */
#include "game/graph3d/model_object.h"

#include <cstring>

#include "game/2d/tim2.h"
#include "game/file/file_cache.h"
#include "game/file/pack.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/ingame/ingame.h"
#include "vantor/vantor_memory.h"

namespace {

// Indexed by part number, so the order must stay that of MdlPart.
const char* const mdl_pk4_part_name[MDL_PART_NUM] = {"mpk", "tpk", "mlt", "ccs", "cld", "cls", "mono", "flgs"};

// Stands in for a missing flag record, which lets callers index the result of GetFlags without a
// null test.
const uint8_t kNoFlags[MDL_FLAG_NUM] = {};

// Reads the entry count at byte 8 and checks it against a table of 4-byte entries after a 16-byte
// header. A 100-byte pack can hold at most (100 - 16) / 4 = 21 entries; a larger count gives 0
// rather than being cut down. Testing size < 16 first keeps the unsigned subtraction from
// wrapping.
int Count(const void* pack, uint32_t size) {
    if (pack == nullptr || size < 12) return 0;
    int32_t n;
    std::memcpy(&n, static_cast<const uint8_t*>(pack) + 8, 4);
    // The entry table must fit in the pack.
    if (n <= 0 || size < 16 || static_cast<uint32_t>(n) > (size - 16) / 4) return 0;
    return n;
}

// Scans the entry names in order and stops at the first match. In the sized form, a match whose
// data does not fit gives null, and later entries of the same name are not tried.
void* FindPart(const void* pack, int part, bool sized, uint32_t size, uint32_t* partSize) {
    if (pack == nullptr || part < 0 || part >= MDL_PART_NUM) return nullptr;
    if (sized && size < 12) return nullptr;
    int32_t n;
    std::memcpy(&n, static_cast<const uint8_t*>(pack) + 8, 4);
    for (int i = 0; i < n; ++i) {
        const char* name = sized ? Pk4GetName(pack, i, size) : Pk4GetName(pack, i);
        if (name == nullptr) {
            if (sized) return nullptr;  // the entry table runs out of the pack
            continue;
        }
        if (std::strcmp(name, mdl_pk4_part_name[part]) != 0) continue;
        if (!sized) return Pk4GetData(pack, i);
        void* data = Pk4GetData(pack, i, size);
        if (data != nullptr && partSize != nullptr) *partSize = Pk4GetSize(pack, i, size);
        return data;
    }
    return nullptr;
}

}  // namespace

void* MdlPk4GetPart(const void* const* package, int part) {
    return package == nullptr ? nullptr : FindPart(*package, part, false, 0, nullptr);
}

void* MdlPk4GetPart(const void* const* package, int part, uint32_t size, uint32_t* partSize) {
    // Cleared first, so a failed lookup reports 0 bytes.
    if (partSize != nullptr) *partSize = 0;
    return package == nullptr ? nullptr : FindPart(*package, part, true, size, partSize);
}

void* MdlPk4Entry(const void* pack, int i, uint32_t packSize, uint32_t* size) {
    *size = 0;
    void* data = Pk4GetData(pack, i, packSize);
    if (data == nullptr) return nullptr;
    // The word at byte 4 tells whether entries have headers. Without them the size is what remains
    // of the pack: data at offset 200 of a 1000-byte pack may use 800 bytes. Unlike partSize
    // above, size must not be null here.
    int32_t headers;
    std::memcpy(&headers, static_cast<const uint8_t*>(pack) + 4, 4);
    if (headers > 0) *size = Pk4GetSize(pack, i, packSize);
    else *size = packSize - static_cast<uint32_t>(static_cast<const uint8_t*>(data) - static_cast<const uint8_t*>(pack));
    return data;
}

int MdlPk4Count(const void* pack, uint32_t packSize) { return Count(pack, packSize); }

// The pointer may lie anywhere in a cached buffer, not just at its start: 256 bytes into a
// 4096-byte file leaves 3840.
uint32_t MdlBytesFrom(const void* p) {
    if (p == nullptr) return 0;
    const auto* at = static_cast<const uint8_t*>(p);
    for (const FILE_CACHE_ENT& e : file_cache.ent) {
        if (e.file < 0 || e.buffer == nullptr || e.size <= 0) continue;
        const auto* begin = static_cast<const uint8_t*>(e.buffer);
        if (at >= begin && at < begin + e.size) return static_cast<uint32_t>(begin + e.size - at);
    }
    // Outside the cached files the distance is computed in 64 bits and capped to fit the return
    // type.
    const uint64_t left = Vantor_Ps2BytesFrom(p);
    return left > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(left);
}

// ---------------------------------------------------------------------------

ModelObject::ModelObject(void* sgdPack, void* flagPack) : sgdPack_(sgdPack), flagPack_(flagPack) {
    Relocate(MdlBytesFrom(sgdPack), MdlBytesFrom(flagPack));
}

ModelObject::ModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize)
    : sgdPack_(sgdPack), flagPack_(flagPack) {
    Relocate(sgdSize, flagSize);
}

// Fills the three per-part arrays. A pack with no valid count leaves them null and partCount_ at
// 0, and the getters then fail their range test before touching an array.
void ModelObject::Relocate(uint32_t sgdSize, uint32_t flagSize) {
    partCount_ = Count(sgdPack_, sgdSize);
    if (partCount_ == 0) return;
    parts_ = new SGDFILEHEADER*[partCount_];
    flags_ = new const uint8_t*[partCount_];
    // The parentheses zero the records, so a part has no vertex array until FindVertexArray
    // accepts one.
    vertices_ = new VertexArray[partCount_]();
    for (int i = 0; i < partCount_; ++i) {
        parts_[i] = nullptr;
        flags_[i] = kNoFlags;
        uint32_t size = 0;
        auto* h = static_cast<SGDFILEHEADER*>(MdlPk4Entry(sgdPack_, i, sgdSize, &size));
        // Model files start on 16-byte boundaries; one that does not is damaged.
        const bool aligned = (reinterpret_cast<uintptr_t>(h) & 15) == 0;
        // Parts that share bytes would change each other when relocated (the
        // same file named twice is fine).
        bool apart = true;
        for (int j = 0; j < i && apart && h != nullptr; ++j) {
            if (parts_[j] == nullptr || parts_[j] == h) continue;
            const auto* a = reinterpret_cast<const uint8_t*>(parts_[j]);
            const auto* b = reinterpret_cast<const uint8_t*>(h);
            // Two ranges are apart when one starts at or after the other's end. If an earlier file
            // covers 0x100 to 0x300, one starting at 0x280 is refused and one at 0x300 is
            // accepted.
            apart = b >= a + sgdGetFileSize(parts_[j]) || a >= b + size;
        }
        // Relocation writes into the file, so it comes after the alignment and overlap tests.
        if (h != nullptr && aligned && apart && sgdRemap(h, size)) parts_[i] = h;
        if (flagPack_ == nullptr) continue;
        const void* f = MdlPk4Entry(flagPack_, i, flagSize, &size);
        // A record shorter than MDL_FLAG_NUM bytes is ignored and the part keeps the all-clear
        // flags.
        if (f != nullptr && size >= MDL_FLAG_NUM) flags_[i] = static_cast<const uint8_t*>(f);
    }
    // The order matters: the table check walks the chunks of all accepted parts, so they must be
    // relocated already, and FindVertexArray reads coordOk_.
    if (parts_[0] != nullptr) coordOk_ = SharedTableFits();
    for (int i = 0; i < partCount_; ++i)
        if (parts_[i] != nullptr) FindVertexArray(i);
}

// Frees only the lookup arrays. The packs were passed in and stay with their owner, in relocated
// form.
ModelObject::~ModelObject() {
    delete[] parts_;
    delete[] flags_;
    delete[] vertices_;
}

SGDFILEHEADER* ModelObject::GetSgd(int part) const {
    return part >= 0 && part < partCount_ ? parts_[part] : nullptr;
}

const uint8_t* ModelObject::GetFlags(int part) const {
    return part >= 0 && part < partCount_ ? flags_[part] : kNoFlags;
}

// The argument is ignored, because every part uses part 0's table. coordOk_ is set only when part
// 0 was accepted, so its header exists here.
SGDCOORDINATE* ModelObject::GetCoord(int) const { return coordOk_ ? sgdGetCoordinates(GetSgd(0)) : nullptr; }

// The table has one record fewer than part 0 has units: 22 units give 21 records.
int ModelObject::GetCoordNum() const {
    const SGDFILEHEADER* h = GetSgd(0);
    return coordOk_ && h != nullptr && h->coordinates != 0 && h->unitCount > 0 ? static_cast<int>(h->unitCount - 1) : 0;
}

// Does not depend on coordOk_, so it can be above 0 while GetCoordNum gives 0.
int ModelObject::GetUnitNum() const {
    const SGDFILEHEADER* h = GetSgd(0);
    return h != nullptr ? static_cast<int>(h->unitCount) : 0;
}

uint32_t* ModelObject::GetVectorInfo(int part) const {
    const SGDFILEHEADER* h = GetSgd(part);
    return h != nullptr && h->vectorInfo != 0 ? sgdPtr<uint32_t>(h->vectorInfo) : nullptr;
}

float (*ModelObject::GetVertexArray(int part, int* count) const)[4] {
    *count = 0;
    if (part < 0 || part >= partCount_ || vertices_[part].count == 0) return nullptr;
    *count = vertices_[part].count;
    return vertices_[part].data;
}

namespace {

// Whether [at, at + length) meets any block of the file that readers follow:
// header and unit table, coordinates, materials, vector info and the chunks
// of every unit (each up to the next, the last one's head).
bool MeetsStructure(const SGDFILEHEADER* h, uint64_t at, uint64_t length, bool withCoordinates = true) {
    // Block positions in the header are console addresses, so the file's own start is converted to
    // one before comparing.
    const uint64_t base = Vantor_GetPs2Address(h);
    // Half-open ranges: a block ending at 0x140 does not meet one starting there. The 64-bit sums
    // cannot wrap as 32-bit addresses could.
    auto meets = [&](uint64_t from, uint64_t bytes) { return from < at + length && at < from + bytes; };
    if (meets(base, 24 + 4ull * h->unitCount)) return true;
    // Guards against wrapping to a huge count when the file has no units.
    const uint32_t coords = h->unitCount > 0 ? h->unitCount - 1 : 0;
    if (withCoordinates && h->coordinates != 0 && meets(h->coordinates, static_cast<uint64_t>(coords) * sizeof(SGDCOORDINATE)))
        return true;
    if (h->materials != 0 && meets(h->materials, static_cast<uint64_t>(h->materialCount) * sizeof(SGDMATERIAL)))
        return true;
    if (h->vectorInfo != 0) {
        const uint32_t* info = sgdPtr<uint32_t>(h->vectorInfo);
        if (meets(h->vectorInfo, 4 + 16ull * info[0])) return true;
    }
    for (uint32_t u = 0; u < h->unitCount; ++u) {
        // Bounds the walk at 4096 chunks per unit, so a chain that loops back on itself still
        // ends.
        int guard = 0;
        for (SGDPROCUNITHEADER* c = sgdGetUnit(h, static_cast<int>(u)); c != nullptr && guard < 4096;
             c = sgdNextChunk(c), ++guard) {
            const uint64_t a = Vantor_GetPs2Address(c);
            // A chunk at 0x1000 whose next is 0x1050 counts as 80 bytes. When next is not higher,
            // as at the end of a chain, only 16 bytes are counted.
            const uint64_t bytes = c->next > a ? c->next - a : 16;
            if (meets(a, bytes)) return true;
        }
    }
    return false;
}

}  // namespace

bool ModelObject::SharedTableFits() const {
    // Every part writes the shared table when posed: it must not cover what
    // part 0's readers follow.
    const SGDFILEHEADER* h = parts_[0];
    // No table means nothing to overlap, and GetCoordNum still gives 0 through its own test.
    if (h->coordinates == 0) return true;
    // Posing writes the first entry even of a model without bones: a table
    // named with no entries holds nothing that may be written.
    if (h->unitCount < 2) return false;
    if (h->coordinates >= 0x30000000) return true;
    const uint64_t bytes = static_cast<uint64_t>(h->unitCount - 1) * sizeof(SGDCOORDINATE);
    // For part 0 the coordinate block is left out of the comparison, as the table would otherwise
    // meet itself. For the other parts it counts.
    for (int i = 0; i < partCount_; ++i)
        if (parts_[i] != nullptr && MeetsStructure(parts_[i], h->coordinates, bytes, i != 0)) return false;
    return true;
}

// Takes the vertex and normal addresses from the vector info block and records the space between
// them as the part's writable vertices. Every early return leaves the count at 0, which
// GetVertexArray reports as no array.
void ModelObject::FindVertexArray(int part) {
    const uint32_t* info = GetVectorInfo(part);
    if (info == nullptr || info[0] < 1 || info[1] < 2) return;
    const uint32_t vertices = info[2], normals = info[3];
    const SGDFILEHEADER* h = GetSgd(part);
    const uint32_t base = static_cast<uint32_t>(Vantor_GetPs2Address(h));
    const uint64_t end = static_cast<uint64_t>(base) + sgdGetFileSize(h);
    // Relocation keeps both inside the file; the array runs between them
    // and must not cover what the file's readers follow, since motions
    // write it.
    if (vertices == 0 || normals <= vertices || vertices < base || normals > end || (vertices & 15) != 0) return;
    // Each vertex takes 16 bytes: from 0x2000 to 0x2140 is 320 bytes, or 20 vertices. A partial
    // vertex at the end is dropped.
    const int count = static_cast<int>((normals - vertices) / 16);
    if (count <= 0) return;
    // Checks all accepted files, not just this part's own, since a vertex range could reach into a
    // neighbour.
    for (int i = 0; i < partCount_; ++i)
        if (parts_[i] != nullptr && MeetsStructure(parts_[i], vertices, 16ull * count)) return;
    // Nor the shared table, which every part's motions write.
    const SGDFILEHEADER* h0 = parts_[0];
    if (coordOk_ && h0 != nullptr && h0->coordinates != 0 && h0->unitCount > 1 &&
        h0->coordinates < vertices + 16ull * count &&
        vertices < h0->coordinates + static_cast<uint64_t>(h0->unitCount - 1) * sizeof(SGDCOORDINATE))
        return;
    vertices_[part] = {sgdPtr<float[4]>(vertices), count};
}

// Also serves as the null check for DrawPart, which uses the header untested. Shadow parts are
// left to the shadow methods, and a material alpha of 0 hides a part.
bool ModelObject::Drawable(int part) const {
    SGDFILEHEADER* h = GetSgd(part);
    return h != nullptr && GetFlags(part)[MDL_FLAG_SHADOW] == 0 && gra3dGetSGDMaterialAlpha(h) != 0;
}

// Sets VF2 for each part, so zeros used by one do not carry over to the next. The caller saves the
// value beforehand and restores it after its loop.
void ModelObject::DrawPart(int part, const float* vf2Saved) {
    static const float kZero[4] = {0, 0, 0, 0};
    gra3dSetVu1ConstVF2(GetFlags(part)[MDL_FLAG_VF2_ZERO] != 0 ? kZero : vf2Saved);
    _gra3dDrawSGD(GetSgd(part), SGD_RENDER_DRAW, GetCoord(), -1);
}

void ModelObject::DrawSgd() {
    float saved[4];
    gra3dGetVu1ConstVF2(saved);
    for (int i = 0; i < partCount_; ++i)
        if (Drawable(i)) DrawPart(i, saved);
    // Needed because the last part drawn may have left VF2 at zero.
    gra3dSetVu1ConstVF2(saved);
}

void ModelObject::Draw() {
    BeginDraw();
    DrawSgd();
    EndDraw();
}

// Draws only parts flagged for alpha. Unlike DrawSgd, it does not test the shadow flag and leaves
// VF2 as it stands.
void ModelObject::DrawAlphaSgd() {
    for (int i = 0; i < partCount_; ++i) {
        SGDFILEHEADER* h = GetSgd(i);
        if (h == nullptr || GetFlags(i)[MDL_FLAG_ALPHA] == 0 || gra3dGetSGDMaterialAlpha(h) == 0) continue;
        _gra3dDrawSGD(h, SGD_RENDER_DRAW, GetCoord(), -1);
    }
}

void ModelObject::DrawAlpha() {
    // Tested before BeginDraw, so a disabled pass sends no textures either.
    if (draw_en_371300 == 0) return;
    BeginDraw();
    DrawAlphaSgd();
    EndDraw();
}

namespace {
// Shared by the three prelight methods, so clearing covers the same parts as computing. A part
// qualifies when bit 0 of its header flags is set and it is not a shadow part.
bool Prelit(const ModelObject& o, int part) {
    const SGDFILEHEADER* h = o.GetSgd(part);
    return h != nullptr && o.GetFlags(part)[MDL_FLAG_SHADOW] == 0 && (h->flags & 1) != 0;
}
}  // namespace

void ModelObject::ExecPrelight(float* a, float* b) {
    for (int i = 0; i < partCount_; ++i)
        if (Prelit(*this, i)) gra3dExecPrelight(GetSgd(i), a, b);
}

void ModelObject::ExecPrelightMatrix(float* matrix) {
    for (int i = 0; i < partCount_; ++i)
        if (Prelit(*this, i)) gra3dExecPrelightMatrix(GetSgd(i), reinterpret_cast<const float(*)[4]>(matrix));
}

void ModelObject::ClearPrelight() {
    for (int i = 0; i < partCount_; ++i)
        if (Prelit(*this, i)) _gra3dDrawSGD(GetSgd(i), SGD_RENDER_CLEAR, GetCoord(), -1);
}

// Draws just the parts flagged as shadow, which Drawable keeps out of the normal pass.
void ModelObject::DrawShadow(G3DLIGHT* light) {
    if (draw_en_371304 == 0 || light == nullptr) return;
    for (int i = 0; i < partCount_; ++i)
        if (GetSgd(i) != nullptr && GetFlags(i)[MDL_FLAG_SHADOW] != 0)
            gra3dDrawSGDShadowEveryObject(GetSgd(i), GetCoord(), light);
}

void ModelObject::DrawShadowBox(G3DLIGHT* light, float (*box)[4]) {
    if (draw_en_371304 == 0 || light == nullptr) return;
    for (int i = 0; i < partCount_; ++i)
        if (GetSgd(i) != nullptr && GetFlags(i)[MDL_FLAG_SHADOW] != 0)
            gra3dDrawSGDShadow(GetSgd(i), GetCoord(), light, box);
}

// Registers the parts that shadows may be projected onto. Alpha is not considered, so a part
// hidden by alpha 0 is still registered.
void ModelObject::ReqDraw() {
    for (int i = 0; i < partCount_; ++i) {
        const uint8_t* f = GetFlags(i);
        if (GetSgd(i) != nullptr && f[MDL_FLAG_NO_RECEIVE] == 0 && f[MDL_FLAG_SHADOW] == 0)
            gra3dshadowAddProjectModel(GetSgd(i), GetCoord());
    }
}

// Writes only the first record's local matrix. GetCoordPos and GetCoordAxis read world matrices,
// so call CalcBoneCoordinate before relying on them.
void ModelObject::SetMatrix(const float* matrix) {
    SGDCOORDINATE* c = GetCoord();
    if (c != nullptr) std::memcpy(c[0].local, matrix, sizeof(float) * 16);
}

void ModelObject::CalcBoneCoordinate() {
    SGDCOORDINATE* c = GetCoord();
    // An accepted table belongs to a model of at least 2 units, so the count passed is 1 or more.
    if (c != nullptr) sgdCalcBoneCoordinate(c, GetUnitNum() - 1);
}

void ModelObject::SetAlphaAll(uint8_t alpha) {
    for (int i = 0; i < partCount_; ++i)
        if (GetSgd(i) != nullptr) gra3dSetSGDMaterialAlpha(GetSgd(i), alpha);
}

void ModelObject::SetAlpha(int part, uint8_t alpha) {
    if (GetSgd(part) != nullptr) gra3dSetSGDMaterialAlpha(GetSgd(part), alpha);
}

// Uses the first accepted part that is not a shadow, not a union over all parts. Without such a
// part, box is left unchanged.
void ModelObject::GetBoundingBox(float (*box)[4]) {
    for (int i = 0; i < partCount_; ++i) {
        if (GetSgd(i) == nullptr || GetFlags(i)[MDL_FLAG_SHADOW] != 0) continue;
        sgdGetBoundingBox(GetSgd(i), box);
        return;
    }
}

void ModelObject::GetCoordPos(float* out, int coord, const float* point) {
    SGDCOORDINATE* c = GetCoord();
    // Without a usable table out is also left untouched, so callers should set it beforehand.
    if (c == nullptr || coord >= GetCoordNum()) return;
    sceVu0ApplyMatrix(out, c[coord < 0 ? 0 : coord].world, point);
}

void ModelObject::GetCoordAxis(float* out, int coord, int row) {
    SGDCOORDINATE* c = GetCoord();
    if (c == nullptr || coord >= GetCoordNum() || row < 0 || row > 3) return;
    sceVu0CopyVector(out, c[coord < 0 ? 0 : coord].world[row]);
}

// ---------------------------------------------------------------------------

TextureModelObject::TextureModelObject(void* sgdPack, void* flagPack, void* texturePack, void* monoPack)
    : ModelObject(sgdPack, flagPack), texturePack_(texturePack), monoPack_(monoPack) {}

TextureModelObject::TextureModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize,
                                       void* texturePack, void* monoPack)
    : ModelObject(sgdPack, sgdSize, flagPack, flagSize), texturePack_(texturePack), monoPack_(monoPack) {}

// The mono pack goes after the normal textures, and only while monotone drawing is enabled.
void TextureModelObject::SendTexture() {
    if (texturePack_ == nullptr) return;
    PK4SendVram(texturePack_, 0, -1, -1);
    if (gra3dIsMonotoneDrawEnable() && monoPack_ != nullptr) PK4SendVram(monoPack_, 0, -1, -1);
}

void TextureModelObject::BeginDraw() { SendTexture(); }

MultiTextureModelObject::MultiTextureModelObject(void* sgdPack, void* flagPack, void* texturePack, void* monoPack,
                                                 void* secondPack)
    : TextureModelObject(sgdPack, flagPack, texturePack, monoPack), secondPack_(secondPack) {
    frames_ = new uint8_t[partCount_ > 0 ? partCount_ : 1]();
}

MultiTextureModelObject::MultiTextureModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize,
                                                 void* texturePack, void* monoPack, void* secondPack)
    : TextureModelObject(sgdPack, sgdSize, flagPack, flagSize, texturePack, monoPack), secondPack_(secondPack) {
    // Frames start at 0, so the model draws in a single pass until a frame is set.
    frames_ = new uint8_t[partCount_ > 0 ? partCount_ : 1]();
}

MultiTextureModelObject::~MultiTextureModelObject() { delete[] frames_; }

// A frame is the alpha of the part's second pass, not an image number. 0 on all parts turns
// blending off.
void MultiTextureModelObject::SetTexFrame(uint8_t frame) {
    for (int i = 0; i < partCount_; ++i) frames_[i] = frame;
}

void MultiTextureModelObject::SetTexFrameOne(int part, uint8_t frame) {
    if (part >= 0 && part < partCount_) frames_[part] = frame;
}

int MultiTextureModelObject::GetTexFrame(int part) {
    return part >= 0 && part < partCount_ ? frames_[part] : 0;
}

// One nonzero frame is enough to switch the whole model to two passes, whether or not that part
// carries the blend flag.
bool MultiTextureModelObject::IsBlend() const {
    if (draw_en_371308 == 0) return false;
    for (int i = 0; i < partCount_; ++i)
        if (frames_[i] != 0) return true;
    return false;
}

// Gives the index after the last part flagged for blending. Blend flags of 0, 1, 0, 1, 0 give 4:
// parts 0 to 3 form the base and part 4 is drawn later.
int MultiTextureModelObject::GetBaseNum() const {
    int base = 0;
    for (int i = 0; i < partCount_; ++i)
        if (GetFlags(i)[MDL_FLAG_BLEND] != 0) base = i + 1;
    return base;
}

void MultiTextureModelObject::SendMultiTexture() {
    if (secondPack_ == nullptr) return;
    PK4SendVram(secondPack_, 0, -1, -1);
    if (gra3dIsMonotoneDrawEnable() && monoPack_ != nullptr) PK4SendVram(monoPack_, 0, -1, -1);
}

// Draws all visible parts below the base count, including unflagged ones between blended parts;
// DrawSgd does not draw those again.
void MultiTextureModelObject::DrawBaseSgd() {
    const int base = GetBaseNum();
    float saved[4];
    gra3dGetVu1ConstVF2(saved);
    for (int i = 0; i < base; ++i)
        if (Drawable(i)) DrawPart(i, saved);
    gra3dSetVu1ConstVF2(saved);
}

// The base has to be drawn while the first textures are the ones sent, so the second pack goes out
// last.
void MultiTextureModelObject::BeginDraw() {
    SendTexture();
    if (!IsBlend()) return;
    DrawBaseSgd();
    SendMultiTexture();
}

// Expects BeginDraw to have run with the same frames. While blending, this draws only the overlay
// and the parts after the base, so calling it alone would miss the base pass.
void MultiTextureModelObject::DrawSgd() {
    if (!IsBlend()) {
        ModelObject::DrawSgd();
        return;
    }
    const int base = GetBaseNum();
    float saved[4];
    gra3dGetVu1ConstVF2(saved);
    for (int i = 0; i < base; ++i) {
        if (GetFlags(i)[MDL_FLAG_BLEND] == 0 || !Drawable(i)) continue;
        SGDFILEHEADER* h = GetSgd(i);
        // The frame replaces the material alpha for this one draw. With a stored alpha of 128 and
        // a frame of 64, the part is drawn at 64 and then set back to 128, so other passes see the
        // original value.
        const int alpha = gra3dGetSGDMaterialAlpha(h);
        gra3dSetSGDMaterialAlpha(h, frames_[i]);
        DrawPart(i, saved);
        gra3dSetSGDMaterialAlpha(h, static_cast<uint8_t>(alpha));
    }
    // Parts after the base are drawn once, after the second textures were sent.
    for (int i = base; i < partCount_; ++i)
        if (Drawable(i)) DrawPart(i, saved);
    gra3dSetVu1ConstVF2(saved);
}
