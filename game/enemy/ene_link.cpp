/*
 * Reads a ghost's linked ids from its data record and turns an id into a slot.
 */
#include "game/enemy/ene_link.h"

#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_slot.h"

int EneLinkId(const ENE_WRK* wrk, int pos) {
    if (wrk->kind == 2 || wrk->dat == nullptr || pos < 0 || pos >= ENE_LINK_NUM) return -1;
    // Ids are two bytes apart, so position 3 reads 6 bytes into the list.
    const int16_t id = EneDatGet<int16_t>(wrk->dat, ENE_DAT_LINK + 2 * pos);
    return id < 0 ? -1 : id;
}

ENE_WRK* EneLinkAt(const ENE_WRK* wrk, int pos) {
    const int id = EneLinkId(wrk, pos);
    return id < 0 ? nullptr : EneGetWrk(wrk->kind, static_cast<short>(id));
}
