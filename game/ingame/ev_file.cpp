// The event script file: its seven tables of offsets, the streams and lists
// they point to, the check of a whole file before use, and the arc test of
// facings.
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_file_internal.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "vantor/vantor_log.h"

namespace {

constexpr uint32_t kEvFileHeader = 7 * 4;
constexpr uint32_t kEvListEnd = 0xFFFFFFFFu;
constexpr float kEvPi = 3.14159265358979f;

// What a missing stream or list reads as.
const uint8_t kEvEmpty[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// The file is used in place and not copied, so the caller's buffer must stay until EvDataForget or
// the next EvDataSet.
const uint8_t* ev_file_data = nullptr;
uint32_t ev_file_size = 0;

uint32_t EvFileU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The length of the record at `at`, 0 when it does not lie whole in the
// file or its code is unknown. Scripts count an IF_'s inline condition.
uint32_t EvFileRecordLength(const uint8_t* data, uint32_t size, uint32_t at, bool script) {
    // The caller has already checked that at lies inside the file.
    const uint8_t code = data[at];
    uint32_t length;
    if (script) {
        if (code >= EV_CMD_NUM) return 0;
        length = uint32_t(ev_exe_wrk[code].length);
        if (code == EV_CMD_IF || code == EV_CMD_ELSEIF) {
            // The condition's code byte must lie in the file before it is read. An IF_ of 4 bytes
            // at 100 with a condition of 3 has that code at 104 and the next record at 107.
            if (uint64_t(at) + length >= size) return 0;
            const uint8_t cond = data[at + length];
            if (cond >= EV_COND_NUM) return 0;
            length += uint32_t(EvCondGetSize(cond));
        }
    } else {
        if (code >= EV_COND_NUM) return 0;
        length = uint32_t(EvCondGetSize(code));
    }
    // The sum is 64-bit so that a large offset cannot wrap round and pass.
    return uint64_t(at) + length <= size ? length : 0;
}

// Walks the stream at `at` to its end byte; false with the reason when it
// leaves the file or meets an unknown code. `target`, when inside the walk,
// is reported through `hit` when a record (or the end byte) starts there.
bool EvFileWalk(const uint8_t* data, uint32_t size, uint32_t at, bool script, uint32_t target, bool* hit,
                const char** why) {
    for (;;) {
        if (at >= size) {
            *why = "a stream runs past the end of the file";
            return false;
        }
        // Tested before the end byte, so a position on the end byte counts; one inside a record is
        // stepped over and gives no hit.
        if (at == target) *hit = true;
        if (data[at] == 0xFF) return true;
        const uint32_t length = EvFileRecordLength(data, size, at, script);
        // Stopping on 0 also makes at grow on each pass, so the walk comes to an end.
        if (length == 0) {
            *why = script ? "a script holds an unknown command or a cut record"
                          : "a condition stream holds an unknown code or a cut record";
            return false;
        }
        at += length;
    }
}

bool EvFileListOk(const uint8_t* data, uint32_t size, uint32_t at, const char** why) {
    // Reads up to one word more than EV_SUB_MAX, so a full list still has room for its end mark.
    for (int n = 0; n <= EV_SUB_MAX; ++n, at += 4) {
        if (uint64_t(at) + 4 > size) {
            *why = "a list runs past the end of the file";
            return false;
        }
        const uint32_t v = EvFileU32(data + at);
        if (v == kEvListEnd) return true;
        if (v >= uint32_t(EV_NUM)) {
            *why = "a list names an event outside 0..1780";
            return false;
        }
    }
    *why = "a list holds more than 50 events";
    return false;
}

bool EvFileCheckAll(const uint8_t* data, uint32_t size, const char** why) {
    if (data == nullptr || size < kEvFileHeader) {
        *why = "the header is cut short";
        return false;
    }
    if (size > EV_DATA_MAX) {
        *why = "the file does not fit below the event camera paths";
        return false;
    }
    for (int kind = EV_KIND_OPEN; kind <= EV_KIND_SUB; ++kind) {
        const uint32_t table = EvFileU32(data + 4 * kind);
        if (uint64_t(table) + 4ull * EV_NUM > size) {
            *why = "a table lies outside the file";
            return false;
        }
        for (int e = 0; e < EV_NUM; ++e) {
            // The table's own offset and the offsets in it both count from the start of the file.
            const uint32_t at = EvFileU32(data + table + 4 * e);
            // The whole check looks for no position: the target UINT32_MAX cannot match, as the
            // walk first requires at to be below size.
            bool hit = false;
            const bool ok = kind >= EV_KIND_PARENT
                                ? EvFileListOk(data, size, at, why)
                                : EvFileWalk(data, size, at, kind != EV_KIND_OPEN && kind != EV_KIND_CLOSE,
                                             UINT32_MAX, &hit, why);
            if (!ok) return false;
        }
    }
    return true;
}

}  // namespace

int EvDataCheck(const uint8_t* data, uint32_t size) {
    const char* why = "";
    if (EvFileCheckAll(data, size, &why)) return 1;
    Vantor_LogPrintf("***ERR!! event script file refused (%u bytes): %s\n", size, why);
    return 0;
}

int EvDataSet(const uint8_t* data, uint32_t size) {
    // Cleared before the check, so a refused file leaves no data and not the earlier file.
    ev_file_data = nullptr;
    ev_file_size = 0;
    if (!EvDataCheck(data, size)) return 0;
    ev_file_data = data;
    ev_file_size = size;
    return 1;
}

void EvDataForget() {
    ev_file_data = nullptr;
    ev_file_size = 0;
}

int EvDataIsValid() { return ev_file_data != nullptr; }

const uint8_t* EvGetTblAddr(int kind) {
    // The substitute suits both kinds of reader: its first byte ends a stream and its four bytes
    // together end a list, so callers need no null check.
    if (ev_file_data == nullptr || kind < EV_KIND_OPEN || kind > EV_KIND_SUB) return kEvEmpty;
    return ev_file_data + EvFileU32(ev_file_data + 4 * kind);
}

const uint8_t* EvGetExeAddr(int kind, int e) {
    if (ev_file_data == nullptr || kind < EV_KIND_OPEN || kind > EV_KIND_SUB || e < 0 || e >= EV_NUM)
        return kEvEmpty;
    // Neither offset is checked here; EvDataSet took the file only after every table and entry had
    // passed.
    return ev_file_data + EvFileU32(EvGetTblAddr(kind) + 4 * e);
}

int EvStreamHasPos(int kind, int e, const uint8_t* at) {
    if (ev_file_data == nullptr || kind < EV_KIND_OPEN || kind > EV_KIND_END || e < 0 || e >= EV_NUM) return 0;
    // Bounds the pointer first, so that its distance from the file start fits the 32-bit target
    // below.
    if (at < ev_file_data || at >= ev_file_data + ev_file_size) return 0;
    const uint8_t* start = EvGetExeAddr(kind, e);
    bool hit = false;
    const char* why = "";
    const bool script = kind != EV_KIND_OPEN && kind != EV_KIND_CLOSE;
    // The walk stops at this event's end byte, so a position beyond it gives no hit.
    return EvFileWalk(ev_file_data, ev_file_size, uint32_t(start - ev_file_data), script,
                      uint32_t(at - ev_file_data), &hit, &why) &&
                   hit
               ? 1
               : 0;
}

int EvGetParentID(int e) {
    const uint8_t* list = EvGetExeAddr(EV_KIND_PARENT, e);
    int parent = -1;
    for (int n = 0; n < EV_SUB_MAX; ++n, list += 4) {
        const uint32_t v = EvFileU32(list);
        if (v == kEvListEnd) break;
        // A later entry replaces an earlier one: a list of 12 and 40 gives 40, an empty list -1.
        parent = int(v);
    }
    return parent;
}

void EvSetSubId(const uint8_t* list, int out[EV_SUB_MAX]) {
    // Filled first, so entries after the list's end read as -1; out needs room for EV_SUB_MAX
    // values.
    for (int n = 0; n < EV_SUB_MAX; ++n) out[n] = -1;
    for (int n = 0; n < EV_SUB_MAX; ++n, list += 4) {
        const uint32_t v = EvFileU32(list);
        if (v == kEvListEnd) break;
        out[n] = int(v);
    }
}

void EvGetSubId(int e, int out[EV_SUB_MAX]) { EvSetSubId(EvGetExeAddr(EV_KIND_SUB, e), out); }

// The field holds an offset from base, and the caller answers for its range.
const uint8_t* EvBinChangeAddr4(const uint8_t* base, const uint8_t* field) { return base + EvFileU32(field); }

int EvRotInRange(uint16_t centre, uint16_t half_width, int16_t angle) {
    // Turns the angle half way round, giving 0..359 for inputs from -180 to 359.
    const int t = angle < 180 ? angle + 180 : angle - 180;
    int c = centre;
    int w = half_width;
    // Only values above 360 are reduced, so a half width of exactly 360 still counts as the full
    // circle.
    if (c > 360) c %= 360;
    if (w > 360) w %= 360;
    // Below 180 at most one end of the arc can pass 0 or 360, which the tests after this rely on.
    if (w >= 180) return 1;
    const int lo = c - w;
    const int hi = c + w;
    if (lo >= 0 && hi <= 360) return lo <= t && t <= hi;
    // Centre 350 with half width 20 gives 330 to 370; angle -175 becomes t 5 and passes because 5
    // <= 10.
    if (hi > 360) return t >= lo || t <= hi - 360;
    // Centre 10 with half width 20 starts at -10, so t passes from 350 up or up to 30.
    return t >= lo + 360 || t <= hi;
}

float EvGetRot360(int16_t degrees) {
    float r = float(degrees) / 180.0f * kEvPi;
    return RotLimitChk(&r);
}
