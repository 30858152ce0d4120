// The synthetic game disc: a small, valid stand-in for the player's copy of
// the game, so that the program can be started and watched without game
// data. It holds, under the file numbers the game reads them by, every file
// that the boot (controller check, shared data, text and fonts, the
// automatic load of the system data, the logos, the title) load today,
// each valid for its reader: plain shapes, plain colours and a few words of
// text.
//
// The rule for later work: a change that makes the main road (title, new
// game, first room, player, HUD, first event, first ghost) load a new file
// adds that file here, valid for its reader. Files the road does not reach
// stay absent; the program copes with an absent file as with a damaged disc
// (a log line, never a crash or a hang).
#pragma once

#include "tools/gamedata/data_set.h"
#include "tools/gamedata/event_writer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SynthDisc {

using Bytes = std::vector<uint8_t>;

// File numbers, by reader.
constexpr uint32_t kFontMain = 2758;        // glyph page of text bank 0
constexpr uint32_t kFontEx = 2759;          // glyph page of text bank 7
constexpr uint32_t kLangTextures = 2761;    // + language: the language texture pack
constexpr uint32_t kLangSelTextures = 31;   // + language: the language choice's texture pack
constexpr uint32_t kText = 2769;            // + language: the game text
constexpr uint32_t kEnemyAlgorithm = 2755;  // the ghosts' action scripts
constexpr uint32_t kCompanionScript = 2756; // the companions' action scripts
constexpr uint32_t kSubtitles = 3857;
constexpr uint32_t kEventScripts[] = {2667, 2669, 2670, 2671};
constexpr uint32_t kLadders = 2777;
constexpr uint32_t kFadeLayer = 4541;       // + language: the common fade layer layout
constexpr uint32_t kLogos = 4655;           // the company logos layout
constexpr uint32_t kTitleLayout = 4649;     // + language: the title layout
constexpr uint32_t kTitlePicture = 4654;    // the title picture layout
constexpr uint32_t kYesNoWindow = 4843;     // the yes/no window and the layout message window
constexpr uint32_t kMarkLayout = 4889;
constexpr uint32_t kLoading = 4851;         // + language: a story game's loading screen      // the 2D map's mark layout of floor 2, layer 0
constexpr uint32_t kPlayerTextures = 6521;  // the texture pack the player model sends
constexpr uint32_t kCandlePictures = 2129;  // the dream-world candle's pictures, loaded at a play's start
constexpr uint32_t kDefaultBank = 6811;     // + 1: the default sound bank's body and header
constexpr uint32_t kTitleBank = 7123;       // + 1: the title sound bank
constexpr uint32_t kFinderBank = 6813;      // + 1: the finder's sound bank, loaded at a play's start
constexpr int kFinderBankSounds = 20;
constexpr uint32_t kFirstRoomBackgroundBank = 7129;  // + 1: the first room's background sound
constexpr uint32_t kTitleMusic = 4009;      // + 1: the title's music (a stream)
// The story corner: R3 (game action 24; V on the keyboard) anywhere in play
// starts event 2, which plays the real-time scene 12 with its sound stream,
// then back in play a spoken line (subtitle category 0, entry 0: a caption
// held while its voice stream plays), and at the next R3 the story movie of
// scene 0, which carries a sound track.
constexpr int kStoryCornerEvent = 2;
constexpr int kStoryCornerAction = 24;
constexpr int kRealScene = 12, kMovieScene = 0;
constexpr uint32_t kRealSceneStream = 2651;  // + 1: scene 12's sound stream
constexpr int kSpokenCategory = 0, kSpokenEntry = 0;
constexpr uint32_t kSpokenVoice = 3871;      // + 1: the spoken line's voice stream
constexpr int kSpokenCaption = 0;            // its caption: a message of group 125
// The first tape (item 53) plays subtitle category 3, entry 1: a voice
// stream of a second with its caption, a message of group 128.
constexpr int kTapeCategory = 3, kFirstTapeEntry = 1;
constexpr uint32_t kTapeVoice = 3873;        // + 1: the first tape's voice stream
constexpr int kTapeCaption = 0;
// The first cine film (item 60, the film table's first row): a movie of the
// projectors' picture size.
constexpr uint32_t kFirstCineFilm = 2550;
constexpr int kFilmWidth = 160, kFilmHeight = 128;
// The models the effects load at a play's start: the butterfly's model and
// motions, the lantern's model.
constexpr uint32_t kButterflyModel = 4, kButterflyMotions = 5, kLanternModel = 6;
constexpr int kLanguages = 5;
// The HUD's layouts: no lens, flash without lens, the second character's
// camera, the HUD off; then the lens files, each + language.
constexpr uint32_t kHudFiles[] = {4555, 4556, 4557, 4578};
constexpr uint32_t kHudLensFiles[] = {4558, 4563, 4568, 4573};

// The disc's files, added to `set` by number.
void AddFiles(TestData::DataSet& set);

// The pieces, each by the reader it is written for.
void AddText(TestData::DataSet& set);
void AddLayouts(TestData::DataSet& set);
void AddSound(TestData::DataSet& set);
void AddEffectModels(TestData::DataSet& set);
void AddResidentData(TestData::DataSet& set);
void AddTitle(TestData::DataSet& set);
// The language choice's flags, names and glow.
void AddLanguageScreen(TestData::DataSet& set);
// The story's event script files (story, second set; the mission scripts
// are the first mission's, synthdisc_missions.h): the first room's set-up
// and its sub-events; the ladder file with no ladder.
void AddEvents(TestData::DataSet& set);
// The HUD's layouts, by the HUD's file table.
void AddHud(TestData::DataSet& set);
// The least a few screens of play need to show something: the candle
// puzzle's board, the film projector's menu, the cassette player's list,
// the develop screen with the first special film (synthdisc_screens.cpp).
void AddScreens(TestData::DataSet& set);
// Their texts (the first tape's name and caption, the cassette player's
// question and notice) and the album's help, by group and message number.
const std::map<std::pair<int, int>, std::string>& ScreenTexts();
// The documents page, the message view and the map view, and the first old
// book and the first map with their pictures (synthdisc_documents.cpp).
void AddDocuments(TestData::DataSet& set);
// Their texts, by group and message number ('\f' ends a page).
const std::map<std::pair<int, int>, std::string>& DocumentTexts();
// The story corner's event (a sub-event of the root event) and the spoken
// line's caption.
void AddStoryCornerEvent(std::map<int, TestData::EventStreams>& events);
const std::map<std::pair<int, int>, std::string>& StoryCornerTexts();
// The memo menu's page with its textures and pictures, the window of its
// first visit's note, and the first memo's picture (synthdisc_memo.cpp).
void AddMemoMenu(TestData::DataSet& set);
// The first memo's text and the first visit's note.
const std::map<std::pair<int, int>, std::string>& MemoTexts();
// The game's own pause window and option screens (the program's are the
// port's menus; the game's run when its menu host is off), and the boards
// of the ring, crest, sliding and stone puzzles, each in every language
// (synthdisc_pause_options.cpp, synthdisc_puzzles.cpp); their texts.
void AddPauseAndOptions(TestData::DataSet& set);
void AddPuzzles(TestData::DataSet& set);
const std::map<std::pair<int, int>, std::string>& PauseOptionTexts();
const std::map<std::pair<int, int>, std::string>& PuzzleTexts();
// The yes/no window, which is also the layout message window of the boot,
// the story menu's pages and the card's screens.
Bytes MessageWindowLayout();

// Writes "MURA3.FHD" and "IMG_BD.BIN" into `folder` and, when `iso` is not
// empty, an ISO 9660 image of the two. False with a reason on failure.
bool Write(const std::filesystem::path& folder, const std::filesystem::path& iso, std::string* error);

}  // namespace SynthDisc
