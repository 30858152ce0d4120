// Real-time scene playback and drawing.
#include "game/ingame/scene_play.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/2d/font.h"
#include "game/effect/effect_ene_aura.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_pass.h"
#include "game/effect/effect_scr.h"
#include "game/enemy/ene_eff.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_effect.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/player/acs_model.h"
#include "game/player/player.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl.h"
#include "game/sound/stream_auto.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"

SCENE_CTRL* scn_play_ctrl = nullptr;
G3DLIGHT PlayerLightBackup;

namespace {

// ModelUpdate records the world positions of these two joints for characters, and projects the
// head onto the screen.
constexpr int kHeadJoint = 27;
constexpr int kBodyJoint = 3;
constexpr float kNear = 0.5f;
constexpr float kFar = 3050.0f;
// Skipping is accepted only above this track frame, so frame 16 is the first that can be skipped.
constexpr int kSkipFrom = 15;
constexpr int kStreamFadeFrames = 30;
// Accessory slots 2, 1 and 4 hang on generic joints 19, 7 and 2.
constexpr int kAcsSlot[3] = {1, 0, 3};
constexpr int kAcsJoint[3] = {19, 7, 2};
// The light settings file.
constexpr uint32_t kSetRecord = 144;
// Record k starts at byte 16 + 144 * k and the fog block follows the last record: with 3 records
// it starts at 16 + 432 = 448.
constexpr uint32_t kSetFirst = 16;

// The current character's hand light, none without a model.
G3DLIGHT* HandLight() {
    PLYR_WRK* w = ingame_wrk.plyr;
    if (w == nullptr || w->mdl == nullptr) return nullptr;
    return &w->mdl->GetLights()->own;
}

// The value of chr decides the extras: 0 to 2 wear accessories and can show the lens flare, while
// a negative one can have an aura instead.
bool Playable(const SCN_MDL& m) { return m.chr >= 0 && m.chr <= 2; }

// Each call also moves the loading on. The chain stops at the first part that is not done, so the
// stream is not stepped until the rooms are in. The stream is tested only against 0: its -1 for a
// failure counts as ready, and the scene starts without it.
bool Ready(SCENE_CTRL* s) {
    return s->loaded != 0 && SceneDataLoadMain(s) == 1 && SceneRoomLoadMain(s) == 1 && SceneStreamLoadMain(s) != 0;
}

void MainRoomOffset(const SCENE_CTRL* s, float* out) {
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    const int b = MapLoadGetBuffID(s->room);
    // A room in neither buffer leaves the offset at zero. The last component is set to 1 again
    // afterwards because the call is handed the whole vector.
    if (b == 0 || b == 1) MapLoadGetOffsetVector(out, b);
    out[3] = 1.0f;
}

float F4(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The light settings: colours, ranges and cones of the named track lights,
// then the fog and the ambient colours.
void ApplyLightSettings(SCENE_CTRL* s) {
    int count = 0;
    const uint8_t* set = SceneLightSettingsGet(s, &count);
    if (set == nullptr) return;
    FOD_CTRL& f = s->fod;
    for (int k = 0; k < count; ++k) {
        const uint8_t* r = set + kSetFirst + kSetRecord * uint32_t(k);
        for (int j = 0; j < f.light_num && j < FOD_LIGHT_MAX; ++j) {
            // The first track light with this name ends the search, even when its type differs and
            // nothing is taken from the record. The names are in s->fod, so FodInit must have run
            // before.
            if (std::strncmp(f.light[j].name, reinterpret_cast<const char*>(r + 4), 28) != 0) continue;
            if (f.light[j].type == r[1]) {
                G3DLIGHT& l = f.g3dlight[j];
                int32_t mode;
                std::memcpy(&mode, r + 112, sizeof mode);
                // Mode 0 takes the colours, mode 1 the colours and the range, mode 2 these and the
                // intensity. Any other mode leaves the light as it was.
                if (mode >= 0 && mode <= 2) {
                    std::memcpy(l.diffuse, r + 32, 16);
                    std::memcpy(l.specular, r + 48, 16);
                }
                if (mode == 1 || mode == 2) l.range = F4(r + 124);
                if (mode == 2) l.intensity = F4(r + 136);
            }
            break;
        }
    }
    const uint8_t* fog = set + kSetFirst + kSetRecord * uint32_t(count);
    for (int i = 0; i < 4; ++i) s->fog[i] = F4(fog + 4 * i);
    std::memcpy(s->fog_color, fog + 16, sizeof s->fog_color);
    const uint8_t* amb = fog + 32;
    for (int k = 0; k < 6; ++k) {
        const uint8_t* a = amb + 16 * k;
        float* out = f.ambient[k];
        // The tag is compared with its closing zero, four bytes in all. An entry without it gives
        // black instead of its stored numbers.
        if (std::memcmp(a + 12, "AMB", 4) == 0) {
            out[0] = F4(a);
            out[1] = F4(a + 4);
            out[2] = F4(a + 8);
        } else {
            out[0] = out[1] = out[2] = 0.0f;
        }
    }
}

void Attach(SCN_MDL& m) {
    auto* coords = static_cast<SGDCOORDINATE*>(m.mdl->GetCoord());
    for (int i = 0; i < 3; ++i) {
        AcsModel* a = m.acs[kAcsSlot[i]];
        if (a == nullptr) continue;
        const int bone = m.mdl->GetJointCoord(kAcsJoint[i]);
        // A joint the model lacks answers below 0. It becomes a null coordinate, since coords +
        // bone would point before the array.
        a->SetCoord(bone >= 0 && coords != nullptr ? coords + bone : nullptr);
    }
}

void ModelUpdate(SCENE_CTRL* s, SCN_MDL& m) {
    if (m.mdl == nullptr) return;
    m.mdl->SetMatrix(s->scene_mtx);
    // Track frames start at 1 and motion frames at 0, so track frame 1.0 shows motion frame 0.0.
    if (m.motion != nullptr) m.mdl->SetFrame(s->fod.frame_f - 1.0f);
    m.mdl->SetAlpha(uint8_t(m.alpha & 0xFF));
    // Only the low byte went to the model. Dropping the top bit lets the test for 0 in
    // DrawCharacter see the level alone: 0x80000000 becomes 0 and the character is not drawn.
    m.alpha &= ~0x80000000u;
    if (m.kind != SCN_MDL_CHR) return;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float p[4];
    const int head = m.mdl->GetJointCoord(kHeadJoint);
    if (head >= 0) {
        std::memcpy(p, origin, sizeof p);
        m.mdl->GetCoordPos(m.head_pos, head, p);
    }
    const int body = m.mdl->GetJointCoord(kBodyJoint);
    if (body >= 0) {
        std::memcpy(p, origin, sizeof p);
        m.mdl->GetCoordPos(m.body_pos, body, p);
    }
    int scr[4] = {};
    sceVu0RotTransPers(scr, gra3dGetCamera()->worldScreen, m.head_pos, 0);
    // The projection gives GS coordinates in sixteenths of a pixel, centred on 2048. A raw 32768
    // is 2048 pixels, which becomes 320 here and 224 for y, the middle of a 640 by 448 picture.
    m.scr_x = float(scr[0]) / 16.0f - 2048.0f + 320.0f;
    m.scr_y = float(scr[1]) / 16.0f - 2048.0f + 224.0f;
    m.scr_z = scr[2];
}

// Must run after SetCamera and before SceneManDrawOrder: the head positions are projected with
// this frame's camera, and the drawing order is made from the depths they give.
void SceneMdlUpdate(SCENE_CTRL* s) {
    for (int g : {SCENE_MDL_DOOR, SCENE_MDL_FURN, SCENE_MDL_ITEM, SCENE_MDL_CHR})
        for (int i = 0; i < SCENE_MDL_GROUP; ++i) ModelUpdate(s, s->mdl[g + i]);
}

void DrawAura(SCN_MDL& m) {
    const ENE_AURA_DAT* aura = EneAuraDatGet(nullptr, m.aura_type);
    EneAuraFrameBegin();
    m.mdl->DrawMdl();
    EneAuraFrameEnd(aura);
    const float rad = m.aura_phase2 * 3.14159265f / 180.0f;
    // The sine swings the strength around the base: base 128 and amplitude 100 give 228 at 90
    // degrees. With amplitude 200 it would run from -72 to 328, so it is clamped to what a byte
    // holds.
    int alpha = int(float(m.aura_base) + float(m.aura_amp) * std::sin(rad));
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    if (aura != nullptr) EneAuraDraw(aura, uint8_t(alpha), m.aura_phase1);
    m.aura_phase1 += m.aura_speed1;
    if (m.aura_phase1 > 360.0f) m.aura_phase1 -= 360.0f;
    m.aura_phase2 += m.aura_speed2;
    if (m.aura_phase2 > 360.0f) m.aura_phase2 -= 360.0f;
}

void DrawAccessories(SCN_MDL& m, bool before) {
    // DrawCharacter calls this once before and once after drawing the body. The test lets just one
    // of the two calls draw, depending on the accessory worn.
    const bool acs2 = PlyrAcsIsNot2(m.chr, PlyrGetAcs(m.chr)) == 0;
    if (acs2 != before) return;
    float mtx[4][4];
    for (AcsModel* a : m.acs) {
        if (a == nullptr) continue;
        a->SetAlpha(uint8_t(m.alpha & 0xFF));
        a->GetWorldMatrix(mtx);
        a->SetWorldMatrix(mtx);
        a->UpdateMatrix();
        a->DrawMdl();
    }
}

void DrawCharacter(SCENE_CTRL* s, SCN_MDL& m) {
    m.mdl->UpdateMatrix();
    if (m.visible == 0 || m.alpha == 0) return;
    FodSetMyLight(&s->fod, m.name);
    if (m.chr < 0 && m.aura_type != 0) {
        DrawAura(m);
        return;
    }
    if (Playable(m)) DrawAccessories(m, true);
    m.mdl->DrawMdl();
    if (Playable(m)) {
        DrawAccessories(m, false);
        if (s->head_flag[1] != 0 && SceneEffectLenzFlareFlgGet() != 0) SceneEffectLenzFlareExec(&m);
    }
}

void SetCamera(const SCENE_CTRL* s) {
    gra3dcamSetPosition(s->cam.pos);
    gra3dcamSetTarget(s->cam.target, 1);
    gra3dcamSetRoll(s->cam.roll);
    gra3dcamSetFov(s->cam.fov);
    gra3dcamSetClip(kNear, kFar);
    gra3dApplyCamera(nullptr, 1, 1);
    IngameSndListenerSet(0);
}

}  // namespace

SCENE_CTRL* ScenePlayCtrlGet() { return scn_play_ctrl; }

int ScenePlayStart(int scene) {
    SCENE_CTRL* s = SceneCtrlFind(scene);
    if (s == nullptr || !Ready(s)) return 0;
    // The scene plays with the monotone drawing off, so its rooms are prelit again. ScenePlayEnd
    // compares against the saved setting to switch it back.
    if (gra3dIsMonotoneDrawEnable() != 0) {
        EffectMonochromeSet(0, 0);
        if (s->room >= 0) gra3dPrelightScene(s->room);
        if (s->sub_room >= 0) gra3dPrelightScene(s->sub_room);
    }
    MovieTitleInit(scene);
    MapDrawEnableFlashlightOnly(0);
    // Must be taken before the first SceneDraw, which can overwrite the hand light.
    if (const G3DLIGHT* hand = HandLight()) PlayerLightBackup = *hand;
    SceneInitAfterModelLoad(s, 0);
    scn_play_ctrl = s;
    return 1;
}

void SceneInitAfterModelLoad(SCENE_CTRL* s, int) {
    float offset[4];
    MainRoomOffset(s, offset);
    const FOD_TRACK camera{s->entry[1], s->entry_size[1]};
    const FOD_TRACK light{s->entry[2], s->entry_size[2]};
    FodInit(&s->fod, camera, light, FOD_TRACK{nullptr, 0}, offset);
    ApplyLightSettings(s);
    FodGetFirstCam(&s->cam, &s->fod, offset);
    for (int i = 0; i < s->man_num && i < SCENE_MDL_GROUP; ++i) {
        SCN_MDL& m = s->mdl[SCENE_MDL_CHR + i];
        if (m.mdl == nullptr) continue;
        if (m.motion != nullptr) m.mdl->PlayMotion(0.0f, 1.0f);
        if (m.shape != nullptr) m.mdl->PlayShapeAll(0.0f, 1.0f);
        m.mdl->ResetCloth();
        m.mdl->SetTexFrame(0);
        m.aura_type = 0;
        m.aura_base = 128;
        m.aura_amp = 0;
        m.aura_speed1 = 2.0f;
        m.aura_phase1 = 0.0f;
        m.aura_speed2 = 0.0f;
        m.aura_phase2 = 0.0f;
        m.alpha = 128;
        if (Playable(m)) Attach(m);
    }
    for (int i = SCENE_MDL_GROUP; i < SCENE_MDL_NUM; ++i) {
        SCN_MDL& m = s->mdl[i];
        if (m.mdl == nullptr) continue;
        if (m.motion != nullptr) m.mdl->PlayMotion(0.0f, 1.0f);
        m.alpha = 128;
    }
    MapDrawPreLight(FodGetGra3DLight());
    MapLoadSetDrawFlg(3, 1);
    if (s->room >= 0) MapLoadSetDrawFlg3(s->room, 1);
    if (s->sub_room >= 0) MapLoadSetDrawFlg3(s->sub_room, 1);
    MapObjUpdateRoom(0, 8);
    MapObjUpdateRoom(1, 8);
    SceneMapObjShow(s, 0);
    SceneEffectInit(1);
}

int ScenePlayMain(int caption, int skip) {
    SCENE_CTRL* s = scn_play_ctrl;
    if (s == nullptr || !Ready(s)) return 0;
    // stream_step stays 3 after the start, so stream_started keeps the stream from being started
    // again while the tracks are held on frame 1.
    if (s->stream_step == 3 && s->stream_started == 0 && s->fod.frame == 1 && s->fod.tick == 0) {
        StreamAutoPreloadPlay(s->stream);
        s->stream_started = 1;
    }
    model_collision_set.ClearHit();
    SceneDraw(s, caption);
    // Advancing after the drawing lets frame 1 be seen before it is left. A fod_advance other than
    // 1 holds the scene on its frame while it is still drawn.
    if (s->fod_advance == 1) FodNextFrame(&s->fod, s->scene);
    if (skip != 0 && s->fod.end == 0 && s->fod.frame > kSkipFrom &&
        CheckPadTrgPlaySe(int((pad_key[0] | PAD_START) & 0xFFFF), -1, 0) != 0) {
        // The skip only marks the tracks as ended. The caller learns of it through ScenePlayIsEnd
        // and still has to call ScenePlayEnd. From step 2 on the slot holds a stream, which is
        // faded out.
        s->fod.end = 1;
        if (s->stream_step >= 2) StreamAutoFadeOut(s->stream, kStreamFadeFrames);
    }
    return 1;
}

int ScenePlayIsEnd() { return scn_play_ctrl == nullptr || scn_play_ctrl->fod.end != 0 ? 1 : 0; }

// The entries are direct indexes into mdl, and order needs room for up to SCENE_MDL_GROUP of them.
// Depths 30, 10, 20 give 1, 2, 0: slot 1 is swapped to the front first, then slot 2 goes before
// slot 0.
void SceneManDrawOrder(const SCENE_CTRL* s, int* order) {
    const int n = s->man_num < SCENE_MDL_GROUP ? s->man_num : SCENE_MDL_GROUP;
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (s->mdl[order[j]].scr_z < s->mdl[order[i]].scr_z) {
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

void SceneDraw(SCENE_CTRL* s, int caption) {
    float offset[4];
    MainRoomOffset(s, offset);
    sceVu0UnitMatrix(s->scene_mtx);
    for (int i = 0; i < 3; ++i) s->scene_mtx[3][i] = offset[i];
    // Lights and camera are interpolated only on the first tick of a track frame, and the other
    // ticks reuse them. The lights go through a local array so that the ones in s->fod are
    // replaced only when all are done.
    if (s->fod.tick == 0) {
        G3DLIGHT lights[FOD_LIGHT_MAX];
        FodLerpLights(&s->fod, lights);
        std::memcpy(s->fod.g3dlight, lights, sizeof lights);
        FodLerpCam(&s->fod, &s->cam);
    }
    if (s->fod.hand_spot >= 0 && s->fod.hand_spot < FOD_LIGHT_MAX) {
        if (G3DLIGHT* hand = HandLight()) {
            *hand = s->fod.g3dlight[s->fod.hand_spot];
            // The track's light holds the point it aims at, the hand light a unit vector. Position
            // (0, 10, 0) and aim (0, 10, 5) give (0, 0, 5), then (0, 0, 1). The light is copied
            // afresh from the track just before, so the subtraction never builds up. An aim equal
            // to the position leaves zeros.
            float d[4] = {hand->direction[0] - hand->position[0], hand->direction[1] - hand->position[1],
                          hand->direction[2] - hand->position[2], 0.0f};
            const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (len > 0.0f)
                for (int i = 0; i < 3; ++i) d[i] /= len;
            std::memcpy(hand->direction, d, sizeof d);
            hand->type = G3D_LIGHT_SPOT;
        }
    }
    SetCamera(s);
    SceneMdlUpdate(s);
    gra3dSetGsRegisterDefault();
    gra3dSetFog(s->fog[0], s->fog[1], s->fog[2], s->fog[3]);
    gra3dSetFogColor(s->fog_color[0], s->fog_color[1], s->fog_color[2]);
    gra3dApplyFog();
    FodSetMyLight(&s->fod, "room");
    MapPutDrawFlagClear();
    MapDrawAll();
    MapPutDraw(0);
    for (int g : {SCENE_MDL_DOOR, SCENE_MDL_FURN, SCENE_MDL_ITEM})
        for (int i = 0; i < SCENE_MDL_GROUP; ++i) {
            SCN_MDL& m = s->mdl[g + i];
            if (m.mdl == nullptr) continue;
            m.mdl->UpdateMatrix();
            FodSetMyLight(&s->fod, m.name);
            m.mdl->DrawMdl();
        }
    int order[SCENE_MDL_GROUP];
    SceneManDrawOrder(s, order);
    for (int k = 0; k < s->man_num && k < SCENE_MDL_GROUP; ++k) {
        SCN_MDL& m = s->mdl[order[k]];
        if (m.mdl != nullptr) DrawCharacter(s, m);
    }
    SceneEffectMain(s, s->eff_buf, s->eff_size);
    EffectDrawMain(0);
    FontTexSendVram();
    // On PAL the captions get the frame divided by 1.2, the ratio of 60 to 50 frames a second: 100
    // becomes 83.
    MovieTitleMain(GetPALMode() ? int(s->fod.frame_f / 1.2f) : s->fod.frame, caption);
    EffectOthBufCopy();
}

void ScenePlayEnd() {
    SCENE_CTRL* s = scn_play_ctrl;
    if (s == nullptr) return;
    IngameMdlResetAll(1);
    MapDrawPreLight(nullptr);
    MapDrawEnableFlashlightOnly(1);
    gra3dcamSetClip(s->save_near, s->save_far);
    gra3dcamSetFov(s->save_fov);
    gra3dApplyCamera(nullptr, 1, 1);
    if (G3DLIGHT* hand = HandLight()) *hand = PlayerLightBackup;
    SceneEffectEnd();
    MovieTitleEnd();
    SceneMapObjShow(s, 1);

    // These are read out first because SceneCtrlRelease gives the slot up.
    const int room = s->room_return;
    const int monotone = s->save_monotone;
    const int side = s->save_side;
    SceneCtrlRelease(s);
    bool changed = false;
    if ((gra3dIsMonotoneDrawEnable() != 0) != (monotone != 0)) {
        EffectMonochromeSet(monotone != 0 ? 1 : 0, 0);
        changed = true;
    }
    if (room >= 0) {
        const int now = MapLoadGetRoomNoNow();
        // A changed side needs a load even for the same room. With the side unchanged, only a
        // different room is loaded. Where neither applies, a switched monotone setting still needs
        // the room prelit again.
        if (MapAreaSideGet() != side) {
            MapAreaSideSet(side);
            if (room == now) MapLoadReload(room);
            else MapLoadMoveRoom(room);
        } else if (room != now) {
            MapLoadMoveRoom(room);
        } else if (changed) {
            gra3dPrelightScene(room);
        }
        MapAreaNoSet(room);
        const int b = MapLoadGetBuffID(room);
        // Empties the buffer that does not hold the player's room: with the room in buffer 0,
        // buffer 1 goes.
        if (b == 0 || b == 1) MapLoadDeleteRoom(1 - b);
    }
    MapObjUpdateRoom(0, 1);
    MapObjUpdateRoom(1, 1);
    scn_play_ctrl = nullptr;
}

void SceneMapObjShow(SCENE_CTRL* s, int show) {
    if (s == nullptr) return;
    for (int i = 0; i < s->door_num && i < SCENE_MDL_GROUP; ++i)
        MapObjSetHide(-1, 0, s->mdl[SCENE_MDL_DOOR + i].number, show);
    for (int i = 0; i < s->furn_num && i < SCENE_MDL_GROUP; ++i)
        MapObjSetHide(-1, 1, s->mdl[SCENE_MDL_FURN + i].number, show);
    for (int i = SCENE_MDL_GROUP; i < SCENE_MDL_NUM; ++i) s->mdl[i].alpha = show == 1 ? 128 : 0;
}
