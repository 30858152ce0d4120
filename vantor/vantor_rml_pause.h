// The port's pause menu: Continue, Options and Quit over the frozen game
// picture, with a quit confirmation. The game's pause phase opens it, polls
// the player's choice once a frame and acts on it itself. The menu host
// starts it, steps it once a frame and ends it with itself. Game thread only.
#pragma once

namespace Rml {
class Context;
}

namespace VantorRmlPause {

// Loads the menu's document into the context; false when it cannot, and the
// menu then never opens.
bool Init(Rml::Context* context);
void Frame();
void Shutdown();

}  // namespace VantorRmlPause

extern "C" {

// Opens the menu with `item` selected (0 Continue, 1 Options, 2 Quit; 3 and
// above select Continue). 0 when the menu has no document (the game then
// runs its own pause window), else 1.
int Vantor_RmlPauseOpen(unsigned item);
// Closes the menu and an options menu opened from it; a waiting choice stays.
void Vantor_RmlPauseClose(void);
bool Vantor_RmlPauseIsOpen(void);
// The player's choice, then -1 until the next one: -1 none, 0 continue, 1 the
// game's own options screen, 2 quit.
int Vantor_RmlPauseConsumeResult(void);

}  // extern "C"
