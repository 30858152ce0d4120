// One ghost's frame of the action and blink scripts: 16 active ghosts loop a
// script of register, timer, flag and message jobs, a fade and a one-frame
// wait, with the sway blink script. An item is one ghost's EneAlgCtrl and
// EneBlinkCtrl. Target: 1,000,000 items a second.
#include <benchmark/benchmark.h>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"

namespace {

void ene_alg_frame(benchmark::State& state) {
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    TestEne::AlgAsm a;
    a.Script(0, 0, 0).Label("blink").U8(5).U8(0).U8(1).U8(1).To("blink");
    a.Script(0, 0, 1).Label("loop");
    a.U8(0x2B).U8(0).U8(1).U8(0x05).U16(10).U8(0x14).U8(1).U8(0x23).U8(255).U8(0).U8(1);
    a.U8(0x0E).U16(2).U8(0x14).U8(0).U8(0x01).U8(0).U8(0x00).To("loop");
    a.Install();
    TestEne::Record rec(0);
    EnemyWrkClear();
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ENE_WRK& w = TestEne::PlaceGhost(i, rec, i);
        w.alpha_fac = 128;
        w.blink_prm[1] = 64, w.blink_prm[2] = 32, w.blink_prm[3] = 6;
        EneBlinkSet(&w);
        EneActSet(&w, 1);
    }
    for (auto _ : state) {
        for (ENE_WRK& w : ene_wrk) {
            EneAlgCtrl(&w);
            EneBlinkCtrl(&w);
        }
        benchmark::DoNotOptimize(ene_wrk[0].alg.reg[0]);
    }
    if (ene_wrk[0].alg.wait == 0.0f) state.SkipWithError("the script halted");
    state.SetItemsProcessed(state.iterations() * ENE_WRK_MAX);
    EnemyWrkClear();
}
BENCHMARK(ene_alg_frame);

}  // namespace
