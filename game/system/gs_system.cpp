// Graphics start-up, the video mode, the vblank semaphore and the end of
// every frame. The console display registers and draw environments are kept
// as records the game may read; the host renderer draws from its own calls.
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/gamemain.h"
#include "game/system/packet_buf_mgr.h"
#include "game/system/sys_wrk.h"
#include "ps2/eekernel.h"
#include "ps2/hwreg.h"
#include "ps2/libdev.h"
#include "ps2/libdma.h"
#include "ps2/libgraph.h"
#include "ps2/rootcounter.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

#include <atomic>

// Target number of vblanks for one WaitVBlank call. InitVBlank puts it back to 2, so a mode change
// discards a value set through SetVBlankWaitNum.
int32_t SYSTEM_VBLANK_WAIT_NUM = 2;
// A negative value means there is no semaphore: v_callback then signals nothing and WaitVBlank
// falls back to sceGsSyncV.
std::atomic<int> vblank_sema{-1};
// These four point into s_db, are null until InitGraphics has run, and are exchanged by SwapDBuff
// according to frame parity.
sceGsDrawEnv1* pdrawenv1 = nullptr;
sceGsDrawEnv1* pdrawenv1_other = nullptr;
sceGsDrawEnv1* pdrawenv2 = nullptr;
sceGsDrawEnv1* pdrawenv2_other = nullptr;

namespace {

constexpr uint32_t k3dWorkAddress = 0x8E0000;
constexpr int k3dWorkSize = 0x10000;
// 640 x 448 x 4 bytes is 140 pages of 8 KiB.
constexpr int kFramePage0 = 0;
constexpr int kFramePage1 = 140;
constexpr int kZPage = 280;

sceGsDBuffDc s_db;
std::atomic<uint64_t> s_vblanks{0};

int v_callback(int) {
    s_vblanks.fetch_add(1, std::memory_order_relaxed);
    const int sema = vblank_sema.load();
    if (sema >= 0) Vantor_iSignalSema(sema);
    return 0;
}

void ResetDevices() {
    sceDmaReset(1);
    sceGsResetPath();
    Vantor_sceDevVif0Reset();
    Vantor_sceDevVu0Reset();
}

void SetDmaNotify() {
    sceDmaEnv env{};
    sceDmaGetEnv(&env);
    env.notify = 4;
    sceDmaPutEnv(&env);
}

// The frame register of a draw environment: frame-buffer page, width 10
// (640 pixels), 32-bit colour.
uint64_t FrameRegister(int page) { return uint64_t(page) | (uint64_t(10) << 16); }

}  // namespace

namespace VantorGameMainTest {
uint64_t VBlankCount(void) { return s_vblanks.load(std::memory_order_relaxed); }
}  // namespace VantorGameMainTest

void SetGsResetGraph(int mode, int interlace) {
    sceGsResetGraph(0, short(interlace), short(mode), SCE_GS_FRAME);
}

void SetPCRTC(int frame, int mode) {
    // Read circuit 1 on, alpha from the register; the display buffer page of
    // this frame, 640 pixels wide.
    g_pcport_REG_GS_PMODE = 0x66;
    g_pcport_REG_GS_SMODE2 = mode == VIDEO_MODE_480P ? 0 : 1;
    g_pcport_REG_GS_DISPFB1 = uint64_t((frame & 1) ? kFramePage1 : kFramePage0) | (uint64_t(10) << 9);
    g_pcport_REG_GS_DISPFB2 = g_pcport_REG_GS_DISPFB1;
}

void SetDisplayPos(int mode) {
    int x, y;
    // An unknown mode returns before any write and leaves the last position in force.
    switch (mode) {
        case VIDEO_MODE_PAL: x = 656; y = 104; break;
        case VIDEO_MODE_480P: x = 310; y = 57; break;
        case VIDEO_MODE_NTSC: x = 636; y = 50; break;
        default: return;
    }
    // Width and height are stored less one: 2559 is 640 * 4 - 1 and 447 is 448 - 1. Both entries
    // of s_db get the same value, so a buffer swap does not move the picture.
    const uint64_t display = uint64_t(x) | (uint64_t(y) << 12) | (uint64_t(2559) << 32) | (uint64_t(447) << 44);
    s_db.disp[0].display = s_db.disp[1].display = display;
    g_pcport_REG_GS_DISPLAY1 = g_pcport_REG_GS_DISPLAY2 = display;
}

void SetFrameBuffer(void) {
    // The library defaults go in first, since the lines below override their page, depth and
    // scissor fields.
    sceGsSetDefDBuffDc(&s_db, SCE_GS_PSMCT32, 640, 448, 2, SCE_GS_PSMZ16S, 1);
    s_db.draw01.frame1 = s_db.draw02.frame1 = FrameRegister(kFramePage0);
    s_db.draw11.frame1 = s_db.draw12.frame1 = FrameRegister(kFramePage1);
    const uint64_t zbuf = uint64_t(kZPage) | (uint64_t(SCE_GS_PSMZ16S & 0xF) << 24);
    s_db.draw01.zbuf1 = s_db.draw02.zbuf1 = s_db.draw11.zbuf1 = s_db.draw12.zbuf1 = zbuf;
    const uint64_t scissor = uint64_t(639) << 16 | uint64_t(447) << 48;
    s_db.draw01.scissor1 = s_db.draw02.scissor1 = s_db.draw11.scissor1 = s_db.draw12.scissor1 = scissor;
    s_db.disp[0].dispfb = uint64_t(kFramePage0) | (uint64_t(10) << 9);
    s_db.disp[1].dispfb = uint64_t(kFramePage1) | (uint64_t(10) << 9);
}

void InitGraphics(void) {
    ResetDevices();
    GetSysWrk()->video_mode = VIDEO_MODE_480P;
    SetGsResetGraph(VIDEO_MODE_480P, SCE_GS_NOINTERLACE);
    SetDmaNotify();
    SetFrameBuffer();
    // Must come after SetFrameBuffer, whose defaults also fill the display fields that this sets.
    SetDisplayPos(VIDEO_MODE_480P);
    Vantor_FlushCache(0);
    sceGsSyncV(0);
    sceGsPutDrawEnv(&s_db.giftag0);
    sceGsPutDrawEnv(&s_db.giftag1);
    pdrawenv1 = &s_db.draw01;
    pdrawenv2 = &s_db.draw02;
    pdrawenv1_other = &s_db.draw11;
    pdrawenv2_other = &s_db.draw12;
    InitGsRegCache();
    gra3dInit(Vantor_GetHostPointer(k3dWorkAddress), k3dWorkSize);
}

void SystemSetVCallback(void) { sceGsSyncVCallback(v_callback); }

void InitVBlank(void) {
    SYSTEM_VBLANK_WAIT_NUM = 2;
    EeSemaParam param{};
    param.initCount = 0;
    // With a ceiling this high, vblanks missed by a late frame pile up as counts, which WaitVBlank
    // drains to learn how many passed.
    param.maxCount = 0x7FFFFFFF;
    vblank_sema = Vantor_CreateSema(&param);
    // A failed creation leaves the handle negative; start-up goes on, with WaitVBlank pacing
    // through sceGsSyncV.
    if (vblank_sema < 0) Vantor_LogPrintf("***ERR!! vblank semaphore not created\n");
    SystemSetVCallback();
}

// The buffers stay 640 x 448 in every mode, so the graph mode, display position and vblank hookup
// are redone but SetFrameBuffer is not. Asking for the current mode does nothing.
void ChangeVideoMode(int mode) {
    SYS_WRK* sys = GetSysWrk();
    if (mode == sys->video_mode) return;
    for (int i = 0; i < 10; ++i) WaitVBlank();
    sys->video_mode = uint8_t(mode);
    sceDmaReset(1);
    Vantor_sceDevVif0Reset();
    Vantor_sceDevVu0Reset();
    SetGsResetGraph(mode, mode == VIDEO_MODE_480P ? SCE_GS_NOINTERLACE : SCE_GS_INTERLACE);
    SetDmaNotify();
    SetDisplayPos(mode);
    // The old semaphore goes before its replacement is made: the kernel has
    // 128 of them, and every switch would otherwise use one up. Once the
    // callback is replaced it is not running, so it signals it no more.
    sceGsSyncVCallback(nullptr);
    // The exchange clears the shared handle before the deletion, so a later load cannot pick up a
    // deleted semaphore.
    const int old = vblank_sema.exchange(-1);
    if (old >= 0) Vantor_DeleteSema(old);
    InitVBlank();
    for (int i = 0; i < 10; ++i) WaitVBlank();
}

void SetVBlankWaitNum(int n) { SYSTEM_VBLANK_WAIT_NUM = n; }

// Paces the game against the previous call: signals already queued count as time spent, and only
// the rest of the target is waited for.
void WaitVBlank(void) {
    sceGsSyncPath(0, 0);
    const int sema = vblank_sema.load();
    int elapsed = 0;
    while (sema >= 0 && Vantor_PollSema(sema) == 0) ++elapsed;
    const int target = Vantor_ResolveVBlankWait(SYSTEM_VBLANK_WAIT_NUM);
    const uint64_t begun = Vantor_ProfilerNow();
    // With a target of 2, elapsed 0 gives two waits and elapsed 1 gives one; elapsed 5 also gives
    // one, so a late frame still lines up with a fresh vblank.
    const int waits = target - elapsed > 1 ? target - elapsed : 1;
    if (sema >= 0) {
        for (int i = 0; i < waits; ++i) Vantor_WaitSema(sema);
    } else {
        for (int i = 0; i < waits; ++i) sceGsSyncV(0);
    }
    Vantor_ProfilerRecordVblankPacing(Vantor_ProfilerNow() - begun, elapsed, waits, target);
    Vantor_Rcnt0Write(0);
    Vantor_Rcnt1Write(0);
}

// The low bit of frame_count picks the side: frame 6 takes draw01 and draw02, frame 7 takes draw11
// and draw12, and the remaining pair goes to the _other pointers.
void SwapDBuff(void) {
    const int frame = GetSysWrk()->frame_count;
    sceGsSwapDBuffDc(&s_db, frame & 1);
    SetPCRTC(frame, GetSysWrk()->video_mode);
    if ((frame & 1) == 0) {
        pdrawenv1 = &s_db.draw01;
        pdrawenv2 = &s_db.draw02;
        pdrawenv1_other = &s_db.draw11;
        pdrawenv2_other = &s_db.draw12;
    } else {
        pdrawenv1 = &s_db.draw11;
        pdrawenv2 = &s_db.draw12;
        pdrawenv1_other = &s_db.draw01;
        pdrawenv2_other = &s_db.draw02;
    }
}

void SendDMAMain(void) {
    ResetStalledVif1();
    WaitVBlank();
    // The count must rise before SwapDBuff, which reads it to choose the buffers ahead of the
    // packet kick.
    GetSysWrk()->frame_count += 1;
    SwapDBuff();
    GetPacketBufMgr()->Kick();
    Vantor_RendererEndFrame();
}
