// The start menu's points shop: the extras on sale listed with their prices,
// bought with the points (each purchase after a question), and the save that
// is offered when the shop is left after a purchase. Phases 81
// StartMenu_Option with its pages 109 StartMenu_OptionMain and 110
// StartMenu_OptionSave. Game thread only.
#pragma once

#include <cstdint>

class B2d_ScrollBar1;

// 1 once something was bought during this visit of the shop.
extern int32_t start_menu_option_bought;
// The list's scroll bar, made when the list first opens; null outside the
// shop.
extern B2d_ScrollBar1* start_menu_option_bar;

// Binds the shop's draw hooks to its layout (the start menu loads it).
void StartMenuOptionSetHooks();

int init_StartMenu_Option();
int one_StartMenu_Option();
int end_StartMenu_Option();

int init_StartMenu_OptionMain();
int one_StartMenu_OptionMain();
int end_StartMenu_OptionMain();

int init_StartMenu_OptionSave();
int one_StartMenu_OptionSave();
int end_StartMenu_OptionSave();
