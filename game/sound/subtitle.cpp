/*
 * Loads the subtitle data file into one heap buffer and runs a single subtitle at a time from it.
 * The request functions all go through Start, which finds the entry, gets or takes over a stream
 * request and fills subtitle_ctrl. SubTitleMain then has to be called once a frame: it moves the
 * state from 1 to 2 when the voice is preloaded, times the lines and returns to idle. Line data is
 * not copied out, so it is read from the buffer again each frame with bounds checks.
 */
#include "game/sound/subtitle.h"

#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/player/player.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ev_open.h"
#include "game/sound/stream_auto.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

#include <cstring>

SubTitleCtrl subtitle_ctrl = {-1, -1, 0, 0, 0, 0, 0, -1};

namespace {

// Valid indices per category. EntryOffset relies on these counts because the index tables in the
// file carry no length of their own.
constexpr int kCount[SUBTITLE_CATEGORIES] = {45, 40, 12, 7, 108};
constexpr int kKind[SUBTITLE_CATEGORIES] = {125, 125, 125, 128, 125};
constexpr int kVoicePriority = 14;
constexpr int kVoiceVolume = 12800;
constexpr int kCaptionY = 380;
constexpr int16_t kLineNone = -1;
constexpr int16_t kLineEnd = -3;
constexpr int16_t kLineHold = -4;
constexpr int kNoMessage = -2;
constexpr uint32_t kNoCaptionStatus = 0x80;
constexpr int kEntryHead = 4;  // voice file and a word not read
constexpr int kLineBytes = 4;

// These three change together: s_data is set only once the load has been queued, and Ready also
// wants the load finished before anything is parsed.
uint8_t* s_data;
int s_size;
int s_handle = -1;

bool Ready() { return s_data && IsLoadEnd(s_handle); }

// A little-endian value at offset, when it lies inside the file.
template <typename T>
bool Read(int64_t offset, T* out) {
    // The sum is made in 64 bits so that a large u32 offset from the file cannot wrap. With a size
    // of 100, a two-byte value at 98 passes and one at 99 fails.
    if (offset < 0 || offset + int64_t(sizeof(T)) > s_size) return false;
    std::memcpy(out, s_data + offset, sizeof(T));
    return true;
}

// The offset of an entry, or -1.
int32_t EntryOffset(int category, int index) {
    // Category 2, index 3 reads the table offset at byte 8, then the entry offset at table + 12.
    // Only the four-byte entry head is checked here; lines are checked when Line reads them.
    if (!Ready() || category < 0 || category >= SUBTITLE_CATEGORIES || index < 0 || index >= kCount[category])
        return -1;
    uint32_t table = 0, entry = 0;
    if (!Read(int64_t(category) * 4, &table) || !Read(int64_t(table) + int64_t(index) * 4, &entry)) return -1;
    return int64_t(entry) + kEntryHead <= s_size ? int32_t(entry) : -1;
}

// Accepts the -1 of a failed EntryOffset and hands it on as "no voice".
int VoiceFile(int32_t entry) {
    int16_t file = -1;
    return entry >= 0 && Read(entry, &file) ? file : -1;
}

// Message and frames of a line; a line outside the file is the end.
void Line(int32_t entry, int line, int16_t* message, int16_t* frames) {
    const int64_t at = int64_t(entry) + kEntryHead + int64_t(line) * kLineBytes;
    if (entry < 0 || !Ready() || !Read(at, message) || !Read(at + 2, frames)) {
        *message = kLineEnd;
        *frames = 0;
    }
}

int16_t LineMessage(int32_t entry, int line) {
    int16_t message = 0, frames = 0;
    Line(entry, line, &message, &frames);
    return message;
}

// Only forgets the stream request. A caller that wants the voice silenced has to fade it out
// first, while the handle is still known.
void Idle() {
    subtitle_ctrl = SubTitleCtrl{-1, -1, 0, 0, 0, 0, 0, -1};
}

bool CaptionsAllowed() {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    return !MsgIsPageWait() && !(plyr && (plyr->view_bits & kNoCaptionStatus)) && !EvChapterDispIsActive() &&
           !LayoutAnimIsAnyVisible();
}

// taken >= 0: an already started request is taken over in place of the
// entry's own voice.
void Start(int category, int index, SND_3D_SET* set, int object_kind, int object_id, int taken) {
    // The entry is looked up before the current subtitle is touched, so a bad request leaves that
    // one playing.
    const int32_t entry = EntryOffset(category, index);
    if (entry < 0) {
        Vantor_LogPrintf("subtitle: voice %d of category %d is not in the subtitle data; nothing plays\n", index,
                         category);
        return;
    }
    if (subtitle_ctrl.handle != -1 && subtitle_ctrl.state != 0) {
        StreamAutoFadeOut(subtitle_ctrl.handle, 0);
        Idle();
    }
    subtitle_ctrl.entry = entry;
    const int file = VoiceFile(entry);
    // A refused preload also leaves -1 here, and the captions then run on their own timing without
    // a voice.
    if (taken >= 0)
        subtitle_ctrl.handle = taken;
    else if (file >= 0)
        subtitle_ctrl.handle = StreamAutoPreload(file, file + 1, kVoicePriority, 0, 0, kVoiceVolume, 0, set);
    else
        subtitle_ctrl.handle = -1;
    subtitle_ctrl.category = category;
    subtitle_ctrl.state = 1;
    subtitle_ctrl.counter = 0;
    subtitle_ctrl.line = 0;
    subtitle_ctrl.object_kind = object_kind;
    subtitle_ctrl.object_id = object_id;
}

}  // namespace

void SubTitleDataLoadReq(void) {
    SubTitleDataFree();
    const int size = GetFileSize(SUBTITLE_FILE);
    if (size <= 0) return;
    auto* buffer = static_cast<uint8_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), size));
    if (!buffer) return;
    std::memset(buffer, 0, size_t(size));
    // The buffer becomes visible through s_data only after the request is accepted; a refused one
    // is freed at once and the module stays empty.
    s_handle = LoadReq(SUBTITLE_FILE, buffer);
    if (s_handle < 0) {
        heapCtrlFree(GetSystemHeapWrkP(), buffer);
        return;
    }
    s_data = buffer;
    s_size = size;
}

void SubTitleDataFree(void) {
    if (s_data) {
        // A load in progress still writes into the buffer, so it must be cancelled and waited for
        // before the memory is given back.
        if (!IsLoadEnd(s_handle)) FileLoadCancelWait(s_handle);
        heapCtrlFree(GetSystemHeapWrkP(), s_data);
    }
    s_data = nullptr;
    s_size = 0;
    s_handle = -1;
}

void SubTitleCtrlStructInit(void) { Idle(); }

void SubTitleReq(int category, int index) { Start(category, index, nullptr, -1, -1, -1); }

void SubTitleReq3D(int category, int index, float* position) {
    SND_3D_SET set{position, nullptr, nullptr};
    Start(category, index, position ? &set : nullptr, -1, -1, -1);
}

void SubTitleReq3DObj(int category, int index, int object_kind, int object_id) {
    Vu0Vector position;
    // The position is needed before the start, so a missing object also leaves a current subtitle
    // alone.
    if (!GetObjectPos(position, object_kind, object_id)) return;
    SND_3D_SET set{position, nullptr, nullptr};
    Start(category, index, &set, object_kind, object_id, -1);
}

void SubTitleReqEne(int index, int stream) {
    if (index < 0 || index >= kCount[SUBTITLE_GHOST_CATEGORY]) return;
    Start(SUBTITLE_GHOST_CATEGORY, index, nullptr, -1, -1, stream < 0 ? -1 : stream);
}

void SubTitleMain(int draw_argument, int guarded) {
    SubTitleCtrl& c = subtitle_ctrl;
    if (c.state == 1) {
        if (c.handle != -1) {
            // A request that left the player (stopped by others) ends the subtitle.
            if (!StreamAutoIsPlaying(c.handle)) {
                Idle();
                return;
            }
            // Returning here keeps the counter at 0 during the preload, so the first line starts
            // in the same call as the voice.
            if (!StreamAutoIsPreload(c.handle) || !StreamAutoPreloadPlay(c.handle)) return;
        }
        c.state = 2;
    }
    if (c.state != 2) return;
    if (c.handle != -1) {
        // The end of the voice cuts off whatever lines are left. Without a voice, only the end
        // line, a stop or a new request finishes the subtitle.
        if (!StreamAutoIsPlaying(c.handle)) {
            Vantor_LogPrintf("subtitle: the voice stream %d of category %d has ended\n", VoiceFile(c.entry),
                             c.category);
            Idle();
            return;
        }
        Vu0Vector position;
        if (c.object_kind != -1 && GetObjectPos(position, c.object_kind, c.object_id))
            StreamAutoSetPosition(c.handle, position);
    }
    if (c.category < 0 || c.category >= SUBTITLE_CATEGORIES) return;
    int16_t message = 0, frames = 0;
    Line(c.entry, c.line, &message, &frames);
    // Leaves before the counter moves, so this line lasts until the voice ends or the subtitle is
    // stopped or replaced.
    if (message == kLineNone) return;
    // The guard hides only the drawing; the counter below still advances, which keeps later
    // captions in step with the voice.
    if (message >= 0 && (!guarded || CaptionsAllowed()))
        MovieTitleDispMain(kKind[c.category], message, kCaptionY, 1, 1, 128, draw_argument);
    ++c.counter;
    // Durations are stored for 30 frames a second, so PAL takes five sixths: 60 becomes 50, and 7
    // becomes 5 after truncation.
    const int duration = GetPALMode() ? 5 * frames / 6 : frames;
    if (c.counter >= duration) {
        c.counter = 0;
        ++c.line;
    }
    // Read again because the line may just have advanced. Clearing the counter on a hold keeps a
    // duration above 1 from being reached, while an end line goes idle in this same call.
    message = LineMessage(c.entry, c.line);
    if (message == kLineHold)
        c.counter = 0;
    else if (message == kLineEnd)
        Idle();
}

void SubTitleStop(void) {
    if (subtitle_ctrl.state == 0) return;
    StreamAutoFadeOut(subtitle_ctrl.handle, 0);
    Idle();
}

int SubTitleIsEnd(void) { return subtitle_ctrl.state == 0 ? 1 : 0; }

// During the preload both this and SubTitleIsEnd return 0.
int SubTitleIsExec(void) { return subtitle_ctrl.state == 2 ? 1 : 0; }

int SubTitleGetCounter(void) { return subtitle_ctrl.counter; }

// While playing, this can also return a line code such as -1 or -4, so a caller must not take
// every value other than -2 as a message.
int SubTitleGetMsgId(void) {
    const SubTitleCtrl& c = subtitle_ctrl;
    if (c.state != 2 || c.category < 0 || c.category >= SUBTITLE_CATEGORIES) return kNoMessage;
    return LineMessage(c.entry, c.line);
}

int SubTitleGetStreamFile(int category, int index) { return VoiceFile(EntryOffset(category, index)); }
