/*
 * Answers the title's backdrop queries with constants and passes the three phase handlers straight
 * on to the title's own, so nothing is stored here.
 */
#include "game/outgame/title_room_standin.h"

#include "game/outgame/title_menu.h"

namespace {

constexpr int kTitleBgm = 4009;

}  // namespace

void TitleRoomDrawBackdrop() {}
bool TitleRoomHidesTitleArt() { return false; }
bool TitleRoomHoldsAttract() { return false; }
int TitleRoomTitleBgm() { return kTitleBgm; }

int init_TitleRoom_Mode() { return init_Title_Mode(); }
void pre_TitleRoom_Mode() { pre_Title_Mode(); }
int end_TitleRoom_Mode() { return end_Title_Mode(); }
