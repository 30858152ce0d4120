/*
 * Gives MenuMouseNoteChoice an empty weak body, which an ordinary definition overrides at link
 * time.
 */
#include "game/2d/windows_needs_standin.h"

__attribute__((weak)) void MenuMouseNoteChoice(int) {}
