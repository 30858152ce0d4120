// Model wrappers of the game: load a model file (and, for animated models, a
// motion file and a shape file) by file number through the file cache, build
// the model on the first poll that finds everything loaded, then draw it,
// pose it and query its bones. When the cache has no room the two
// memory-pressure hooks run (by default they release random ghosts) and the
// request is made again after each. Game thread only.
#pragma once

#include <cstdint>

class ModelManager;
class NormalModelBuilder;

class GameModel {
public:
    using Hook = void (*)();

    GameModel();
    virtual void Build();
    virtual void BuildPre() {}
    virtual ~GameModel();
    virtual int IsLoaded();
    virtual int IsDrawn() { return 1; }
    virtual void SetWorldMatrix(float (*m)[4]);
    virtual void GetWorldMatrix(float (*out)[4]);
    virtual void DrawMdlPre() {}
    virtual void DrawFirst() {}
    virtual void DrawSecond() {}
    virtual void GetCoordPos(float* out, int coord, float* point);
    virtual void GetCoordAxis(float* out, int coord, int row);
    // The bone of a joint slot, -1 none.
    virtual int GetJointCoord(int) { return -1; }

    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    int Load(short file);
    void* FileReq(short file);
    void FileRelease(short file);
    void SetFreeHook(int hook, Hook fn);
    void UpdateMatrix();
    void DrawMdl();
    void Draw();
    void* GetCoord(int coord = 0);
    float GetCoordRot(int coord, int axis);
    void SetAlpha(uint8_t alpha);
    void SetMeshAlpha(int part, uint8_t alpha);
    void SetTexFrame(uint8_t frame);
    void SetTexFrameOne(int part, uint8_t frame);

    ModelManager* GetManager() const { return manager_; }
    NormalModelBuilder* GetBuilder() const { return builder_; }

protected:
    // Starts the cloth of a model whose package carries any.
    void StartCloth();
    bool HasCloth() const;

    ModelManager* manager_ = nullptr;
    NormalModelBuilder* builder_ = nullptr;
    Hook hooks_[2];
    int16_t file_ = -1;
    void* package_ = nullptr;
};

class GameMotionModel : public GameModel {
public:
    GameMotionModel() = default;
    void Build() override;
    int IsLoaded() override;
    ~GameMotionModel() override;

    int Load(short model, short motion, short shape);
    int GetMotNo();
    float GetMotFrame();

protected:
    int16_t motionFile_ = -1;
    int16_t shapeFile_ = -1;
    void* motion_ = nullptr;
    void* shape_ = nullptr;
    // The bytes the motion and shape data may use when they lie outside the
    // file cache (0: up to the end of their cache buffer).
    uint32_t motionBytes_ = 0;
    uint32_t shapeBytes_ = 0;
};

class AnimeCodeInterpretorGame;
class AnimeCodeManagerGame;

class GameAnimeModel : public GameMotionModel {
public:
    GameAnimeModel() = default;
    void Build() override;
    void SetWorldMatrix(float (*m)[4]) override;
    ~GameAnimeModel() override;
    virtual void CreateAnimeManager();
    virtual void CreateAnimeHandler();
    virtual void StartAnime(int script, int blendFrames, int skipWaits, int flag, float clock, float speed);

    virtual int GetAnimeLength(int script);
    virtual float GetAnimeTime();
    virtual int IsAnimeEnd();
    // 1 once the anime has gone round a loop that never ends.
    int IsAnimeHeld();
    // The running anime's loop goes round for ever from now on (a counted
    // one no longer runs out and ends the anime).
    void KeepAnimeLooping();
    int GetAnimeNo();
    virtual uint32_t GetAnimeFlag(int n);
    void SetAnimeSpeed(float speed);

protected:
    AnimeCodeInterpretorGame* interp_ = nullptr;
    AnimeCodeManagerGame* anime_ = nullptr;
};
