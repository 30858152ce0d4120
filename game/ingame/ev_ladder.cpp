// The ladder list.
#include "game/ingame/ev_ladder.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

LadderList::LadderList() : data_(nullptr), handle_(-1), size_(0) {}

void LadderList::Load() {
    // Reset first, so a refused or absent file leaves the list empty.
    data_ = nullptr;
    handle_ = -1;
    size_ = 0;
    const int size = GetFileSize(LADDER_FILE);
    if (size > int(LADDER_DATA_MAX)) {
        Vantor_LogPrintf("***ERR!! ladder file refused: %d bytes do not fit its place\n", size);
        return;
    }
    if (size <= 0) return;
    data_ = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(LADDER_DATA_ADDRESS));
    size_ = uint32_t(size);
    // data_ is set before the bytes have arrived; GetData holds them back until the load has
    // ended.
    LoadReqGetAddr(LADDER_FILE, const_cast<uint8_t*>(data_), &handle_);
    if (handle_ == -1) data_ = nullptr;
}

// No request counts as ended, so 1 does not promise that there is data.
int LadderList::IsLoadEnd() { return handle_ == -1 || ::IsLoadEnd(handle_) ? 1 : 0; }

void LadderList::Set(const uint8_t* data, uint32_t size) {
    data_ = data;
    size_ = size;
    // With no handle to wait for, GetData can read the given data at once.
    handle_ = -1;
}

void LadderList::Release() {
    // Only the pointer is dropped; the data sits at a fixed address and is not freed.
    data_ = nullptr;
    size_ = 0;
}

const uint8_t* LadderList::GetData(short number) {
    if (data_ == nullptr || (handle_ != -1 && !::IsLoadEnd(handle_))) return nullptr;
    if (EcbGetSize(data_, size_) != LADDER_REC_SIZE) return nullptr;
    const int count = EcbGetNum(data_, size_);
    const uint8_t* found = nullptr;
    // Runs to the end so that the last match wins; a record outside the file voids even an earlier
    // match.
    for (int i = 0; i < count; ++i) {
        const auto* record = static_cast<const uint8_t*>(EcbGetData(data_, i, size_));
        if (record == nullptr) return nullptr;  // the count runs past the file
        int16_t n;
        std::memcpy(&n, record, sizeof n);
        if (n == number) found = record;
    }
    return found;
}

LadderList* GetLadderList() {
    static LadderList list;
    return &list;
}
