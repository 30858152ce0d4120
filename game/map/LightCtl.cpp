// Flickering room lights.
#include "game/map/LightCtl.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRoomFile.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_rand.h"

namespace {

CLightCtl* light_ctl = nullptr;
// Working copy of the room's light set, refilled by each Apply that passes its checks and then
// overwritten light by light in ScaleLight.
GRA3DLIGHTDATA light_data;

// Float 0 is the level in percent, or -1 for a marker that opens a sequence. Floats 1 to 4 go to
// the lerp as the lengths of the rise, hold, fall and low stretches.
constexpr int kRecFloats = 5;
constexpr int kNameAt = 16;
constexpr int kNameSize = 32;
constexpr int kEcbHeaderSize = 32;

// Whether light i of the room's light file is named "...meimetu...".
bool Flickers(const uint8_t* file, uint32_t size, int i) {
    // Light 3 has its name at 16 + 32 * 3 = 112, so the file must be at least 144 bytes long to
    // hold it.
    const uint32_t at = kNameAt + kNameSize * uint32_t(i);
    if (file == nullptr || at + kNameSize > size) return false;
    const char* name = reinterpret_cast<const char*>(file + at);
    static const char kKey[] = "meimetu";
    const size_t key = sizeof kKey - 1;
    // The last start tried is 25, since 25 + 7 = 32; this keeps the compare inside the name field
    // even when it has no terminator.
    for (size_t k = 0; k + key <= kNameSize; ++k) {
        if (name[k] == '\0') return false;
        if (std::memcmp(name + k, kKey, key) == 0) return true;
    }
    return false;
}

void ScaleLight(const GRA3DLIGHTDATA* set, int i, float e) {
    // The scaled copy goes to light_data and the renderer, never back into set, so the factor does
    // not build up there.
    G3DLIGHT l = set->lights[i];
    G3dLightPower(l) *= e;
    G3dLightRadius(l) *= e;
    for (int k = 0; k < 3; ++k) l.diffuse[k] *= e;
    light_data.lights[i] = l;
    gra3dSetLight(i, &l);
    gra3dLightEnable(i, 1);
    light_data.status[i].enabled = 1;
}

}  // namespace

int LightCtlPickIndex(int count, uint32_t r) {
    // The cast drops the fraction: count 4 with r 1073741760 gives 2. An r at or above the divisor
    // gives count itself or more, which matches no marker in PickSeq.
    return static_cast<int>(static_cast<double>(count) * (static_cast<double>(r) / 2147483520.0));
}

CLightCtl::CLightCtl() {
    // There is no step for the rise: Rise sets up the lerp and StepHold waits for it to finish.
    static const step_fn kSteps[] = {StepHold, StepFall, StepLow, StepNext, nullptr};
    seq_.Add(kSteps);
    seq_.owner = this;
    size_ = GetFileSize(LIGHT_CTL_FILE);
    if (size_ > 0) buf_ = static_cast<uint8_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), size_));
    if (buf_ == nullptr) size_ = 0;
    light_ctl = this;
}

CLightCtl::~CLightCtl() {
    // The loader must be out of the buffer before it goes back to the heap.
    if (req_ >= 0 && IsLoadEnd() == 0) FileLoadCancelWait(req_);
    if (buf_ != nullptr) heapCtrlFree(GetSystemHeapWrkP(), buf_);
    // A newer object may have taken over the pointer, and it must stay registered.
    if (light_ctl == this) light_ctl = nullptr;
}

void CLightCtl::LoadReq() {
    if (buf_ != nullptr) LoadReqGetAddr(LIGHT_CTL_FILE, buf_, &req_);
}

// A negative req_ means nothing was requested and counts as finished.
int CLightCtl::IsLoadEnd() { return req_ < 0 ? 1 : ::IsLoadEnd(req_); }

int CLightCtl::RecNum() const {
    if (buf_ == nullptr) return 0;
    // A file of records under five floats, or not of whole floats, is refused whole.
    const int rec = EcbGetSize(buf_, uint32_t(size_));
    if (rec < int(sizeof(float)) * kRecFloats || rec % int(sizeof(float)) != 0) return 0;
    // Only the records wholly inside the file count, whatever the header says.
    const int fit = size_ > kEcbHeaderSize ? (size_ - kEcbHeaderSize) / rec : 0;
    const int n = EcbGetNum(buf_, uint32_t(size_));
    return n < 0 ? 0 : n < fit ? n : fit;
}

const float* CLightCtl::Rec(int i) const {
    if (i < 0 || i >= RecNum()) return nullptr;
    return static_cast<const float*>(EcbGetData(buf_, i, uint32_t(size_)));
}

// Must run after the load has ended, because it reads the records straight from the buffer.
void CLightCtl::Start() {
    seq_num_ = 0;
    const int n = RecNum();
    if (n == 0 && buf_ != nullptr) Vantor_LogPrintf("<<<Warning CLightCtl: light sequences refused\n");
    for (int i = 0; i < n; ++i)
        if (Rec(i)[0] == -1.0f) ++seq_num_;
    PickSeq();
}

void CLightCtl::Rise() {
    const float* r = Rec(cur_);
    lerp_.Set(LIGHT_CTL_BASE, r[0], r[1]);
}

void CLightCtl::PickSeq() {
    const int index = LightCtlPickIndex(seq_num_, Vantor_Rand());
    const int n = RecNum();
    for (int i = 0, count = 0; i < n; ++i) {
        if (Rec(i)[0] != -1.0f) continue;
        // With markers at records 0 and 4, index 1 passes over the first and stops at 4, making
        // cur_ 5. Every way out without a pick leaves cur_ as it was.
        if (count++ != index) continue;
        // A marker with no step after it opens no sequence.
        const float* step = Rec(i + 1);
        if (step == nullptr || step[0] < 0.0f) return;
        cur_ = i + 1;
        Rise();
        return;
    }
}

void CLightCtl::Update() {
    // A negative cur_ means no sequence was picked. Stopping here lets the steps use Rec(cur_)
    // without a null test, and the flicker pauses while the room is not drawn.
    if (LightCtlIsRoomDrawn() == 0 || cur_ < 0) return;
    lerp_.Update();
    seq_.Run();
}

int CLightCtl::StepHold(STEP_SEQ* seq) {
    // Each step returns 0 until the running lerp is done, then sets up the next stretch and
    // returns 1. Here the level is held by a lerp from r[0] to itself.
    CLightCtl* c = static_cast<CLightCtl*>(seq->owner);
    if (!c->Done()) return 0;
    const float* r = c->Rec(c->cur_);
    c->lerp_.Set(r[0], r[0], r[2]);
    return 1;
}

int CLightCtl::StepFall(STEP_SEQ* seq) {
    CLightCtl* c = static_cast<CLightCtl*>(seq->owner);
    if (!c->Done()) return 0;
    const float* r = c->Rec(c->cur_);
    c->lerp_.Set(r[0], LIGHT_CTL_BASE, r[3]);
    return 1;
}

int CLightCtl::StepLow(STEP_SEQ* seq) {
    CLightCtl* c = static_cast<CLightCtl*>(seq->owner);
    if (!c->Done()) return 0;
    c->lerp_.Set(LIGHT_CTL_BASE, LIGHT_CTL_BASE, c->Rec(c->cur_)[4]);
    return 1;
}

int CLightCtl::StepNext(STEP_SEQ* seq) {
    CLightCtl* c = static_cast<CLightCtl*>(seq->owner);
    if (!c->Done()) return 0;
    const float* next = c->Rec(c->cur_ + 1);
    if (next != nullptr && next[0] >= 0.0f) {
        ++c->cur_;
        c->Rise();
    } else {
        // A marker, or the end of the file: a new sequence (the same record
        // plays again when none can be picked).
        const int before = c->cur_;
        // The pick may land on the same record again, in which case the Rise below just repeats
        // the same setup.
        c->PickSeq();
        if (c->cur_ == before) c->Rise();
    }
    // The rise is already set up, so the cycle re-enters at the step that waits for it.
    seq->Jump(StepHold);
    return 1;
}

void CLightCtl::Apply(GRA3DLIGHTDATA* set, int room) {
    if (set == nullptr || room != LIGHT_CTL_ROOM || LightCtlIsRoomDrawn() == 0 || cur_ < 0) return;
    // The lerp runs in percent: a value of 50 halves the power, radius and diffuse colour.
    const float e = lerp_.value / 100.0f;
    // The whole set is copied first, so lights that do not flicker keep their plain values in
    // light_data.
    std::memcpy(&light_data, set, sizeof light_data);
    uint32_t size = 0;
    const int b = MapLoadGetBuffID(LIGHT_CTL_ROOM);
    const uint8_t* file = static_cast<const uint8_t*>(MapLoadGetRoomData(&MapLoadBuff[b], ROOM_DATA_LIGHT, &size));
    // Only lights 3 to 26 and 30 to 37 are looked at; a matching name on 27 to 29 has no effect.
    for (int i = 3; i <= 26; ++i)
        if (Flickers(file, size, i)) ScaleLight(set, i, e);
    for (int i = 30; i <= 37; ++i)
        if (Flickers(file, size, i)) ScaleLight(set, i, e);
    gra3dApplyLight();
}

CLightCtl* GetLightCtl() { return light_ctl; }

GRA3DLIGHTDATA* LightCtlGetLightData() { return &light_data; }

int LightCtlIsRoomDrawn() {
    const int b = MapLoadGetBuffID(LIGHT_CTL_ROOM);
    // The id is tested first so that a negative one, for a room without a buffer, never reaches
    // the draw flag check. Apply also relies on this before indexing MapLoadBuff.
    return b >= 0 && MapLoadCheckDrawFlg(b) != 0 ? 1 : 0;
}
