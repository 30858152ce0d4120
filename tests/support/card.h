// Shared by the game's memory-card tests: the game's set-up they need (a file
// table with the card icons and a slot picture, a system heap in console
// memory), the card folder, and frame loops for the card machines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestCard {

namespace fs = std::filesystem;

constexpr int kIconGameSize = 2048;   // file 3851
constexpr int kIconAlbumSize = 1040;  // file 3852
constexpr int kEventScriptSize = 50400;  // file 2667, the event script's size

// Starts the file system over a synthetic data set and installs the system
// heap once per process, and starts the card library.
void SetUpGame();

// The folder of card 0 in slot 0, made empty.
fs::path EmptyCard();
fs::path Card();

// Every file below a folder (hidden ones included) with its bytes, by path
// relative to the folder; directories appear with an empty value and a
// trailing '/'.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& folder);
// Makes the folder hold exactly what a snapshot holds.
void Restore(const fs::path& folder, const std::map<std::string, std::vector<uint8_t>>& snapshot);

// Ends a frame: waits (bounded) until the loads asked for have completed.
void EndFrame();

// Calls main once a frame until it returns non-zero; returns that result, or
// 1000000 when it kept returning 0 for max_frames frames.
int RunMachine(const std::function<int()>& main, int max_frames = 2000);

// Fills every block of a play file with bytes made from seed (the event
// system's condition entries and script slots all free), and reads the
// blocks back as one run of bytes.
void FillPlayBlocks(uint32_t seed);
std::vector<uint8_t> PlayBlocks();

// Presses buttons on pad 0 for the next frame only.
void Press(uint16_t buttons);
void ReleaseAll();

}  // namespace TestCard
