// Layout-owning objects and placement helpers.
#include "game/2d/B2dBase.h"

#include "game/2d/B2dCtl_internal.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"

// Keeps one layout handle per owning object and passes playback, alpha and position calls on to
// it; with the handle at -1 those calls do nothing. Loading releases the held layout first, so an
// object owns at most one. The placement object copies an item's current position, plus its
// offsets, onto another item of the same layout. The selection object keeps item pointers and, on
// each update, gives the chosen entry the cursor item's alpha and the others 0.
CB2dBase::CB2dBase() : handle(-1) {}

CB2dBase::~CB2dBase() { Release(); }

int CB2dBase::Load(int file_no) {
    Release();
    handle = BpCtlLoadReq(file_no, nullptr);
    return handle;
}

int CB2dBase::LoadLast(int file_no) {
    Release();
    handle = BpCtlLoadReqLast(file_no, nullptr);
    return handle;
}

int CB2dBase::IsReady() const { return BpCtlIsLoading(handle) ? 0 : 1; }

void CB2dBase::Release() {
    if (handle >= 0) BpCtlRelease(handle);
    // Back to -1, so that an explicit release followed by the destructor releases the slot only
    // once.
    handle = -1;
}

int CB2dBase::IsPlayEnd() const {
    if (handle < 0) return 1;
    const B2D_PART* longest = B2dCtlGetLongestPart(handle);
    // The current key is null once the animation has run out; a layout for which no longest part
    // is found also counts as ended.
    return !longest || !longest->cur ? 1 : 0;
}

void CB2dBase::SetAlpha(int alpha) {
    if (handle >= 0) B2dCtlSetAlpha(handle, alpha);
}

void CB2dBase::SetPos(int x, int y) {
    if (handle >= 0) B2dCtlSetPos(handle, x, y);
}

int CB2dBase::Play(const char* label) {
    if (handle >= 0) BpPlayLabel(handle, label);
    return 1;
}

int CB2dBase::PlayEx(const char* label) {
    if (handle >= 0) BpPlayLabelEx(handle, label, 0);
    return 1;
}

B2D_ITEM* CB2dBase::FindItem(int id) const { return handle < 0 ? nullptr : B2dCtlFindItem(handle, id); }

namespace {

void Move(const B2D_PLACE& place, const B2D_ITEM* source, B2D_ITEM* target) {
    if (!source || !target) return;
    // Frozen parts are neither stepped nor rewound, so the target's own position keys cannot pull
    // it back after the move.
    B2dInternal::FreezeParts(target, B2D_PART_X, B2D_PART_Y, true);
    // The sum is formed in 64 bits, so a large position plus offset cannot overflow a signed int
    // before Wrap.
    B2dSprSetPos(target, B2dInternal::Wrap(int64_t{B2dSprGetPartData(source, B2D_PART_X)} + place.offset_x),
                 B2dInternal::Wrap(int64_t{B2dSprGetPartData(source, B2D_PART_Y)} + place.offset_y));
}

void ReadXY(const B2D_ITEM* item, int* xy) {
    xy[0] = B2dSprGetPartData(item, B2D_PART_X);
    xy[1] = B2dSprGetPartData(item, B2D_PART_Y);
}

}  // namespace

B2D_PLACE::B2D_PLACE(int handle) : handle(handle), offset_x(0), offset_y(0) {}

void B2D_PLACE::MoveItem(int source_id, int target_id) {
    Move(*this, B2dCtlFindItem(handle, source_id), B2dCtlFindItem(handle, target_id));
}

void B2D_PLACE::MoveItemByName(int source_id, const char* target_name) {
    Move(*this, B2dCtlFindItem(handle, source_id), B2dCtlFindItemByName(handle, target_name));
}

void B2D_PLACE::MoveItemByNames(const char* source_name, const char* target_name) {
    Move(*this, B2dCtlFindItemByName(handle, source_name), B2dCtlFindItemByName(handle, target_name));
}

void B2D_PLACE::GetXY(int id, int* xy) const { ReadXY(B2dCtlFindItem(handle, id), xy); }

void B2D_PLACE::GetXYByName(const char* name, int* xy) const { ReadXY(B2dCtlFindItemByName(handle, name), xy); }

void B2D_PLACE::SetXYByName(const char* name, int x, int y) {
    B2dSprSetPos(B2dCtlFindItemByName(handle, name), x, y);
}

int B2D_PLACE::GetW(int id) const { return B2dSprGetPartData(B2dCtlFindItem(handle, id), B2D_PART_W); }
int B2D_PLACE::GetH(int id) const { return B2dSprGetPartData(B2dCtlFindItem(handle, id), B2D_PART_H); }

B2D_SEL::B2D_SEL() : index(0), cursor(nullptr), count(0), entries{} {}

void B2D_SEL::Add(int layout, int id) {
    if (count >= kMaxEntries) return;
    // An id that is not found still takes a place, as null, so later entries keep their index;
    // Update skips it.
    entries[count++] = B2dCtlFindItem(layout, id);
    B2dSprFreezePart(layout, id, B2D_PART_ALPHA, 0);
}

void B2D_SEL::SetCsr(int layout, int id) { cursor = B2dCtlFindItem(layout, id); }

void B2D_SEL::Set(int i) {
    index = i;
    Update();
}

void B2D_SEL::Update() {
    // With a cursor alpha of 96, index 1 and three entries, the alphas become 0, 96, 0. Without a
    // cursor item the chosen entry gets 0 as well.
    const int alpha = cursor ? cursor->parts[B2D_PART_ALPHA].current : 0;
    for (int i = 0; i < count; ++i) {
        if (entries[i]) B2dSprSetAlpha(entries[i], i == index ? alpha : 0);
    }
}
