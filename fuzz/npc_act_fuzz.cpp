// Takes the input as saved companion script bytes (the first 72) and the
// companion action script file (file 2756, the rest): starts both scripts,
// runs 64 frames, loads the saved bytes back as a loaded game does and runs
// 64 more. No script may hang a frame or read outside the file, whose bytes
// lie in a buffer of exactly their size.
//
// The target compiles only the interpreter; the behaviours, tests and
// services it calls are answered here from the input.
// Seeds: fuzz/corpus/npc_act_fuzz/. Run with -max_len=8192.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/player/n_plyr_camera.h"

namespace {

std::vector<uint8_t> fuzz_file;
PLYR_CAMERA fuzz_record;
const uint8_t* fuzz_answers = nullptr;
size_t fuzz_answer_count = 0, fuzz_answer_at = 0;

int Answer() {
    if (fuzz_answer_count == 0) return 0;
    return fuzz_answers[fuzz_answer_at++ % fuzz_answer_count];
}

}  // namespace

extern "C" {
char* Vantor_GetHostPointer(uint64_t address) {
    if (address == NPC_ACT_ADDRESS && !fuzz_file.empty()) return reinterpret_cast<char*>(fuzz_file.data());
    return nullptr;
}
uint32_t Vantor_Rand(void) { return uint32_t(Answer()) * 0x00808081u; }
int Vantor_LogPrintf(const char*, ...) { return 0; }
}

int GetFileSize(int) { return int(fuzz_file.size()); }
int MapAreaSideGet() { return Answer() & 1; }

PLYR_CAMERA_WRK* GetPlyrCameraWrk(int n) { return n == 0 || n == 1 ? &fuzz_record.wrk[n] : nullptr; }
int PlyrCameraIsDrawn(PLYR_CAMERA_WRK*, int) { return Answer() & 1; }
int PlyrCameraLabelIsPlyrArea(int, int) { return Answer() & 1; }
int PlyrCameraGetLabel84(int, int) { return Answer() % 3; }
int PlyrCameraActSetLabel(PLYR_CAMERA_ACT* act, int8_t) {
    act->label = int8_t(Answer() % 22 - 2);
    return 1;
}
int PlyrCameraQueue0Ready(int) { return Answer() & 1; }
int PlyrCameraGreetCond(PLYR_CAMERA_ACT*) { return Answer() % 3; }
int PlyrCameraReportCheck(PLYR_CAMERA_ACT*) { return Answer() & 1; }
int PlyrCameraChat3Check(PLYR_CAMERA_ACT*) { return Answer() & 1; }
int PlyrCameraReport1Check(PLYR_CAMERA_ACT*) { return Answer() & 1; }
int PlyrCameraChat4Check(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraIdleInit(PLYR_CAMERA_ACT*) {}
void PlyrCameraIdleStep(PLYR_CAMERA_ACT*) {}
void PlyrCameraWatchInit(PLYR_CAMERA_ACT*) {}
void PlyrCameraWatchStep(PLYR_CAMERA_ACT*) {}
void PlyrCameraGreetInit(PLYR_CAMERA_ACT*) {}
int PlyrCameraGreetStep(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraGreetMotInit(PLYR_CAMERA_ACT*) {}
int PlyrCameraGreetMotStep(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraReportInit(PLYR_CAMERA_ACT*) {}
int PlyrCameraReportStep(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraReport1Init(PLYR_CAMERA_ACT*) {}
int PlyrCameraReport1Step(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraChat3Init(PLYR_CAMERA_ACT*) {}
int PlyrCameraChat3Step(PLYR_CAMERA_ACT*) { return Answer() & 1; }
void PlyrCameraChat4Init(PLYR_CAMERA_ACT*) {}
int PlyrCameraChat4Step(PLYR_CAMERA_ACT*) { return Answer() & 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(PLYR_CAMERA_ACT) || size > 8192) return 0;
    const uint8_t* saved = data;
    fuzz_file.assign(data + sizeof(PLYR_CAMERA_ACT), data + size);
    fuzz_answers = data;
    fuzz_answer_count = size;
    fuzz_answer_at = 0;
    PlyrCameraActSetFileSize(-1);
    std::memset(&fuzz_record, 0, sizeof fuzz_record);
    for (int n = 0; n < NPC_NUM; ++n) PlyrCameraActReset(&fuzz_record.wrk[n].act, int8_t(n), 0, int8_t(n));
    for (int frame = 0; frame < 64; ++frame)
        for (PLYR_CAMERA_WRK& w : fuzz_record.wrk) PlyrCameraActStep(&w.act);
    for (PLYR_CAMERA_WRK& w : fuzz_record.wrk) {
        PlyrCameraActPcSave(&w.act);
        std::memcpy(&w.act, saved, sizeof w.act);
        w.act.npc = int8_t(&w - fuzz_record.wrk);
        PlyrCameraActPcLoad(&w.act);
    }
    for (int frame = 0; frame < 64; ++frame)
        for (PLYR_CAMERA_WRK& w : fuzz_record.wrk) PlyrCameraActStep(&w.act);
    return 0;
}
