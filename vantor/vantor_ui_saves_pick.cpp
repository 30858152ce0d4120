// The save transfer wizard's file dialogs, the names it proposes for new
// cards and archives, and the transfer it runs once the choice is reviewed.
#include <system_error>

#include "vantor/vantor_save_region.h"
#include "vantor/vantor_ui_saves_internal.h"

namespace VantorUiSaves {

namespace fs = std::filesystem;
using VantorSave::StorageKind;

namespace {

// 8 MiB (8 * 1024 * 1024). AdoptConsoleSide takes a chosen file of exactly this size as a card
// without ECC.
constexpr uintmax_t kRawCardBytes = 8388608;

const SDL_DialogFileFilter kOpenFilter = {"PS2 cards or save archives", "ps2;mcd;bin;vmc;psu;max;xps;sps;cbs"};

// One row feeds both the save dialog's filter and the extension put on output names, so the two
// agree for a format.
struct OutputKind {
    SDL_DialogFileFilter filter;
    const char* extension;
};
// Card with ECC, raw card, then the archive formats 1 to 4.
const OutputKind kOutputs[] = {
    {{"PCSX2 / ECC memory card", "ps2"}, ".ps2"}, {{"OPL / raw memory card", "bin"}, ".bin"},
    {{"PSU / EMS - uLaunchELF", "psu"}, ".psu"},   {{"Action Replay MAX", "max"}, ".max"},
    {{"X-Port / SharkPort", "xps;sps"}, ".xps"},   {{"CodeBreaker", "cbs"}, ".cbs"},
};

// Archive formats sit after the two card rows, hence the + 1: format 3 gives kOutputs[4], ".xps".
// Any value outside 1 to 4 falls back to a card row chosen by output_ecc. The result refers to the
// static table, so its filter outlives the dialog.
const OutputKind& Output() {
    const int archive = g_saves.output_archive;
    if (archive >= 1 && archive <= 4) return kOutputs[archive + 1];
    return kOutputs[g_saves.output_ecc ? 0 : 1];
}

std::string Cut(std::string text) {
    if (text.size() > kPathLimit) text.resize(kPathLimit);
    return text;
}

// What the window thread runs to start a dialog; the dialog answers later.
struct DialogStart {
    SDL_Window* window;
    Dialog kind;
    const char* location;  // null for none
    const SDL_DialogFileFilter* filter;
};

// Runs while Browse waits, so `data` may live on Browse's stack. The answer can come after that,
// so the kind travels by value inside the user pointer and not as a pointer to `start`.
void SDLCALL StartDialog(void* data) {
    const DialogStart& start = *static_cast<const DialogStart*>(data);
    void* user = reinterpret_cast<void*>(static_cast<intptr_t>(start.kind));
    switch (start.kind) {
    case Dialog::OpenFile:
        SDL_ShowOpenFileDialog(Picked, user, start.window, start.filter, 1, start.location, false);
        break;
    case Dialog::SaveFile:
        SDL_ShowSaveFileDialog(Picked, user, start.window, start.filter, 1, start.location);
        break;
    case Dialog::OpenFolder:
    case Dialog::OutputFolder:
        SDL_ShowOpenFolderDialog(Picked, user, start.window, start.location, false);
        break;
    }
}

// Reads the region's folder under the picked one into a scratch storage, so a read error or an
// existing save leaves the current target as it was. Only a folder that does not exist yet becomes
// the target.
void AdoptOutputFolder(const std::string& picked) {
    const fs::path candidate = PathOf(picked) / VantorSave::RegionFolder(g_saves.output_region);
    VantorSave::Storage scratch;
    std::string error;
    if (!VantorSave::ReadStorage(candidate, StorageKind::Directory, false, scratch, error)) {
        g_saves.message = error;
    } else if (scratch.exists) {
        g_saves.message = "A save folder already exists there; choose another output folder.";
    } else {
        g_saves.target = std::move(scratch);
        g_saves.target_ok = true;
        g_saves.ps2_kind = StorageKind::Directory;
        g_saves.pending = true;
    }
}

// Order matters: `external` and `output_ecc` must be set before SuggestOutput, which builds the
// name from the first and, for a card, picks the extension by the second.
void AdoptConsoleSide(const std::string& picked, Dialog kind) {
    g_saves.external = picked;
    g_saves.ps2_kind = kind == Dialog::OpenFile ? StorageKind::ExistingFile : StorageKind::Directory;
    ClearSelection();
    g_saves.initialized = false;
    if (kind == Dialog::OpenFile) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(PathOf(picked), ec);
        // With a card as output, a file of 8388608 bytes leads to a ".bin" suggestion; any other
        // size, or a size that cannot be read, leads to ".ps2".
        g_saves.output_ecc = ec || size != kRawCardBytes;
        SuggestOutput();
    }
    Refresh();
    // Cleared after Refresh, so that the only message left is the reason found below, if there is
    // one.
    g_saves.message.clear();
    const std::string reason = Unavailable(false, false, false);
    if (reason.empty()) {
        g_saves.step = 2;
    } else {
        g_saves.message = reason;
    }
}

}  // namespace

void Browse(SDL_Window* window, Dialog kind) {
    // Raised before the dialog starts, because Picked may clear it from another thread at once;
    // raised later, it could stay true after the answer.
    g_picking = true;
    std::string location;
    if (kind == Dialog::OpenFile || kind == Dialog::OpenFolder) location = g_saves.external;
    if (kind == Dialog::SaveFile) location = g_saves.output;
    DialogStart start{window, kind, location.empty() ? nullptr : location.c_str(),
                      kind == Dialog::SaveFile ? &Output().filter : &kOpenFilter};
    // The final `true` waits until StartDialog has run, which keeps `start` and `location` alive
    // for it. If it cannot be run, no answer will come, so the flag is dropped here.
    if (!SDL_RunOnMainThread(StartDialog, &start, true)) {
        g_picking = false;
        g_saves.message = std::string("Cannot open file picker: ") + SDL_GetError();
    }
}

// A null list is an error and an empty list a cancel, which leaves both strings empty. The path is
// copied because SDL's list lasts only for this call.
void SDLCALL Picked(void* userdata, const char* const* files, int) {
    std::lock_guard<std::mutex> lock(g_pick.mutex);
    g_pick.picked = files && files[0] ? files[0] : "";
    g_pick.error = files ? "" : SDL_GetError();
    g_pick.kind = static_cast<Dialog>(reinterpret_cast<intptr_t>(userdata));
    g_pick.ready = true;
    g_picking = false;
}

// Takes each answer once, through `ready`. The lock is held to the end because `picked` refers
// into g_pick. After a cancel neither the wizard's paths nor its message change.
void AdoptPicker() {
    std::lock_guard<std::mutex> lock(g_pick.mutex);
    if (!g_pick.ready) return;
    const std::string& picked = g_pick.picked;
    if (picked.size() > kPathLimit) {
        g_saves.message = "Selected path is too long.";
    } else if (!picked.empty()) {
        switch (g_pick.kind) {
        case Dialog::SaveFile:
            g_saves.output = picked;
            if (ApplyOutputExtension()) g_saves.pending = true;
            break;
        case Dialog::OutputFolder:
            AdoptOutputFolder(picked);
            break;
        case Dialog::OpenFile:
        case Dialog::OpenFolder:
            AdoptConsoleSide(picked, g_pick.kind);
            break;
        }
    }
    if (!g_pick.error.empty()) g_saves.message = g_pick.error;
    g_pick.ready = false;
}

// Tries numbered names beside the console-side file: "a.ps2" with raw output gives
// "a-converted.bin", then "a-converted-2.bin", up to 1000. If none is free the output becomes
// empty.
void SuggestOutput() {
    const fs::path base = g_saves.external.empty() ? fs::path("Vantor.ps2") : PathOf(g_saves.external);
    const fs::path dir = base.parent_path();
    const std::string stem = VantorSave::PathUtf8(base.stem());
    const char* extension = Output().extension;
    for (int n = 1; n <= 1000; ++n) {
        std::string name = stem + "-converted";
        if (n != 1) name += "-" + std::to_string(n);
        name += extension;
        const fs::path candidate = dir / PathOf(name);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as taken. A failed query
        // is not not_found either, so that name is skipped.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) {
            g_saves.output = Cut(VantorSave::PathUtf8(candidate));
            return;
        }
    }
    g_saves.output.clear();
}

// Adds the format's extension only where there is none: "card" and "card." both become "card.ps2"
// for an ECC card, while "card.xyz" is kept as typed. An empty path stays empty.
fs::path CardOutputPath() {
    fs::path p = PathOf(g_saves.output);
    if (p.empty()) return p;
    const fs::path extension = p.extension();
    if (!extension.empty() && extension != ".") return p;
    p.replace_extension(Output().extension);
    return p;
}

// The length is checked before storing, so a refusal leaves `output` unchanged: 4093 bytes plus
// ".ps2" is 4097, over the 4095 limit.
bool ApplyOutputExtension() {
    const std::string completed = VantorSave::PathUtf8(CardOutputPath());
    if (completed.size() > kPathLimit) {
        g_saves.message = "Output path is too long.";
        return false;
    }
    g_saves.output = completed;
    return true;
}

void ChooseFormat(SDL_Window* window, int card) {
    // Must be empty from here on, since the last line opens the dialog only if no step below has
    // set a message.
    g_saves.message.clear();
    // Back to a new file before any dialog opens; AdoptOutputFolder alone switches to a folder, so
    // a cancelled folder dialog leaves a new file selected.
    g_saves.ps2_kind = StorageKind::NewFile;
    g_saves.output_archive = 0;
    g_saves.target_ok =
        VantorSave::ReadStorage({}, StorageKind::NewFile, false, g_saves.target, g_saves.target_error);
    if (card == 2) {
        Browse(window, Dialog::OutputFolder);
        return;
    }
    g_saves.output_ecc = card == 0;
    // Cards 3 to 6 become archive formats 1 to 4: card 5 gives 3, ".xps". Cards 0 and 1 stay card
    // images.
    g_saves.output_archive = card >= 3 && card <= 6 ? card - 2 : 0;
    if (!g_saves.output.empty()) {
        fs::path p = PathOf(g_saves.output);
        // Unlike CardOutputPath, this replaces an extension already there, so "a.ps2" follows a
        // switch to card 5 as "a.xps".
        p.replace_extension(Output().extension);
        const std::string replaced = VantorSave::PathUtf8(p);
        if (replaced.size() <= kPathLimit) {
            g_saves.output = replaced;
        } else {
            g_saves.message = "Output path is too long.";
        }
    } else {
        SuggestOutput();
    }
    if (g_saves.message.empty()) Browse(window, Dialog::SaveFile);
}

// Checks everything again, then transfers. Each early return leaves the selection and step in
// place with a message; only success clears the selection and closes the window.
void Commit() {
    g_saves.pending = false;
    const std::string reason = Unavailable(true, true, true);
    if (!reason.empty()) {
        g_saves.message = reason;
        return;
    }
    const bool to_file = g_saves.exporting && g_saves.ps2_kind != StorageKind::Directory;
    // Has to come before TransferBatch, which is given the completed `output`.
    if (to_file && !ApplyOutputExtension()) return;
    VantorSave::RegionOptions options;
    options.region = g_saves.output_region;
    options.sourceRate = SourceRate();
    options.targetRate = TargetRate();
    const std::vector<VantorSave::SlotMapping> mappings = Mappings();
    std::string error;
    const bool ok = VantorSave::TransferBatch(g_saves.source, g_saves.target, mappings, g_saves.exporting,
                                              PathOf(g_saves.output), error, g_saves.output_ecc,
                                              static_cast<VantorSave::SaveArchiveFormat>(g_saves.output_archive),
                                              options);
    if (!ok) {
        g_saves.message = "Transfer failed: " + error;
        return;
    }
    std::string message = g_saves.exporting ? "Exported " : "Imported ";
    message += std::to_string(mappings.size()) + " save(s).";
    if (to_file) message += " New card: " + g_saves.output;
    if (!g_saves.exporting) message += " Current session unchanged; load the imported save normally.";
    // After a success `error` may still hold text, which is shown as a remark behind the result.
    if (!error.empty()) message += " " + error;
    g_saves.message = message;
    ClearSelection();
    g_saves.step = 0;
    g_saves.show = false;
}

}  // namespace VantorUiSaves
