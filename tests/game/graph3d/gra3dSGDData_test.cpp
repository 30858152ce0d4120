// SGD files: relocation, its checks against the file size, coordinates,
// chunk lookup, the whole-file box and room light data.
#include "game/graph3d/gra3dSGDData.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGD.h"
#include "port/port_graph3d.h"
#include "support/sgd_writer.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_log_internal.h"

namespace {

using TestData::Bytes;
using TestData::ByteSink;
using TestData::SgdWriter;

constexpr uint32_t kFileAt = 0x1000000;
constexpr uint32_t kGlobalAt = 0x1400000;

class Lines : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& m) override { lines.emplace_back(m.payload.data(), m.payload.size()); }
    void flush_() override {}
};

// A dynamic model: unit 0 textures, unit 1 an object, unit 2 the post unit;
// weighted buffers and a blend table whose vertex list holds `blendCount`
// records.
struct DynamicModel {
    SgdWriter w{false, 3};
    uint32_t vbuf, nbuf, wv, wn, blend, coords, materials, vinfo;

    explicit DynamicModel(uint16_t blendCount = 4, int headerKind = 0) {
        coords = w.Coordinates({-1, 0});
        materials = w.Materials(2);
        vbuf = w.Data(Bytes(16 * 4));
        nbuf = w.Data(Bytes(16 * 4));
        wv = w.Data(Bytes(32 * 8));
        wn = w.Data(Bytes(32 * 8));
        ByteSink b;
        b.Put<int32_t>(1).Put<int16_t>(0).Put<int16_t>(1).Put<uint16_t>(blendCount).Put<uint16_t>(99);
        b.Put<int32_t>(1).Put<int16_t>(1).Put<int16_t>(0).Put<uint16_t>(2).Put<uint16_t>(99);
        blend = w.Data(b.bytes);
        vinfo = w.VectorInfo({{3, vbuf, nbuf, 16}, {0, 0, 0, 0}, {3, wv, wn, blend}, {0, 0, 0, 0}});
        float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
        w.Unit(0, {SgdWriter::Tri2({TestData::Tri2File({{}})})});
        w.Unit(1, {SgdWriter::BoundingBox(1, lo, hi), SgdWriter::DynamicHeader(4, static_cast<uint8_t>(headerKind)),
                   SgdWriter::Material(1), SgdWriter::DynamicMesh(0x00)});
        w.Unit(2, {SgdWriter::Coordinate(0, 1), SgdWriter::DynamicHeader(2, 2, 0, 1), SgdWriter::DynamicMesh(0x02)});
    }
};

class SgdData : public testing::Test {
protected:
    void SetUp() override {
        GRA3DSGDCREATIONDATA data = {Vantor_GetHostPointer(kGlobalAt), 16};  // 8 records each
        gra3dsgdInit(&data);
        VantorGraph3dTest::Calls().clear();
        std::memset(Vantor_GetHostPointer(kFileAt), 0xCD, 0x10000);
    }
    static uint32_t U32(const void* p, size_t at) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(p) + at, 4);
        return v;
    }
};

TEST_F(SgdData, RelocationTurnsOffsetsIntoAddressesOnce) {
    DynamicModel m;
    SGDFILEHEADER* h = m.w.Place(kFileAt);
    const uint32_t size = static_cast<uint32_t>(m.w.bytes().size());
    ASSERT_EQ(sgdRemap(h, size), 1);
    EXPECT_EQ(h->relocated, 1);
    EXPECT_EQ(h->coordinates, kFileAt + m.coords);
    EXPECT_EQ(h->materials, kFileAt + m.materials);
    EXPECT_EQ(h->vectorInfo, kFileAt + m.vinfo);

    SGDCOORDINATE* c = sgdGetCoordinates(h);
    EXPECT_EQ(c[0].parent, 0u);  // -1: root
    EXPECT_EQ(c[1].parent, h->coordinates);

    // Vector info: offsets relocated, the load-time marker cleared, the blend
    // table's first-output indices filled with running sums.
    auto* v = sgdPtr<uint32_t>(h->vectorInfo);
    EXPECT_EQ(v[2], kFileAt + m.vbuf);
    EXPECT_EQ(v[4], 0u);
    EXPECT_EQ(v[12], kFileAt + m.blend);
    auto* list = sgdPtr<uint16_t>(v[12]);
    EXPECT_EQ(list[2 + 3], 0);      // vertex list, first entry
    EXPECT_EQ(list[2 + 6 + 3], 0);  // normal list, first entry

    // Chains: next is an address; materials are addresses; the kind-0
    // header points at the static buffers in 16-byte steps.
    SGDPROCUNITHEADER* unit = sgdGetUnit(h, 1);
    SGDPROCUNITHEADER* header = sgdGetProcUnit(unit, SGD_CHUNK_VUVN, 0);
    SGDPROCUNITHEADER* material = sgdGetProcUnit(unit, SGD_CHUNK_MATERIAL, 0);
    ASSERT_TRUE(header && material);
    EXPECT_EQ(U32(material, 8), h->materials + 176);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(U32(header, 48 + 8 * i), kFileAt + m.vbuf + 16 * i);
        EXPECT_EQ(U32(header, 52 + 8 * i), kFileAt + m.nbuf + 16 * i);
    }
    // The post unit's header (kind 2) points into the global buffers.
    SGDPROCUNITHEADER* post = sgdGetProcUnit(sgdGetUnit(h, 2), SGD_CHUNK_VUVN, 0);
    EXPECT_EQ(U32(post, 48), static_cast<uint32_t>(Vantor_GetPs2Address(_GetGlobalVertexBuffer())));
    EXPECT_EQ(U32(post, 56), static_cast<uint32_t>(Vantor_GetPs2Address(_GetGlobalVertexBuffer())) + 16);

    // A second relocation changes nothing; the bridge heard of the first only.
    const Bytes before(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + size);
    EXPECT_EQ(sgdRemap(h, size), 1);
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + size), before);
    ASSERT_EQ(VantorGraph3dTest::Calls().size(), 1u);
    EXPECT_EQ(VantorGraph3dTest::Calls()[0].name, "InvalidateSkinCache");

    // The inverse gives the stored offsets back (vertex addresses stay).
    sgdRemapInverse(h);
    EXPECT_EQ(h->relocated, 0);
    EXPECT_EQ(h->coordinates, m.coords);
    EXPECT_EQ(h->materials, m.materials);
    EXPECT_EQ(U32(Vantor_GetHostPointer(kFileAt + h->units[1]), 0), 144u);
    EXPECT_EQ(U32(material, 8), 1u);
}

TEST_F(SgdData, BlendListBeyondTheGlobalBuffersIsDropped) {
    Vantor_LogInit();
    auto sink = std::make_shared<Lines>();
    VantorLogTest::AddSink(sink);
    {
        DynamicModel exact(8);  // the global buffers hold 8 records
        SGDFILEHEADER* h = exact.w.Place(kFileAt);
        ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(exact.w.bytes().size())), 1);
        EXPECT_NE(sgdPtr<uint32_t>(h->vectorInfo)[12], 0u);
    }
    {
        DynamicModel over(9);
        SGDFILEHEADER* h = over.w.Place(kFileAt);
        ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(over.w.bytes().size())), 1);
        EXPECT_EQ(sgdPtr<uint32_t>(h->vectorInfo)[12], 0u);
        EXPECT_EQ(sgdPtr<uint32_t>(h->vectorInfo)[4], 0u);
        // Without the table the post header points at the weighted records.
        SGDPROCUNITHEADER* post = sgdGetProcUnit(sgdGetUnit(h, 2), SGD_CHUNK_VUVN, 0);
        EXPECT_EQ(U32(post, 48), kFileAt + over.wv);
        EXPECT_EQ(U32(post, 56), kFileAt + over.wv + 32);
    }
    bool logged = false;
    for (const auto& l : sink->lines) logged |= l.find("VNBuffer Over size 8 needs 9") != std::string::npos;
    EXPECT_TRUE(logged);
    VantorLogTest::Reset();
}

// Every damage leaves the file untouched and refused.
TEST_F(SgdData, DamagedFilesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(DynamicModel&)> damage;
        int truncate = 0;
    };
    auto at = [](DynamicModel& m, uint32_t unit, uint32_t offset) -> uint8_t* {
        uint32_t u;
        std::memcpy(&u, &m.w.bytes()[24 + 4 * unit], 4);
        return &m.w.bytes()[u + offset];
    };
    auto put = [](uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); };
    const Case cases[] = {
        {"magic", [&](DynamicModel& m) { m.w.bytes()[0] = 0x51; }},
        {"stored as relocated", [&](DynamicModel& m) { m.w.bytes()[4] = 1; }},
        {"unit count past the file", [&](DynamicModel& m) { put(&m.w.bytes()[20], 0x40000000); }},
        {"unit beyond the file", [&](DynamicModel& m) { put(&m.w.bytes()[28], 0x7FFFFFF0); }},
        {"chunk next past the end", [&](DynamicModel& m) { put(at(m, 1, 0), 0x100000); }},
        {"chunk next backwards", [&](DynamicModel& m) { put(at(m, 1, 0), 0xFFFFFF00); }},
        {"material index", [&](DynamicModel& m) { put(at(m, 1, 144 + 80 + 8), 2); }},
        {"parent outside the table", [&](DynamicModel& m) { put(&m.w.bytes()[m.coords + 224 + 208], 2); }},
        {"parent loop", [&](DynamicModel& m) { put(&m.w.bytes()[m.coords + 208], 1); }},
        {"box coordinate", [&](DynamicModel& m) { put(at(m, 1, 8), 5); }},
        {"coordinate table past the end", [&](DynamicModel& m) { put(&m.w.bytes()[8], 0xFFF0); }},
        {"vector info count", [&](DynamicModel& m) { put(&m.w.bytes()[m.vinfo], 0x1000000); }},
        {"header entries past the buffer", [&](DynamicModel& m) { put(at(m, 1, 144 + 8), 0x7FFF); }},
        {"blend coordinate", [&](DynamicModel& m) { m.w.bytes()[m.blend + 4] = 7; }},
        {"blend table left an offset", [&](DynamicModel& m) { put(&m.w.bytes()[m.vinfo + 36], 2); }},
        {"blend table kept past the buffers",
         [&](DynamicModel& m) {
             put(&m.w.bytes()[m.vinfo + 16], 0);  // no load-time marker: relocation keeps the table
             m.w.bytes()[m.blend + 8] = 9;        // one record more than the buffers hold
         }},
        {"TRI2 file longer than its chunk", [&](DynamicModel& m) { put(at(m, 0, 16 + 12), 0x7000); }},
        {"TRI2 image reads past its data", [&](DynamicModel& m) { put(at(m, 0, 16 + 16 + 48), 0x40); }},
        // Tables and chains that share bytes: what is written into one would
        // change what was checked in the other.
        {"two units share a chain",
         [&](DynamicModel& m) { std::memcpy(&m.w.bytes()[24 + 8], &m.w.bytes()[24 + 4], 4); }},
        {"materials over the coordinates", [&](DynamicModel& m) { put(&m.w.bytes()[12], m.coords); }},
        // A console address may name the file's own bytes (its uncached
        // mirror), where the material writes would land in the unit table.
        {"materials by console address over the file",
         [&](DynamicModel& m) { put(&m.w.bytes()[12], 0x30000000 | (kFileAt + 0x8000 - 16)); }},
        {"truncated", nullptr, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynamicModel m;
        if (c.damage) c.damage(m);
        Bytes bytes = m.w.bytes();
        if (c.truncate) bytes.resize(bytes.size() - c.truncate);
        // A place where no file was relocated: one stored as relocated over a
        // file relocated earlier would be taken for it.
        SGDFILEHEADER* h = static_cast<SGDFILEHEADER*>(TestData::PlaceBytes(kFileAt + 0x8000, bytes));
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(bytes.size())), 0);
        EXPECT_EQ(std::memcmp(h, bytes.data(), bytes.size()), 0);
        EXPECT_EQ(sgdIsRemapped(h), 0);
    }
}

TEST_F(SgdData, CoordinatesFollowTheirParents) {
    SgdWriter w(false, 4);
    w.Coordinates({-1, 0, 1});
    SGDFILEHEADER* h = w.Place(kFileAt);
    ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
    SGDCOORDINATE* c = sgdGetCoordinates(h);
    const float place[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 10, 0, 1}};
    sgdCalcCoordinate(h, place);
    // Each local moves 1, 2 along x under its parent.
    EXPECT_FLOAT_EQ(c[2].world[3][0], 3.0f);
    EXPECT_FLOAT_EQ(c[2].world[3][1], 10.0f);
    EXPECT_EQ(c[2].calculated, 1);

    c[0].local[3][1] = 20;
    sgdCalcBoneCoordinate(c, 0);  // nothing
    EXPECT_FLOAT_EQ(c[2].world[3][1], 10.0f);
    sgdClearCoordCalcFlgParents(&c[1]);
    EXPECT_EQ(c[0].calculated, 0);
    EXPECT_EQ(c[2].calculated, 1);
    sgdClearCoordCalcFlgCoord(&c[2]);
    sgdCalcCoordinateMatrix(&c[2]);  // brings the ancestors up to date first
    EXPECT_FLOAT_EQ(c[2].world[3][1], 20.0f);
}

TEST_F(SgdData, WholeFileBoxAndChunkLookup) {
    SgdWriter w(true, 3);
    w.Coordinates({-1, 0});
    float lo1[3] = {11, -2, 3}, hi1[3] = {12, 2, 4};
    float lo2[3] = {15, -1, -5}, hi2[3] = {20, 1, 5};
    w.Unit(1, {SgdWriter::BoundingBox(0, lo1, hi1), SgdWriter::BoundingBox(1, lo2, hi2)});
    SGDFILEHEADER* h = w.Place(kFileAt);
    ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
    float box[8][4];
    sgdGetBoundingBox(h, box);
    EXPECT_EQ(box[0][0], 0.0f);  // the origin stays inside
    EXPECT_EQ(box[7][0], 20.0f);
    EXPECT_EQ(box[0][1], -2.0f);
    EXPECT_EQ(box[0][2], -5.0f);
    EXPECT_EQ(box[7][3], 0.0f);
    SGDPROCUNITHEADER* unit = sgdGetUnit(h, 1);
    SGDPROCUNITHEADER* second = sgdGetProcUnit(unit, SGD_CHUNK_BOUNDINGBOX, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(U32(second, 8), 1u);
    EXPECT_EQ(sgdGetProcUnit(unit, SGD_CHUNK_BOUNDINGBOX, 2), nullptr);
    EXPECT_EQ(sgdGetUnit(h, 0), nullptr);
}

TEST_F(SgdData, AFileOfOneUnitHasNoCoordinateToPlace) {
    SgdWriter w(false, 1);
    w.Coordinates({});  // a table of no entries, at the very end of the file
    SGDFILEHEADER* h = w.Place(kFileAt);
    const size_t size = w.bytes().size();
    ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(size)), 1);
    const float place[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 10, 0, 1}};
    sgdCalcCoordinate(h, place);
    EXPECT_EQ(U32(h, size), 0xCDCDCDCDu);  // nothing written behind the file
}

TEST_F(SgdData, TablesNamedByConsoleAddressStayAsTheyAre) {
    SgdWriter w(false, 2);
    const uint32_t at = w.Coordinates({-1});
    const uint32_t table = 0x1200000;
    std::memcpy(Vantor_GetHostPointer(table), w.bytes().data() + at, 224);
    const uint32_t mirror = 0x30000000 | table;
    std::memcpy(&w.bytes()[8], &mirror, 4);
    SGDFILEHEADER* h = w.Place(kFileAt);
    ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
    EXPECT_EQ(h->coordinates, mirror);
}

TEST_F(SgdData, RoomLightDataFixesPointLightsInTheFile) {
    std::vector<uint8_t> file(sizeof(MURA2LIGHTDATAFILE));
    auto* f = reinterpret_cast<MURA2LIGHTDATAFILE*>(file.data());
    auto* set = reinterpret_cast<GRA3DLIGHTDATA*>(f->lightData);
    set->lights[3].type = G3D_LIGHT_POINT;
    set->lights[3].direction[1] = 1;
    set->lights[30].type = G3D_LIGHT_SPOT;
    set->lights[30].direction[1] = 1;
    set->lights[30].scale = 3;
    set->ambient[0] = 0.25f;
    GRA3DLIGHTDATA out;
    sgdVerifyLightData(&out, f);
    EXPECT_EQ(set->lights[3].direction[1], 0.0f);
    EXPECT_EQ(set->lights[30].direction[1], 1.0f);
    EXPECT_EQ(out.lights[30].scale, 1.0f);
    EXPECT_EQ(out.ambient[0], 0.25f);
}

}  // namespace
