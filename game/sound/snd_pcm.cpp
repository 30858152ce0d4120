/*
 * Runs the PCM streams by sending commands and following the state each stream reports back. A
 * start puts the record in kStarting, a play request is remembered as a flag, and SndPCMStreamMain
 * moves to kPlaying once the reply is 3 and that flag is set. Stops only send a command: the
 * record becomes idle through kEnded when the reply turns to 5. SndPCMStreamInit must run first,
 * since it gives the records their stream numbers.
 */
#include "game/sound/snd_pcm.h"

#include "game/file/filetable.h"
#include "game/sound/ee_iop.h"
#include "game/sound/snd_ctrl.h"

namespace {

enum State : uint32_t { kIdle = 0, kPlaying = 3, kEnded = 5, kStarting = 6 };

constexpr uint8_t kPreloaded = 1 << 0;
constexpr uint8_t kPlayRequested = 1 << 1;
constexpr uint8_t kPaused = 1 << 2;

SND_PCM_STREAM_WRK snd_pcm_stream_wrk[IOP_PCM_STREAMS];

SND_PCM_STREAM_WRK* Wrk(int stream) {
    return stream >= 0 && stream < IOP_PCM_STREAMS ? &snd_pcm_stream_wrk[stream] : nullptr;
}

int32_t Id(const SND_PCM_STREAM_WRK& w) { return w.play.stream; }

// The pause flag is left alone here; SndPCMStreamStart clears it.
void Prepare(SND_PCM_STREAM_WRK& w, int file) {
    w.flags &= uint8_t(~(kPreloaded | kPlayRequested));
    w.file = file;
    w.state = kStarting;
}

int Send(uint32_t id, int32_t value) { return iopCommandRegister(id, &value, 4); }

}  // namespace

void SndPCMStreamInit(void) {
    iopCommandRegister(IC_PCM_CREATE, nullptr, 0);
    for (int i = 0; i < IOP_PCM_STREAMS; ++i) {
        SND_PCM_STREAM_WRK& w = snd_pcm_stream_wrk[i];
        w = SND_PCM_STREAM_WRK{};
        w.play.stream = int16_t(i);
        w.start.stream = int16_t(i);
        w.state = kIdle;
        w.file = -1;
    }
}

int SndPCMStreamStart(int stream, int file, int) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    if (!w) return 1;
    // A stream reserved by SndPCMStreamInitWrk is already in kStarting and is not prepared again,
    // so a play requested since then is kept. A refused start stays in kStarting too, and calling
    // again resends it.
    if (w->state == kIdle) Prepare(*w, file);
    w->start.sector = uint32_t(GetFileStartSector(file));
    w->start.size = uint32_t(GetFileSize(file));
    w->flags &= uint8_t(~kPaused);
    SetCDReadMode(0);
    return iopCommandRegister(IC_PCM_START, &w->start, sizeof w->start) ? 0 : 1;
}

int SndPCMStreamPlay(int stream, int, int volume, int frames) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    // Playing is accepted before the data is ready; the request waits in the flag until the main
    // tick sees reply 3.
    if (!w || w->state == kIdle) return 3;
    if (frames) {
        // The fade runs from silence, and the command below carries volume 0. Later ticks send the
        // rising values.
        w->vol = 0;
        w->target_vol = int16_t(volume);
        w->vol_step = int16_t(SndGetFrameAddVol(volume, 0, frames));
    } else {
        w->vol = w->target_vol = int16_t(volume);
    }
    w->play.vol = uint16_t(w->vol);
    if (!iopCommandRegister(IC_PCM_PLAY, &w->play, sizeof w->play)) return 1;
    // Set only after the command was taken, so a refused play does not move the stream to
    // kPlaying.
    w->flags |= kPlayRequested;
    return 0;
}

void SndPCMStreamMain(void) {
    for (int i = 0; i < IOP_PCM_STREAMS; ++i) {
        SND_PCM_STREAM_WRK& w = snd_pcm_stream_wrk[i];
        const uint32_t reported = GetPCMStreamWrkRet(i)[0];
        switch (w.state) {
        case kStarting:
            // Reply 3 alone means preloaded: without a play request the stream waits here, and the
            // test repeats every tick.
            if (reported == 3) {
                w.flags |= kPreloaded;
                if (w.flags & kPlayRequested) w.state = kPlaying;
            } else if (reported == 5) {
                w.state = kEnded;  // stopped before it played
            }
            break;
        case kPlaying:
            // Fades advance only in this state, so one set earlier begins once the stream plays.
            if (w.vol != w.target_vol) {
                w.vol = int16_t(SndAddFadeVol(w.vol, w.target_vol, w.vol_step));
                const IOP_PCM_VOL c{w.play.stream, uint16_t(w.vol)};
                iopCommandRegister(IC_PCM_VOL, &c, sizeof c);
            }
            if (reported == 5) w.state = kEnded;
            break;
        // Cleaning up takes a tick of its own, so the stream still counts as in use for one tick
        // after the end was seen.
        case kEnded:
            Send(IC_PCM_INIT, Id(w));
            SetCDReadMode(1);
            w.state = kIdle;
            break;
        default: break;
        }
    }
}

// The record keeps its state until the reply reports the end, so the stream cannot be reserved
// again right after this call.
void SndPCMStreamStop(int stream) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    if (w && w->state != kIdle) Send(IC_PCM_STOP, Id(*w));
}

void SndPCMStreamAllStop(void) {
    for (int i = 0; i < IOP_PCM_STREAMS; ++i) SndPCMStreamStop(i);
}

void SndPCMStreamPause(int stream) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    // The flag keeps a second pause from being sent, and SndPCMStreamRestart acts only on a stream
    // that has it.
    if (!w || w->state == kIdle || (w->flags & kPaused)) return;
    w->flags |= kPaused;
    Send(IC_PCM_PAUSE, Id(*w));
}

void SndPCMStreamRestart(int stream) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    if (!w || !(w->flags & kPaused)) return;
    w->flags &= uint8_t(~kPaused);
    Send(IC_PCM_RESTART, Id(*w));
}

void SndPCMStreamFade(int stream, int volume, int frames) {
    if (SND_PCM_STREAM_WRK* w = Wrk(stream)) {
        w->target_vol = int16_t(volume);
        w->vol_step = int16_t(SndGetFrameAddVol(volume, w->vol, frames));
    }
}

int SndPCMStreamIsUse(int stream) {
    const SND_PCM_STREAM_WRK* w = Wrk(stream);
    return w && w->state != kIdle ? 1 : 0;
}

// The flag outlives the stream and is cleared by the next Prepare.
int SndPCMStreamIsPreload(int stream) {
    const SND_PCM_STREAM_WRK* w = Wrk(stream);
    return w && (w->flags & kPreloaded) ? 1 : 0;
}

int SndPCMStreamInitWrk(int stream, int file) {
    SND_PCM_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state != kIdle) return 4;
    Prepare(*w, file);
    return 0;
}
