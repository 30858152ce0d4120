// The save transfer wizard: reading both sides, the reasons it cannot go
// on, slot assignment, output names, the file dialog handover from another
// thread, and an import and an export run through the window on a headless
// ImGui.
#include "vantor/vantor_ui_saves.h"

#include "support/gamedata.h"
#include "support/imgui_harness.h"
#include "support/save_dir.h"
#include "support/save_slot.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_ui_saves_internal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace VantorUiSavesCases {

namespace fs = std::filesystem;
using namespace VantorSave;
using TestData::TempDir;
using VantorUiSaves::Dialog;
using VantorUiSaves::g_saves;

// Registered in Reset as the callback that tells whether the game holds its card. The callback
// takes no arguments, so its answer comes from this global, which a case can flip halfway through.
bool g_card_busy = false;
bool CardBusy() { return g_card_busy; }

// Every case starts with the wizard as the process started it, the card
// free and no PC save folder.
class Wizard : public ::testing::Test {
protected:
    // Cleared before and after each case: g_saves, the callback and the PC save folder belong to
    // the whole process, so leftovers would reach the next case.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        VantorUiSaves::ResetState();
        g_card_busy = false;
        VantorUiSaves::SetCardInUse(CardBusy);
        std::error_code ec;
        // The error code overload keeps a missing folder from throwing. Cases that need PC saves
        // write them after SetUp, since this call deletes the folder.
        fs::remove_all(PcFolder(), ec);
    }
    // Both sides read as usable, target slots `used` taken, source slots
    // 0 to `sources` - 1 holding saves.
    static void Sides(const std::vector<int>& used, int sources) {
        // Fills g_saves directly, with no files behind it, so a case built on this must not call
        // Refresh, which reads both sides anew.
        g_saves.source_ok = g_saves.target_ok = true;
        g_saves.source.found = true;
        for (int k = 0; k < sources; ++k) g_saves.source.folder.slots[k].used = true;
        for (int k : used) g_saves.target.folder.slots[k].used = true;
    }
    // Does what ticking a save does: the tick alone gives no destination, the assignment that
    // follows does. Saves that already have a destination keep it, so repeated calls fill the
    // slots one by one.
    static void Select(int k) {
        g_saves.selected[k] = true;
        VantorUiSaves::AssignEmptySlots();
    }
    // The dialog's answer, from a thread of its own.
    static void Answer(Dialog kind, const std::vector<std::string>& paths, bool failed = false) {
        // The thread is joined before Answer returns, so the captured references stay valid and
        // the answer is already waiting when the case goes on. Nothing has been adopted by then.
        std::thread([&] {
            std::vector<const char*> list;
            for (const std::string& p : paths) list.push_back(p.c_str());
            // SDL's file dialogs end the list with a null entry. Empty `paths` therefore gives a
            // list holding only the null, which means a cancel, while a failure is a null list
            // pointer.
            list.push_back(nullptr);
            // SDL keeps its error text per thread, so it has to be set here for Picked to find it.
            // It is set for successful answers and cancels too, where it must not turn up as a
            // message.
            SDL_SetError("the portal is gone");
            // The dialog kind travels as an integer inside the user data pointer, so no object has
            // to outlive the dialog.
            VantorUiSaves::Picked(reinterpret_cast<void*>(static_cast<intptr_t>(kind)), failed ? nullptr : list.data(),
                                  0);
            SDL_CleanupTLS();  // the thread's error text
        }).join();
    }
    // A US card holding `slots`, written to `path`.
    static void WriteUsCard(const fs::path& path, const std::vector<int>& slots) {
        Bytes image;
        std::string error;
        // A failed ASSERT leaves only this helper, not the calling case, which then goes on with
        // no card on disk.
        ASSERT_TRUE(WriteMemoryCard({}, TestSaveDir::Directory(kUsa, slots), image, error, false, RegionFolder(kUsa)))
            << error;
        fs::create_directories(path.parent_path());
        TestSaveDir::WriteBytes(path, image);
    }
};

// Goes from assignment to the reasons that block a transfer. With target slots 0 and 2 taken, the
// first three saves get 1, 3 and 4, and the fourth finds nothing free.
TEST_F(Wizard, EmptySlotsAreAssignedInOrderAndTheReasonsNameWhatIsMissing) {
    Sides({0, 2}, 5);
    Select(0);
    Select(1);
    Select(2);
    EXPECT_EQ(g_saves.destination[0], 1);
    EXPECT_EQ(g_saves.destination[1], 3);
    EXPECT_EQ(g_saves.destination[2], 4);
    Select(3);
    EXPECT_EQ(g_saves.destination[3], -1) << "an occupied slot is never chosen";
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "Assign a destination slot to each selected save.");
    // Slot 1 already belongs to source 0, so two selected saves now share a destination.
    g_saves.destination[3] = 1;
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "Each destination slot can be used only once.");
    // Slot 0 holds a save in the target, yet it is accepted: automatic assignment avoids occupied
    // slots, but one picked by hand may be overwritten.
    g_saves.destination[3] = 0;
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "");

    // Unticked and ticked again: the lowest free slot, not the former one.
    g_saves.selected[1] = false;
    // The destination is cleared along with the tick, otherwise the slot would still count as
    // taken. The assignment on the next line must leave the unticked save alone.
    g_saves.destination[1] = -1;
    VantorUiSaves::AssignEmptySlots();
    Select(1);
    // Slots 0 and 2 are occupied and 1 and 4 belong to sources 0 and 2, so 3 is the only slot open
    // to automatic assignment.
    EXPECT_EQ(g_saves.destination[1], 3);

    g_card_busy = true;
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "") << "only checked when asked";
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, true),
              "Close the game's save/load screen; startup card access must also finish.");
    // From here several obstacles hold at once, which fixes their order: the open dialog is named
    // before the busy card, and a running transfer before the dialog.
    VantorUiSaves::g_picking = true;
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, true), "Finish choosing the file or folder.");
    g_saves.pending = true;
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, true), "Transferring saves...");
}

// Obstacles are removed one at a time, each exposing the next reason: source, target, selection,
// damaged target, then output name. A reason checked out of this order would hide the one expected
// here.
TEST_F(Wizard, ReasonsForSidesAndSelections) {
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, false), "Open a source containing saves.");
    // A recorded read error replaces the general request to open a source.
    g_saves.source_error = "PS2 source: Missing game file: Mura3System";
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, false), g_saves.source_error);
    // Sides marks the source as usable but leaves source_error filled in, so the text must be
    // ignored once source_ok is set.
    Sides({}, 0);
    g_saves.target_ok = false;
    g_saves.target_error = "PC destination: x";
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, false), "PC destination: x");
    g_saves.target_ok = true;
    // The first argument asks for the selection to be checked. Without it, usable sides are
    // enough, even though the source holds no save.
    EXPECT_EQ(VantorUiSaves::Unavailable(false, false, false), "");
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "No compatible saves. Open a warning icon for details.");
    g_saves.source.folder.slots[1].used = true;
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "Select one or more source saves.");
    // The target was read, so target_ok stays true, but a problem recorded on its folder still
    // blocks the transfer.
    g_saves.target.folder.problem = "bad header";
    EXPECT_EQ(VantorUiSaves::Unavailable(true, false, false), "Destination saves are damaged: bad header");
    g_saves.target.folder.problem.clear();

    // An export to a new card: a name, and nothing already there.
    TempDir dir;
    // The selection has to be complete first, or its reasons would come before those about the
    // output name. No target slot is used, so source 1 gets slot 0.
    Select(1);
    g_saves.exporting = true;
    g_saves.ps2_kind = StorageKind::NewFile;
    // The second argument turns on the output checks, which the earlier calls left out.
    EXPECT_EQ(VantorUiSaves::Unavailable(true, true, false), "Choose a filename for the new card.");
    g_saves.output = (dir.path() / "card").string();
    EXPECT_EQ(VantorUiSaves::Unavailable(true, true, false), "");
    // The typed name is `card`, but the file found is `card.ps2`: the existence check looks at the
    // name after the extension is added. One byte is enough, as the content does not matter.
    TestSaveDir::WriteBytes(dir.path() / "card.ps2", Bytes{1});
    EXPECT_EQ(VantorUiSaves::Unavailable(true, true, false),
              "Choose a new filename; existing cards are never overwritten.");
    // One slash and 4095 letters make 4096 characters, even before an extension is added.
    g_saves.output = "/" + std::string(4095, 'a');
    EXPECT_EQ(VantorUiSaves::Unavailable(true, true, false), "Output path is too long.");
}

// Refresh looks into a chosen folder when exactly one region's directory lies in it. With two of
// them, or with save files of its own, the folder is read as it stands.
TEST_F(Wizard, AFolderIsReadThroughItsOnlyRegionDirectory) {
    TempDir dir;
    const fs::path both = dir.path() / "both";
    TestSaveDir::WriteFolder(both / RegionFolder(kEurope), TestSaveDir::Directory(kEurope, {0}));
    TestSaveDir::WriteFolder(both / RegionFolder(kUsa), TestSaveDir::Directory(kUsa, {1}));
    const fs::path one = dir.path() / "one";
    TestSaveDir::WriteFolder(one / RegionFolder(kUsa), TestSaveDir::Directory(kUsa, {1}));
    const fs::path own = dir.path() / "own";
    // Japanese save files lie directly in `own`, next to a USA directory. The files at the top
    // decide, so the USA directory is not entered.
    TestSaveDir::WriteFolder(own, TestSaveDir::Directory(kJapan, {2}));
    TestSaveDir::WriteFolder(own / RegionFolder(kUsa), TestSaveDir::Directory(kUsa, {1}));

    g_saves.ps2_kind = StorageKind::Directory;
    g_saves.external = both.string();
    VantorUiSaves::Refresh();
    // Either flag may be the one that is down: the case only asks that the source does not pass as
    // a readable folder with saves.
    EXPECT_FALSE(g_saves.source_ok && g_saves.source.found) << "read as itself, which is no save directory";
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(g_saves.source_error.rfind("PS2 source: ", 0), 0u) << g_saves.source_error;

    g_saves.external = one.string();
    VantorUiSaves::Refresh();
    ASSERT_TRUE(g_saves.source_ok) << g_saves.source_error;
    EXPECT_EQ(g_saves.source.folder.region, kUsa);
    EXPECT_TRUE(g_saves.source.folder.slots[1].used);
    // SetUp removed the PC folder, so this also shows that a missing destination folder counts as
    // usable and not as an error.
    EXPECT_TRUE(g_saves.target_ok) << g_saves.target_error;
    EXPECT_TRUE(g_saves.initialized);

    // A save directory itself, though a region's directory lies in it: read
    // as itself, where that directory is no save file.
    g_saves.external = own.string();
    VantorUiSaves::Refresh();
    EXPECT_FALSE(g_saves.source_ok);
    EXPECT_EQ(g_saves.source_error, "PS2 source: Missing or unsafe save file: BASLUS-63107MURA-BD");

    // An empty path is reported as a request to open something, not as a read error.
    g_saves.external.clear();
    VantorUiSaves::Refresh();
    EXPECT_EQ(g_saves.source_error, "PS2 source: Open a PS2 card or extracted save folder.");
}

// SuggestOutput proposes a name, while CardOutputPath and ApplyOutputExtension complete one that
// was typed.
TEST_F(Wizard, OutputNamesAreProposedAndCompleted) {
    TempDir dir;
    g_saves.external = (dir.path() / "mine.ps2").string();
    // Takes the first proposal, so the next one has to count on to `-2`, in keeping with the rule
    // that existing cards are not overwritten.
    TestSaveDir::WriteBytes(dir.path() / "mine-converted.ps2", Bytes{1});
    VantorUiSaves::SuggestOutput();
    EXPECT_EQ(g_saves.output, (dir.path() / "mine-converted-2.ps2").string());
    g_saves.external.clear();
    // With no source path there is no stem or folder to borrow, so a fixed name without a
    // directory is proposed.
    VantorUiSaves::SuggestOutput();
    EXPECT_EQ(g_saves.output, "Vantor-converted.ps2");
    g_saves.output_archive = 3;
    VantorUiSaves::SuggestOutput();
    EXPECT_EQ(g_saves.output, "Vantor-converted.xps");

    g_saves.output_archive = 0;
    // A lone trailing dot counts as no extension: `card.` becomes `card.ps2`, not `card..ps2`. The
    // path used for writing and the name put back into the field must agree.
    for (const char* name : {"card", "card."}) {
        g_saves.output = name;
        EXPECT_EQ(VantorUiSaves::CardOutputPath(), fs::path("card.ps2")) << name;
        EXPECT_TRUE(VantorUiSaves::ApplyOutputExtension());
        EXPECT_EQ(g_saves.output, "card.ps2");
    }
    // An extension that is already there is kept, even though the format's own is .ps2.
    g_saves.output = "card.img";
    EXPECT_EQ(VantorUiSaves::CardOutputPath(), fs::path("card.img"));
    g_saves.output.clear();
    // An empty name stays empty and does not become `.ps2`, so a missing filename can still be
    // recognised.
    EXPECT_EQ(VantorUiSaves::CardOutputPath(), fs::path());
    // With `.ps2` added, 4093 letters become 4097 characters. The failure shows in both the result
    // and the message.
    g_saves.output = std::string(4093, 'a');
    EXPECT_FALSE(VantorUiSaves::ApplyOutputExtension());
    EXPECT_EQ(g_saves.message, "Output path is too long.");
}

TEST_F(Wizard, AnswersFromAnotherThreadAreAdoptedOnTheNextFrame) {
    // A failed dialog: SDL's error, said on the answering thread.
    VantorUiSaves::g_picking = true;
    Answer(Dialog::OpenFile, {}, true);
    EXPECT_FALSE(VantorUiSaves::g_picking);
    EXPECT_TRUE(g_saves.message.empty()) << "not before the next frame";
    VantorUiSaves::AdoptPicker();
    EXPECT_EQ(g_saves.message, "the portal is gone");

    // A cancel changes nothing but the flag.
    g_saves.message.clear();
    // Marker values: any change to the path or the step would show that the cancel was taken for
    // an answer.
    g_saves.external = "kept";
    g_saves.step = 1;
    VantorUiSaves::g_picking = true;
    Answer(Dialog::OpenFile, {});
    VantorUiSaves::AdoptPicker();
    EXPECT_FALSE(VantorUiSaves::g_picking);
    EXPECT_EQ(g_saves.external, "kept");
    EXPECT_EQ(g_saves.step, 1);
    EXPECT_TRUE(g_saves.message.empty());

    // This path is 4096 characters long. It is refused before it replaces the current source, so
    // the wizard keeps what it had.
    Answer(Dialog::OpenFolder, {"/" + std::string(4095, 'p')});
    VantorUiSaves::AdoptPicker();
    EXPECT_EQ(g_saves.message, "Selected path is too long.");
    EXPECT_EQ(g_saves.external, "kept");

    // A raw-sized card makes later proposals raw cards too.
    TempDir dir;
    const fs::path raw = dir.path() / "opl.bin";
    { std::ofstream(raw).put('\0'); }
    // resize_file needs an existing file, which the temporary stream above created and closed.
    // Growing it pads with zeros up to 8388608 bytes, 8 MiB.
    fs::resize_file(raw, 8388608);
    Answer(Dialog::OpenFile, {raw.string()});
    VantorUiSaves::AdoptPicker();
    EXPECT_EQ(g_saves.external, raw.string());
    // The card's format is taken from the file's size even though reading its saves fails, and the
    // proposal made in the same step follows it.
    EXPECT_FALSE(g_saves.output_ecc);
    EXPECT_EQ(g_saves.output, (dir.path() / "opl-converted.bin").string());
    // Adopting a path reads it at once. A failed read is reported, but the path stays as the
    // chosen source.
    EXPECT_FALSE(g_saves.message.empty()) << "a blank card holds no saves";
    EXPECT_TRUE(g_saves.initialized);
}

// The picked folder is only the parent: the export goes into the region's own directory inside it,
// so the refusal depends on the region, not on the folder being empty.
TEST_F(Wizard, AnOutputFolderAlreadyHoldingTheSaveDirectoryIsRefused) {
    TempDir dir;
    TestSaveDir::WriteFolder(dir.path() / RegionFolder(kEurope), TestSaveDir::Directory(kEurope, {0}));
    g_saves.exporting = true;
    Answer(Dialog::OutputFolder, {dir.path().string()});
    VantorUiSaves::AdoptPicker();
    EXPECT_EQ(g_saves.message, "A save folder already exists there; choose another output folder.");
    EXPECT_FALSE(g_saves.pending);

    g_saves.message.clear();
    // The same parent folder is accepted for the USA, because only the European directory exists
    // in it.
    g_saves.output_region = kUsa;
    Answer(Dialog::OutputFolder, {dir.path().string()});
    VantorUiSaves::AdoptPicker();
    EXPECT_TRUE(g_saves.message.empty()) << g_saves.message;
    // Adopting the folder only queues the transfer. No window is drawn in this case, so it stays
    // pending and nothing is written.
    EXPECT_TRUE(g_saves.pending);
    EXPECT_EQ(g_saves.ps2_kind, StorageKind::Directory);
    EXPECT_EQ(g_saves.target.path, dir.path() / RegionFolder(kUsa));
}

// The wizard as the overlay draws it: the menu bar and the window.
const auto kOverlay = [] {
    // The menu bar carries the entry that opens the wizard, so it is drawn ahead of the window
    // whose visibility it changes.
    VantorUi::DrawMainMenuBar();
    VantorUiSaves::Draw(nullptr);
};

// Follows one import from the menu to the files on disk. Only the dialog's answer is supplied by
// hand; the other choices are clicks on the labels.
TEST_F(Wizard, ImportsFromACardThroughTheWindow) {
    TempDir dir;
    const fs::path card = dir.path() / "us.ps2";
    WriteUsCard(card, {0, 2});
    // The PC already has a save in slot 0. The two imported saves must go around it, and it must
    // survive the import.
    TestSaveDir::WriteFolder(PcFolder(), TestSaveDir::Directory(kEurope, {0}, true, 3));
    TestImGui::Harness ui;
    ui.Frame(kOverlay);
    ASSERT_TRUE(ui.Click("Settings", kOverlay));
    ASSERT_TRUE(ui.Click("PS2 save transfer...", kOverlay));
    EXPECT_TRUE(VantorUiSaves::IsOpen());
    EXPECT_TRUE(ui.Shows("Step 1 of 3: Choose direction"));
    ASSERT_TRUE(ui.Click("Import to PC\n\nBring your PS2 progress to this PC", kOverlay));
    EXPECT_TRUE(ui.Shows("Step 2 of 3: Choose PS2 storage"));
    EXPECT_EQ(ui.Find("Back")->Disabled(), false);

    // The dialog answers while a page waits for it.
    VantorUiSaves::g_picking = true;
    ui.Frame(kOverlay);
    EXPECT_TRUE(ui.Find("Back")->Disabled()) << "the page waits for the dialog";
    Answer(Dialog::OpenFile, {card.string()});
    // The first frame adopts the answer and moves the wizard on, and the second gives the new page
    // a frame of its own before its texts are looked up.
    ui.Frame(kOverlay);
    ui.Frame(kOverlay);
    // The step counts from zero here: step 2 is the page titled Step 3 of 3.
    ASSERT_EQ(g_saves.step, 2) << g_saves.message;
    EXPECT_TRUE(ui.Shows("Step 3 of 3: Select saves and slots"));
    EXPECT_TRUE(ui.Shows("USA -> Europe"));
    EXPECT_TRUE(ui.Shows("0 of 2 saves selected"));
    EXPECT_TRUE(ui.Find("Import 0 save(s)")->Disabled());
    // The hint over the disabled button is the text from Unavailable, so the user sees the same
    // reason that blocks the import.
    ASSERT_TRUE(ui.Hover("Import 0 save(s)", kOverlay));
    EXPECT_TRUE(ui.Shows("Select one or more source saves."));

    ASSERT_TRUE(ui.Click("Select all", kOverlay));
    // Destinations are indexed by source slot. Sources 0 and 2 hold saves and target slot 0 is
    // occupied, so they get 1 and 2.
    EXPECT_EQ(g_saves.destination[0], 1);
    EXPECT_EQ(g_saves.destination[2], 2);
    EXPECT_TRUE(ui.Shows("2 of 2 saves selected"));
    // The window counts slots from one, so source slot 0 is shown as source 1.
    EXPECT_TRUE(ui.Shows("Add <- source 1"));
    EXPECT_TRUE(ui.Shows("Keep existing save"));
    // This click carries the import through to the end: the window closes and the result is kept
    // as a message for the next opening.
    ASSERT_TRUE(ui.Click("Import 2 save(s)", kOverlay));
    EXPECT_FALSE(g_saves.show) << g_saves.message;
    EXPECT_EQ(g_saves.message,
              "Imported 2 save(s). Current session unchanged; load the imported save normally.");
    EXPECT_FALSE(VantorUiSaves::IsOpen());
    Folder pc;
    std::string error;
    // Reads the folder back from disk instead of trusting the wizard's state. The second argument
    // is true for the PC folder and false for an extracted PS2 folder.
    ASSERT_TRUE(Inspect(PcFolder(), true, pc, error)) << error;
    EXPECT_TRUE(pc.slots[0].used && pc.slots[1].used && pc.slots[2].used);

    // Opened again: step 1 with the result waiting in the message dialog.
    ASSERT_TRUE(ui.Click("Settings", kOverlay));
    ASSERT_TRUE(ui.Click("PS2 save transfer...", kOverlay));
    // Gives the message dialog a further frame to appear over the page.
    ui.Frame(kOverlay);
    EXPECT_TRUE(ui.Shows("Imported 2 save(s)."));
    ASSERT_TRUE(ui.Click("OK", kOverlay));
    EXPECT_TRUE(g_saves.message.empty());
}

// The card being imported is a plain file, yet the import still has to wait until the game has
// finished with its own card.
TEST_F(Wizard, ImportWaitsForTheGamesCard) {
    TempDir dir;
    const fs::path card = dir.path() / "us.ps2";
    WriteUsCard(card, {1});
    g_saves.show = true;
    g_saves.step = 1;
    // The answer is given before the first frame is drawn. It waits and is adopted once the
    // harness draws, with the wizard already on its storage page.
    Answer(Dialog::OpenFile, {card.string()});
    TestImGui::Harness ui;
    ui.Frame(kOverlay);
    ASSERT_TRUE(ui.Click("Select all", kOverlay));
    // Raised only after the saves are selected, so the busy card is the one reason left for the
    // disabled button.
    g_card_busy = true;
    ASSERT_TRUE(ui.Hover("Import 1 save(s)", kOverlay));
    EXPECT_TRUE(ui.Find("Import 1 save(s)")->Disabled());
    EXPECT_TRUE(ui.Shows("Close the game's save/load screen; startup card access must also finish."));
}

// Save 1 has an event running that the Japanese release lacks, while save 0 is fit for export.
// Choosing the region must drop only save 1 and return to the selection.
TEST_F(Wizard, AJapaneseExportDroppingASaveGoesBackToTheSaves) {
    FileMap pc = TestSaveDir::Directory(kEurope, {0, 1}, true);
    Bytes running = TestSave::Convertible(true, 8);
    TestSave::SetRunning(running, 3, 87, 0);
    // The order matters: the save is sealed after its last edit, and the directory's record is
    // matched after the sealed file has taken its place.
    Seal(running);
    pc["Mura3Play1"] = running;
    TestSaveDir::MatchRecord(pc, kEurope, 1);
    // Icons of its own: a new card takes them from the source.
    const FileMap console = TestSaveDir::Directory(kEurope, {});
    pc["icon.sys"] = console.at("icon.sys");
    pc["mura-b-game.ico"] = console.at("mura-b-game.ico");
    TestSaveDir::WriteFolder(PcFolder(), pc);

    TestImGui::Harness ui;
    g_saves.show = true;
    ui.Frame(kOverlay);
    ASSERT_TRUE(ui.Click("Export to PS2\n\nTake your PC progress to a memory card", kOverlay));
    // Export goes from the first page straight to step 2, whose title says Step 2 of 4. The step
    // number identifies a page and is not the count shown to the user.
    EXPECT_EQ(g_saves.step, 2);
    EXPECT_TRUE(ui.Shows("Step 2 of 4: Select saves and slots"));
    ASSERT_TRUE(ui.Click("Select all", kOverlay));
    ASSERT_TRUE(g_saves.selected[0] && g_saves.selected[1]);
    ASSERT_TRUE(ui.Click("Next", kOverlay));
    EXPECT_TRUE(ui.Shows("Step 3 of 4: Choose PS2 region"));
    ASSERT_TRUE(ui.Click("Japan\n\nJapanese release; conservative compatibility checks", kOverlay));
    EXPECT_EQ(g_saves.step, 2);
    EXPECT_EQ(g_saves.message,
              "Some selected saves cannot be exported to this region. Review their warning icons and select "
              "compatible saves.");
    EXPECT_FALSE(g_saves.selected[1]);
    // The reason is stored on the source slot itself, so the page can show it beside the save
    // after the message is dismissed.
    EXPECT_EQ(g_saves.source.folder.slots[1].problem, "An active event is absent in the target region.");
    // The message dialog has to be closed first, as it covers the page whose Next button is
    // clicked afterwards.
    ASSERT_TRUE(ui.Click("OK", kOverlay));

    // The kept save goes on to the formats, and out to a new card.
    ASSERT_TRUE(ui.Click("Next", kOverlay));
    ASSERT_TRUE(ui.Click("Japan\n\nJapanese release; conservative compatibility checks", kOverlay));
    ASSERT_EQ(g_saves.step, 4) << g_saves.message;
    EXPECT_TRUE(ui.Shows("Region: Japan"));
    TempDir dir;
    g_saves.ps2_kind = StorageKind::NewFile;
    // Does by hand what choosing a new card as the format would do: there is no file to read, so
    // the path is empty and the target starts without saves.
    ASSERT_TRUE(ReadStorage({}, StorageKind::NewFile, false, g_saves.target, g_saves.target_error));
    Answer(Dialog::SaveFile, {(dir.path() / "jp").string()});
    // One frame adopts the name and also runs the export. The name `jp` was given without an
    // extension, so the card is written as `jp.ps2`.
    ui.Frame(kOverlay);
    EXPECT_FALSE(g_saves.show) << g_saves.message;
    const fs::path out = dir.path() / "jp.ps2";
    EXPECT_EQ(g_saves.message, "Exported 1 save(s). New card: " + out.string());
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(Wizard, ExportsRefuseAnExistingCardAndFillANewSaveFolder) {
    FileMap pc = TestSaveDir::Directory(kEurope, {0}, true);
    const FileMap console = TestSaveDir::Directory(kEurope, {});
    pc["icon.sys"] = console.at("icon.sys");
    pc["mura-b-game.ico"] = console.at("mura-b-game.ico");
    TestSaveDir::WriteFolder(PcFolder(), pc);
    g_saves.show = true;
    g_saves.exporting = true;
    g_saves.ps2_kind = StorageKind::NewFile;
    g_saves.step = 4;
    // Called after the direction and the storage kind are set, since they decide what is read as
    // source and target, and before Select, which needs the target's slots.
    VantorUiSaves::Refresh();
    Select(0);

    // A card made at the chosen name after the dialog is never replaced.
    TempDir dir;
    TestSaveDir::WriteBytes(dir.path() / "taken.ps2", Bytes{1});
    // The answer says `taken`, while the file in the way is `taken.ps2`, so the clash shows only
    // once the extension has been added.
    Answer(Dialog::SaveFile, {(dir.path() / "taken").string()});
    TestImGui::Harness ui;
    ui.Frame(kOverlay);
    EXPECT_EQ(g_saves.message, "Choose a new filename; existing cards are never overwritten.");
    // A refusal leaves the wizard open on the same page with its selection intact, so the second
    // answer below can use it without selecting again.
    EXPECT_TRUE(g_saves.show);
    EXPECT_EQ(g_saves.step, 4);
    EXPECT_EQ(TestSaveDir::ReadBytes(dir.path() / "taken.ps2"), Bytes{1});

    // An extracted save folder made inside the chosen folder.
    g_saves.message.clear();
    // Answering with a folder switches the storage from a new card to a directory, though the case
    // began with NewFile.
    Answer(Dialog::OutputFolder, {dir.path().string()});
    ui.Frame(kOverlay);
    EXPECT_EQ(g_saves.message, "Exported 1 save(s).");
    EXPECT_FALSE(g_saves.show);
    Folder out;
    std::string error;
    // The save directory lies one level below the picked folder, under the region's name. No
    // output region was chosen, and the default is Europe.
    ASSERT_TRUE(Inspect(dir.path() / RegionFolder(kEurope), false, out, error)) << error;
    EXPECT_TRUE(out.slots[0].used);
}

}  // namespace VantorUiSavesCases
