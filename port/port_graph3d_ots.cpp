// Static scenery recorded for the over-the-shoulder camera: each chunk is
// decoded and registered with the scenery store once, then every draw of it
// is recorded with its world matrix.
#include "game/graph3d/gra3dSGDData.h"
#include "port/port_graph3d_internal.h"
#include "vantor/vantor_ots_geometry.h"

using namespace VantorGraph3d;

void PortGraph3d::OtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header,
                                      SGDPROCUNITHEADER* mesh, const float localToWorld[4][4]) {
    Record("OtsRecordPresetMesh", file, header, mesh, localToWorld);
    if (!Vantor_OtsGeomCollecting() || !file || !header || !mesh || !localToWorld) return;
    if (!Vantor_OtsGeomHasMesh(mesh, file)) {
        const ByteView chunk = ChunkView(file, mesh);
        const uint8_t kind = chunk.Get<uint8_t>(13);
        const uint8_t groups = chunk.Get<uint8_t>(14);
        if ((kind != 16 && kind != 18 && kind != 50) || groups == 0) return;
        static std::vector<float> positions, normals, uvs;
        static std::vector<uint32_t> indices;
        uint32_t count = 0;
        if (BuildPresetStaticGeometry(ChunkView(file, header), chunk, kind, groups, positions, normals, uvs, indices,
                                      &count)) {
            Vantor_OtsGeomAddMesh(mesh, file, positions.data(), static_cast<int>(count), indices.data(),
                                  static_cast<int>(indices.size()));
        } else {
            Vantor_OtsGeomAddMesh(mesh, file, nullptr, 0, nullptr, 0);
        }
    }
    Vantor_OtsGeomRecordDraw(mesh, file, &localToWorld[0][0]);
}
