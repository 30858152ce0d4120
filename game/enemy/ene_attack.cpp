/*
 * Carries out one ghost attack on the current player. EneAttackReq first handles the player modes
 * that take the hit at once, then sorts the attack type into a hold, a blow or a grab from behind.
 * Each acting branch sets the player's mode, records the attack on both sides through Mark, and
 * picks the player's animation. Holds and grabs also move and turn the ghost to fit the player.
 * The hold flag, time and type written here are what EneActRule later uses to end the hold.
 */
#include "game/enemy/ene_attack.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_route.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_obj.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_sight.h"
#include "game/system/sys_wrk.h"

const uint8_t ene_hold_grab_anime[16] = {128, 140, 109, 134, 137, 131, 112, 114, 115, 118, 122, 125, 0, 0, 109, 159};

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr uint64_t kHeld = 1ull << 16, kHoldEnded = 1ull << 17;

// Fields only the 168-byte records carry; a kind-2 ghost reads them as 0.
template <typename T>
T Field(const ENE_WRK* wrk, int offset) {
    return wrk->dat != nullptr ? EneDatGet<T>(wrk->dat, offset) : T{};
}

// Type 9 takes its damage from its own record field; the others use the ghost's current attack
// damage.
int Damage(const ENE_WRK* wrk, uint16_t type) { return type == 9 ? Field<uint16_t>(wrk, ENE_DAT_ATK9) : wrk->atk_dmg; }

// What every acting attack writes on the player.
void Mark(ENE_WRK* wrk, PLYR_WRK* P, uint16_t type, uint8_t grab, int damage) {
    P->hold_kind = grab;
    P->hold_ene = wrk->alg.slot_no;
    PlyrSetEneWait(P, 120);
    P->status_time = 0.0f;
    P->hit_damage = damage;
    wrk->atk_type = static_cast<int16_t>(type);
    P->attack_kind = static_cast<int16_t>(type);
}

void GrabAnime(uint8_t grab) {
    // The table has 16 entries, so a larger variant plays no animation instead of reading past its
    // end.
    if (grab < 16) SetPlyrAnime(ene_hold_grab_anime[grab], 0, 255, 255, 0, 0.0f);
}

void Hold(ENE_WRK* wrk, PLYR_WRK* P, uint16_t type, uint8_t grab) {
    PlyrFinderModeCancel();
    P->move_flags &= ~0xFu;
    PlyrSetMode(1, P);
    // Drops both bits so that a kHoldEnded left by the early hit path does not carry over into the
    // new hold.
    P->flags &= ~(kHeld | kHoldEnded);
    Mark(wrk, P, type, grab, wrk->atk_dmg);
    GrabAnime(grab);
}

// A fifth of the record's value: 500 puts the ghost 100 away.
float Reach(const ENE_WRK* wrk) { return Field<float>(wrk, ENE_DAT_REACH) * 0.2f; }

}  // namespace

int EneAttackReq(ENE_WRK* wrk, uint16_t type, uint8_t grab) {
    PLYR_WRK* P = PlyrGetCurWrk();
    if (P == nullptr || wrk == nullptr) return 1;
    PlyrMode10Cancel(P);
    // Comes before the type check, so any type hits here. The hold time of 0 lets EneActRule clear
    // the attack on its next call, and PlyrHitDamage runs last because Mark has to fill in the
    // damage first.
    if (PlyrIsMode5Or2000000()) {
        P->hit_damage = Damage(wrk, type);
        P->flags = (P->flags & ~kHeld) | kHoldEnded;
        wrk->flags |= ENE_FLG_HOLD;
        Mark(wrk, P, type, grab, P->hit_damage);
        wrk->hold_time = 0.0f;
        PlyrHitDamage();
        return 0;
    }
    // The result 1 does not mean that the attack took place: unknown types and a missing player
    // give it too.
    if (type > 11) return 1;
    bool acted = true;
    switch (type) {
        case 3: case 4: case 5: case 10: case 11: {
            Hold(wrk, P, type, grab);
            // Seconds to frames: 3 gives 75 in PAL mode and 90 otherwise. Without a record the
            // time is 0.
            wrk->hold_time = Field<uint8_t>(wrk, ENE_DAT_HOLD_SEC) * (GetPALMode() ? 25.0f : 30.0f);
            // The branch for a rolled ghost below sets only x and z, so this is its final height.
            wrk->pos[1] = P->pos[1];
            const float ofs[4] = {0.0f, wrk->ofs[1], Reach(wrk), 0.0f};
            // Variant 8 places the ghost along the player's own facing. The others use the
            // direction from player to ghost, so it stays on the side it came from.
            const float rot[4] = {P->rot[0], grab == 8 ? P->rot[1] : EneYawTo(P->pos, wrk->pos), P->rot[2], 0.0f};
            float turned[4];
            RotVectorZXY(turned, ofs, rot);
            // Rolled less than a quarter turn either way counts as upright. Beyond that the ghost
            // keeps its roll, but its pitch is cleared.
            if (std::fabs(wrk->rot[2]) < kHalfPi) {
                for (int k = 0; k < 3; ++k) wrk->pos[k] = P->pos[k] + turned[k];
                // Replaces the rotated height, which a pitched player would have shifted.
                wrk->pos[1] = P->pos[1] + wrk->ofs[1];
                // These two variants share the player's facing; the others turn the ghost towards
                // the player.
                if (grab == 8 || grab == 9) {
                    for (int k = 0; k < 3; ++k) wrk->rot[k] = P->rot[k];
                } else {
                    wrk->rot[1] = EneYawTo(wrk->pos, P->pos);
                }
            } else {
                wrk->pos[0] = P->pos[0] + turned[0];
                wrk->pos[2] = P->pos[2] + turned[2];
                wrk->rot[0] = 0.0f;
                wrk->rot[1] = EneYawTo(wrk->pos, P->pos);
            }
            break;
        }
        case 1: case 7: case 9: {
            P->move_flags &= ~0xFu;
            PlyrSetMode(2, P);
            wrk->flags |= ENE_FLG_HOLD;
            wrk->flags &= ~((1ull << 32) | (1ull << 33));
            Mark(wrk, P, type, grab, Damage(wrk, type));
            int anime = PLYR_ANIME_FLUNG;
            if (type != 7) {
                // Where the ghost stands relative to the player's facing decides between the front
                // and back animations. The difference of two yaws can exceed half a turn, so it is
                // limited first.
                float rel = EneYawTo(P->pos, wrk->pos) - P->rot[1];
                RotLimitChk(&rel);
                anime = ConvertRot2Dir(rel, 2) == 0 ? PLYR_ANIME_STRUCK_FRONT : PLYR_ANIME_STRUCK_BACK;
            }
            SetPlyrAnime(anime, 0, 255, 255, 0, 0.0f);
            if (P->mdl_fx != nullptr) P->mdl_fx->Req(60, 60, 30, 128, 1);
            break;
        }
        case 6: {
            Hold(wrk, P, type, grab);
            wrk->hold_time = 0.0f;
            const float ofs[4] = {0.0f, wrk->ofs[1], Reach(wrk), 0.0f};
            float turned[4];
            RotVectorZXY(turned, ofs, wrk->rot);
            // Subtracting the offset, turned by the ghost's own rotation, leaves the player Reach
            // ahead of it. This has to use the old rotation, before it is overwritten below.
            for (int k = 0; k < 3; ++k) wrk->pos[k] = P->pos[k] - turned[k];
            // Both yaws are taken after the move, so the two end up facing each other.
            const float to_p = EneYawTo(wrk->pos, P->pos), to_g = EneYawTo(P->pos, wrk->pos);
            wrk->rot[0] = 0.0f, wrk->rot[1] = to_p, wrk->rot[2] = 0.0f;
            P->rot[0] = 0.0f, P->rot[1] = to_g, P->rot[2] = 0.0f;
            break;
        }
        default:
            acted = false;
            break;
    }
    // Types 0, 2 and 8 fall through to the default and leave the camera alone.
    if (acted) PlyrDamageCameraReq(wrk);
    return 1;
}
