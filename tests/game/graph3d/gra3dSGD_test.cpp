// Drawing relocated SGD files: the walkers' bridge calls, deferred and
// repeated texture uploads, culling and light selection.
#include "game/graph3d/gra3dSGD.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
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

TEST_F(SgdDraw, EqualPowerGoesToTheLowerLightNumber) {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_POINT);
    for (int i = 0; i < 3; ++i) l.diffuse[i] = 1;
    l.range = 1000;
    l.nearDistance = 1000;
    l.intensity = 1;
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
    gra3dChangeST(h, 0.5f, 0);
    gra3dChangeST(h, 0.5f, 0);
    EXPECT_EQ(VantorGraph3dTest::Calls().back().name, "NotifyUVChange");
}

}  // namespace

}  // namespace Gra3dSGDCases
