// The movie texture player (MAP_SKY): one MPEG movie at a time decoded into
// a texture of the 3D scene, shared by the sky dome, the film projector and
// the title's backdrop; a step machine that allocates the decoder's buffers,
// opens the stream, decodes one frame per call into a texture upload packet,
// hands the packet to the frame's packet buffer, loops or ends the movie and
// honours stop and restart requests. And the sky dome (MAP_SKY_DATA): a dome
// model whose main texture is one of nine sky movies taken from a shuffled
// list, with the dome's still texture whenever no frame is ready. Game
// thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/game_model.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/mpeg/playpss.h"

// Player steps and stop states.
enum : int32_t {
    MAP_SKY_STEP_ALLOC = 0,
    MAP_SKY_STEP_ALLOCATING = 1,
    MAP_SKY_STEP_OPEN = 2,
    MAP_SKY_STEP_LOOP = 3,
    MAP_SKY_STEP_PLAY = 4,
    MAP_SKY_IDLE = 255,
    MAP_SKY_STOP_NONE = 0,
    MAP_SKY_STOP_RUNNING = 1,
    MAP_SKY_STOP_REQUESTED = 2,
    MAP_SKY_STOP_STOPPED = 3,
};

struct MAP_SKY {
    int32_t movie_file = -1;
    uint32_t tex_addr = 0;  // GS texture base (TBP0)
    int32_t width = 0, height = 0;
    int32_t loop = 0;
    int32_t threshold = 0;  // 1: black becomes transparent
    int32_t step = MAP_SKY_IDLE;
    int32_t stop_state = MAP_SKY_IDLE;
    int32_t started = 0;
    int32_t paused = 0;
    int32_t packet_length = 0;
    playPssRsrcs rsrcs{};
    // What is open, so that ending closes only that: the stream (or the
    // looping reader) and the decoder.
    int32_t stream_open = 0;
    int32_t decoding = 0;
    int32_t absent = 0;       // the movie file does not exist: ended at once
    int32_t open_logged = 0;  // the first failed stream open was logged

    void Init();
    void MovieSet(int file, int tbp, int w, int h, int loop_flag, int threshold_flag);
    int MovieLoad();
    int MovieIsReady();
    int MovieCheckStart();
    int MovieProc(int skip);
    int MovieSendFrame();
    void MovieStop();
    int MovieIsNotStopping();
    void MovieRestart();
    void MovieChange(int file);
    void MovieEnd();
    void MovieFreeBuf();
    void Reset();
    // The decoded frame of a looping movie's end: rewinds to its head chunk
    // and decodes the first frame again.
    void Rewind();
    // Sizes of the five buffers for w x h.
    static int DemuxSize(int w, int h) { return w * h * 9 / 2 + 10240; }
    static int PictureSize(int w, int h) { return (w / 16) * (h / 16) * 1024; }
    static int PacketSize(int w, int h) { return (((w / 16) * (h / 16) * 24 + 103) / 64) * 256; }
    static constexpr int kStreamSize = 0x30000;
    static constexpr int kWorkSize = 0x4000;
};

MAP_SKY* GetMapSky();

// The dome model: a model whose object uploads every texture but the first,
// leaving slot 0 to the movie.
class DummyTextureModelObject : public ModelObject {
public:
    DummyTextureModelObject(void* sgdPack, uint32_t sgdSize, void* flagPack, uint32_t flagSize, void* texturePack)
        : ModelObject(sgdPack, sgdSize, flagPack, flagSize), texturePack_(texturePack) {}
    ~DummyTextureModelObject() override {}
    void BeginDraw() override;

private:
    void* texturePack_;
};

class PssModelBuilder : public NormalModelBuilder {
public:
    explicit PssModelBuilder(const void* const* package) : NormalModelBuilder(package) {}
    ~PssModelBuilder() override {}
    void BuildObject() override;
};

class PssModel : public GameModel {
public:
    PssModel() = default;
    ~PssModel() override {}
    void Build() override;
    void DrawMdlPre() override;
    void* Package() const { return package_; }
};

constexpr int MAP_SKY_MODEL = 10;
constexpr int MAP_SKY_MOVIES = 9;
extern const int32_t map_sky_movie_tbl[MAP_SKY_MOVIES];

struct MAP_SKY_DATA {
    int32_t* list = nullptr;    // nine movies and the end mark -1 (system heap)
    int32_t* cursor = nullptr;
    PssModel* model = nullptr;
    int32_t ready = 0;
    int32_t playing = 0;

    void Init();
    int Create();
    int IsReady();
    int Proc();
    void Draw(const float* pos);
    void Stop();
    int IsNotStopping();
    void Restart();
    void Release();
    void Shuffle();
    int NextFile();
    void FreeList();
    void* GetTim2();
};

MAP_SKY_DATA* GetMapSkyData();
