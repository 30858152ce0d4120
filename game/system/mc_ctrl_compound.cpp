// The compound card machines: chains of the simple ones. Each step of a chain
// runs in a frame of its own; a step's failure ends the chain with its code.
#include "game/system/mc_ctrl.h"

#include "game/system/mc_ctrl_internal.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"

#include <cstdio>
#include <cstring>

namespace {

// A save goes to a new file which takes the old one's place only when it is
// closed after a whole write, so the old save stays until the new one is
// complete. (Opening the existing file for writing would change it in place.)
constexpr int kModeRead = SCE_MC_RDONLY;
constexpr int kModeCreate = SCE_MC_CREAT | SCE_MC_RDWR;

void CopyName(char (&destination)[MC_NAME_MAX], const char* name) {
    std::snprintf(destination, sizeof destination, "%s", name ? name : "");
}

// Open, read or write, close.
struct McTransfer {
    enum : uint8_t { kOpen, kMove, kClose, kCloseAfterFailure } state;
    bool write;
    void* buffer;
    int32_t size;
    int32_t fd;
    int32_t error;
};

// The three transfers keep their own state but drive the same open, read, write and close
// machines, so only one of them can be under way at a time.
McTransfer file_load, file_save, make_new_file;

// The name is copied by the open machine, but the data is not: buffer must stay valid until Main
// returns something other than 0. The const is cast away because one pointer serves both
// directions; a write only reads through it.
void TransferInit(McTransfer& t, int port, int slot, const char* name, const void* buffer, int size, bool write,
                  int mode) {
    t = McTransfer{McTransfer::kOpen, write, const_cast<void*>(buffer), size, -1, 0};
    MemoryCardFileOpenInit(port, slot, name, mode);
}

// Each call steps the simple machine of the current state. When that one is done, the next is
// armed and 0 is returned, so its first library call is made in the next frame.
int TransferMain(McTransfer& t) {
    switch (t.state) {
        case McTransfer::kOpen: {
            const int r = MemoryCardFileOpenMain(&t.fd);
            if (r <= 0) return r;
            if (t.write)
                MemoryCardFileWriteInit(t.fd, t.buffer, t.size);
            else
                MemoryCardFileReadInit(t.fd, t.buffer, t.size);
            t.state = McTransfer::kMove;
            return 0;
        }
        case McTransfer::kMove: {
            const int r = t.write ? MemoryCardFileWriteMain() : MemoryCardFileReadMain();
            if (r == 0) return 0;
            if (r < 0) {
                // The read or write machine closes the file itself after a short read or when its
                // retries run out, and a second close would then use a dead descriptor. A short
                // read thus returns -3 here at once, while a -5 from the library still leaves the
                // file open and goes on to the close below.
                if (t.write ? McFileWriteClosedFile() : McFileReadClosedFile()) return r;
                // Never leave a descriptor open behind a failure.
                t.error = r;
                MemoryCardFileCloseInit(t.fd);
                t.state = McTransfer::kCloseAfterFailure;
                return 0;
            }
            MemoryCardFileCloseInit(t.fd);
            t.state = McTransfer::kClose;
            return 0;
        }
        case McTransfer::kClose:
            // A failed close fails the whole transfer, even when all the data was written.
            return MemoryCardFileCloseMain();
        case McTransfer::kCloseAfterFailure:
            // The close only has to end, well or badly; the code reported is that of the read or
            // write that failed first.
            return MemoryCardFileCloseMain() == 0 ? 0 : t.error;
    }
    return -20;
}

struct McCheck {
    uint8_t state;
    int32_t port, slot;
    char name[MC_NAME_MAX];
} check;

struct McMake {
    uint8_t state;
    int32_t port, slot, kind;
    uint8_t* buffer;
    int32_t buffer_size;
    int32_t index;
} new_make, all_file_make;

struct McIcon {
    uint8_t state;
    int32_t port, slot, kind, index, size;
} icon;

// Lives outside the functions because the write machine holds a pointer to the record for several
// frames.
struct McIconSys {
    uint8_t record[MC_ICON_SYS_SIZE];
} icon_sys;

struct McDelete {
    uint8_t state;
    int32_t port, slot, kind, index;
} all_file_del, dir_del;

// Starts making data file index of the kind: a file never written.
bool StartDataFile(McMake& m) {
    // The last four bytes of a data file hold its checksum, so a size below 4 is refused, as is
    // one larger than the caller's buffer.
    const int size = GetMemoryCardDataSize(m.kind, m.index);
    if (!m.buffer || size < 4 || size > m.buffer_size) return false;
    // One buffer serves the data files in turn. It may be cleared here because the file before has
    // been written and closed by the time the next one starts.
    std::memset(m.buffer, 0, static_cast<size_t>(size));
    SetMemoryCardDataCheckSum(m.buffer + size - 4, -1);
    char path[MC_NAME_MAX];
    MemoryCardSetFilePath(path, m.kind, m.index);
    MemoryCardMakeNewFileInit(m.port, m.slot, path, m.buffer, size);
    return true;
}

void StartDelete(const McDelete& d) {
    // The path has room for both names and the two slashes. An index past the listing would give
    // an empty entry name and so a path to the directory itself, which is why the caller checks
    // the index first.
    char dir[MC_NAME_MAX], entry[48], path[MC_NAME_MAX + 48 + 2];
    MemoryCardSetDirName(dir, d.kind);
    GetMemoryCardCheckDirEntryName(entry, d.index);
    std::snprintf(path, sizeof path, "/%s/%s", dir, entry);
    MemoryCardFileDelInit(d.port, d.slot, path);
}

}  // namespace

void MemoryCardCheckInit(int port, int slot, const char* name) {
    check = McCheck{0, port, slot, {}};
    CopyName(check.name, name);
    MemoryCardGetCardInfoInit(port, slot);
}

int MemoryCardCheckMain(void) {
    if (check.state == 0) {
        const int r = MemoryCardGetCardInfoMain();
        // A changed card (-1) goes on to the listing just as a good answer does; the other
        // negative codes end the check here.
        if (r == 0 || (r < 0 && r != -1)) return r;
        MemoryCardGetDirInfoInit(check.port, check.slot, check.name);
        check.state = 1;
        return 0;
    }
    return MemoryCardGetDirInfoMain();
}

void MemoryCardFileLoadInit(int port, int slot, const char* name, void* buffer, int size) {
    TransferInit(file_load, port, slot, name, buffer, size, false, kModeRead);
}
int MemoryCardFileLoadMain(void) { return TransferMain(file_load); }

void MemoryCardFileSaveInit(int port, int slot, const char* name, const void* data, int size) {
    TransferInit(file_save, port, slot, name, data, size, true, kModeCreate);
}
int MemoryCardFileSaveMain(void) { return TransferMain(file_save); }

void MemoryCardMakeNewFileInit(int port, int slot, const char* name, const void* data, int size) {
    TransferInit(make_new_file, port, slot, name, data, size, true, kModeCreate);
}
int MemoryCardMakeNewFileMain(void) { return TransferMain(make_new_file); }

// The directory has to exist before a file can be put in it, so the file chain is armed only once
// the directory machine has returned 1.
void MemoryCardNewMakeInit(int port, int slot, int kind, void* buffer, int buffer_size) {
    new_make = McMake{0, port, slot, kind, static_cast<uint8_t*>(buffer), buffer_size, 0};
    char dir[MC_NAME_MAX];
    MemoryCardSetDirName(dir, kind);
    MemoryCardMakeNewDirInit(port, slot, dir);
}

int MemoryCardNewMakeMain(void) {
    if (new_make.state == 0) {
        const int r = MemoryCardMakeNewDirMain();
        if (r <= 0) return r;
        MemoryCardAllFileMakeInit(new_make.port, new_make.slot, new_make.kind, new_make.buffer,
                                  new_make.buffer_size);
        new_make.state = 1;
        return 0;
    }
    return MemoryCardAllFileMakeMain();
}

void MemoryCardAllFileMakeInit(int port, int slot, int kind, void* buffer, int buffer_size) {
    all_file_make = McMake{0, port, slot, kind, static_cast<uint8_t*>(buffer), buffer_size, 0};
    // Init cannot return a failure, so it sets state 3, for which Main has no case, and the first
    // Main call answers -20.
    if (!StartDataFile(all_file_make)) all_file_make.state = 3;
}

int MemoryCardAllFileMakeMain(void) {
    McMake& m = all_file_make;
    switch (m.state) {
        case 0: {
            const int r = MemoryCardMakeNewFileMain();
            if (r <= 0) return r;
            // State 0 repeats for each data file. With three files, index goes from 0 to 1 and 2,
            // each time arming a new transfer, and at 3 the chain moves on to the icon.
            if (++m.index < GetMemoryCardDataFileNum(m.kind)) {
                if (!StartDataFile(m)) return -20;
                return 0;
            }
            MemoryCardIconInit(m.port, m.slot, m.kind, 0);
            m.state = 1;
            return 0;
        }
        case 1: {
            const int r = MemoryCardIconMain();
            if (r <= 0) return r;
            MemoryCardIconSysInit(m.port, m.slot, m.kind);
            m.state = 2;
            return 0;
        }
        case 2:
            return MemoryCardIconSysMain();
    }
    return -20;
}

// Only records the arguments; the buffer is taken and the load requested by the first Main call.
void MemoryCardIconInit(int port, int slot, int kind, int index) {
    icon = McIcon{0, port, slot, kind, index, 0};
}

int MemoryCardIconMain(void) {
    switch (icon.state) {
        case 0:
            // icon_data_addr is the only pointer to the buffer, so one left over from an earlier
            // run is freed before it is overwritten.
            LiberateMemoryCardIconDataMem();
            icon.size = GetIconDataSize(icon.kind, icon.index);
            icon_data_addr = GetDataMemoryArea(icon.size);
            // The null test comes first, so no load is ever queued without a buffer. Freeing is
            // harmless when there was none, as a null pointer is skipped.
            if (!icon_data_addr || MemoryCardDataLoadReq(icon_data_addr, GetIconDataLabel(icon.kind, icon.index)) < 0) {
                LiberateMemoryCardIconDataMem();
                return -20;
            }
            icon.state = 1;
            return 0;
        case 1: {
            // Waits for the whole load queue to empty, so other loads queued meanwhile delay the
            // icon too.
            if (!MemoryCardDataLoadWait()) return 0;
            char path[MC_NAME_MAX];
            MemoryCardSetIconFilePath(path, icon.kind, icon.index);
            MemoryCardMakeNewFileInit(icon.port, icon.slot, path, icon_data_addr, icon.size);
            icon.state = 2;
            return 0;
        }
        case 2: {
            const int r = MemoryCardMakeNewFileMain();
            // The write machine reads from this buffer in every frame until it ends, so it is
            // freed only on success or failure, not while r is 0.
            if (r != 0) LiberateMemoryCardIconDataMem();
            return r;
        }
    }
    return -20;
}

void MemoryCardIconSysInit(int port, int slot, int kind) {
    MemoryCardSetIconSysData(icon_sys.record, kind);
    char path[MC_NAME_MAX];
    MemoryCardSetIconSysPath(path, kind);
    MemoryCardMakeNewFileInit(port, slot, path, icon_sys.record, MC_ICON_SYS_SIZE);
}

int MemoryCardIconSysMain(void) { return MemoryCardMakeNewFileMain(); }

// A kind with no data files starts in state 3, for which Main has no case: Main then answers -20
// and nothing is deleted. Otherwise deleting begins at entry 2.
void MemoryCardAllFileDelInit(int port, int slot, int kind) {
    // Only the kinds' own directories are ever emptied, never the card.
    all_file_del = McDelete{static_cast<uint8_t>(GetMemoryCardDataFileNum(kind) ? 0 : 3), port, slot, kind, 2};
    char search[MC_NAME_MAX];
    MemoryCardMakeSearchDirPath(search, kind);
    MemoryCardGetDirInfoInit(port, slot, search);
}

int MemoryCardAllFileDelMain(void) {
    McDelete& d = all_file_del;
    switch (d.state) {
        case 0: {
            const int r = MemoryCardGetDirInfoMain();
            if (r <= 0) return r;
            d.state = 1;
            return 0;
        }
        case 1:
            // The listing is read once and not refreshed, so the indexes hold while files
            // disappear from the card. With a count of 5, entries 2, 3 and 4 are deleted and index
            // 5 ends the run. A count of 2 or less is done at once.
            if (d.index >= GetMemoryCardCheckDirFileNum()) return 1;
            StartDelete(d);
            d.state = 2;
            return 0;
        case 2: {
            const int r = MemoryCardFileDelMain();
            // A file that is already gone counts as deleted in the delete machine, so it does not
            // stop the run.
            if (r <= 0) return r;
            ++d.index;
            d.state = 1;
            return 0;
        }
    }
    return -20;
}

void MemoryCardDirDelInit(int port, int slot, int kind) {
    dir_del = McDelete{0, port, slot, kind, 0};
    MemoryCardAllFileDelInit(port, slot, kind);
}

// The directory comes last because the library refuses to delete one that still has files in it
// (-6). Both steps use the same delete machine, which is free again once the file run has returned
// 1.
int MemoryCardDirDelMain(void) {
    if (dir_del.state == 0) {
        const int r = MemoryCardAllFileDelMain();
        if (r <= 0) return r;
        char dir[MC_NAME_MAX];
        MemoryCardSetDirName(dir, dir_del.kind);
        MemoryCardFileDelInit(dir_del.port, dir_del.slot, dir);
        dir_del.state = 1;
        return 0;
    }
    return MemoryCardFileDelMain();
}
