// The play cycle's sound helpers: the standard sound effect, the counted
// mute of volume channel 0, the 3D sound listener, and the model resets
// after a camera cut.
#include "game/enemy/enemy_calls.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"

namespace {

constexpr int kVolumeChannel = 0;

// Mutes outstanding. Each SndVolume0Mute(0) has to answer an earlier SndVolume0Mute(1).
int32_t snd_volume0_mute_cnt;

// Writes the shapes and resets the cloth of a ready model.
void MdlReset(GameModel* model, int mode) {
    // A model that is not loaded yet is passed over, not marked for later, so its reset has to be
    // asked for again.
    if (model == nullptr || !model->IsLoaded()) return;
    ModelManager* manager = model->GetManager();
    if (manager == nullptr) return;
    manager->WriteShapeAll();
    manager->ResetCloth(-1, mode);
}

void SetListener(const float* pos, const float* velocity, const float* facing) {
    // The fourth component is set here, 1 for the position and 0 for movement and facing, so
    // callers need only supply three.
    float position[4] = {pos[0], pos[1], pos[2], 1.0f};
    float movement[4] = {velocity[0], velocity[1], velocity[2], 0.0f};
    float direction[4] = {facing[0], facing[1], facing[2], 0.0f};
    // Up is along negative y.
    static const float up[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    SND_3D_SET set{position, movement, direction};
    SndSetListener(&set, up);
}

// a - b.
void Diff(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] - b[i];
}

}  // namespace

void SndSePlayStd(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

void SndVolume0Mute(int flag) {
    // Only the step from 0 to 1 silences the channel. After two mutes the count is 2; the first
    // unmute lowers it to 1 and changes nothing, the second finds 1 and restores the option level.
    if (flag == 1) {
        if (snd_volume0_mute_cnt++ == 0) SndSetVolume(kVolumeChannel, 0);
    } else if (flag == 0) {
        if (snd_volume0_mute_cnt-- == 1) SndSetVolume(kVolumeChannel, OptionGetSndVolume0());
    }
}

// Only the count is forgotten; the channel's volume is not touched.
void SndVolume0MuteReset(void) { snd_volume0_mute_cnt = 0; }

void IngameSndMuteReset(void) { snd_volume0_mute_cnt = 0; }

void IngameSndListenerSet(int flag) {
    const GRA3DCAMERA* camera = gra3dGetCamera();
    float velocity[4];
    if (flag == 0) {
        Diff(velocity, camera->previousPosition, camera->coord[3]);
        SetListener(camera->coord[3], velocity, camera->coord[2]);
        return;
    }
    // Position and movement come from the character, but the facing stays the camera's. With no
    // current character the listener is left as it was.
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (p == nullptr) return;
    Diff(velocity, p->pos_prev, p->pos);
    SetListener(p->joint2_pos, velocity, camera->coord[2]);
}

void IngamePlyrMdlReset(int mode) {
    for (PLYR_WRK& p : plyr_wrk) MdlReset(p.mdl, mode);
}

void IngamePlyrCamMdlReset(int mode) {
    for (PLYR_CAMERA_WRK& w : plyr_camera.wrk) {
        if (w.ready == 0 || w.model == nullptr) continue;
        // Held over the colour reset and put back, so the model keeps its facial value.
        const uint32_t facial = w.color.facial;
        MdlReset(w.model, mode);
        PlyrCameraColorReset(&w.color);
        w.color.facial = facial;
    }
}

void IngameEffSlotMdlReset(int id, int mode) {
    for (ENE_WRK& e : ene_wrk) {
        if (e.state < 2 || e.state > 4) continue;
        if (id != -1 && e.id != id) continue;
        MdlReset(e.model, mode);
    }
}

void IngameMdlResetAll(int mode) {
    IngamePlyrMdlReset(mode);
    IngamePlyrCamMdlReset(mode);
    IngameEffSlotMdlReset(-1, mode);
}
