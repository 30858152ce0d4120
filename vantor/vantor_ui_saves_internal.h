// The save transfer wizard's state and steps, shared by its source files
// (and read by its tests). Game thread, except the file dialog handover.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "vantor/vantor_save_transfer.h"

namespace VantorUiSaves {

constexpr size_t kPathLimit = 4095;  // bytes of a path the wizard keeps

// A path kept as UTF-8 text.
inline std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// File dialog kinds; the value also travels as the dialog's user data.
enum class Dialog : int32_t { OpenFile = 0, OpenFolder = 1, SaveFile = 2, OutputFolder = 3 };

struct State {
    bool show = false;
    int step = 0;
    bool exporting = false;
    VantorSave::StorageKind ps2_kind = VantorSave::StorageKind::ExistingFile;
    std::string external;  // console-side storage (import)
    std::string output;    // new card or archive file (export)
    VantorSave::SaveRegion output_region = VantorSave::kEurope;
    int output_archive = 0;  // 0 a card image, else a SaveArchiveFormat
    bool output_ecc = true;
    int source_clock = 0;  // 0 automatic, 1 50 Hz, 2 60 Hz
    int output_clock = 0;  // 0 50 Hz, 1 60 Hz
    bool selected[VantorSave::kSaveSlots] = {};
    int destination[VantorSave::kSaveSlots] = {-1, -1, -1, -1, -1};
    VantorSave::Storage source, target;
    bool source_ok = false, target_ok = false;
    std::string source_error, target_error;
    std::string message;
    bool initialized = false;
    bool pending = false;
};

extern State g_saves;
// A file dialog is open: set by Browse, cleared by the dialog's answer.
extern std::atomic<bool> g_picking;

// The dialog's answer, handed from whatever thread SDL answers on.
struct Pick {
    std::mutex mutex;
    std::string picked;
    std::string error;
    Dialog kind = Dialog::OpenFile;
    bool ready = false;
};
extern Pick g_pick;

// Puts the whole wizard back as the process started it.
void ResetState();

// Both sides read again for the current choices.
void Refresh();
// Why the wizard cannot go on; empty when it can.
std::string Unavailable(bool check_slots, bool check_output, bool check_card);
std::vector<VantorSave::SlotMapping> Mappings();
void AssignEmptySlots();
void ClearSelection();

// Source and target rates for regional conversion.
uint32_t SourceRate();
uint32_t TargetRate();

// File dialogs, output names and the transfer.
void Browse(SDL_Window* window, Dialog kind);
void SDLCALL Picked(void* userdata, const char* const* files, int filter);
void AdoptPicker();
void SuggestOutput();
std::filesystem::path CardOutputPath();
bool ApplyOutputExtension();
// A click on format card `card` (0 to 6) of the output step.
void ChooseFormat(SDL_Window* window, int card);
void Commit();

}  // namespace VantorUiSaves
