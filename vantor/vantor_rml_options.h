// The port's options menu: one document of six pages (Game, Display,
// Graphics, Audio, Controls, Camera) over the game's options record and the
// port's settings. The title menu and the pause menu open it; the menu host
// starts it, steps it once a frame and ends it with itself. Every row writes
// its setting at once; the settings file follows through the overlay's
// autosave. Game thread only.
#pragma once

namespace Rml {
class Context;
}

namespace VantorRmlOptions {

// Loads the menu's document into the context; false when it cannot, and the
// menu then never opens.
bool Init(Rml::Context* context);
// Keeps the shown page's values, the help line and the prompt bar current
// and the selection on a usable row; nothing while closed.
void Frame();
void Shutdown();

}  // namespace VantorRmlOptions

extern "C" {

// Opens the menu on its first page; `from` is 0 from the title menu, 1 from
// the pause menu. 0 when the menu has no document (the game then runs its
// own options screen), else 1.
int Vantor_RmlOptionsOpen(int from);
void Vantor_RmlOptionsClose(void);
int Vantor_RmlOptionsIsOpen(void);

}  // extern "C"
