/*
 * Connects the host layer to the game by passing function pointers and small records to setters,
 * so that the host can call game code it does not link to by name. Vantor_PortStart does it all in
 * one straight run and checks no result. The menu sounds are the one part given a body here; the
 * rest is passed on from other units.
 */
#include "port/port_start.h"

#include <cstdint>

#include "game/2d/menu_mouse.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gamemain.h"
#include "port/port_assists.h"
#include "port/port_fonts.h"
#include "port/port_graph3d.h"
#include "port/port_over_shoulder.h"
#include "port/port_rml_options_game.h"
#include "port/debug/vantor_events.h"
#include "port/debug/vantor_events_window.h"
#include "port/debug/vantor_ui_title.h"
#include "port/debug/vantor_warp_window.h"
#include "port/port_save_icons.h"
#include "port/port_save_ui.h"
#include "ps2/sifrpc.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_assists.h"
#include "vantor/vantor_fonts.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_rml_common.h"

namespace {

// The cursor-move, decide and cancel sounds of the system bank 6811.
constexpr uint32_t kSoundCursor = 0x1A9B0000;
// The upper 16 bits are the bank, 0x1A9B being 6811, and the lower bits pick the sound within it.
// Cancel is 1 and decide is 3, so the numbers do not run on from the cursor's 0.
constexpr uint32_t kSoundCancel = 0x1A9B0001;
constexpr uint32_t kSoundDecide = 0x1A9B0003;

// Fits the game's sound call to the one-argument form the menus use; everything but the id is
// fixed, so all menu sounds play with the same settings.
void PlayMenuSound(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

}  // namespace

void Vantor_PortStart() {
    Vantor_Graph3dSetBridge(PortGraph3d::Bridge());
    Vantor_OverShoulderSetCamera(PortOverShoulder::Camera());
    Vantor_IopSetDriver(start);
    // Each record is filled completely before its setter is called.
    VantorRmlCommon::MenuSounds sounds;
    sounds.play = PlayMenuSound;
    sounds.cursor = kSoundCursor;
    sounds.decide = kSoundDecide;
    sounds.cancel = kSoundCancel;
    VantorRmlCommon::SetMenuSounds(sounds);
    VantorRmlOptions::GamePages pages;
    pages.game = VantorRmlOptions::GamePage;
    pages.audio = VantorRmlOptions::AudioPage;
    pages.controls = VantorRmlOptions::ControlsPage;
    VantorRmlOptions::SetGamePages(pages);
    Vantor_MenuMouseSetGamePoll(MenuMousePoll);
    VantorFonts::SetFontFiles(PortFonts::FontFiles());
    VantorSave::SetGameIcons(PortSaveIcons::Icons());
    PortSaveUi::Install();
    VantorUi::SetWarpWindow(Vantor_WarpDrawWindow);
    VantorUi::SetEventsWindow(Vantor_EventsDrawWindow);
    VantorUi::SetTitleEditor(VantorUiTitle::MenuItem, VantorUiTitle::Draw);
    // The warp and events tools are each hooked in twice: a window function for the debug
    // interface above and a frame function for the game system here.
    GameSystemSetWarpFrame(Vantor_WarpFrame);
    GameSystemSetEventsFrame(Vantor_EventsFrame);
    Vantor_AssistsSetApply(PortAssists::Apply);
}
