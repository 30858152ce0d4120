/*
 * Shares the two disc streams among any number of callers by priority, a smaller value being more
 * urgent. Each request gets an id and enters a wait queue held in memory the caller supplies to
 * StreamAutoPlayInit, which must run first. StreamAutoPlayMain then moves requests onto idle
 * enabled channels, starts their streams and sends the play command when the header is ready. An
 * urgent newcomer can push a request off its channel and back into the queue under the same id.
 * Later calls find a request by that id in either place, store the change in it and pass it on if
 * it has a channel.
 */
#include "game/sound/stream_auto.h"

#include "game/file/filetable.h"
#include "game/sound/snd_stream.h"
#include "vantor/vantor_log.h"

#include <algorithm>
#include <cstring>

// One record for each channel; the index is also the stream number given to the SndStream calls.
// Without STREAM_AUTO_ACTIVE a record is a leftover.
STREAM_AUTO_REQ stream_play_queue[2];

namespace {

constexpr int kPreemptFadeFrames = 5;

STREAM_AUTO_REQ* s_wait;  // the wait queue, in the front end's work memory
int s_capacity;
int s_count;
int32_t s_last_id;
// Channels closed by StreamAutoSetPlayNum; s_disabled_num is the number of entries set.
uint8_t s_disabled[2];
int s_disabled_num;

// Points into the channel records or the wait queue. Removing or sorting moves queue entries, so
// use it at once and do not keep it.
struct Found {
    STREAM_AUTO_REQ* req;
    int channel;  // -1: waiting
};

// The active test matters: a request sent back to the queue leaves its old id in the channel
// record, which would otherwise hide the waiting copy.
Found Find(int id) {
    for (int ch = 0; ch < 2; ++ch)
        if (stream_play_queue[ch].id == id && (stream_play_queue[ch].flags_a & STREAM_AUTO_ACTIVE))
            return {&stream_play_queue[ch], ch};
    for (int i = 0; i < s_count; ++i)
        if (s_wait[i].id == id) return {&s_wait[i], -1};
    return {nullptr, -1};
}

bool Active(int ch) { return (stream_play_queue[ch].flags_a & STREAM_AUTO_ACTIVE) != 0; }
bool Held(int ch) { return (stream_play_queue[ch].flags_a & STREAM_AUTO_HELD) != 0; }
bool Stopping(int ch) { return (stream_play_queue[ch].flags_a & STREAM_AUTO_STOPPING) != 0; }

// Appends a request to the wait queue; false (logged) when it is full.
bool Append(const STREAM_AUTO_REQ& r) {
    if (s_count >= s_capacity) {
        Vantor_LogPrintf("stream_auto: wait queue full (%d) -- request of body file %d refused\n", s_capacity, r.body);
        return false;
    }
    s_wait[s_count++] = r;
    return true;
}

// i must be a valid queue index. With 3 waiting and i = 1, one record moves down; the order of the
// rest is kept.
void Remove(int i) {
    std::memmove(&s_wait[i], &s_wait[i + 1], size_t(s_count - i - 1) * sizeof(STREAM_AUTO_REQ));
    --s_count;
}

// Larger priority values first, so the most urgent request is the last.
void SortWait() {
    std::stable_sort(s_wait, s_wait + s_count,
                     [](const STREAM_AUTO_REQ& a, const STREAM_AUTO_REQ& b) { return a.priority > b.priority; });
}

// The result points into r, so it is valid only while r stays in place.
SND_3D_SET SetOf(STREAM_AUTO_REQ& r) {
    return SND_3D_SET{r.position, (r.flags_b & STREAM_AUTO_VELOCITY) ? r.velocity : nullptr,
                      (r.flags_b & STREAM_AUTO_FACING) ? r.facing : nullptr};
}

// Clears the flags first, so a missing vector is marked absent even if an older one is still
// stored. Without a position the request is not 3D.
void Store3D(STREAM_AUTO_REQ& r, const SND_3D_SET* set) {
    r.flags_a &= uint8_t(~STREAM_AUTO_3D);
    r.flags_b &= uint8_t(~(STREAM_AUTO_VELOCITY | STREAM_AUTO_FACING));
    if (!set || !set->position) return;
    r.flags_a |= STREAM_AUTO_3D;
    std::memcpy(r.position, set->position, sizeof(Vu0Vector));
    if (set->velocity) {
        std::memcpy(r.velocity, set->velocity, sizeof(Vu0Vector));
        r.flags_b |= STREAM_AUTO_VELOCITY;
    }
    if (set->facing) {
        std::memcpy(r.facing, set->facing, sizeof(Vu0Vector));
        r.flags_b |= STREAM_AUTO_FACING;
    }
}

// Takes the request off its channel: unless it already finishes on its own,
// a copy goes back to the wait queue (from where it stopped, or from its
// beginning) and the stream fades out.
void PlayQueueReturn(int ch, int frames) {
    STREAM_AUTO_REQ& r = stream_play_queue[ch];
    const uint8_t a = r.flags_a;
    const bool loop = a & STREAM_AUTO_LOOP;
    // A one-shot that already plays, or a loop that is being stopped, ends without help; it gets
    // no fade and no copy, only its channel record is released.
    const bool finishes = (a & STREAM_AUTO_PLAY_READY) &&
                          (((a & STREAM_AUTO_PLAYING) && !loop) || (loop && (a & STREAM_AUTO_STOPPING)));
    if (!finishes) {
        // Read the position before asking for the stop, since it reads 0 once the stream no longer
        // plays.
        r.offset = (r.flags_b & STREAM_AUTO_RESET) ? 0 : int32_t(SndStreamGetNowOffset(ch));
        // The copy keeps its id, so callers can still reach it, and its FIRST flag: a request that
        // never played still gets its first fade later.
        STREAM_AUTO_REQ copy = r;
        copy.flags_a &= uint8_t(~(STREAM_AUTO_ACTIVE | STREAM_AUTO_PLAYING | STREAM_AUTO_STOPPING));
        Append(copy);
        SndStreamFadeStop(ch, frames);
        r.flags_b &= uint8_t(~STREAM_AUTO_FIRST);
    }
    r.flags_a &= uint8_t(~STREAM_AUTO_ACTIVE);
}

// Returns the new id, or -1 when the queue is full. A refused request uses up no id; after
// 0x7FFFFFFF the ids go on from 0.
int Enqueue(STREAM_AUTO_REQ r) {
    r.id = s_last_id == 0x7FFFFFFF ? 0 : s_last_id + 1;
    if (!Append(r)) return -1;
    s_last_id = r.id;
    if (s_disabled[0] && s_disabled[1]) return r.id;
    // An open channel without a request will take one on a coming tick, so nothing needs to be
    // pushed off.
    for (int ch = 0; ch < 2; ++ch)
        if (!s_disabled[ch] && !Active(ch)) return r.id;
    int chosen = -1;
    int32_t least = 0;
    // Finds the least urgent channel that is neither closed nor held. With priorities 10 and 30
    // playing, a new 20 displaces the 30; a new 30 displaces nothing, as equal priority is not
    // enough.
    for (int ch = 0; ch < 2; ++ch) {
        if (s_disabled[ch] || Held(ch)) continue;
        if (chosen < 0 || stream_play_queue[ch].priority > least) {
            chosen = ch;
            least = stream_play_queue[ch].priority;
        }
    }
    // Without room for the request sent back, the new one just waits.
    if (chosen >= 0 && r.priority < least && s_count < s_capacity) PlayQueueReturn(chosen, kPreemptFadeFrames);
    return r.id;
}

// reset decides where a displaced request resumes: at the beginning, or at the sector it had
// reached. play false makes it wait after loading for StreamAutoPreloadPlay.
STREAM_AUTO_REQ Request(int body, int header, int priority, int reverb, int loop, int volume, int fade,
                        int first_fade, SND_3D_SET* set, int pitch, int offset, bool play, bool reset) {
    STREAM_AUTO_REQ r{};
    r.priority = priority;
    r.flags_a = uint8_t((reverb ? STREAM_AUTO_REVERB : 0) | (loop ? STREAM_AUTO_LOOP : 0) |
                        (play ? STREAM_AUTO_PLAY_READY : 0));
    r.flags_b = uint8_t(STREAM_AUTO_FIRST | (reset ? STREAM_AUTO_RESET : 0));
    Store3D(r, set);
    r.first_fade = first_fade;
    r.fade = fade;
    r.volume = volume;
    r.pitch = pitch;
    r.body = body;
    r.header = header;
    r.offset = offset;
    r.speed = 1.0f;
    return r;
}

// One tick of one channel. With the stream idle it restarts a loop or takes the next request; with
// the stream in use it only checks whether the play command is due.
void Step(int ch) {
    STREAM_AUTO_REQ& r = stream_play_queue[ch];
    if (!SndStreamIsUse(ch)) {
        // An active request on an idle stream has run out. If it is dropped here, the code below
        // can fill the channel in the same tick.
        if (Active(ch)) {
            // A looping request starts again, unless its last start failed.
            if ((r.flags_a & STREAM_AUTO_LOOP) && !Stopping(ch) && !SndStreamIsStartFailed(ch)) {
                SndStreamStart(ch, r.body, SND_STREAM_REUSE_HEADER, r.offset, 1);
                r.flags_a &= uint8_t(~(STREAM_AUTO_PLAYING | STREAM_AUTO_STOPPING));
                if (SndStreamIsStartFailed(ch)) r.flags_a &= uint8_t(~STREAM_AUTO_ACTIVE);
            } else {
                r.flags_a &= uint8_t(~STREAM_AUTO_ACTIVE);
            }
            if (Active(ch)) return;
        }
        SortWait();
        // Only the most urgent request is looked at: while that one is held, those behind it wait
        // too.
        if (s_count == 0 || (s_wait[s_count - 1].flags_a & STREAM_AUTO_HELD)) return;
        r = s_wait[s_count - 1];
        --s_count;
        r.flags_a = uint8_t((r.flags_a & 0x77) | STREAM_AUTO_ACTIVE);
        SndStreamStart(ch, r.body, r.header, r.offset, (r.flags_a & STREAM_AUTO_LOOP) ? 1 : 0);
        r.flags_a &= uint8_t(~(STREAM_AUTO_PLAYING | STREAM_AUTO_STOPPING));
        // A request whose start fails at once is dropped, not queued again; the next tick can take
        // another.
        if (SndStreamIsStartFailed(ch)) r.flags_a &= uint8_t(~STREAM_AUTO_ACTIVE);
        return;
    }
    const uint8_t a = r.flags_a;
    // PLAYING keeps the command from being sent twice, and a request whose record is no longer
    // active just lets its stream run out.
    if (!(a & STREAM_AUTO_ACTIVE) || !(a & STREAM_AUTO_PLAY_READY) ||
        (a & (STREAM_AUTO_PLAYING | STREAM_AUTO_HELD | STREAM_AUTO_STOPPING)) || !SndStreamIsHeaderReady(ch))
        return;
    SND_3D_SET set = SetOf(r);
    const int frames = (r.flags_b & STREAM_AUTO_FIRST) ? r.first_fade : r.fade;
    // Any result but 0 leaves the flags alone, so the next tick tries again. After success FIRST
    // is cleared, and later plays of this request use the normal fade.
    if (SndStreamPlay(ch, (a & STREAM_AUTO_REVERB) ? 1 : 0, (a & STREAM_AUTO_LOOP) ? 1 : 0, r.volume, frames,
                      (a & STREAM_AUTO_3D) ? &set : nullptr, r.speed, r.pitch) == 0) {
        r.flags_a |= STREAM_AUTO_PLAYING;
        r.flags_b &= uint8_t(~STREAM_AUTO_FIRST);
    }
}

}  // namespace

namespace VantorStreamAutoTest {
int WaitCount() { return s_count; }
const STREAM_AUTO_REQ* Waiting(int i) { return i >= 0 && i < s_count ? &s_wait[i] : nullptr; }
}  // namespace VantorStreamAutoTest

int StreamAutoGetOneWrkSize(void) { return STREAM_AUTO_ONE_WRK_SIZE; }

// Rounds the start up to 16 bytes, so up to 15 bytes are needed beyond the slots: 0x1008 becomes
// 0x1010. The returned end includes that shift. Running streams are not stopped.
void* StreamAutoPlayInit(void* work, int slots) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(work) + 15) & ~uintptr_t(15);
    s_wait = reinterpret_cast<STREAM_AUTO_REQ*>(start);
    s_capacity = slots > 0 ? slots : 0;
    s_count = 0;
    s_last_id = 0;
    s_disabled[0] = s_disabled[1] = 0;
    s_disabled_num = 0;
    for (STREAM_AUTO_REQ& r : stream_play_queue) r = STREAM_AUTO_REQ{};
    return reinterpret_cast<uint8_t*>(start) + size_t(STREAM_AUTO_ONE_WRK_SIZE) * size_t(s_capacity);
}

int StreamAutoPlay(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                   SND_3D_SET* set) {
    return StreamAutoPlayPitch(body, header, priority, reverb, loop, volume, fade_frames, set, 4096);
}

// The same fade serves the first and later plays, and a displaced request starts over from its
// beginning.
int StreamAutoPlayPitch(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                        SND_3D_SET* set, int pitch) {
    return Enqueue(Request(body, header, priority, reverb, loop, volume, fade_frames, fade_frames, set, pitch, 0,
                           true, true));
}

int StreamAutoPreload(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                      SND_3D_SET* set) {
    return StreamAutoPreloadPitch(body, header, priority, reverb, loop, volume, fade_frames, set, 4096);
}

// The stream starts loading when its turn comes but stays silent until StreamAutoPreloadPlay
// releases it.
int StreamAutoPreloadPitch(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                           SND_3D_SET* set, int pitch) {
    return Enqueue(Request(body, header, priority, reverb, loop, volume, fade_frames, fade_frames, set, pitch, 0,
                           false, true));
}

// Once displaced, the request resumes from the sector it had reached; first_fade_frames applies
// only until it has played once.
int StreamAutoPlayNonReset(int body, int header, int priority, int reverb, int loop, int volume, int fade_frames,
                           int first_fade_frames, SND_3D_SET* set, int start_offset) {
    return Enqueue(Request(body, header, priority, reverb, loop, volume, fade_frames, first_fade_frames, set, 4096,
                           start_offset, true, false));
}

int StreamAutoPreloadNonReset(int body, int header, int priority, int reverb, int loop, int volume,
                              int fade_frames, int first_fade_frames, SND_3D_SET* set) {
    return Enqueue(Request(body, header, priority, reverb, loop, volume, fade_frames, first_fade_frames, set, 4096,
                           0, false, false));
}

void StreamAutoSetPlayNum(int channels, int fade_frames) {
    channels = std::clamp(channels, 0, 2);
    // Channels still to close, or to reopen when negative: going from 2 to 1 gives 1, going back
    // gives -1.
    int more = (2 - channels) - s_disabled_num;
    if (more > 0) {
        // Close channels without a live request first, so that nothing is interrupted needlessly.
        for (int ch = 0; ch < 2 && more > 0; ++ch)
            if (!s_disabled[ch] && (!Active(ch) || Stopping(ch))) {
                s_disabled[ch] = 1;
                --more;
            }
        while (more > 0) {
            int ch;
            if (s_disabled[0])
                ch = 1;
            else if (s_disabled[1])
                ch = 0;
            else
                ch = stream_play_queue[0].priority > stream_play_queue[1].priority ? 1 : 0;
            s_disabled[ch] = 1;
            PlayQueueReturn(ch, fade_frames);
            --more;
        }
        SortWait();
    } else {
        for (int ch = 0; ch < 2 && more < 0; ++ch)
            if (s_disabled[ch]) {
                s_disabled[ch] = 0;
                ++more;
            }
    }
    s_disabled_num = 2 - channels;
}

void StreamAutoSetExclusiveMode(int on, int fade_frames) { StreamAutoSetPlayNum(on ? 1 : 2, fade_frames); }

void StreamAutoPlayMain(void) {
    for (int ch = 0; ch < 2; ++ch)
        if (!s_disabled[ch]) Step(ch);
}

// The volume is stored even while the request waits, and is used when it is played; frames only
// matters on a channel.
void StreamAutoFade(int id, int volume, int frames) {
    const Found f = Find(id);
    if (!f.req) return;
    f.req->volume = volume;
    if (f.channel >= 0) SndStreamFade(f.channel, volume, frames);
}

void StreamAutoFadePitch(int id, int pitch, int frames) {
    const Found f = Find(id);
    if (!f.req) return;
    f.req->pitch = pitch;
    if (f.channel >= 0) SndStreamFadePitch(f.channel, pitch, frames);
}

// A waiting request simply disappears. On a channel the id becomes unknown at once, though the
// stream is still fading; the channel takes no new request until that stream is idle.
void StreamAutoFadeOut(int id, int frames) {
    const Found f = Find(id);
    if (!f.req) return;
    if (f.channel < 0) {
        Remove(int(f.req - s_wait));
        return;
    }
    SndStreamFadeStop(f.channel, frames);
    f.req->flags_a = uint8_t((f.req->flags_a | STREAM_AUTO_STOPPING) & ~STREAM_AUTO_ACTIVE);
    f.req->flags_b &= uint8_t(~STREAM_AUTO_FIRST);
}

// The hold belongs to the request: a waiting one is not started, and one on a channel is not sent
// its play command until StreamAutoRestart.
int StreamAutoPause(int id) {
    const Found f = Find(id);
    if (!f.req) return 0;
    f.req->flags_a |= STREAM_AUTO_HELD;
    if (f.channel >= 0) SndStreamPause(f.channel);
    return 1;
}

int StreamAutoRestart(int id) {
    const Found f = Find(id);
    if (!f.req) return 0;
    f.req->flags_a &= uint8_t(~STREAM_AUTO_HELD);
    if (f.channel >= 0) SndStreamRestart(f.channel);
    return 1;
}

int StreamAutoChangePlaySpeed(int id, float speed) {
    const Found f = Find(id);
    if (!f.req) return 0;
    f.req->speed = speed;
    if (f.channel >= 0) SndStreamChangePlaySpeed(f.channel, speed);
    return 1;
}

int StreamAutoSetPosition(int id, float* position) {
    const Found f = Find(id);
    if (!f.req || !position) return 0;
    std::memcpy(f.req->position, position, sizeof(Vu0Vector));
    f.req->flags_a |= STREAM_AUTO_3D;
    if (f.channel >= 0) SndStreamSetPosition(f.channel, position);
    return 1;
}

// A null set, or one without a position, turns 3D off for the request.
int StreamAutoSet3D(int id, SND_3D_SET* set) {
    const Found f = Find(id);
    if (!f.req) return 0;
    Store3D(*f.req, set);
    if (f.channel >= 0) SndStreamSet3D(f.channel, set);
    return 1;
}

// Also 1 while the request is still waiting, before anything is heard.
int StreamAutoIsPlaying(int id) { return Find(id).req ? 1 : 0; }

int StreamAutoPreloadState(int id) {
    const Found f = Find(id);
    if (!f.req) return SND_PRELOAD_REFUSED;
    if (f.channel < 0) return SND_PRELOADING;
    // A start refused once its header arrived leaves the stream idle under a
    // request that the next tick drops: idle is no preload then.
    if (SndStreamIsStartFailed(f.channel)) return SND_PRELOAD_REFUSED;
    return SndStreamIsPreload(f.channel) ? SND_PRELOADED : SND_PRELOADING;
}

int StreamAutoIsPreload(int id) { return StreamAutoPreloadState(id) == SND_PRELOADED ? 1 : 0; }

// Only lifts the block; the play command goes out from a later StreamAutoPlayMain.
int StreamAutoPreloadPlay(int id) {
    if (StreamAutoPreloadState(id) != SND_PRELOADED) return 0;
    Find(id).req->flags_a |= STREAM_AUTO_PLAY_READY;
    return 1;
}

int StreamAutoGetInfo(int id, int* channels, int* packet, SOUND_INFO** records) {
    const Found f = Find(id);
    return f.channel >= 0 && SndStreamIsHeaderReady(f.channel) &&
                   SndStreamGetInfo(f.channel, channels, packet, records) == 0
               ? 1
               : 0;
}

// For a waiting request this is the sector from which it will start.
int StreamAutoGetNowSector(int id) {
    const Found f = Find(id);
    if (!f.req) return 0;
    return f.channel >= 0 ? int(SndStreamGetNowOffset(f.channel)) : f.req->offset;
}

// A ratio, not a percentage: sector 250 of a 2048000-byte body (1000 sectors) gives 0.25. A body
// shorter than one sector gives 0.
float StreamAutoNowPlayPercentage(int id) {
    const Found f = Find(id);
    if (!f.req) return 0.0f;
    const int sectors = GetFileSize(f.req->body) / 2048;
    return sectors > 0 ? float(StreamAutoGetNowSector(id)) / float(sectors) : 0.0f;
}

// Empties the queue as well, so all earlier ids become unknown; the id counter runs on. The
// streams still need their short fade, so poll StreamAutoIsAllStop for the end.
void StreamAutoAllStop(void) {
    for (int ch = 0; ch < 2; ++ch) {
        STREAM_AUTO_REQ& r = stream_play_queue[ch];
        if (Active(ch) && !Stopping(ch)) {
            SndStreamFadeStop(ch, 1);
            r.flags_a |= STREAM_AUTO_STOPPING;
        }
        r.flags_a &= uint8_t(~STREAM_AUTO_ACTIVE);
    }
    s_count = 0;
}

// Holds only the requests present now; one added later is not held.
void StreamAutoAllPause(void) {
    for (int ch = 0; ch < 2; ++ch)
        if (Active(ch)) {
            stream_play_queue[ch].flags_a |= STREAM_AUTO_HELD;
            SndStreamPause(ch);
        }
    for (int i = 0; i < s_count; ++i) s_wait[i].flags_a |= STREAM_AUTO_HELD;
}

// Lifts every hold, including those set singly by StreamAutoPause.
void StreamAutoAllRestart(void) {
    for (int ch = 0; ch < 2; ++ch)
        if (Active(ch)) {
            stream_play_queue[ch].flags_a &= uint8_t(~STREAM_AUTO_HELD);
            SndStreamRestart(ch);
        }
    for (int i = 0; i < s_count; ++i) s_wait[i].flags_a &= uint8_t(~STREAM_AUTO_HELD);
}

// Looks at the streams alone, so it can be 1 while requests still wait.
int StreamAutoIsAllStop(void) { return !SndStreamIsUse(0) && !SndStreamIsUse(1) ? 1 : 0; }

void PrintStreamAutoStatus(void) {}
