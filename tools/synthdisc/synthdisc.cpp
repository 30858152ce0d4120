/*
 * Gathers the disc's files in one in-memory set, then writes them out. Write fills the set through
 * AddFiles, stores it in the folder, and only then builds the optional image, which is made from
 * the two files just written.
 */
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"
#include "tools/synthdisc/synthdisc_missions.h"
#include "tools/synthdisc/synthdisc_play.h"
#include "tools/synthdisc/synthdisc_rooms.h"

namespace SynthDisc {

// A new group of files reaches the disc only once its function is called here.
void AddFiles(TestData::DataSet& set) {
    AddText(set);
    AddLayouts(set);
    AddSound(set);
    AddEffectModels(set);
    AddResidentData(set);
    AddLanguageScreen(set);
    AddTitle(set);
    AddEvents(set);
    AddHud(set);
    AddPlayer(set);
    AddGhost(set);
    AddStoryMenu(set);
    AddMusicAndMovie(set);
    AddRooms(set);
    AddPlayScreens(set);
    AddScreens(set);
    AddDocuments(set);
    AddMemoMenu(set);
    AddMissions(set);
    AddPauseAndOptions(set);
    AddPuzzles(set);
}

bool Write(const std::filesystem::path& folder, const std::filesystem::path& iso, std::string* error) {
    TestData::DataSet set;
    AddFiles(set);
    if (!set.Write(folder)) {
        if (error) *error = "cannot write MURA3.FHD and IMG_BD.BIN into " + folder.string();
        return false;
    }
    // If this step fails, the two files already written stay in the folder.
    if (!iso.empty() && !TestData::MakeIso({folder / "MURA3.FHD", folder / "IMG_BD.BIN"}, iso)) {
        if (error) *error = "xorriso could not make " + iso.string();
        return false;
    }
    return true;
}

}  // namespace SynthDisc
