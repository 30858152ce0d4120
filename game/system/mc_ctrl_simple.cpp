// The simple card machines: each makes one library call, waits for its result
// and reduces it to the machines' codes. A call the library does not take is
// made again next frame, within a few retries.
#include "game/system/mc_ctrl.h"

#include "game/system/mc_ctrl_internal.h"
#include "game/system/mc_path.h"

#include <cstdio>
#include <initializer_list>

namespace {

// The usual path is kIssue, then kWait until the result is in. kDrain leads back to kIssue, and
// kClosing ends the machine with its stored error.
enum : uint8_t { kIssue = 0, kWait = 1, kDrain = 2, kClosing = 3 };

// Four counted refusals are followed by another try; the fifth gives -10.
constexpr int8_t kRetries = 4;

// Registration results that take no retry.
enum : uint8_t {
    kFree100 = 1,   // library not ready: call again next frame
    kFree210 = 2,   // refused at once: call again next frame
    kDrain200 = 4,  // library busy: collect what it holds, then call again
};

struct McSimple {
    uint8_t state;
    int8_t retry;
    int8_t once;
    int32_t port;
    int32_t slot;
    char name[MC_NAME_MAX];
    int32_t mode;
    int32_t fd;
    void* buffer;
    int32_t size;
    int32_t error;  // reported once the file the machine closed is closed
    bool closed;    // the machine closed its file itself
};

struct McCall {
    // Returns 0 when the library has taken the call; any other value goes to Refused.
    int (*issue)(McSimple& m);
    // Returning 0 keeps the machine running, so finish must then have set the state to go on from.
    int (*finish)(McSimple& m, int result);  // the sync result as the machine's result
    uint8_t rules;
    bool owns_file;  // read and write: close the file before reporting -10
};

// One machine for each operation. file_close is shared: the transfers use it, and so do the read
// and write machines when they close their own file.
McSimple card_info, every_frame, dir_info, file_open, file_read, file_write, file_close, file_del, format,
    make_dir;

// Clears closed as well, so that McFileReadClosedFile and McFileWriteClosedFile speak of the
// current run only. Port, slot, name and descriptor are left alone, which lets a machine be armed
// again for the same target.
void Arm(McSimple& m) {
    m.state = kIssue;
    m.retry = kRetries;
    m.once = 0;
    m.error = 0;
    m.closed = false;
}

// The name is copied, so callers may pass a local array. A null name becomes an empty one, and one
// that is too long is cut to fit.
void ArmCard(McSimple& m, int port, int slot, const char* name) {
    Arm(m);
    m.port = port;
    m.slot = slot;
    std::snprintf(m.name, sizeof m.name, "%s", name ? name : "");
}

// Keeps the caller's pointer, not a copy: the buffer must outlive the operation.
void ArmFile(McSimple& m, int fd, const void* buffer, int size) {
    Arm(m);
    m.fd = fd;
    m.buffer = const_cast<void*>(buffer);
    m.size = size;
}

// Closes the machine's file and reports code once it is closed.
int CloseThenReport(McSimple& m, int code) {
    // The code is put aside and 0 returned, so the caller keeps calling Main; Step then runs the
    // close machine in kClosing and hands the code out at the end.
    m.error = code;
    m.closed = true;
    m.state = kClosing;
    MemoryCardFileCloseInit(m.fd);
    return 0;
}

int Refused(McSimple& m, const McCall& call, int r) {
    // Tested before the free refusals, so once the retries are used up even one of those ends the
    // machine. A read or write closes its file first, and -10 follows when that is done.
    if (m.retry <= 0) return call.owns_file ? CloseThenReport(m, -10) : -10;
    // The state stays kIssue, so the call is made again next frame at no cost. Which codes are
    // free depends on the operation: -210 costs a delete nothing but uses up one retry of a read.
    if ((r == -100 && (call.rules & kFree100)) || (r == -210 && (call.rules & kFree210))) return 0;
    if (r == -200 && (call.rules & kDrain200)) {
        m.state = kDrain;
        return 0;
    }
    --m.retry;
    return 0;
}

// Runs at most one library call and one poll for each frame, and returns 0 until finish or an
// error gives the final code.
int Step(McSimple& m, const McCall& call) {
    int result = 0;
    switch (m.state) {
        case kIssue: {
            const int r = call.issue(m);
            if (r != 0) return Refused(m, call, r);
            m.state = kWait;
            // The result is polled in the frame of the call itself, so a quick operation can
            // finish in a single step.
            [[fallthrough]];
        }
        case kWait: {
            const int s = MemoryCardExeEndSync(&result);
            if (s == 1) return call.finish(m, result);
            // -1 means that the library has no call registered, so this one is made again; no
            // retry is used up. 0 means it is still running.
            if (s == -1) m.state = kIssue;
            return 0;
        }
        case kDrain:
            // The result belongs to some earlier call and is dropped. Anything but 0 means the
            // library is idle again.
            if (MemoryCardExeEndSync(&result) != 0) m.state = kIssue;
            return 0;
        case kClosing:
            return MemoryCardFileCloseMain() == 0 ? 0 : m.error;
    }
    return -20;
}

bool OneOf(int r, std::initializer_list<int> codes) {
    for (int c : codes)
        if (r == c) return true;
    return false;
}

// Card information: an unformatted answer is only believed the second time.
int CardInfoFinish(McSimple& m, int result) {
    if (result == -1 || result == -5) return result;
    // An unformatted card shows up either as result -2 or as result 0 with a format of 0. The
    // first such answer sets once and asks again; the second returns -2.
    if (result == -2 || (result == 0 && mc_info.type == 2 && !mc_info.format)) {
        if (m.once) return -2;
        m.once = 1;
        m.state = kIssue;
        return 0;
    }
    if (result != 0 || mc_info.type != 2) return -20;
    // Port and slot are recorded only for a formatted card of type 2, whereas type, free and
    // format are filled in by the library call itself.
    mc_info.port = m.port;
    mc_info.slot = m.slot;
    return 1;
}

int CardInfoIssue(McSimple& m) { return MemoryCardGetCardInfoReq(m.port, m.slot); }

const McCall kCardInfo = {CardInfoIssue, CardInfoFinish, kFree100 | kFree210 | kDrain200, false};

const McCall kEveryFrame = {
    CardInfoIssue,
    [](McSimple& m, int result) {
        const int r = CardInfoFinish(m, result);
        if (r != 1) return r;
        // Arming before the return makes the next call start a new query of the same card. The
        // format returned is not 0 here, because CardInfoFinish has already turned that case away.
        Arm(m);
        return mc_info.format;
    },
    kFree100 | kFree210 | kDrain200, false};

const McCall kDirInfo = {
    [](McSimple& m) { return MemoryCardGetDirInfoReq(m.port, m.slot, m.name); },
    [](McSimple&, int result) {
        if (result >= 0) {
            // The result is the number of entries; it is kept within the table so that loops up to
            // count cannot run past it.
            mc_dir_info.count = static_cast<int16_t>(result < MC_DIR_ENTRY_MAX ? result : MC_DIR_ENTRY_MAX);
            return 1;
        }
        return OneOf(result, {-2, -4, -5, -6}) ? result : -20;
    },
    kFree100 | kFree210 | kDrain200, false};

const McCall kOpen = {
    [](McSimple& m) { return MemoryCardFileOpenReq(m.port, m.slot, m.name, m.mode); },
    [](McSimple& m, int result) {
        if (result >= 0) {
            m.fd = result;
            return 1;
        }
        return OneOf(result, {-2, -3, -4, -5, -7}) ? result : -20;
    },
    kFree100 | kFree210, false};

const McCall kRead = {
    [](McSimple& m) { return MemoryCardFileReadReq(m.fd, m.buffer, m.size); },
    [](McSimple& m, int result) {
        if (result == m.size) return 1;
        // Asking for 4096 bytes and getting 1000 is a failure: the file is closed, then -3 is
        // returned. A negative result leaves the file open, for the caller to close.
        if (result >= 0) return CloseThenReport(m, -3);
        return OneOf(result, {-2, -3, -4, -5}) ? result : -20;
    },
    kFree100 | kDrain200, true};

const McCall kWrite = {
    [](McSimple& m) { return MemoryCardFileWriteReq(m.fd, m.buffer, m.size); },
    [](McSimple&, int result) {
        if (result >= 0) return 1;
        return OneOf(result, {-2, -3, -4, -5, -8}) ? result : -20;
    },
    kFree100 | kDrain200, true};

const McCall kClose = {
    [](McSimple& m) { return MemoryCardFileCloseReq(m.fd); },
    [](McSimple&, int result) {
        if (result == 0) return 1;
        return OneOf(result, {-2, -4, -5}) ? result : -20;
    },
    kFree100, false};

const McCall kDel = {
    [](McSimple& m) { return MemoryCardFileDelReq(m.port, m.slot, m.name); },
    [](McSimple&, int result) {
        // A name that does not exist (-4) counts as deleted, so a delete can be repeated.
        if (result == 0 || result == -4) return 1;
        return OneOf(result, {-2, -5, -6}) ? result : -20;
    },
    kFree100 | kFree210 | kDrain200, false};

const McCall kFormat = {
    [](McSimple& m) { return MemoryCardFormatReq(m.port, m.slot); },
    [](McSimple&, int result) { return result == 0 ? 1 : (result == -5 ? -5 : -20); },
    kFree100, false};

const McCall kMakeDir = {
    [](McSimple& m) { return MemoryCardMakeNewDirReq(m.port, m.slot, m.name); },
    [](McSimple&, int result) { return result == 0 ? 1 : -20; },
    kFree100 | kFree210, false};

}  // namespace

// Holds until the next Init of the same machine, so it has to be asked before another read is
// started.
bool McFileReadClosedFile(void) { return file_read.closed; }
bool McFileWriteClosedFile(void) { return file_write.closed; }

int MemoryCardGetCardInfoReq(int port, int slot) {
    return sceMcGetInfo(port, slot, &mc_info.type, &mc_info.free, &mc_info.format);
}
int MemoryCardGetDirInfoReq(int port, int slot, const char* name) {
    return sceMcGetDir(port, slot, name, 0, MC_DIR_ENTRY_MAX, mc_dir_info.entry);
}
int MemoryCardFileOpenReq(int port, int slot, const char* name, int mode) { return sceMcOpen(port, slot, name, mode); }
int MemoryCardFileReadReq(int descriptor, void* buffer, int size) { return sceMcRead(descriptor, buffer, size); }
int MemoryCardFileWriteReq(int descriptor, const void* data, int size) { return sceMcWrite(descriptor, data, size); }
int MemoryCardFileCloseReq(int descriptor) { return sceMcClose(descriptor); }
int MemoryCardFileDelReq(int port, int slot, const char* name) { return sceMcDelete(port, slot, name); }
int MemoryCardFormatReq(int port, int slot) { return sceMcFormat(port, slot); }
int MemoryCardMakeNewDirReq(int port, int slot, const char* name) { return sceMcMkdir(port, slot, name); }

void MemoryCardGetCardInfoInit(int port, int slot) { ArmCard(card_info, port, slot, nullptr); }
int MemoryCardGetCardInfoMain(void) { return Step(card_info, kCardInfo); }

void MemoryCardCheckEveryFrameInit(int port, int slot) { ArmCard(every_frame, port, slot, nullptr); }
int MemoryCardCheckEveryFrameMain(void) { return Step(every_frame, kEveryFrame); }

void MemoryCardGetDirInfoInit(int port, int slot, const char* name) {
    // Empties the old listing first, so a query that fails leaves a count of 0 and not the entries
    // of another directory.
    MemoryCardDirInfoCtrlInit();
    ArmCard(dir_info, port, slot, name);
}
int MemoryCardGetDirInfoMain(void) { return Step(dir_info, kDirInfo); }

void MemoryCardFileOpenInit(int port, int slot, const char* name, int mode) {
    ArmCard(file_open, port, slot, name);
    file_open.mode = mode;
    file_open.fd = -1;
}
int MemoryCardFileOpenMain(int* descriptor) {
    const int r = Step(file_open, kOpen);
    // Written on every call: the descriptor is -1 until the open has succeeded.
    if (descriptor) *descriptor = file_open.fd;
    return r;
}

void MemoryCardFileReadInit(int descriptor, void* buffer, int size) { ArmFile(file_read, descriptor, buffer, size); }
int MemoryCardFileReadMain(void) { return Step(file_read, kRead); }

void MemoryCardFileWriteInit(int descriptor, const void* data, int size) {
    ArmFile(file_write, descriptor, data, size);
}
int MemoryCardFileWriteMain(void) { return Step(file_write, kWrite); }

void MemoryCardFileCloseInit(int descriptor) { ArmFile(file_close, descriptor, nullptr, 0); }
int MemoryCardFileCloseMain(void) { return Step(file_close, kClose); }

void MemoryCardFileDelInit(int port, int slot, const char* name) { ArmCard(file_del, port, slot, name); }
int MemoryCardFileDelMain(void) { return Step(file_del, kDel); }

void MemoryCardFormatInit(int port, int slot) { ArmCard(format, port, slot, nullptr); }
int MemoryCardFormatMain(void) { return Step(format, kFormat); }

void MemoryCardMakeNewDirInit(int port, int slot, const char* name) { ArmCard(make_dir, port, slot, name); }
int MemoryCardMakeNewDirMain(void) { return Step(make_dir, kMakeDir); }
