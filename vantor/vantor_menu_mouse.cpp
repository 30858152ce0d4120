#include "vantor/vantor_menu_mouse.h"

#include <cstring>

extern "C" int Vantor_MenuMouseBegin(int, Vantor_MenuMouseState* state) {
    if (state) std::memset(state, 0, sizeof *state);
    return 0;
}
