// Feeds arbitrary bytes to the event system as its script file: the file
// check first, and a file it takes is then played: the root armed, frames of
// the event system with the answers of the modules around it (ghosts, the
// character, items, rooms...) drawn from the input, the wait flag switched
// on and off, positions turned into offsets and back as for a save and a
// load, and the ladder list asked about numbers. Nothing may be read or
// written outside the file.
//
// The target compiles the event units, the pack reader and the math helpers
// (include paths: the checkout); everything else they call is replaced in
// event_script_edges.cpp. Seeds: fuzz/corpus/event_script_fuzz/, written by
// fuzz/corpus/make_event_seeds.py. Run with -max_len=65536.
#include <cstddef>
#include <cstdint>

#include "game/ingame/ev_file_internal.h"
#include "game/ingame/ev_ladder.h"
#include "game/ingame/ev_main.h"

// The answers of the neighbouring modules (event_script_edges.cpp).
void EventFuzzAnswersFrom(const uint8_t* data, size_t size);
int EventFuzzAnswer();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EventRelease();
    EventInit();
    EventFuzzAnswersFrom(data, size);
    GetLadderList()->Set(data, uint32_t(size));
    GetLadderList()->GetData(short(EventFuzzAnswer()));
    if (!EvDataSet(data, uint32_t(size))) return 0;
    EventOpenConditionClear();
    for (int frame = 0; frame < 48; ++frame) {
        SetEventWaitFlg(uint8_t(EventFuzzAnswer() & 1));
        EventMain();
        if (frame == 16) {
            EventEnd();
            EventAfterSave();
        }
        if (frame == 32) {
            EventEnd();
            EventAfterLoad();
        }
    }
    EventRelease();
    return 0;
}
