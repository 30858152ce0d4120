/*
 * Runs the telephone's ring as a countdown in frames and its talks as short command scripts.
 * TelStart keeps the timing in tel_save and arms tel_ring; TelMain, meant to run once a frame,
 * then starts the voices, counts the phase down, pauses and arms the next phase. Room changes only
 * alter tel_se.vol_class, which TelMain compares with applied_class and turns into volume fades. A
 * talk lives in the one tel_talk_work, and a non-null tel_talk means it is in progress;
 * TelTalkMain steps it until Work reports the end.
 */
#include "game/ingame/telephone.h"

#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/ingame/map_area.h"
#include "game/map/map_bgm.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/sound/stream_auto.h"
#include "game/sound/subtitle.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

TEL_SAVE tel_save;
uint8_t tel_status = TEL_IDLE;
TEL_RING tel_ring;
// TelInit resets the other fields but leaves pos alone, so the position comes from here.
TEL_SE tel_se = {nullptr, {84.3f, -17.1f, 230.8f, 1.0f}, 0, {-1, -1}, -1, -1};

namespace {

constexpr uint32_t kRingNear = 0x1B7D0001;
constexpr uint32_t kRingFar = 0x1B7D0000;
constexpr uint32_t kTalkEndSe = 0x1BF70004;
constexpr uint32_t kConfirmSe = 0x1A9B0003;
constexpr int kRingBanks[] = {7157, 7159, 7037};
// Near and distant ring volumes by class.
constexpr int tel_ring_vol[4][2] = {{0, 0}, {0, 50}, {0, 100}, {100, 0}};

constexpr int kTalkStream = 4485;
constexpr int kTalkVolume = 12800;
constexpr int kTalkFade = 5;
constexpr int kTalkChannel = 13;
constexpr int kWinYesNo = 6;

enum : int32_t { kCmdWin, kCmdSubTitle, kCmdWait, kCmdEnd };

// Message 0 opens the window, subtitle 1 closes it first, message 2 opens it again and the wait
// closes it. A script must finish with kCmdEnd, because Work moves cmd on after every other type.
const TEL_TALK_CMD tel_talk_script0[] = {{kCmdWin, 0}, {kCmdSubTitle, 1}, {kCmdWin, 2}, {kCmdWait, 30}, {kCmdEnd, 0}};
const TEL_TALK_CMD tel_talk_script1[] = {{kCmdWin, 0}, {kCmdWin, 1},   {kCmdWin, 2},
                                         {kCmdWin, 3}, {kCmdWait, 30}, {kCmdEnd, 0}};
struct TEL_TALK_ROW {
    int stream;
    const TEL_TALK_CMD* script;
};
const TEL_TALK_ROW tel_talk_tbl[2] = {{kTalkStream, tel_talk_script0}, {kTalkStream, tel_talk_script1}};

TelTalkScript tel_talk_work;
TelTalkScript* tel_talk = nullptr;

int FrameRate() { return GetPALMode() ? 25 : 30; }

// Begins a ring phase: 3 seconds give 90 frames, or 75 in PAL mode. Zero seconds means ringing
// without end, and frames is then 2 for a reason: TelMain takes count to 1 after starting the
// voices and holds it there, so count never equals frames again and the voices are not started
// twice.
void RingArm(int ring_sec) {
    tel_ring.frames = tel_ring.count = ring_sec * FrameRate();
    tel_ring.forever = 0;
    if (ring_sec == 0) {
        tel_ring.frames = tel_ring.count = 2;
        tel_ring.forever = 1;
    }
    tel_status = TEL_RINGING;
}

void VoicesFadeOut(int frames) {
    for (int32_t v : tel_se.voice)
        if (v != -1) SndSeFadeStop(v, frames);
}

// A class outside 0..3, such as the -1 of no ringing, counts as class 0 and gives silence.
int Volume(int cls, int which) { return tel_ring_vol[cls < 0 || cls > 3 ? 0 : cls][which]; }

// Both voices start even when one has volume 0, because TelMain later changes the loudness only by
// fading voices that already exist.
void RingStartVoices() {
    SND_3D_SET set{};
    set.position = tel_se.pos;
    tel_se.voice[0] = SndSePlay(kRingNear, Volume(tel_se.vol_class, 0), 4096, 0, &set, 0);
    tel_se.voice[1] = SndSePlay(kRingFar, Volume(tel_se.vol_class, 1), 4096, 0, &set, 0);
}

bool BanksReady() {
    for (int bank : kRingBanks)
        if (SndSeBankIsLoaded(bank) == 0) return false;
    return true;
}

}  // namespace

int TelRoomClass(int room) {
    switch (room) {
    case 47: case 50: case 51: case 52: case 53: case 56: case 57: case 58:
        return 1;
    case 48: case 54:
        return 3;
    case 49: case 55:
        return 2;
    default:
        return 0;
    }
}

void TelInit() {
    tel_save = TEL_SAVE{};
    tel_ring = TEL_RING{};
    tel_se.source = tel_se.pos;
    tel_se.bank_state = 0;
    tel_se.voice[0] = tel_se.voice[1] = -1;
    tel_se.vol_class = -1;
    tel_se.applied_class = -1;
    tel_status = TEL_IDLE;
}

void TelStart(int ring_sec, int pause_sec) {
    tel_save.ring_sec = ring_sec;
    tel_save.pause_sec = pause_sec;
    tel_save.ringing = 1;
    if (tel_se.bank_state == 0) tel_se.bank_state = 1;
    tel_ring.pause_sec = pause_sec;
    tel_ring.pause_count = 0;
    tel_se.vol_class = TelRoomClass(MapAreaNoGet());
    RingArm(ring_sec);
}

// Only the two durations are saved, not the place within a phase, so a restored telephone begins
// with a full ring.
void TelLoadRestore() {
    if (tel_save.ringing) TelStart(tel_save.ring_sec, tel_save.pause_sec);
}

void TelStop() {
    VoicesFadeOut(10);
    // This also clears ringing, which makes TelMain return at its first test from now on.
    tel_save = TEL_SAVE{};
    tel_se.bank_state = 0;
    tel_se.voice[0] = tel_se.voice[1] = -1;
    tel_se.vol_class = -1;
    tel_status = TEL_IDLE;
}

int TelMain() {
    if (!tel_save.ringing) return 0;
    TEL_RING& r = tel_ring;
    if (r.pause_count != 0) {
        // A pause of 2 seconds at 30 frames lasts 60 further calls: the 60th arms the ring again,
        // and the voices start on the call after it.
        if (r.pause_count-- == 1) RingArm(tel_save.ring_sec);
        return 0;
    }
    if (r.frames != 0) {
        // Count equal to frames marks a phase whose voices have not started. Returning while the
        // banks are still loading leaves count alone, so loading takes nothing off the ring time.
        if (r.count == r.frames) {
            if (tel_se.bank_state == 1) {
                if (!BanksReady()) return 0;
                tel_se.bank_state = 2;
            }
            if (tel_se.bank_state == 0) return 0;
            RingStartVoices();
            --r.count;
            // The voices have just started at the volumes of this class, so no fade is due.
            tel_se.applied_class = tel_se.vol_class;
            return 0;
        }
        // A phase of 90 frames starts its voices on the first call and fades them on the 90th.
        // Setting frames to 0 sends the next call on to the pause or the end.
        if (--r.count <= 0) {
            if (!r.forever) {
                VoicesFadeOut(10);
                r.frames = 0;
                return 0;
            }
            r.count = 1;
        }
        // Going from class 2 to class 3 takes the near voice from 0 to 100 and the distant one
        // from 100 to 0.
        if (tel_se.applied_class != tel_se.vol_class) {
            for (int i = 0; i < 2; ++i)
                if (tel_se.voice[i] != -1) SndSeVolFade(tel_se.voice[i], Volume(tel_se.vol_class, i), 20);
            tel_se.applied_class = tel_se.vol_class;
        }
        return 0;
    }
    if (r.pause_sec != 0) {
        tel_status = TEL_PAUSE;
        r.pause_count = r.pause_sec * FrameRate();
        return 0;
    }
    // With no pause set, one ring phase is all there is. The 1 is returned once, since TelStop
    // clears ringing.
    TelStop();
    return 1;
}

int TelStatusCheck(uint8_t mask) { return (tel_status & mask) != 0; }

int TelGetSaveData(void** out) {
    *out = &tel_save;
    return int(sizeof(tel_save));
}

void TelRingSetArea(int room) { tel_se.vol_class = TelRoomClass(room); }

// Keeps the louder of the present class and the room's: class 2 stays 2 for room 47, which has
// class 1, and becomes 3 for room 48.
void TelRingRaiseArea(int room) {
    if (tel_se.vol_class == -1) return;
    const int cls = TelRoomClass(room);
    if (cls > tel_se.vol_class) tel_se.vol_class = cls;
}

void TelRingLowerArea(int room) {
    if (tel_se.vol_class == -1) return;
    const int cls = TelRoomClass(room);
    if (cls < tel_se.vol_class) tel_se.vol_class = cls;
}

// ---- Talks ---------------------------------------------------------------------

void TelTalkScript::Init() {
    cmd = nullptr;
    fade = 0;
    window = -1;
    stream = -1;
    source = nullptr;
    pos[0] = pos[1] = pos[2] = pos[3] = 0.0f;
    wait = 0;
    state = 0;
}

// The position is copied into pos, so later subtitles do not depend on the caller's array, and a
// non-null source is what makes them positional. With stream_no -1 there is no voice and the
// script alone sets the length.
void TelTalkScript::Start(const TEL_TALK_CMD* script, int stream_no, int volume, int fade_frames,
                          const float* position) {
    Init();
    SND_3D_SET set{};
    if (position) {
        for (int i = 0; i < 4; ++i) pos[i] = position[i];
        source = pos;
        set.position = pos;
    }
    fade = fade_frames;
    map_bgmFadeOut(fade_frames, 0);
    if (stream_no != -1)
        stream = StreamAutoPlayPitch(stream_no, stream_no + 1, kTalkChannel, 0, 1, volume, fade_frames,
                                     position ? &set : nullptr, 4096);
    cmd = script;
}

void TelTalkScript::Stop() {
    if (window != -1) {
        YesNoReqClose(1);
        LayoutAnimClear(window);
        window = -1;
    }
    SubTitleStop();
    if (stream != -1) StreamAutoFadeOut(stream, 0);
    stream = -1;
    cmd = nullptr;
    state = 2;
}

// A window left open by the previous message is kept and only its text changes, so consecutive
// messages share one window.
int TelTalkScript::WinStart(int argument, int group) {
    if (window == -1) {
        window = LayoutAnimStart(kWinYesNo, 0);
        YesNoSetSel(2);
    }
    YesNoSetMsg(group, argument);
    return 1;
}

// A message whose window found no free slot (logged by the window manager)
// is not shown, so there is nothing to confirm: the talk goes on.
int TelTalkScript::WinIsEnd() {
    if (window == -1) return 1;
    return LayoutAnimGetState(window) == 2 && CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(kConfirmSe), 0);
}

// Asks an open window to close; 1 once it is free or closed (then freed).
int TelTalkScript::WinClose() {
    if (window == -1) return 1;
    const int s = LayoutAnimGetState(window);
    if (s != 0 && s != 4) {
        YesNoReqClose(1);
        return 0;
    }
    LayoutAnimClear(window);
    window = -1;
    return 1;
}

int TelTalkScript::SubTitleStart(int argument, int category) {
    if (!WinClose()) return 0;
    if (source) SubTitleReq3D(category, argument, pos);
    else SubTitleReq(category, argument);
    return 1;
}

int TelTalkScript::SubTitleIsEnd() { return ::SubTitleIsEnd() != 0; }

int TelTalkScript::WaitStart(int argument) {
    if (!WinClose()) return 0;
    wait = argument;
    return 1;
}

// Work tests a wait in the same call that starts it, so an argument of 30 takes 30 calls: 29 count
// down to 1 and the next one ends it. Arguments of 0 and 1 end at once.
int TelTalkScript::WaitIsEnd() {
    if (wait > 1) {
        --wait;
        return 0;
    }
    return 1;
}

int TelTalkScript::EndStart() { return WinClose(); }

// Has a side effect, the end sound, so it must run once per talk; Work finishes the talk on the 1
// it returns.
int TelTalkScript::EndIsEnd() {
    TelTalkEndSePlay();
    return 1;
}

// Returns 0 while an open window is still closing; Work then tries the same command again on its
// next call.
int TelTalkScript::CmdStart(int type, int argument, int group, int category) {
    switch (type) {
    case kCmdWin: return WinStart(argument, group);
    case kCmdSubTitle: return SubTitleStart(argument, category);
    case kCmdWait: return WaitStart(argument);
    default: return EndStart();
    }
}

int TelTalkScript::CmdIsEnd(int type) {
    switch (type) {
    case kCmdWin: return WinIsEnd();
    case kCmdSubTitle: return SubTitleIsEnd();
    case kCmdWait: return WaitIsEnd();
    default: return EndIsEnd();
    }
}

int TelTalkScript::Work(int category, int group) {
    if (stream != -1 && !StreamAutoIsPlaying(stream)) return 1;
    // Start asked for the area music to fade out; no command runs until it has gone quiet.
    if (map_bgmIsPlaying()) return 0;
    if (!cmd || state == 2) return 1;
    if (state == 0) {
        if (!CmdStart(cmd->type, cmd->arg, group, category)) return 0;
        state = 1;
    }
    if (!CmdIsEnd(cmd->type)) return 0;
    if (cmd->type != kCmdEnd) {
        state = 0;
        ++cmd;
        return 0;
    }
    SubTitleStop();
    if (stream != -1) StreamAutoFadeOut(stream, 0);
    // The stream and the fade length must be used before Init clears them, and state is set
    // afterwards because Init puts it back to 0.
    map_bgmFadeIn(fade);
    Init();
    state = 2;
    return 1;
}

void TelTalkStart(int row) {
    if (row < 0 || row > 1) {
        Vantor_LogPrintf("<<warning>> telephone talk: row %d is outside 0..1\n", row);
        return;
    }
    // Stop leaves tel_talk set, so TelTalkIsExec still reports a talk until TelTalkMain gets a 1
    // from Work and drops it. The requested row is not started.
    if (tel_talk) {
        tel_talk->Stop();
        return;
    }
    tel_talk = &tel_talk_work;
    tel_talk->Init();
    tel_talk->Start(tel_talk_tbl[row].script, tel_talk_tbl[row].stream, kTalkVolume, kTalkFade, nullptr);
}

int TelTalkMain() {
    if (tel_talk && tel_talk->Work(2, 128)) tel_talk = nullptr;
    return tel_talk ? 0 : 1;
}

int TelTalkIsEnd() { return tel_talk ? 0 : 1; }

int TelTalkIsExec() { return tel_talk ? 1 : 0; }

void TelTalkClear() { tel_talk = nullptr; }

void TelTalkEndSePlay() {
    SND_3D_SET set{};
    set.position = tel_se.pos;
    SndSePlay(kTalkEndSe, 100, 4096, 0, &set, 0);
}
