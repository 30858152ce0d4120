// The picture on a save slot card of the transfer wizard: the room picture
// the game's own load screen shows for a save (or the extras picture), read
// by file number from the user's game data, decoded from TIM2 and uploaded
// once to the overlay's GPU device. Game thread only.
#pragma once

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "vantor/vantor_save_transfer.h"
#include "vantor/vantor_ui_save_picture.h"

namespace VantorUiSavePreview {

// What the preview needs of the game, handed in by the port: the file
// table, the file-load service and the deepest running phase.
struct Game {
    int (*file_count)() = nullptr;
    int (*file_size)(int file) = nullptr;  // rounded up to 16; -1 unknown
    int (*start_sector)(int file) = nullptr;
    int (*compressed)(int file) = nullptr;
    // The file's path name into a buffer of 256 bytes.
    void (*file_name)(int file, char* buffer) = nullptr;
    // Serves the file into `buffer` (`size` bytes, the table's size) from the
    // loose file `name` (or its decoded copy `compressed_name`), else from
    // the data image at `sector`.
    void (*serve)(int file, int sector, int size, const char* name, const char* compressed_name, int compressed,
                  uint8_t* buffer) = nullptr;
    // The phase number of the deepest running phase; -1 before the tree runs.
    int (*leaf_phase)() = nullptr;
};
void SetGame(const Game& game);

void Init(SDL_GPUDevice* device);
void Shutdown();

// The game file whose picture the slot shows; -1 for the placeholder (no
// picture, unused slot, game not past its first boot phases, no table).
int PictureFile(const VantorSave::SlotInfo& slot);

// The slot's picture, or a placeholder box, as one item of `size`.
void Draw(const VantorSave::SlotInfo& slot, ImVec2 size);

}  // namespace VantorUiSavePreview

namespace VantorUiSavePreviewTest {
// The game file whole, as the preview reads it; empty when it cannot.
std::vector<uint8_t> LoadAsset(int file);
// The cached texture of a file: null when none was made (or not tried).
SDL_GPUTexture* CachedTexture(int file);
// Whether the file was tried (loaded, failed or not).
bool Tried(int file);
}  // namespace VantorUiSavePreviewTest
