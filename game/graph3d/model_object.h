// Model packages and the model objects that wrap their SGD parts.
//
// A model package is a PK4 pack with entry headers whose named entries are
// the model's parts (SGD pack, textures, collision, chains, cloth, flags).
// The package comes from a game file and is used in place: every part is
// found inside the package's size, every SGD part is relocated only after
// its own checks, and the readers of later pieces (bones, chains, shapes,
// cloth) check their numbers against the sizes kept here (the coordinate
// count of the shared table, the vertex array of each part). Game thread
// only.
#pragma once

#include <cstdint>

struct SGDFILEHEADER;
struct SGDCOORDINATE;
struct G3DLIGHT;

// Part numbers of a model package, in the order of their entry names
// "mpk", "tpk", "mlt", "ccs", "cld", "cls", "mono", "flgs".
enum MdlPart : int {
    MDL_PART_MPK = 0,
    MDL_PART_TPK = 1,
    MDL_PART_MLT = 2,
    MDL_PART_CCS = 3,
    MDL_PART_CLD = 4,
    MDL_PART_CLS = 5,
    MDL_PART_MONO = 6,
    MDL_PART_FLGS = 7,
    MDL_PART_NUM = 8,
};

// Data address of the named part (the first entry of that name) or null when
// the cell is empty or the part is absent. The unsized form trusts the
// package; the sized one keeps the whole entry inside `size` bytes and
// reports the entry's size.
void* MdlPk4GetPart(const void* const* package, int part);
void* MdlPk4GetPart(const void* const* package, int part, uint32_t size, uint32_t* partSize);

// Entry i of a PK4 pack of `packSize` bytes, with or without entry headers,
// and the bytes it may use (its data size, or up to the pack's end for a
// pack without headers); null and 0 when the entry does not lie inside.
void* MdlPk4Entry(const void* pack, int i, uint32_t packSize, uint32_t* size);
// Entry count of a pack of `packSize` bytes (0 for none or a short pack).
int MdlPk4Count(const void* pack, uint32_t packSize);

// Bytes from p to the end of the file-cache buffer holding it; when no cached
// file holds it, to the end of console memory (0 outside it).
uint32_t MdlBytesFrom(const void* p);

// Flag bytes of a part ("flgs" entry): each set when not 0.
enum : int {
    MDL_FLAG_NO_RECEIVE = 0,
    MDL_FLAG_SHADOW = 1,
    MDL_FLAG_ALPHA = 2,
    MDL_FLAG_BLEND = 3,
    MDL_FLAG_VF2_ZERO = 4,
    MDL_FLAG_NUM = 5,
};

class ModelObject {
public:
    // Relocates every SGD part in place. The sized form checks the packs
    // against their sizes; the other takes them from MdlBytesFrom.
    ModelObject(void* sgdPack, void* flagPack);
    ModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize);
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;

    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void DrawSgd();
    virtual ~ModelObject();
    virtual void SetTexFrame(uint8_t) {}
    virtual void SetTexFrameOne(int, uint8_t) {}
    virtual int GetTexFrame(int) { return 0; }

    void Draw();
    void DrawAlpha();
    void DrawAlphaSgd();
    void ExecPrelight(float* a, float* b);
    void ExecPrelightMatrix(float* matrix);
    void ClearPrelight();
    void DrawShadow(G3DLIGHT* light);
    void DrawShadowBox(G3DLIGHT* light, float (*box)[4]);
    void ReqDraw();
    void SetMatrix(const float* matrix);
    void CalcBoneCoordinate();
    void SetAlphaAll(uint8_t alpha);
    void SetAlpha(int part, uint8_t alpha);
    void GetBoundingBox(float (*box)[4]);
    // A point through a coordinate's world matrix, a row of it; a coordinate
    // below 0 means 0, one past the table leaves out untouched.
    void GetCoordPos(float* out, int coord, const float* point);
    void GetCoordAxis(float* out, int coord, int row);

    // The part's SGD header (null outside the count or for a part refused
    // by relocation), its flag record (all clear when the package has none),
    // the shared coordinate table (null without one) and the part's vector
    // info block (null when 0).
    SGDFILEHEADER* GetSgd(int part) const;
    const uint8_t* GetFlags(int part) const;
    SGDCOORDINATE* GetCoord(int = 0) const;
    uint32_t* GetVectorInfo(int part) const;

    int GetPartNum() const { return partCount_; }
    // Records of the shared table (0 without one).
    int GetCoordNum() const;
    // unitCount of part 0 (0 without it).
    int GetUnitNum() const;
    // The part's static vertex array of four floats per vertex and its
    // vertex count, both checked inside the part's file; null and 0 when the
    // part has none.
    float (*GetVertexArray(int part, int* count) const)[4];

    // Inverse kinematics on the shared table; both return 1.
    int IkLimb(const float* target, int upper, int lower, int end);
    int IkChain(const float* target, int end, int top, int axis);

protected:
    bool Drawable(int part) const;
    void DrawPart(int part, const float* vf2Saved);
    bool InRange(int coord) const { return coord >= 0 && coord < GetCoordNum(); }

    void* sgdPack_ = nullptr;
    int32_t partCount_ = 0;
    void* flagPack_ = nullptr;

private:
    void Relocate(uint32_t sgdSize, uint32_t flagSize);
    void FindVertexArray(int part);
    bool SharedTableFits() const;
    bool coordOk_ = false;
    struct VertexArray {
        float (*data)[4];
        int count;
    };
    SGDFILEHEADER** parts_ = nullptr;   // null entries: refused
    const uint8_t** flags_ = nullptr;   // never null
    VertexArray* vertices_ = nullptr;   // count 0: none
};

class TextureModelObject : public ModelObject {
public:
    TextureModelObject(void* sgdPack, void* flagPack, void* texturePack, void* monoPack);
    TextureModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize, void* texturePack,
                       void* monoPack);
    void BeginDraw() override;
    void SendTexture();

protected:
    void* texturePack_ = nullptr;
    void* monoPack_ = nullptr;
};

class MultiTextureModelObject : public TextureModelObject {
public:
    MultiTextureModelObject(void* sgdPack, void* flagPack, void* texturePack, void* monoPack, void* secondPack);
    MultiTextureModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize, void* texturePack,
                            void* monoPack, void* secondPack);
    ~MultiTextureModelObject() override;
    void BeginDraw() override;
    void DrawSgd() override;
    void SetTexFrame(uint8_t frame) override;
    void SetTexFrameOne(int part, uint8_t frame) override;
    int GetTexFrame(int part) override;

    void SendMultiTexture();
    bool IsBlend() const;
    int GetBaseNum() const;
    void DrawBaseSgd();

private:
    void* secondPack_ = nullptr;
    uint8_t* frames_ = nullptr;
};
