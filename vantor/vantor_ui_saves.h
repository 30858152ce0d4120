// The overlay's save transfer wizard: brings console saves of the game (a
// memory-card image, a save archive or an extracted save folder) into the PC
// save folder, or takes PC saves out to a new card, archive or save folder,
// one reviewed step at a time. Game thread only, apart from the file dialog
// answers, which may arrive on any thread.
#pragma once

#include <SDL3/SDL.h>

namespace VantorUiSaves {

// Whether the game has its memory card open (its save or load screen, or
// its start-up card check); handed in by the port. Without it the card
// counts as free.
void SetCardInUse(bool (*in_use)());

void Init(SDL_GPUDevice* device);
void Shutdown();
// True while the window is shown or a file dialog is open.
bool IsOpen();
// The "PS2 save transfer..." entry of the overlay's Settings menu.
void MenuItem();
// One frame of the wizard; `window` parents the file dialogs.
void Draw(SDL_Window* window);

}  // namespace VantorUiSaves
