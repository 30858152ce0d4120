/*
 * Opens pairs of body and header files as banks and plays the sounds their headers describe. A
 * bank slot points at one body record and one header record; the records count their users, so
 * memory is taken and a load requested only for the first user, and both are undone with the last.
 * Loading is asynchronous: the callbacks set a record's loaded flag, and the calls that read
 * header contents or play a sound refuse until both flags are set. SndBankInitAll must run before
 * the other calls, because the tables live in the caller's work memory.
 */
#include "game/sound/snd_bank.h"

#include "game/common/utility.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_buffer.h"
#include "vantor/vantor_log.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// A file of a bank: the body in sound memory or the header in main memory,
// shared by the slots that open the same file.
struct SND_BANK_FILE {
    std::atomic<int16_t> loaded;  // set by the load queue's thread
    // Number of slots that use this record; 0 marks it free, and Open then may fill it again.
    int16_t count;
    int32_t file;
    uintptr_t place;  // sound-memory address or main-memory pointer
    int32_t size;
};

struct SND_BANK_SLOT {
    // Bit 0 alone decides whether the slot is taken.
    uint32_t used;
    // Made by the first SndBankSet3D on the bank, shared by its 3D sounds that bring no position
    // of their own, and freed by SndBankRelease.
    SND_3D_WRK* source;
    SND_BANK_FILE* body;
    SND_BANK_FILE* header;
};
// SndBankInitAll reports SND_BANK_ONE_WRK_SIZE bytes per slot as taken, so one slot and its two
// records must fit in that. With 8-byte pointers they are 32 + 2 * 24 = 80 bytes, which leaves no
// room for another field.
static_assert(2 * sizeof(SND_BANK_FILE) + sizeof(SND_BANK_SLOT) <= SND_BANK_ONE_WRK_SIZE);

// What tells a body from a header: where its memory comes from and how it
// is loaded and cancelled.
struct FileKind {
    uintptr_t (*take)(uint32_t size);
    void (*give)(uintptr_t place);
    int (*request)(int file, uintptr_t place, SND_BANK_FILE* record);
    int (*cancel)(int file, uintptr_t place);
};

SND_BANK_SLOT* s_slots;
SND_BANK_FILE* s_bodies;
SND_BANK_FILE* s_headers;
int s_count;
int s_priority;

// The functions read s_priority when called, so the priority given to SndBankInitAll applies
// although this table is built earlier. The record travels with the request as the argument its
// load callback gets back.
const FileKind kBody = {
    [](uint32_t size) { return uintptr_t(GetSPUMemory(size)); },
    [](uintptr_t place) { ReleaseSPUMemory(uint32_t(place)); },
    [](int file, uintptr_t place, SND_BANK_FILE* r) {
        return FileLoadReqSPU(file, uint32_t(place), s_priority, intrSndBankFileBD, r);
    },
    [](int file, uintptr_t place) { return FileLoadCancelSPU2(file, uint32_t(place), intr_LoadCancelBDFunc, nullptr); },
};

const FileKind kHeader = {
    [](uint32_t size) { return reinterpret_cast<uintptr_t>(ee_iopMalloc(int(size))); },
    [](uintptr_t place) { ee_iopFree(reinterpret_cast<void*>(place)); },
    [](int file, uintptr_t place, SND_BANK_FILE* r) {
        return FileLoadReqEE(file, reinterpret_cast<void*>(place), s_priority, intrSndBankFileHXD, r);
    },
    [](int file, uintptr_t place) {
        return FileLoadCancel2(file, reinterpret_cast<void*>(place), intr_LoadCancelHXDFunc, nullptr);
    },
};

SND_BANK_SLOT* Slot(int bank) { return bank >= 0 && bank < s_count && (s_slots[bank].used & 1) ? &s_slots[bank] : nullptr; }

bool Ready(const SND_BANK_SLOT* s) { return s->body->loaded && s->header->loaded; }

const uint8_t* Memory(const SND_BANK_FILE* h) { return reinterpret_cast<const uint8_t*>(h->place); }

// The records the header really holds; 0 when it claims more.
int RecordCount(const SND_BANK_FILE* h) {
    if (!h->place || h->size < HXD_HEADER_BYTES) return 0;
    uint32_t count;
    std::memcpy(&count, Memory(h) + HXD_COUNT_OFFSET, 4);
    // Three records need 32 + 3 * 28 = 116 bytes. The 64-bit product keeps a huge count from
    // wrapping to a small size, and a count that passes is small enough for an int.
    const uint64_t need = HXD_HEADER_BYTES + uint64_t(count) * sizeof(SOUND_INFO);
    return need <= uint64_t(h->size) ? int(count) : 0;
}

SOUND_INFO* Records(const SND_BANK_SLOT* s) {
    return reinterpret_cast<SOUND_INFO*>(s->header->place + HXD_HEADER_BYTES);
}

SOUND_INFO* Record(const SND_BANK_SLOT* s, int sound) {
    // The header bytes mean nothing until the load is done, so readiness is tested before the
    // record count is read from them.
    if (!Ready(s) || sound < 0 || sound >= RecordCount(s->header)) return nullptr;
    return Records(s) + sound;
}

// The sample and its loop and end points lie inside the bank's body.
bool InBody(const SOUND_INFO& r, const SND_BANK_FILE* body) {
    // 64-bit sums cannot overflow on odd header values. In a body of 4096 bytes, a sample at 4000
    // may have an end of 96, which is exactly the end of the body, but not 97.
    const int64_t size = body->size, start = r.start;
    return start >= 0 && start < size && r.loop >= 0 && start + r.loop <= size && r.end >= 0 && start + r.end <= size;
}

void Set(SND_BANK_FILE* f, int16_t count, int32_t file, uintptr_t place, int32_t size) {
    f->loaded = 0;
    f->count = count;
    f->file = file;
    f->place = place;
    f->size = size;
}

void Release(SND_BANK_FILE* f, const FileKind& kind) {
    if (f->count > 1) {
        --f->count;
        return;
    }
    // A load still queued is cancelled; its cancel callback gives the memory back.
    if (f->loaded || kind.cancel(f->file, f->place) != 0) kind.give(f->place);
    Set(f, 0, -1, 0, 0);
}

SND_BANK_FILE* Open(SND_BANK_FILE* table, const FileKind& kind, int file) {
    // A file already open is shared even while its load is still running; the new user waits on
    // the same loaded flag.
    for (int i = 0; i < s_count; ++i)
        if (table[i].count > 0 && table[i].file == file) {
            ++table[i].count;
            return &table[i];
        }
    for (int i = 0; i < s_count; ++i) {
        SND_BANK_FILE* f = &table[i];
        if (f->count != 0) continue;
        const uint32_t size = GetAlignUp(uint32_t(GetFileSize(file)), 6);
        const uintptr_t place = size ? kind.take(size) : 0;
        if (!place) return nullptr;
        // The record is filled before the request, because the callback may set loaded from the
        // other thread at once and a later Set would clear it again.
        Set(f, 1, file, place, int32_t(size));
        if (kind.request(file, place, f) < 0) {
            kind.give(place);
            Set(f, 0, -1, 0, 0);
            return nullptr;
        }
        return f;
    }
    return nullptr;
}

}  // namespace

int SndBankGetOneWrkSize(void) { return SND_BANK_ONE_WRK_SIZE; }

// Lays out all slots, then all body records, then all header records. Work must be aligned for
// pointers and hold SND_BANK_ONE_WRK_SIZE bytes per slot: 4 slots end 320 bytes on. A negative
// slot count is taken as 0.
void* SndBankInitAll(void* work, int slots, int priority) {
    auto* p = static_cast<uint8_t*>(work);
    s_count = slots > 0 ? slots : 0;
    s_priority = priority;
    s_slots = reinterpret_cast<SND_BANK_SLOT*>(p);
    s_bodies = reinterpret_cast<SND_BANK_FILE*>(s_slots + s_count);
    s_headers = s_bodies + s_count;
    for (int i = 0; i < s_count; ++i) {
        new (&s_slots[i]) SND_BANK_SLOT{};
        Set(new (&s_bodies[i]) SND_BANK_FILE{}, 0, -1, 0, 0);
        Set(new (&s_headers[i]) SND_BANK_FILE{}, 0, -1, 0, 0);
    }
    return p + SND_BANK_ONE_WRK_SIZE * s_count;
}

int SndBankGetFreeBankNum(void) {
    int n = 0;
    for (int i = 0; i < s_count; ++i)
        if (!(s_slots[i].used & 1)) ++n;
    return n;
}

int SndBankNew(int body_file, int header_file, int) {
    int bank = -1;
    for (int i = 0; i < s_count && bank < 0; ++i)
        if (!(s_slots[i].used & 1)) bank = i;
    if (bank < 0) return -1;
    SND_BANK_FILE* body = Open(s_bodies, kBody, body_file);
    if (!body) return -1;
    SND_BANK_FILE* header = Open(s_headers, kHeader, header_file);
    if (!header) {
        // Without the header the body is of no use, so its count is dropped again; the slot is
        // written only once both files are open.
        Release(body, kBody);
        return -1;
    }
    s_slots[bank] = SND_BANK_SLOT{1, nullptr, body, header};
    return bank;
}

int SndBankIsReady(int bank) {
    // Handle -1 counts as ready, so waiting on a bank that failed to open ends at once; other
    // handles without a bank give 0.
    if (bank == -1) return 1;
    const SND_BANK_SLOT* s = Slot(bank);
    return s && Ready(s) ? 1 : 0;
}

int SndBankGetInfo(int bank, int* count, SOUND_INFO** records) {
    if (bank == -1) return 3;
    const SND_BANK_SLOT* s = Slot(bank);
    if (!s || !Ready(s)) return 1;
    if (count) *count = RecordCount(s->header);
    // This points into the header's own memory, so it holds only until the last bank using that
    // header is released.
    if (records) *records = Records(s);
    return 4;
}

int SndBankRelease(int bank) {
    SND_BANK_SLOT* s = Slot(bank);
    if (!s) return 4;
    Release(s->header, kHeader);
    Release(s->body, kBody);
    if (s->source) Snd3DFreeWrk(s->source);
    *s = SND_BANK_SLOT{};
    return 4;
}

int SndBankSet3D(int bank, float* position) {
    SND_BANK_SLOT* s = Slot(bank);
    if (!s || !Ready(s)) return 1;
    // The first call creates the source and later calls move it, so sounds already playing from it
    // follow.
    if (s->source) {
        Snd3DSetPosition(s->source, position);
    } else {
        SND_3D_SET set{position, nullptr, nullptr};
        s->source = Snd3DCreateWrk(&set);
    }
    return 4;
}

int SndBankIsLoopSnd(int bank, int sound) {
    const SND_BANK_SLOT* s = Slot(bank);
    const SOUND_INFO* r = s ? Record(s, sound) : nullptr;
    return r ? (r->flags >> 5) & 1 : 0;
}

int SndBankPlay(int bank, int sound, int reverb, int, int volume, int pitch, int frames, SND_3D_SET* set) {
    const SND_BANK_SLOT* s = Slot(bank);
    const SOUND_INFO* r = s ? Record(s, sound) : nullptr;
    if (!r || !InBody(*r, s->body)) return SND_NO_VOICE;
    SND_3D_WRK* source = nullptr;
    bool own = false;
    // A position passed by the caller gets its own source, owned by this one sound. Otherwise the
    // bank's source is borrowed, and if that is null the sound plays without one.
    if (r->flags & 0x10) {
        if (set) {
            source = Snd3DCreateWrk(set);
            own = source != nullptr;
        } else {
            source = s->source;
        }
    }
    const uint32_t address = uint32_t(s->body->place) + uint32_t(r->start);
    // Flags of 0x27 give core 0, group 3, no 3D and a loop.
    const int core = (r->flags & 1) ? 0 : 1;
    const int group = (r->flags >> 1) & 7;
    const int loop = (r->flags >> 5) & 1;
    int handle = SndBufPlay(address, core, reverb, volume, r->volume, pitch, r->pitch, r->pan, frames, loop, group,
                            source, own, r->adsr1, r->adsr2, address + uint32_t(r->loop), address + uint32_t(r->end));
    // The second try goes to the other core with reverb off. It reuses the same source, which
    // works because SndBufPlay does not free it when it fails.
    if (handle == SND_NO_VOICE)
        handle = SndBufPlay(address, core ^ 1, 0, volume, r->volume, pitch, r->pitch, r->pan, frames, loop, group,
                            source, own, r->adsr1, r->adsr2, address + uint32_t(r->loop), address + uint32_t(r->end));
    // Once a voice has started, the player frees an owned source; here no player took it over.
    if (handle == SND_NO_VOICE && own) Snd3DFreeWrk(source);
    return handle;
}

int SndBankGetFileNo(int bank, int* file) {
    if (bank == -1) return 4;
    const SND_BANK_SLOT* s = Slot(bank);
    // Only the body has to be loaded; the header may still be on its way.
    if (!s || !s->body->loaded) return 1;
    if (file) *file = s->body->file;
    return 4;
}

void intrSndBankFileBD(void*, void* record) { static_cast<SND_BANK_FILE*>(record)->loaded = 1; }

void intrSndBankFileHXD(void*, void* record) {
    auto* h = static_cast<SND_BANK_FILE*>(record);
    uint32_t claimed = 0;
    if (h->place && h->size >= HXD_HEADER_BYTES) std::memcpy(&claimed, Memory(h) + HXD_COUNT_OFFSET, 4);
    if (claimed != 0 && RecordCount(h) == 0)
        Vantor_LogPrintf("***ERR!! sound bank header %d claims %u sounds in %d bytes -- refused\n", h->file, claimed,
                         h->size);
    // Set even for a refused header, so the bank becomes ready with no sounds instead of staying
    // unready. It comes last, after the check has read the header.
    h->loaded = 1;
}

void intr_LoadCancelBDFunc(void* destination, void*) { ReleaseSPUMemory(uint32_t(uintptr_t(destination))); }

void intr_LoadCancelHXDFunc(void* destination, void*) { ee_iopFree(destination); }
