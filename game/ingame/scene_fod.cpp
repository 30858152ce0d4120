/*
 * Plays a scene's camera and light tracks: finds the records for the current frame and blends them
 * with the next frame's by the fraction of a float frame counter. FodInit takes the tracks and
 * counts the frame records that lie whole inside them; FodNextFrame or FodSetFrame then moves the
 * record pointers, and FodLerpCam and FodLerpLights decode and blend what they point at. Records
 * vary in length, so a frame is found by walking from the first record. The control block keeps
 * pointers into the track data, which must therefore outlive it.
 */
#include "game/ingame/scene_fod.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/file/pack.h"
#include "game/graph3d/g3dLight.h"
#include "game/ingame/scene_fod_internal.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

namespace {

constexpr uint32_t kCamHead = 64;
constexpr uint32_t kCamRecHead = 16;
// 64 bytes of head, 16 bytes after the light entries that are not read here, and 16 bytes of
// ambient colour.
constexpr uint32_t kLitHead = 96;  // up to the light entries' end, without them
constexpr uint32_t kLitRecHead = 16;
// Frame counts above this lose whole frames in the float frame.
constexpr int32_t kFrameMax = 1 << 24;

const uint8_t* TrackEnd(const FOD_TRACK& t) { return t.data + t.size; }

// Bytes from p to the end of the track (0 when p lies outside).
uint32_t Left(const FOD_TRACK& t, const uint8_t* p) {
    if (t.data == nullptr || p < t.data || p > TrackEnd(t)) return 0;
    return uint32_t(TrackEnd(t) - p);
}

// The camera record after `rec` when `rec` lies whole inside, else null.
const uint8_t* CamRecordEnd(const FOD_TRACK& t, const uint8_t* rec) {
    // The head is checked first, so the size can be read and the subtraction below cannot wrap.
    // The size at +4 counts the payload without the 16-byte head, and the step rounds it down to
    // whole words: a payload of 22 moves on by 16 + 20 = 36 bytes.
    if (Left(t, rec) < kCamRecHead) return nullptr;
    const uint32_t payload = Get4Byte(rec + 4);
    if (payload > Left(t, rec) - kCamRecHead) return nullptr;
    return rec + kCamRecHead + (payload & ~3u);
}

// Unlike the camera's, this record's size includes its own 16-byte head. A size under 16 after
// rounding is refused: a size of 0 would return the same record again, and the count would run to
// its limit on it.
const uint8_t* LitRecordEnd(const FOD_TRACK& t, const uint8_t* rec) {
    if (Left(t, rec) < kLitRecHead) return nullptr;
    const uint32_t size = Get4Byte(rec + 4);
    if (size > Left(t, rec) || (size & ~3u) < kLitRecHead) return nullptr;
    return rec + (size & ~3u);
}

// How many records from `first` lie whole inside, at most `limit`.
int CountRecords(const FOD_TRACK& t, const uint8_t* first, int limit,
                 const uint8_t* (*next)(const FOD_TRACK&, const uint8_t*)) {
    int n = 0;
    for (const uint8_t* at = first; at != nullptr && n < limit; ++n) {
        // A record is counted once its end is known to lie inside. That is why Record can step
        // through counted records without a null check, and why the decoders may read the size and
        // head of a record it returns.
        at = next(t, at);
        if (at == nullptr) break;
    }
    return n;
}

// Record n (1-based) clamped to the last good one; null when there is none.
const uint8_t* Record(const FOD_TRACK& t, const uint8_t* first, int records, int n,
                      const uint8_t* (*next)(const FOD_TRACK&, const uint8_t*)) {
    if (first == nullptr || records <= 0) return nullptr;
    if (n > records) n = records;
    const uint8_t* at = first;
    for (int i = 1; i < n; ++i) at = next(t, at);
    return at;
}

// Degrees to radians, with angles above 180 brought down by one full turn: 270 becomes -pi/2,
// while 180 stays pi.
float RadiansPi(float degrees) {
    float a = degrees * float(M_PI) / 180.0f;
    if (a > float(M_PI)) a -= 2.0f * float(M_PI);
    return a;
}

// Bytes of the initial record of a light of `type`.
uint32_t InitialSize(int type, bool found) {
    if (!found || type == 0) return 32;
    if (type == FOD_LIGHT_PARALLEL || type == FOD_LIGHT_POINT) return 48;
    if (type == FOD_LIGHT_SPOT) return 80;
    return 0;
}

// Fills the light list, ambient colour and initial lights, then finds the frame records behind
// them. It needs f->lit_track, f->offset and hand_spot = -1 set beforehand. When it returns early
// the record pointers stay null, and FodLerpLights then gives the lights as they were initialised.
void ReadLights(FOD_CTRL* f) {
    const FOD_TRACK& t = f->lit_track;
    if (t.data == nullptr) return;
    if (t.size < kLitHead) {
        Vantor_LogPrintf("***ERR!! scene light track of %u bytes is too short\n", t.size);
        return;
    }
    // The track's layout follows the count it claims; at most 36 lights are
    // kept.
    const int claimed = int(std::max(int64_t(int32_t(Get4Byte(t.data + 28))) - 1, int64_t(0)));
    if (uint64_t(kLitHead) + 32ull * uint32_t(claimed) > t.size) {
        Vantor_LogPrintf("***ERR!! scene light track: %d lights do not fit %u bytes\n", claimed, t.size);
        return;
    }
    const int n = std::min(claimed, FOD_LIGHT_MAX);
    if (n < claimed) Vantor_LogPrintf("***ERR!! scene light track: %d lights, %d kept\n", claimed, n);
    f->light_num = n;
    for (int i = 0; i < 3; ++i) f->lit_keep[i] = int32_t(Get4Byte(t.data + 16 + 4 * i));
    const uint8_t* entries = t.data + 64;
    // Entries are copied byte for byte, so FOD_LIGHT has to keep the 32-byte layout of the track.
    std::memcpy(f->light, entries, 32u * uint32_t(n));
    for (int i = 0; i < n; ++i) {
        FOD_LIGHT& l = f->light[i];
        // Lower case in the kept copy lets the search below match whatever case the track uses.
        // The first match wins, because hand_spot is no longer negative afterwards.
        for (char& c : l.name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (f->hand_spot < 0 && (FodNameHas(l.name, "hand-spot") || FodNameHas(l.name, "hand_spot"))) f->hand_spot = i;
    }
    // Offsets use the claimed count, not the kept one. With 4 lights the entries fill 64 to 191,
    // the ambient colour is at 208 and the initial records start at 224.
    const uint8_t* base = t.data + 80 + 32u * uint32_t(claimed);
    std::memcpy(f->ambient[0], base, 16);

    const uint8_t* rec = base + 16;
    // The walk covers the claimed lights, including those not kept, since the frame records begin
    // where the last initial record ends.
    for (int k = 0; k < claimed; ++k) {
        if (Left(t, rec) < 4) {
            rec = nullptr;
            break;
        }
        const int id = int(Get4Byte(rec));
        int at = -1;
        // Initial records name their light by id, so they may come in another order than the
        // entries. The raw entries are searched because f->light may hold fewer. An id that is not
        // found counts as a 32-byte record and is stepped over.
        for (int i = 0; i < claimed && at < 0; ++i)
            if (entries[32 * i] == id) at = i;
        const int type = at >= 0 ? entries[32 * at + 1] : 0;
        const uint32_t size = InitialSize(type, at >= 0);
        if (size > Left(t, rec)) {
            Vantor_LogPrintf("***ERR!! scene light track: initial light record %d leaves the track\n", k);
            rec = nullptr;
            break;
        }
        if (at >= 0 && at < n && size > 0) FodReadInitialLight(f, &f->g3dlight[at], type, rec);
        rec += size;
    }
    if (rec == nullptr) return;
    f->lit_frames = int32_t(Get4Byte(t.data + 12));
    if (f->lit_frames <= 0) return;
    f->lit_first = rec;
    f->lit_records = CountRecords(t, rec, f->lit_frames, LitRecordEnd);
    if (f->lit_records < f->lit_frames)
        Vantor_LogPrintf("***ERR!! scene light track ends after %d of %d frame records\n", f->lit_records,
                         f->lit_frames);
    f->lit_now = f->lit_next = f->lit_records > 0 ? rec : nullptr;
}

void ReadThird(FOD_CTRL* f) {
    const FOD_TRACK& t = f->eff_track;
    if (t.data == nullptr || t.size < 32 || Get4Byte(t.data + 12) == 0) return;
    // The count is limited before it is multiplied, as a huge one could wrap in 32 bits, and is
    // then cut to what fits: 5 parameters in 100 bytes become (100 - 32) / 28 = 2.
    uint32_t count = Get4Byte(t.data + 16);
    if (count > FOD_EFF_PARAM_MAX) count = FOD_EFF_PARAM_MAX;
    if (32 + 28 * count > t.size) count = (t.size - 32) / 28;
    f->eff_param = int32_t(count);
    f->eff_first = f->eff_now = t.data + 32 + 28 * count;
}

}  // namespace

bool FodNameHas(const char (&name)[28], const char* text) {
    // A name may fill all 28 bytes without a terminator, so its length is bounded by the array.
    const size_t len = strnlen(name, sizeof name);
    const size_t want = std::strlen(text);
    if (want > len) return false;
    for (size_t i = 0; i + want <= len; ++i)
        if (std::memcmp(name + i, text, want) == 0) return true;
    return false;
}

// Turns a track vector into the game's axes: y and z change sign, then the offset is added and w
// is copied. (1, 2, 3) with offset (10, 0, 0) gives (11, -2, -3). The copy through v allows
// unaligned input.
void FodFlip(float* out, const uint8_t* in, const float* offset) {
    float v[4];
    std::memcpy(v, in, sizeof v);
    out[0] = v[0] + offset[0];
    out[1] = -v[1] + offset[1];
    out[2] = -v[2] + offset[2];
    out[3] = v[3];
}

// Passes the squared cosine of the angle: 60 degrees gives 0.5 * 0.5 = 0.25.
void FodSetCone(G3DLIGHT* light, float degrees) {
    const float c = std::cos(degrees * float(M_PI) / 180.0f);
    gra3dSetLightIntens(light, c * c);
}

// Reads up to 68 bytes of rec without a check, so the caller must have made sure that InitialSize
// bytes are there. Specular takes the same colour as diffuse. Other types leave the light
// untouched.
void FodReadInitialLight(FOD_CTRL* f, G3DLIGHT* g, int type, const uint8_t* rec) {
    if (type == FOD_LIGHT_PARALLEL) g3dutilSetLightDefault(g, G3D_LIGHT_DIRECTIONAL);
    else if (type == FOD_LIGHT_POINT) g3dutilSetLightDefault(g, G3D_LIGHT_POINT);
    else if (type == FOD_LIGHT_SPOT) g3dutilSetLightDefault(g, G3D_LIGHT_SPOT);
    else return;
    std::memcpy(g->diffuse, rec + 16, 16);
    std::memcpy(g->specular, rec + 16, 16);
    if (type == FOD_LIGHT_PARALLEL) {
        FodFlip(g->direction, rec + 32, f->offset);
    } else if (type == FOD_LIGHT_POINT) {
        FodFlip(g->position, rec + 32, f->offset);
        g->range = 60.0f;
    } else {
        FodFlip(g->position, rec + 32, f->offset);
        FodFlip(g->direction, rec + 48, f->offset);
        float angle;
        std::memcpy(&angle, rec + 64, 4);
        FodSetCone(g, angle);
        g->range = 200.0f;
    }
}

void FodInit(FOD_CTRL* f, FOD_TRACK camera, FOD_TRACK light, FOD_TRACK third, const float* offset) {
    *f = FOD_CTRL{};
    f->hand_spot = -1;
    if (offset != nullptr) std::memcpy(f->offset, offset, sizeof f->offset);
    f->cam_track = camera;
    f->lit_track = light;
    f->eff_track = third;
    f->frame = 1;
    f->frame_f = 1.0f;
    f->ticks = 1;
    if (camera.data != nullptr && camera.size >= kCamHead) {
        // A value of 0 acts like 1: FodNextFrame then advances on every call.
        f->ticks = int32_t(Get4Byte(camera.data + 8) & 0xFF);
        f->frame_num = int32_t(Get4Byte(camera.data + 12));
        if (f->frame_num > kFrameMax) {
            Vantor_LogPrintf("***ERR!! scene camera track: %d frames, kept %d\n", f->frame_num, kFrameMax);
            f->frame_num = kFrameMax;
        }
        f->cam_first = camera.data + kCamHead;
        if (f->frame_num > 0) f->cam_records = CountRecords(camera, f->cam_first, f->frame_num, CamRecordEnd);
        if (f->cam_records < f->frame_num)
            Vantor_LogPrintf("***ERR!! scene camera track ends after %d of %d frame records\n", f->cam_records,
                             f->frame_num);
        if (f->cam_records > 0) f->cam_now = f->cam_next = f->cam_first;
    } else if (camera.data != nullptr) {
        Vantor_LogPrintf("***ERR!! scene camera track of %u bytes is too short\n", camera.size);
    }
    // Both readers work from the tracks and offset stored above, so they come last.
    ReadThird(f);
    ReadLights(f);
}

// Points now and next at frame i and the one after; on the last frame both are the same record. If
// a track holds fewer records than frames, Record keeps giving the last good one.
static void Locate(FOD_CTRL* f, int i) {
    const int j = i + 1 < f->frame_num ? i + 1 : f->frame_num;
    f->cam_now = Record(f->cam_track, f->cam_first, f->cam_records, i, CamRecordEnd);
    f->cam_next = Record(f->cam_track, f->cam_first, f->cam_records, j, CamRecordEnd);
    if (f->lit_frames != 0) {
        f->lit_now = Record(f->lit_track, f->lit_first, f->lit_records, i, LitRecordEnd);
        f->lit_next = Record(f->lit_track, f->lit_first, f->lit_records, j, LitRecordEnd);
    }
}

// Advances one step every `ticks` calls and returns 1 once the frame passes the end, else 0.
int FodNextFrame(FOD_CTRL* f, int scene) {
    if (++f->tick < f->ticks) return 0;
    f->tick = 0;
    f->frame_f += GetFrameTimeScale();
    if (GetPALMode()) {
        const int* cuts = SceneCutTimingGet(scene);
        // In PAL mode a step that reaches or passes the next cut is pulled back onto it: with a
        // cut at 120, 119.4 + 1.2 gives 120.0 instead of 120.6. The blend rate is then 0, so the
        // cut's own frame shows unmixed. The list ends at -1.
        if (cuts != nullptr && cuts[f->cut_index] != -1 && float(cuts[f->cut_index]) <= f->frame_f) {
            f->frame_f = float(cuts[f->cut_index]);
            ++f->cut_index;
        }
    }
    // Rounded before frame_f is clamped, or the end would never be seen. With 100 frames, 100.4
    // rounds to 100 and is held at 100.0, while 100.5 rounds to 101 and ends the scene.
    f->frame = int(std::floor(f->frame_f + 0.5f));
    if (float(f->frame_num) < f->frame_f) f->frame_f = float(f->frame_num);
    if (f->frame_num < f->frame) {
        f->end = 1;
        return 1;
    }
    const int i = int(std::floor(f->frame_f));
    if (i != 0 && i <= f->frame_num) Locate(f, i);
    return 0;
}

// Jumps to a 1-based frame; one out of range is ignored. The next pointers are left alone: frame_f
// is whole here, so they get weight 0 until FodNextFrame locates both again.
void FodSetFrame(FOD_CTRL* f, int frame) {
    if (frame < 1 || frame > f->frame_num) return;
    f->cam_now = Record(f->cam_track, f->cam_first, f->cam_records, frame, CamRecordEnd);
    if (f->lit_frames != 0) f->lit_now = Record(f->lit_track, f->lit_first, f->lit_records, frame, LitRecordEnd);
    f->frame = frame;
    f->frame_f = float(frame);
    f->tick = 0;
}

// Takes the starting camera from the track's head. It leaves v unchanged when the head is not
// there.
void FodGetFirstCam(FOD_CAMERA_DATA* v, const FOD_CTRL* f, const float* offset) {
    const FOD_TRACK& t = f->cam_track;
    if (t.data == nullptr || t.size < kCamHead) return;
    FodFlip(v->pos, t.data + 16, offset);
    FodFlip(v->target, t.data + 32, offset);
    float a[4];
    std::memcpy(a, t.data + 48, sizeof a);
    v->roll = RadiansPi(a[0]);
    v->fov = RadiansPi(a[1]);
    v->value1 = a[2];
    v->value2 = a[3];
}

// Overwrites the items the record carries and leaves the others in v as they were, so v must hold
// usable values on entry. rec must be a record counted by CountRecords, as its payload size is
// relied on here.
void FodGetCamData(FOD_CAMERA_DATA* v, const uint8_t* rec, const float* offset) {
    if (rec == nullptr) return;
    const uint32_t payload = Get4Byte(rec + 4);
    const uint8_t* p = rec + kCamRecHead;
    uint32_t used = 0;
    for (int item = 0; item < 6; ++item) {
        // Items flagged 1 are packed without gaps. With position and fov flagged, fov lies at
        // payload byte 16, right after the position. `used` never exceeds the payload, so the
        // subtraction below cannot wrap.
        if (rec[8 + item] != 1) continue;
        const uint32_t size = item < 2 ? 16 : 4;
        if (size > payload - used) return;
        const uint8_t* at = p + used;
        used += size;
        float x;
        std::memcpy(&x, at, 4);
        switch (item) {
            case 0: FodFlip(v->pos, at, offset); break;
            case 1: FodFlip(v->target, at, offset); break;
            case 2: v->roll = RadiansPi(x); break;
            case 3: v->fov = RadiansPi(x); break;
            case 4: v->value1 = x; break;
            default: v->value2 = x; break;
        }
    }
}

// Applies one frame record to `lights`, which needs room for light_num entries. Blocks follow the
// order of the light list, and lights not marked animated have none, so reading stays in step only
// if every part is consumed as flagged. A record that ends early keeps what was applied so far.
void FodGetToSgLight(const FOD_CTRL* f, G3DLIGHT* lights, const uint8_t* rec, const float* offset) {
    if (rec == nullptr) return;
    const uint8_t* end = rec + (Get4Byte(rec + 4) & ~3u);
    const uint8_t* p = rec + kLitRecHead;
    for (int i = 0; i < f->light_num; ++i) {
        if (f->light[i].animated != 1) continue;
        if (end - p < 16) return;
        const int type = int32_t(Get4Byte(p + 4));
        const uint8_t has[4] = {p[8], p[9], p[10], p[11]};
        p += 16;
        if (type < 1 || type > 3) continue;
        G3DLIGHT& g = lights[i];
        if (has[0] != 0) {
            if (end - p < 16) return;
            std::memcpy(g.diffuse, p, 16);
            std::memcpy(g.specular, p, 16);
            p += 16;
        }
        if (has[1] != 0) {
            if (end - p < 16) return;
            // The same slot holds a direction for a parallel light and a position for the other
            // two types; a spot's direction follows in its own slot.
            FodFlip(type == FOD_LIGHT_PARALLEL ? g.direction : g.position, p, offset);
            p += 16;
        }
        if (type != FOD_LIGHT_SPOT) continue;
        if (has[2] != 0) {
            if (end - p < 16) return;
            FodFlip(g.direction, p, offset);
            p += 16;
        }
        if (has[3] != 0) {
            if (end - p < 4) return;
            float angle;
            std::memcpy(&angle, p, 4);
            FodSetCone(&g, angle);
            p += 4;
        }
    }
}

float FodLerpRate(const FOD_CTRL* f) { return f->frame_f - std::floor(f->frame_f); }

static void Lerp4(float* out, const float* a, const float* b, float t) {
    for (int i = 0; i < 4; ++i) out[i] = b[i] * t + a[i] * (1.0f - t);
}

void FodLerpLights(const FOD_CTRL* f, G3DLIGHT* lights) {
    G3DLIGHT now[FOD_LIGHT_MAX];
    G3DLIGHT next[FOD_LIGHT_MAX];
    // Both sides start from the initial lights, so a value that neither record sets blends with
    // itself and stays as initialised. No frame depends on the one played before, which is what
    // lets FodSetFrame jump.
    std::memcpy(now, f->g3dlight, sizeof now);
    std::memcpy(next, f->g3dlight, sizeof next);
    FodGetToSgLight(f, now, f->lit_now, f->offset);
    FodGetToSgLight(f, next, f->lit_next, f->offset);
    const float t = FodLerpRate(f);
    for (int i = 0; i < FOD_LIGHT_MAX; ++i) {
        G3DLIGHT& o = lights[i];
        // Copies all FOD_LIGHT_MAX slots, so the caller's array must be that long. Fields not
        // blended below, such as range, come from the current frame.
        o = now[i];
        const uint8_t type = i < f->light_num ? f->light[i].type : 0;
        if (type < 1 || type > 3) continue;
        Lerp4(o.diffuse, now[i].diffuse, next[i].diffuse, t);
        Lerp4(o.specular, now[i].specular, next[i].specular, t);
        if (type == FOD_LIGHT_PARALLEL) {
            Lerp4(o.direction, now[i].direction, next[i].direction, t);
            continue;
        }
        Lerp4(o.position, now[i].position, next[i].position, t);
        if (type != FOD_LIGHT_SPOT) continue;
        Lerp4(o.direction, now[i].direction, next[i].direction, t);
        o.innerAngle = next[i].innerAngle * t + now[i].innerAngle * (1.0f - t);
        o.outerAngle = next[i].outerAngle * t + now[i].outerAngle * (1.0f - t);
    }
}

// v is both input and output: items missing from a record keep the value v came in with, so it
// should be filled first, for example by FodGetFirstCam. The result then serves as the base of the
// next call.
void FodLerpCam(const FOD_CTRL* f, FOD_CAMERA_DATA* v) {
    FOD_CAMERA_DATA now = *v;
    FOD_CAMERA_DATA next = *v;
    FodGetCamData(&now, f->cam_now, f->offset);
    FodGetCamData(&next, f->cam_next, f->offset);
    const float t = FodLerpRate(f);
    Lerp4(v->pos, now.pos, next.pos, t);
    Lerp4(v->target, now.target, next.target, t);
    v->roll = next.roll * t + now.roll * (1.0f - t);
    v->fov = next.fov * t + now.fov * (1.0f - t);
    v->value1 = next.value1 * t + now.value1 * (1.0f - t);
    v->value2 = next.value2 * t + now.value2 * (1.0f - t);
}
