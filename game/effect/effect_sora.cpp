/*
 * Draws the sky as a flat grid of textured cells turned with the camera. The load request, the
 * finished-load check and the release share one pack, and the draw polls that check until the pack
 * is ready. After that, each frame checks the area, builds the projection, uploads the texture and
 * hands over to EffSoraDrawSub. That function advances the scroll, projects the grid into
 * sora_grid and draws the visible cells between the begin and end of the sky layer.
 */
#include "game/effect/effect_sora.h"

#include <algorithm>
#include <cstring>

#include "game/2d/tim2.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_obj.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/g3dCamera.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_renderer.h"

const SORA_DAT sora_dat = {-3000.0f, 3.9999068f, 3500, {128, 128, 128}, 90};

void* sora_pk = nullptr;
int sora_load_id = -1;
int sora_ready = 0;
int sora_scroll = 0;
int sora_grid[SORA_GRID][SORA_GRID][4];
Vu0Matrix sora_view_screen;
uint64_t sora_tex0 = SORA_TEX0;
const SORA_DAT* sora_cur = nullptr;

namespace {

constexpr int kSoraFile = 3;
constexpr float kSoraHalf = 24000.0f;
constexpr uint64_t kSoraTex1 = 0x161;
constexpr uint64_t kSoraClamp = 0x1fc7f0;
// The top-left corner of the 640 x 448 screen in GS pixels.
constexpr float kSoraOriginX = 1728.0f;
constexpr float kSoraOriginY = 1824.0f;

// The layer also shows when only the other resident room lists it: the exclusive or with 1 swaps
// buffer 0 and 1.
bool SoraAreaListed() {
    const int area = MapAreaNoGet();
    if (area < 0) return false;
    if (EffObjBufTblIsSet(area)) return true;
    const int other = MapLoadGetRoomArea(MapLoadGetBuffID(area) ^ 1);
    return other >= 0 && EffObjBufTblIsSet(other);
}

void SoraGsState() {
    SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
    SetGsRegCached(kSoraTex1, GS_REG_TEX1_1, 1);
    SetGsRegCached(kSoraClamp, GS_REG_CLAMP_1, 1);
    SetGsRegCached(0x5000d, GS_REG_TEST_1, 1);
    SetGsRegCached(0xa000118, GS_REG_ZBUF_1, 1);
}

// Projects the grid; a hidden point gets a fourth value of -1.
void SoraProject(const float (*m)[4], float height) {
    for (int r = 0; r < SORA_GRID; ++r)
        for (int k = 0; k < SORA_GRID; ++k) {
            // Points lie 48000 / 23, about 2087, apart, so the last one is near 21913 and not at
            // +24000.
            const float at[4] = {-kSoraHalf + static_cast<float>(k) * (2.0f * kSoraHalf / SORA_GRID), height,
                                 -kSoraHalf + static_cast<float>(r) * (2.0f * kSoraHalf / SORA_GRID), 1.0f};
            int* p = sora_grid[r][k];
            sceVu0RotTransPers(p, m, at, 0);
            // The unsigned casts turn negative coordinates into huge ones, so one comparison
            // rejects both sides. The limits are in 1/16 pixel.
            if (static_cast<uint32_t>(p[0]) > 60000u || static_cast<uint32_t>(p[1]) > 45000u) {
                p[3] = -1;
                continue;
            }
            p[2] = 0;
            // Turns the projected fourth value into a brightness that falls with its size: 64000
            // gives 4000 - 1000 = 3000. The floor of 0 matters, since a negative value means
            // hidden.
            p[3] = std::max(0, 4000 - p[3] / 64);
        }
}

// The cell turns its front when (r, k) -> (r, k + 1) -> (r + 1, k + 1) do.
bool SoraFront(const int* a, const int* b, const int* c) {
    // 64 bits are needed: differences of up to 60000 and 45000 give products of 2.7 thousand
    // million, beyond a signed 32-bit int.
    const int64_t ex = int64_t(b[0]) - a[0], ey = int64_t(b[1]) - a[1];
    const int64_t fx = int64_t(c[0]) - a[0], fy = int64_t(c[1]) - a[1];
    return ex * fy - ey * fx >= 0;
}

}  // namespace

void EffSoraLoadReq() {
    sora_ready = 0;
    sora_pk = EFFECT_MALLOC(GetFileSize(kSoraFile));  // none for a size of -1 or 0
    if (sora_pk == nullptr) return;
    sora_load_id = LoadReq(kSoraFile, sora_pk);
    if (sora_load_id < 0) EffSoraRelease();  // a refused load leaves no pack to read
}

void EffSoraRelease() {
    EFFECT_FREE(sora_pk);
    sora_pk = nullptr;
    sora_load_id = -1;
    sora_ready = 0;
}

int EffSoraIsLoadEnd() {
    // A pack without a load id counts as arrived.
    if (sora_pk == nullptr || (sora_load_id != -1 && !IsLoadEnd(sora_load_id))) return 0;
    sora_ready = 1;
    return 1;
}

void EffSoraTexSend(unsigned n) {
    const int index = n == 1 ? 1 : 0;
    Tim2PackSend(sora_pk, index, 0, -1, -1);
    sora_tex0 = index == 1 ? SORA_TEX0_1 : SORA_TEX0;
}

int EffObjBufTblIsSet(int area) { return EffObjBufTblFind(area) >= 0 ? 1 : 0; }

void EffSoraDraw() {
    if (sora_ready == 0) {
        // Even when this finds the load finished, drawing begins only with the next call.
        EffSoraIsLoadEnd();
        return;
    }
    if (ingame_wrk.world == 1 || !SoraAreaListed()) {
        sora_cur = nullptr;
        return;
    }
    sora_cur = &sora_dat;
    GRA3DCAMERA* cam = gra3dGetCamera();
    float rot[4] = {};
    GetTrgtRot(gra3dcamGetPosition(), gra3dcamGetTarget(), rot, 3);
    g3dCalcViewScreenMatrixPerspective(sora_view_screen, _GetClipVolumeV()[1] / 0.4435773f, cam->aspectX,
                                       cam->aspectY, cam->centerX, cam->centerY, cam->depthMin, cam->depthMax,
                                       cam->nearClip, cam->farClip);
    SoraGsState();
    Tim2PackSend(sora_pk, 0, 0, -1, -1);
    sora_tex0 = SORA_TEX0;
    EffSoraDrawSub(sora_cur, rot);
}

void EffSoraDrawSub(const SORA_DAT* prm, const float* rot) {
    int offset = 0;
    if (prm->period > 0) {
        // In 1/16 texels, wrapped at 2048, which is 128 texels or one repeat. With a period of
        // 3500, scroll 875 gives 1024, half a repeat, and 1750 gives 2048, which wraps to 0; a
        // full period thus passes two repeats without a jump.
        offset = static_cast<int>(4096ll * sora_scroll / prm->period) & 0x7ff;
        if (++sora_scroll >= prm->period) sora_scroll -= prm->period;
    }
    if (rot[0] < -0.3f) return;

    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    // Only the camera's turn is undone, not its position, so the plane stays centred on the viewer
    // wherever the camera goes.
    sceVu0RotMatrixY(m, m, NormalizeAngle(-rot[1]));
    sceVu0RotMatrixX(m, m, NormalizeAngle(-rot[0]));
    // Must come before the multiplication below, while m is still the bare rotation.
    Vantor_RendererSetSkyCamera(&m[0][0], &sora_view_screen[0][0], kSoraOriginX, kSoraOriginY);
    sceVu0MulMatrix(m, sora_view_screen, m);

    uint8_t rgb[3] = {prm->rgb[0], prm->rgb[1], prm->rgb[2]};
    if (gra3dIsMonotoneDrawEnable()) rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);

    Vantor_RendererBeginSkyLayer();
    SoraProject(m, prm->height);
    // With the repeat of sora_dat, 128 x 3.9999068 is cut to 511, and 511 x 16 / 23 gives 355,
    // about 22.2 texels per cell.
    const int step = static_cast<int>(128.0f * prm->repeat) * 16 / SORA_GRID;  // 1/16 texels
    sceGsTex0 tex0;
    std::memcpy(&tex0, &sora_tex0, sizeof tex0);
    for (int r = 0; r + 1 < SORA_GRID; ++r)
        for (int k = 0; k + 1 < SORA_GRID; ++k) {
            const int* c[4] = {sora_grid[r][k], sora_grid[r][k + 1], sora_grid[r + 1][k], sora_grid[r + 1][k + 1]};
            // One hidden corner drops the whole cell, as its stored position is not usable.
            if (c[0][3] < 0 || c[1][3] < 0 || c[2][3] < 0 || c[3][3] < 0) continue;
            if (!SoraFront(c[0], c[1], c[3])) continue;
            float f = 0.0f;
            float xy[8];
            for (int i = 0; i < 4; ++i) {
                // Each corner adds up to about a quarter. Four corners of 3000 give 4 x 187 / 1024
                // = 0.73, so a colour of 128 becomes 93; the whole cell gets this one shade.
                f += static_cast<float>((c[i][3] >> 4) & 0xff) / 1024.0f;
                xy[2 * i] = static_cast<float>(c[i][0]) / 16.0f - kSoraOriginX;
                xy[2 * i + 1] = static_cast<float>(c[i][1]) / 16.0f - kSoraOriginY;
            }
            const float u0 = static_cast<float>(offset + k * step) / 16.0f;
            const float u1 = static_cast<float>(offset + (k + 1) * step) / 16.0f;
            const float v0 = static_cast<float>(r * step) / 16.0f, v1 = static_cast<float>((r + 1) * step) / 16.0f;
            const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
            uint8_t col[3];
            for (int i = 0; i < 3; ++i) col[i] = static_cast<uint8_t>(static_cast<int>(rgb[i] * f) & 0xff);
            Vantor_RendererSetGs2dDepth(0);
            Vantor_RendererDrawTexturedQuadClamp(&tex0, &kSoraTex1, xy, uv, static_cast<int32_t>(kSoraClamp), col[0],
                                                 col[1], col[2], prm->alpha);
        }
    Vantor_RendererEndSkyLayer();
}
