// Drawing relocated SGD files: the walkers' bridge calls, deferred and
// repeated texture uploads, culling and light selection, the skinned path
// (the post unit's CPU blend and its vertex pairs, the lighting and material
// caches) and UV scrolling.
#include "game/graph3d/gra3dSGD.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGD_internal.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "port/port_graph3d.h"
#include "support/graph3d_layer.h"
#include "support/sgd_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace Gra3dSGDCases {

namespace {

using TestData::SgdWriter;

constexpr uint32_t kFileAt = 0x1000000;

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& c : VantorGraph3dTest::Calls())
        if (c.name != "TextureUploadBound" && c.name != "InvalidateSkinCache") out.push_back(c.name);
    return out;
}

class SgdDraw : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d(0.0f, 0.0f, -100.0f);
        _SetPREVIOUSTRI2PRIM(nullptr);
        VantorGraph3dTest::SetTextureUploadBound(0);
        VantorGraph3dTest::Calls().clear();
    }

    // A static model with textures in unit 0 and one object per box, each
    // with a mesh; `at` places the boxes (x of their centre).
    static SGDFILEHEADER* StaticModel(const std::vector<float>& at, uint32_t address = kFileAt) {
        SgdWriter w(true, static_cast<uint32_t>(at.size() + 1));
        std::vector<int32_t> parents(at.size(), -1);
        w.Coordinates(parents);
        w.Materials(1);
        w.Unit(0, {SgdWriter::Tri2({TestData::Tri2File({{}})})});
        for (size_t i = 0; i < at.size(); ++i) {
            float lo[3] = {at[i] - 1, -1, -1}, hi[3] = {at[i] + 1, 1, 1};
            w.Unit(static_cast<uint32_t>(i + 1),
                   {SgdWriter::StaticHeader({{0, 0, 0}, {0, 0, -1}}), SgdWriter::Material(0),
                    SgdWriter::BoundingBox(0, lo, hi), SgdWriter::StaticMesh(0x12, {1})});
        }
        SGDFILEHEADER* h = w.Place(address);
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        // Coordinate 0 sits at the origin.
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sgdCalcCoordinate(h, identity);
        return h;
    }
};

TEST_F(SgdDraw, TexturesWaitForTheFirstVisibleObject) {
    SGDFILEHEADER* h = StaticModel({0});
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, -1);
    const std::vector<std::string> want = {"NoteTextureUpload", "OtsRecordPresetMesh", "DrawPresetMesh"};
    EXPECT_EQ(Names(), want);

    // All objects culled: nothing is sent.
    VantorGraph3dTest::Calls().clear();
    _SetPREVIOUSTRI2PRIM(nullptr);
    SGDFILEHEADER* away = StaticModel({100000}, kFileAt + 0x10000);
    _gra3dDrawSGD(away, SGD_RENDER_DRAW, nullptr, -1);
    EXPECT_TRUE(Names().empty());

    // Unit 0 alone sends at once.
    _gra3dDrawSGD(away, SGD_RENDER_DRAW, nullptr, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"NoteTextureUpload"});
}

TEST_F(SgdDraw, TheSameTextureChunkIsNotSentTwiceInARow) {
    SGDFILEHEADER* h = StaticModel({0});
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, 0);
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, 0);
    EXPECT_EQ(Names().size(), 1u);
    _SetPREVIOUSTRI2PRIM(nullptr);
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, 0);
    EXPECT_EQ(Names().size(), 2u);
}

// A white point light reaching 1000 units, at the origin.
G3DLIGHT WhitePointLight() {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_POINT);
    for (int i = 0; i < 3; ++i) l.diffuse[i] = 1;
    l.range = 1000;
    l.nearDistance = 1000;
    l.intensity = 1;
    return l;
}

TEST_F(SgdDraw, EqualPowerGoesToTheLowerLightNumber) {
    G3DLIGHT l = WhitePointLight();
    const float xs[5] = {0, 10, 0, -10, 0};
    const float ys[5] = {10, 0, -10, 0, 20};  // lights 3..7; 7 is weaker
    GRA3DLIGHTSTATUS on = {1, 0, 0, 0, 0, {}};
    for (int i = 0; i < 5; ++i) {
        l.position[0] = xs[i], l.position[1] = ys[i];
        gra3dSetLight(3 + i, &l);
        gra3dSetLightStatus(3 + i, &on);
    }
    SGDFILEHEADER* h = StaticModel({0});
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, -1);
    // Four lights at distance 10: the first three by number are loaded.
    EXPECT_EQ(g3dGetLightRef(3)->position[1], 10.0f);
    EXPECT_EQ(g3dGetLightRef(4)->position[0], 10.0f);
    EXPECT_EQ(g3dGetLightRef(5)->position[1], -10.0f);
    EXPECT_EQ(g3dIsLightEnable(5), 1);
    EXPECT_EQ(g3dIsLightEnable(6), 0);
}

TEST_F(SgdDraw, RefusesWhatWasNotRelocatedHere) {
    SGDFILEHEADER* h = StaticModel({0});
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, reinterpret_cast<SGDCOORDINATE*>(Vantor_GetHostPointer(0x1200004)), -1);
    EXPECT_TRUE(Names().empty());
    h->magic = 0x1051;
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, -1);
    EXPECT_TRUE(Names().empty());
    h->magic = SGD_MAGIC;
    sgdRemapInverse(h);
    h->relocated = 1;  // claims to be relocated: still refused
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, nullptr, -1);
    EXPECT_TRUE(Names().empty());
}

TEST_F(SgdDraw, MaterialAlphaAndColourPresets) {
    SGDFILEHEADER* h = StaticModel({0, 5});
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 128);
    gra3dSetSGDMaterialAlpha(h, 64);  // no vector info: unchanged
    EXPECT_EQ(gra3dGetSGDMaterialAlpha(h), 128);
    const float rgb[3] = {1, 2, 3};
    gra3dSetVertexColorPreset(h, -1, rgb);
    SGDPROCUNITHEADER* mesh = sgdGetProcUnit(sgdGetUnit(h, 1), SGD_CHUNK_MESH, 0);
    auto* rec = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(mesh) + 32 + 4);
    EXPECT_EQ(rec[2], 3.0f);
}

// Static meshes with UVs and dynamic meshes with UVs scroll, every call
// adding to the last; the bridge hears of each call.
TEST_F(SgdDraw, UvScrollingAccumulatesInTheFile) {
    SGDFILEHEADER* h = StaticModel({0, 5});
    SGDPROCUNITHEADER* mesh = sgdGetProcUnit(sgdGetUnit(h, 1), SGD_CHUNK_MESH, 0);
    const int16_t u = *reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(mesh) + 20);
    const float* uv = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(mesh) + 4 * u + 12 + 4);
    ASSERT_EQ(uv[0], 0.0f);
    ASSERT_EQ(uv[1], 0.5f);
    for (int i = 0; i < 3; ++i) {
        VantorGraph3dTest::Calls().clear();
        gra3dChangeST(h, 0.5f, -0.25f);
        ASSERT_EQ(VantorGraph3dTest::Calls().size(), 1u);
        EXPECT_EQ(VantorGraph3dTest::Calls()[0].name, "NotifyUVChange");
    }
    EXPECT_FLOAT_EQ(uv[0], 1.5f);
    EXPECT_FLOAT_EQ(uv[1], -0.25f);

    // A dynamic model: a kind 0x02 mesh with one strip of two UVs scrolls,
    // a kind 0x00 mesh and the post unit do not.
    SgdWriter w(false, 4);
    w.Coordinates({-1, 0, 0});
    TestData::ByteSink mesh_body;
    mesh_body.Put<uint32_t>(1).Put<uint8_t>(0).Put<uint8_t>(0x02).Put<uint8_t>(1).Zero(1);
    mesh_body.Zero(64 - 16).Put<int32_t>(0).Put<int32_t>(2).Zero(16).Floats({0.25f, 0.75f, 0.5f, 1.0f});
    w.Unit(1, {SgdWriter::DynamicHeader(0, 1), {SGD_CHUNK_MESH, mesh_body.bytes}});
    w.Unit(2, {SgdWriter::DynamicHeader(0, 1), SgdWriter::DynamicMesh(0x00)});
    w.Unit(3, {SgdWriter::DynamicHeader(0, 1), {SGD_CHUNK_MESH, mesh_body.bytes}});
    SGDFILEHEADER* d = w.Place(kFileAt + 0x20000);
    ASSERT_EQ(sgdRemap(d, static_cast<uint32_t>(w.bytes().size())), 1);
    const auto uvs = [&](int unit) {
        auto* c = reinterpret_cast<const uint8_t*>(sgdGetProcUnit(sgdGetUnit(d, unit), SGD_CHUNK_MESH, 0));
        const float* f = reinterpret_cast<const float*>(c + 88);
        return std::vector<float>(f, f + 4);
    };
    gra3dChangeST(d, 0.5f, 0.25f);
    gra3dChangeST(d, 0.5f, 0.25f);
    EXPECT_EQ(uvs(1), (std::vector<float>{1.25f, 1.25f, 1.5f, 1.5f}));
    EXPECT_EQ(uvs(3), (std::vector<float>{0.25f, 0.75f, 0.5f, 1.0f}));
}

// ---------------------------------------------------------------------------
// The skinned path

// p applied to m (rows the images of the axes, row 3 the translation).
std::array<float, 4> Apply(const float (*m)[4], const float* p, bool translate) {
    std::array<float, 4> out{};
    for (int k = 0; k < 3; ++k) out[size_t(k)] = p[0] * m[0][k] + p[1] * m[1][k] + p[2] * m[2][k] + (translate ? m[3][k] : 0);
    out[3] = 1;
    return out;
}

std::array<float, 4> Mix(const std::array<float, 4>& a, float wa, const std::array<float, 4>& b, float wb, float s = 1) {
    return {(a[0] * wa + b[0] * wb) * s, (a[1] * wa + b[1] * wb) * s, (a[2] * wa + b[2] * wb) * s, 1};
}

void ExpectNear(const float* got, const std::array<float, 4>& want, const char* what, int i) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[size_t(k)], 1e-4f) << what << " " << i << " component " << k;
}

// A skinned model: two object units on coordinates 1 and 2 and a post unit
// blending between them, with weighted records (32 bytes each) for three
// vertices and a blend table of two entries (1 then 2 as coordinate A for
// two records, the other way round for one).
struct SkinnedModel {
    static constexpr int kRecords = 3;
    SgdWriter w{false, 4};
    std::vector<float> vertices, normals;  // 8 floats per record
    SGDFILEHEADER* h = nullptr;

    // `blend`: with the blend table; `kind`: the post header's kind (2 or 3).
    SkinnedModel(uint32_t address, bool blend, uint8_t kind) {
        w.Coordinates({-1, 0, 0});
        w.Materials(2);
        for (int r = 0; r < kRecords; ++r) {
            const float f = float(r);
            const float weight = 0.25f + 0.25f * f;
            vertices.insert(vertices.end(), {1 + f, 2, -f, weight, -1, 3 + f, 0.5f, 0});
            normals.insert(normals.end(), {0, 1, f, 1 - weight / 2, 1, 0, -f, 0});
        }
        // Kind 3: coordinates A and B of each vertex in its record's bytes 28 and 29.
        std::vector<uint8_t> vbytes(vertices.size() * 4);
        std::memcpy(vbytes.data(), vertices.data(), vbytes.size());
        for (int r = 0; r < kRecords; ++r) vbytes[size_t(32 * r + 28)] = uint8_t(r == 2 ? 2 : 1), vbytes[size_t(32 * r + 29)] = uint8_t(r == 2 ? 1 : 2);
        const uint32_t wv = w.Data(vbytes);
        std::vector<uint8_t> nbytes(normals.size() * 4);
        std::memcpy(nbytes.data(), normals.data(), nbytes.size());
        const uint32_t wn = w.Data(nbytes);
        TestData::ByteSink table;
        for (int list = 0; list < 2; ++list) {
            table.Put<int32_t>(2);
            table.Put<int16_t>(1).Put<int16_t>(2).Put<uint16_t>(2).Put<uint16_t>(0);
            table.Put<int16_t>(2).Put<int16_t>(1).Put<uint16_t>(1).Put<uint16_t>(0);
        }
        const uint32_t at = blend ? w.Data(table.bytes) : 0;
        const uint32_t vbuf = w.Data(TestData::Bytes(16 * kRecords)), nbuf = w.Data(TestData::Bytes(16 * kRecords));
        w.VectorInfo({{3, vbuf, nbuf, 16}, {0, 0, 0, 0}, {3, wv, wn, at}, {0, 0, 0, 0}});
        float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
        w.Unit(1, {SgdWriter::BoundingBox(1, lo, hi), SgdWriter::DynamicHeader(kRecords, 0), SgdWriter::Material(0),
                   SgdWriter::DynamicMesh(0x00)});
        w.Unit(2, {SgdWriter::BoundingBox(2, lo, hi), SgdWriter::DynamicHeader(kRecords, 0), SgdWriter::Material(1),
                   SgdWriter::DynamicMesh(0x00),
                   SgdWriter::Material(0), SgdWriter::DynamicMesh(0x00)});
        w.Unit(3, {SgdWriter::Coordinate(1, 2), SgdWriter::DynamicHeader(kRecords, kind, 1, 2), SgdWriter::Material(0),
                   SgdWriter::DynamicMesh(0x02)});
        h = w.Place(address);
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        // Coordinate 1: twice the size, turned a quarter about z; coordinate 2:
        // moved and turned about x.
        SGDCOORDINATE* c = sgdGetCoordinates(h);
        const float one[4][4] = {{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}};
        const float two[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {-4, 0, 1, 1}};
        std::memcpy(c[1].local, one, 64);
        std::memcpy(c[2].local, two, 64);
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sgdCalcCoordinate(h, identity);
    }
    const float (*World(int i) const)[4] { return sgdGetCoordinates(h)[i].world; }
    const float* Vertex(int r) const { return &vertices[size_t(8 * r)]; }
    const float* Normal(int r) const { return &normals[size_t(8 * r)]; }
    // Record r's coordinates in the blend table's order.
    static int A(int r) { return r == 2 ? 2 : 1; }
    static int B(int r) { return r == 2 ? 1 : 2; }
};

const VantorGraph3dTest::Call* FindCall(const std::string& name, int nth = 0) {
    for (const auto& c : VantorGraph3dTest::Calls())
        if (c.name == name && nth-- == 0) return &c;
    return nullptr;
}

// With the blend table the post unit's coordinate chunk blends every
// weighted record into the global buffers on the CPU (vertices with the
// translations, normals with the 3x3 parts scaled back by coordinate A's
// size); the post header, pointing there, hands those pairs to the bridge
// with the identity, since they are in world space already.
TEST_F(SgdDraw, ThePostUnitBlendsIntoTheGlobalBuffersAndHandsThePairsOn) {
    SkinnedModel m(kFileAt, true, 2);
    _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, -1);

    const float(*global_v)[4] = _GetGlobalVertexBuffer();
    const float(*global_n)[4] = _GetGlobalNormalBuffer();
    for (int r = 0; r < SkinnedModel::kRecords; ++r) {
        const float(*A)[4] = m.World(SkinnedModel::A(r));
        const float(*B)[4] = m.World(SkinnedModel::B(r));
        const float* v = m.Vertex(r);
        const float* n = m.Normal(r);
        ExpectNear(global_v[r], Mix(Apply(A, v, true), v[3], Apply(B, v + 4, true), 1 - v[3]), "vertex", r);
        float size = 0;
        for (int k = 0; k < 3; ++k) size += std::sqrt(A[0][k] * A[0][k] + A[1][k] * A[1][k] + A[2][k] * A[2][k]);
        ExpectNear(global_n[r], Mix(Apply(A, n, false), n[3], Apply(B, n + 4, false), 1 - n[3], 3 / size), "normal", r);
        // The pairs handed on are the global records.
        ExpectNear(gra3dsgd::g_state.postVerts[r][0], {global_v[r][0], global_v[r][1], global_v[r][2], 1}, "pair", r);
        ExpectNear(gra3dsgd::g_state.postVerts[r][1], {global_n[r][0], global_n[r][1], global_n[r][2], 1}, "pair", r);
    }

    const VantorGraph3dTest::Call* post = FindCall("DrawRuntimeMeshPost");
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(post->pairs);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(post->matrix[i][k], i == k ? 1.0f : 0.0f);
    // The object units' meshes go with the world matrix of their coordinate.
    for (int unit = 1; unit <= 2; ++unit) {
        const VantorGraph3dTest::Call* mesh = FindCall("DrawRuntimeMesh", unit == 1 ? 0 : 1);
        ASSERT_NE(mesh, nullptr) << unit;
        EXPECT_EQ(std::memcmp(mesh->matrix, m.World(unit), 64), 0) << unit;
    }
}

// Without a blend table (the global buffers too small for it, or a model
// that has none) the post header points at the weighted records: each pair
// is blended on its own, with the header's two coordinates (kind 2) or each
// vertex record's own (kind 3); the normal's first term takes the vertex
// weight, its second the normal's, and the whole is scaled by coordinate
// A's last entry. The bridge then gets no pairs.
TEST_F(SgdDraw, WithoutABlendTableEachPairIsBlendedOnItsOwn) {
    for (const uint8_t kind : {2, 3}) {
        SCOPED_TRACE(int(kind));
        VantorGraph3dTest::Calls().clear();
        SkinnedModel m(kFileAt + 0x10000 * kind, false, kind);
        // Coordinate A's last entry scales the normals.
        sgdGetCoordinates(m.h)[1].world[3][3] = 0.5f;
        _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, -1);
        for (int r = 0; r < SkinnedModel::kRecords; ++r) {
            const int a = kind == 2 ? 1 : SkinnedModel::A(r), b = kind == 2 ? 2 : SkinnedModel::B(r);
            const float(*A)[4] = m.World(a);
            const float(*B)[4] = m.World(b);
            const float* v = m.Vertex(r);
            const float* n = m.Normal(r);
            ExpectNear(gra3dsgd::g_state.postVerts[r][0], Mix(Apply(A, v, true), v[3], Apply(B, v + 4, true), 1 - v[3]),
                       "vertex", r);
            ExpectNear(gra3dsgd::g_state.postVerts[r][1],
                       Mix(Apply(A, n, false), v[3], Apply(B, n + 4, false), 1 - n[3], A[3][3]), "normal", r);
        }
        const VantorGraph3dTest::Call* post = FindCall("DrawRuntimeMeshPost");
        ASSERT_NE(post, nullptr);
        EXPECT_FALSE(post->pairs);
    }
}

// The lighting cache holds while the coordinate's world matrix (bit for
// bit), the edge check and the light selection stay; a material set again
// right after itself does nothing, and one set again later takes its cached
// packet instead of building another.
TEST_F(SgdDraw, LightingAndMaterialCachesHoldWhileNothingChanged) {
    const G3DLIGHT l = WhitePointLight();
    GRA3DLIGHTSTATUS on = {1, 0, 0, 0, 0, {}};
    gra3dSetLight(3, &l);
    gra3dSetLightStatus(3, &on);

    SkinnedModel m(kFileAt, true, 2);
    SGDCOORDINATE* c = sgdGetCoordinates(m.h);
    std::memcpy(c[2].world, c[1].world, 64);  // both object units share a pose
    _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, 1);
    EXPECT_EQ(_GetCoordCache()->index, 1);
    _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, -1);
    // The post unit invalidates the cache; the last object unit found it
    // holding for coordinate 1.
    EXPECT_EQ(_GetCoordCache()->valid, -1);
    EXPECT_EQ(_GetCoordCache()->index, 1);
    c[2].world[3][0] += 1e-3f;  // one bit of difference is enough
    _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, -1);
    EXPECT_EQ(_GetCoordCache()->index, 2);

    // Materials: 0 (unit 1), 1 then 0 again (unit 2), 0 (post unit). Material
    // 0's packet is the one built before material 1's: it was not built again.
    const SGDMATERIAL* materials = sgdGetMaterials(m.h);
    EXPECT_EQ(materials[0].cacheState, 1);
    EXPECT_EQ(materials[1].cacheState, 1);
    EXPECT_NE(materials[0].cachePacket, 0u);
    EXPECT_LT(materials[0].cachePacket, materials[1].cachePacket);
    EXPECT_EQ(materials[0].cacheQwords, 16);  // the point block and the directional block
    EXPECT_EQ(materials[0].pointCache.enabled, 1);
    EXPECT_EQ(materials[0].spotCache.enabled, 0);
    // What the cached packet restored is what a fresh build computes.
    GRA3DVU1LIGHTSNAPSHOT restored, built;
    gra3dSnapshotVu1Lighting(&restored);
    _gra3dDrawSGD(m.h, SGD_RENDER_DRAW, nullptr, 3);  // material 0 built afresh
    gra3dSnapshotVu1Lighting(&built);
    EXPECT_EQ(std::memcmp(&restored, &built, sizeof built), 0);
    GRA3DLIGHTSTATUS off = {};
    gra3dSetLightStatus(3, &off);
}

}  // namespace

}  // namespace Gra3dSGDCases
