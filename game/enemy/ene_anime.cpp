/*
 * Starts a ghost's animation together with its motion script and hands the same start to linked
 * ghosts. It also clears the yaw lock and the turning speeds, so the yaw callback can store the
 * model's yaw again once a new motion begins.
 */
#include "game/enemy/ene_anime.h"

#include "game/common/utility.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_slot.h"
#include "game/graph3d/char_model.h"

void EneAnimeSet(ENE_WRK* wrk, uint8_t anime, uint8_t val_a, uint8_t var, uint8_t start, uint8_t skip,
                 uint8_t force, uint8_t root, uint8_t val_b) {
    if (!force && anime == wrk->anime_no && var == wrk->anime_var && anime <= 1) return;
    wrk->flags &= ~(ENE_FLG_ANIME_END | ENE_FLG_ANIME_FLAG1);
    EneMotScrSet(wrk, anime, var);
    wrk->anime_no = anime;
    wrk->anime_var = var;
    if (wrk->model != nullptr) wrk->model->StartAnime(anime, val_a, skip, val_b, static_cast<float>(start), 1.0f);
    wrk->yaw_lock = 0;
    for (float& r : wrk->rot_spd) r = 0.0f;
    wrk->root_mode = root == 255 ? 1 : root;
    // Linked ghosts that name each other would pass the call back and forth:
    // only the first ghost hands it on.
    static bool passing = false;
    // A nested call returns here after starting its own motion, so ghosts that are linked only to
    // a linked ghost are not started.
    if (!(wrk->dat_flags & 0x2000000) || wrk->dat == nullptr || passing) return;
    passing = true;
    for (int i = 0; i < ENE_LINK_NUM; ++i) {
        ENE_WRK* linked = EneLinkAt(wrk, i);
        if (linked == nullptr || linked == wrk || linked->state != 3 || linked->hp == 0) continue;
        EneAnimeSet(linked, anime, val_a, var, start, skip, force, root, val_b);
    }
    passing = false;
}

void EneYawTurnFunc(float yaw, void* data) {
    auto* wrk = static_cast<ENE_WRK*>(data);
    if (wrk == nullptr || wrk->yaw_lock != 0) return;
    // Limited on the local copy first, so yaw_add never receives the raw angle.
    RotLimitChk(&yaw);
    wrk->yaw_add[1] = yaw;
}
