// Music: two channels, each holding the automatic-stream request of one
// music file.
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/snd_ctrl_local.h"
#include "game/sound/snd_stream.h"
#include "game/sound/stream_auto.h"

namespace {

struct SND_BGM {
    // Both fields are -1 while the channel is empty.
    int32_t id = -1;    // automatic-stream request
    int32_t file = -1;  // body file
};

SND_BGM snd_bgm[SND_BGM_CHANNELS];

constexpr int kBgmPriority = 12;

SND_BGM* Channel(int channel) { return channel >= 0 && channel < SND_BGM_CHANNELS ? &snd_bgm[channel] : nullptr; }

// An absent or empty music file is named in the log, once.
bool Missing(int file) {
    const int size = GetFileSize(file);
    if (size > 0) return false;
    FileLoadNoteAbsent(file);
    return true;
}

int Start(int file, int volume, int pitch, int fade_frames, SND_3D_SET* set, int loop, int channel, bool play) {
    SND_BGM* c = Channel(channel);
    // The file after the music file is passed along as its partner, so both must exist. This test
    // comes before the channel is touched, and a refused call leaves the current music alone.
    if (!c || Missing(file) || Missing(file + 1)) return -1;
    // A file set on either channel is not started twice: the caller gets the existing request, and
    // the volume, pitch, fade and channel of this call are not applied.
    if (file != -1)
        for (const SND_BGM& other : snd_bgm)
            if (other.file == file) return other.id;
    // The channel holds a single id, so its old request is ended before the id is overwritten and
    // can no longer be reached.
    StreamAutoFadeOut(c->id, 0);
    c->file = file;
    const int volume16 = SndConvVolume(volume);
    c->id = play ? StreamAutoPlayPitch(file, file + 1, kBgmPriority, 1, loop, volume16, fade_frames, set, pitch)
                 : StreamAutoPreloadPitch(file, file + 1, kBgmPriority, 1, loop, volume16, fade_frames, set, pitch);
    // After a failure the file must not stay set, or the search above would return this failed id
    // for the next attempt.
    if (c->id < 0) c->file = -1;
    return c->id;
}

}  // namespace

// Only forgets the requests; it stops nothing.
void SndBgmClearChannels(void) {
    for (SND_BGM& c : snd_bgm) c = SND_BGM{};
}

int SndBgmPlay(int file, int volume, int pitch, int fade_frames, SND_3D_SET* set, int loop, int channel) {
    return Start(file, volume, pitch, fade_frames, set, loop, channel, true);
}

int SndBgmPreload(int file, int volume, int pitch, int fade_frames, SND_3D_SET* set, int loop, int channel) {
    return Start(file, volume, pitch, fade_frames, set, loop, channel, false);
}

void SndBgmStop(int frames, int channel) {
    SND_BGM* c = Channel(channel);
    if (!c) return;
    // The channel is emptied right after this, even when the fade lasts many frames, so later
    // calls on it do not reach the fading music and the same file can be started anew.
    StreamAutoFadeOut(c->id, frames);
    *c = SND_BGM{};
}

void SndBgmStopAll(void) {
    StreamAutoAllStop();
    SndStreamAllStop();
    SndBgmClearChannels();
}

void SndBgmPause(int channel) {
    if (const SND_BGM* c = Channel(channel)) StreamAutoPause(c->id);
}

void SndBgmRestart(int channel) {
    if (const SND_BGM* c = Channel(channel)) StreamAutoRestart(c->id);
}

int SndBgmIsActive(int channel) {
    const SND_BGM* c = Channel(channel);
    return c ? StreamAutoIsPlaying(c->id) : 0;
}

int SndBgmPreloadState(int channel) {
    const SND_BGM* c = Channel(channel);
    return c ? StreamAutoPreloadState(c->id) : SND_PRELOAD_REFUSED;
}

int SndBgmIsPreloaded(int channel) { return SndBgmPreloadState(channel) == SND_PRELOADED ? 1 : 0; }

void SndBgmStartPreloaded(int channel) {
    if (const SND_BGM* c = Channel(channel)) StreamAutoPreloadPlay(c->id);
}

// Asks streams 0 and 1 directly rather than the channels, so music still fading after SndBgmStop
// counts for as long as its stream is in use.
int SndBgmIsAllIdle(void) { return !SndStreamIsUse(0) && !SndStreamIsUse(1) ? 1 : 0; }

void SndBgmVolFade(int volume, int frames, int channel) {
    const SND_BGM* c = Channel(channel);
    // A fade asked for while the request is not playing is dropped, not kept for later.
    if (c && StreamAutoIsPlaying(c->id)) StreamAutoFade(c->id, SndConvVolume(volume), frames);
}

void SndBgmFadePitch(int pitch, int frames, int channel) {
    const SND_BGM* c = Channel(channel);
    if (c && StreamAutoIsPlaying(c->id)) StreamAutoFadePitch(c->id, pitch, frames);
}

void SndBgmSetSpeed(float speed, int channel) {
    const SND_BGM* c = Channel(channel);
    if (c && StreamAutoIsPlaying(c->id)) StreamAutoChangePlaySpeed(c->id, speed);
}

int SndBgmIsFileSet(int file) {
    // An empty channel holds -1 as its file, so without this test -1 would be reported as set.
    if (file == -1) return 0;
    for (const SND_BGM& c : snd_bgm)
        if (c.file == file) return 1;
    return 0;
}
