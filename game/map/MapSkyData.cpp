/*
 * Draws the sky dome with a movie as its first texture and moves through the shuffled movies one
 * after another. Create starts the model load, and IsReady, polled until it returns 1, then builds
 * the list and arms the shared player from GetMapSky. Proc loads, decodes and changes movies, and
 * Draw sends the latest frame or the still texture before the model. Release undoes all of it.
 */
#include <algorithm>
#include <cstring>

#include "game/2d/tim2.h"
#include "game/common/utility.h"
#include "game/file/pack.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/MapDraw.h"
#include "game/map/MapSky.h"
#include "game/player/player.h"
#include "game/system/heap.h"
#include "ps2/libvu0.h"

const int32_t map_sky_movie_tbl[MAP_SKY_MOVIES] = {2535, 2538, 2541, 2544, 2547, 2550, 2553, 2556, 2559};

namespace {

constexpr int kSkyWidth = 160, kSkyHeight = 128;

}  // namespace

void DummyTextureModelObject::BeginDraw() {
    if (texturePack_ == nullptr) return;
    // The call with index -1 is used for its count. Sending starts at 1 because Draw has already
    // put the movie frame or the still picture in the place of texture 0.
    const int count = Tim2PackSend(texturePack_, -1, 0, -1, -1);
    for (int i = 1; i < count; ++i) Tim2PackSend(texturePack_, i, 0, -1, -1);
}

void PssModelBuilder::BuildObject() {
    object_ = new DummyTextureModelObject(mpk_.data, mpk_.size, flgs_.data, flgs_.size, tpk_.data);
}

void PssModel::Build() {
    const void* cell = package_;
    builder_ = new PssModelBuilder(&cell);
    ModelDirector(builder_).Construct();
    manager_ = builder_->GetResult();
}

void PssModel::DrawMdlPre() {
    GRA3DLIGHTDATA* light = MapDrawGetLightPtr(GetPlyrAreaNo(), 0);
    if (light != nullptr) gra3dSetLightData(light, nullptr);
}

MAP_SKY_DATA* GetMapSkyData() {
    static MAP_SKY_DATA data;
    return &data;
}

void MAP_SKY_DATA::Init() {
    model = nullptr;
    ready = playing = 0;
}

// Replaces a model that is still held and returns what its Load returns. The list and the player
// are left alone until IsReady.
int MAP_SKY_DATA::Create() {
    delete model;
    model = new PssModel();
    ready = playing = 0;
    return model->Load(MAP_SKY_MODEL);
}

void MAP_SKY_DATA::FreeList() {
    if (list != nullptr) heapCtrlFree(GetSystemHeapWrkP(), list);
    list = cursor = nullptr;
}

void MAP_SKY_DATA::Shuffle() {
    // The old pointer is overwritten, so callers run FreeList first. The ten words are nine movies
    // and the end mark.
    list = static_cast<int32_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), 10 * sizeof(int32_t)));
    cursor = list;
    if (list == nullptr) return;
    std::copy(map_sky_movie_tbl, map_sky_movie_tbl + MAP_SKY_MOVIES, list);
    list[MAP_SKY_MOVIES] = -1;
    // Swapping keeps each movie in the list exactly once. A draw of two equal places changes
    // nothing.
    for (int n = 0; n < MAP_SKY_MOVIES; ++n) {
        // The draw can yield 9, the end mark's place: kept within the movies.
        const int a = std::min(GetRandValIByF(MAP_SKY_MOVIES), MAP_SKY_MOVIES - 1);
        const int b = std::min(GetRandValIByF(MAP_SKY_MOVIES), MAP_SKY_MOVIES - 1);
        if (a != b) std::swap(list[a], list[b]);
    }
}

// After nine movies the cursor stands on the end mark, so the tenth call frees the list and
// shuffles a new one. The same movie can then come twice in a row. Returns -1 when the list cannot
// be allocated.
int MAP_SKY_DATA::NextFile() {
    if (cursor == nullptr || *cursor < 0) {
        FreeList();
        Shuffle();
    }
    if (cursor == nullptr) return -1;
    return *cursor++;
}

void* MAP_SKY_DATA::GetTim2() {
    if (model == nullptr || model->Package() == nullptr) return nullptr;
    const void* cell = model->Package();
    void* pack = MdlPk4GetPart(&cell, MDL_PART_TPK);
    return pack != nullptr ? Pk4GetData(pack, 0) : nullptr;
}

// Does its setup once, on the first call after the model has loaded; later calls return 1 at once.
int MAP_SKY_DATA::IsReady() {
    if (ready) return 1;
    if (model == nullptr || !model->IsLoaded()) return 0;
    const void* still = GetTim2();
    // The low 14 bits of TEX0 are the texture base address. Giving them to the player puts the
    // movie where the dome already looks for its still texture.
    const uint64_t tex0 = still != nullptr ? GetTex0RegTM(still, 0) : 0;
    FreeList();
    Shuffle();
    const int movie = NextFile();
    MAP_SKY* sky = GetMapSky();
    // Without a list (no heap) the still texture stays.
    if (movie >= 0) sky->MovieSet(movie, static_cast<int>(tex0 & 0x3FFF), kSkyWidth, kSkyHeight, 0, 0);
    ready = 1;
    return 1;
}

int MAP_SKY_DATA::Proc() {
    if (!ready) return 1;
    MAP_SKY* sky = GetMapSky();
    if (list == nullptr) return 0;
    // Between movies each call tries the load again, and playing stays 0 until the decoder
    // delivers, so Draw shows the still texture meanwhile.
    if (!playing) {
        sky->MovieLoad();
        if (!sky->MovieCheckStart()) return 0;
        playing = 1;
    }
    // Repeats the decoding of MovieProc, but at the end of a movie it goes on below to pick the
    // next one.
    if (sky->started) {
        if (sky->paused) return 0;
        int length = 0;
        if (playPssSetTexPacket(&sky->rsrcs, static_cast<int>(sky->tex_addr), &length, kSkyWidth, kSkyHeight) == 0) {
            if (length != 0) sky->packet_length = length;
            return 0;
        }
        if (sky->stop_state == MAP_SKY_STOP_REQUESTED) {
            sky->stop_state = MAP_SKY_STOP_STOPPED;
            sky->MovieEnd();
        } else if (sky->loop) {
            sky->Rewind();
            return 0;
        }
    }
    // Taken before the state is tested, so a movie that ends by a stop request also uses up an
    // entry of the list.
    const int next = NextFile();
    if (sky->stop_state == MAP_SKY_STOP_RUNNING && next >= 0) {
        // MovieEnd clears started but keeps the buffers, which fit since every sky movie has the
        // same size. With playing at 0, the next call opens the new file.
        sky->MovieEnd();
        sky->movie_file = next;
        sky->step = MAP_SKY_STEP_OPEN;
    }
    playing = 0;
    return 0;
}

void MAP_SKY_DATA::Draw(const float* pos) {
    if (!ready || model == nullptr) return;
    static const GS_REG_SET regs[5] = {
        {0x44, GS_REG_ALPHA_1}, {0x161, GS_REG_TEX1_1}, {5, GS_REG_CLAMP_1}, {0x5000D, GS_REG_TEST_1},
        {0xA000118, GS_REG_ZBUF_1},
    };
    SetGsRegsCached(regs, 5, 1);
    // The texture must be sent before the model is drawn. When no movie packet goes out, the still
    // texture is sent again, as a movie may have overwritten it.
    if (!(playing && GetMapSky()->MovieSendFrame())) {
        const void* still = GetTim2();
        if (still != nullptr) MakeTim2Direct(still, 0, -1);
    }
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    m[3][0] = pos[0];
    m[3][1] = pos[1];
    m[3][2] = pos[2];
    // A position whose fourth component is 0 gives the 1 that a translation row needs.
    m[3][3] = pos[3] + 1.0f;
    model->SetWorldMatrix(m);
    model->SetAlpha(128);
    model->DrawMdl();
}

void MAP_SKY_DATA::Stop() {
    if (ready) GetMapSky()->MovieStop();
}

int MAP_SKY_DATA::IsNotStopping() {
    // The conditional applies to the whole "or": a dome that is not ready also counts as not
    // stopping.
    return !ready || GetMapSky()->stop_state != MAP_SKY_STOP_REQUESTED ? 1 : 0;
}

void MAP_SKY_DATA::Restart() {
    if (ready) GetMapSky()->MovieRestart();
}

void MAP_SKY_DATA::Release() {
    // The player is shared, so it is reset only when IsReady has set this dome up.
    if (ready) {
        GetMapSky()->Reset();
        FreeList();
    }
    delete model;
    model = nullptr;
    ready = playing = 0;
}
