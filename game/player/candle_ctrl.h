// The dream-world candle: its power burns down while the character walks
// about the dream world, a small picture in the screen's corner follows five
// grades of what is left, and a burnt-out candle turns the game monochrome
// (phase 48) until it is relit. One instance for the process. Game thread
// only.
#pragma once

#include <cstdint>

// A 2D event graphic with its picture file in the system heap.
class IEventGraph2D {
public:
    virtual ~IEventGraph2D();
    // Uploads picture n of the file (a negative n: all of them); 0 while the
    // file is missing or not loaded.
    virtual int TexSend(int picture);
    void DataFree();

    int32_t data_ready = 0;
    void* data = nullptr;
};

class CandleAnimeStatus;

class CandleControl : public IEventGraph2D {
public:
    void Init();
    // 1 once the picture file has loaded; 0 while it loads, or when the
    // file is absent or cannot be given memory.
    int DataLoad();
    void Term();
    // Relit on entering the dream world: full power, DreamIn.
    void Reset();
    void SetEnable(int on);
    void SetLit(int on);
    // Power clamped to 0..100; 1 when it had to be clamped.
    int SetPower(float p);
    int AddPower(float d);
    int SubPower(float d);
    // The grade of the current power (0 brightest .. 4 burnt out).
    int GetGrade() const;
    void UpdateGrade();
    int IsActive() const;
    int IsOut() const;
    void Main();
    void Draw();
    void SetState(CandleAnimeStatus* next);
    void LoadRestore();
    void FurnReset();

    CandleAnimeStatus* state = nullptr;
    // The saved block: these four, in this order.
    int32_t enabled = 0;
    int32_t lit = 0;
    int32_t mono = 0;
    float power = 0.0f;
    int32_t grade = 4;
};

CandleControl* GetCandleControl();
int CandleControlSaveGet(void** out);

// The grade of a power: above 70 grade 0, above 30 1, above 10 2, above 0
// 3, else 4.
int CandleGradeOf(float power);

class CandleAnimeStatus {
public:
    virtual void Flicker(CandleControl* control, int set);
    virtual ~CandleAnimeStatus() = default;
    virtual void Begin(CandleControl* control);
    virtual void End(CandleControl* control);
    virtual void Update(CandleControl*) {}
    void Work(CandleControl* control);
    float GetAlpha(int set, int slot) const;
    void FlickerNext();
    void FireEffectSet(float intensity);
};

class CandleAnimeNormal : public CandleAnimeStatus {
public:
    void Update(CandleControl* control) override;
    static void CheckGrade(CandleControl* control);
};
class CandleAnimeChange : public CandleAnimeStatus {
public:
    void Begin(CandleControl* control) override;
    void Update(CandleControl* control) override;
};
class CandleAnimeDreamIn : public CandleAnimeStatus {
public:
    void Begin(CandleControl* control) override;
    void Update(CandleControl* control) override;
};
class CandleAnimeFade : public CandleAnimeStatus {
public:
    void Begin(CandleControl* control) override;
    void Update(CandleControl* control) override;
};
class CandleAnimeFadeWait : public CandleAnimeStatus {
public:
    void Begin(CandleControl* control) override;
    void Update(CandleControl* control) override;
};
class CandleAnimeLighting : public CandleAnimeStatus {
public:
    void Begin(CandleControl* control) override;
    void Update(CandleControl* control) override;
};

CandleAnimeStatus* GetCandleAnimeNormal();
CandleAnimeStatus* GetCandleAnimeChange();
CandleAnimeStatus* GetCandleAnimeDreamIn();
CandleAnimeStatus* GetCandleAnimeFade();
CandleAnimeStatus* GetCandleAnimeFadeWait();
CandleAnimeStatus* GetCandleAnimeLighting();

// The animation's module state that tests and the drawing read.
struct CANDLE_ANIME_STATE {
    float time;
    float fire;
    int32_t se_done;
    float base_alpha;
    float alpha[2][5];
    float flame_r, flame_g, flame_b, flame_sx, flame_sy;
    float flicker_from[3], flicker_to[3];
    float flicker_time, flicker_sx, flicker_sy, flicker_a;
    int32_t mono_color;  // 1 switches the monochrome mode off, 0 on
    int32_t mono_ret;    // the phase phase 48 returns to
};
CANDLE_ANIME_STATE* CandleAnimeGetState();

// The candle as furniture 43 (label 2) with its event 1779.
namespace CandleFurn {
void ShowCur();
void HideCur();
void Reset(int n);
void SetCur(int on);
void SetVisible(int which, int on);
void SetEvent(int event, int on);
int GetEvent();
int FindRow(int flag);
int GetArea(int row);
int GetLabel(int row);
int GetWord8(int row);
}  // namespace CandleFurn

// Phase 48: the switch of the monochrome mode between a fade out and in.
int init_Story_CandleMono();
int one_Story_CandleMono();
int end_Story_CandleMono();
