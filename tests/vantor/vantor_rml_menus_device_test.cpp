// The pause and options documents drawn on a real GPU device (lavapipe):
// the selection, the dimmed backdrop and the text reach the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/outgame/option.h"
#include "support/menu_device.h"
#include "support/menu_documents.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_pause.h"
#include "vantor/vantor_rmlui.h"

namespace {

using TestMenuDocuments::Get;

const std::vector<int> kSelected = {217, 200, 160};  // the selection's fill, #d9c8a0

// The brightest red channel inside a box: text drawn there is bright.
int Brightest(const std::vector<uint8_t>& pixels, Rml::Element* e) {
    // Offsets and sizes are used as picture pixels, and the scan covers the whole border box. The
    // box has to lie inside the picture, because the loops do not clip it.
    const Rml::Vector2f at = e->GetAbsoluteOffset(Rml::BoxArea::Border);
    const Rml::Vector2f size = e->GetBox().GetSize(Rml::BoxArea::Border);
    int best = 0;
    for (int y = int(at.y); y < int(at.y + size.y); ++y) {
        // The picture is 640 pixels wide with four bytes to a pixel, red first: x = 10, y = 2 is
        // pixel 1290, so its red byte is at 5160.
        for (int x = int(at.x); x < int(at.x + size.x); ++x) best = std::max(best, int(pixels[(y * 640 + x) * 4]));
    }
    // A box without area leaves 0, so the EXPECT_GT checks on the text fail instead of passing on
    // nothing.
    return best;
}

TEST_F(MenuHostDevice, ThePauseMenuShowsItsSelectedItemOverADimmedPicture) {
    // Item 1 is Options, which leaves Quit as the unselected item to compare with.
    ASSERT_EQ(Vantor_RmlPauseOpen(1), 1);
    VantorRml::Frame();
    VantorRml::Frame();
    const std::vector<uint8_t> pixels = Draw();
    Keep(pixels, "pause.png");
    Rml::Element* options = Get("item-options");
    Rml::Element* quit = Get("item-quit");
    ASSERT_NE(options, nullptr);
    // This left edge also serves for Quit below, so both probes rely on the two items starting at
    // the same x.
    const int left = int(options->GetAbsoluteOffset(Rml::BoxArea::Border).x);
    ExpectNear(At(pixels, left + 3, int(TestMenuDocuments::CentreY(options))), kSelected, 3, "selected item");
    EXPECT_LT(At(pixels, left + 3, int(TestMenuDocuments::CentreY(quit)))[0], 60) << "an item not selected";
    EXPECT_GT(Brightest(pixels, quit), 150) << "the item's text";
    EXPECT_LT(At(pixels, 5, 5)[0], 20) << "the backdrop dims the picture";
    Vantor_RmlPauseClose();
}

TEST_F(MenuHostDevice, TheOptionsMenuShowsTabsRowsAndSliderFills) {
    // Puts the record back to its defaults, which gives the Audio page its level of 10.
    OptionInit(GetOptionWrk());
    ASSERT_EQ(Vantor_RmlOptionsOpen(0), 1);
    VantorRml::Frame();
    VantorRml::Frame();
    std::vector<uint8_t> pixels = Draw();
    Keep(pixels, "options-game.png");
    Rml::Element* tab = Get("tab-0");
    ExpectNear(At(pixels, int(tab->GetAbsoluteOffset(Rml::BoxArea::Border).x) + 2, int(TestMenuDocuments::CentreY(tab))),
               kSelected, 3, "the active tab");
    EXPECT_GT(Brightest(pixels, Get("row-0-0")), 150) << "the first row's text";
    EXPECT_GT(Brightest(pixels, Get("help")), 120) << "the help line";

    // The Audio page: a level of 10 fills 10/19 of its track.
    for (int i = 0; i < 3; ++i) {
        // Three presses of E go from page 0 to page 3. Zeroing the event first leaves its repeat
        // flag off, so each one counts as a fresh press.
        SDL_Event e = {};
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.key = SDLK_E;
        e.key.down = true;
        VantorRml::ProcessEvent(&e);
    }
    VantorRml::Frame();
    VantorRml::Frame();
    pixels = Draw();
    Keep(pixels, "options-audio.png");
    Rml::Element* fill = Get("row-3-1-fill");
    ASSERT_NE(fill, nullptr);
    const Rml::Vector2f at = fill->GetAbsoluteOffset(Rml::BoxArea::Border);
    const float width = fill->GetBox().GetSize(Rml::BoxArea::Border).x;
    ExpectNear(At(pixels, int(at.x + width / 2), int(at.y + 1)), kSelected, 3, "the filled part");
    Rml::Element* track = Get("row-3-1-track");
    const float track_right = track->GetAbsoluteOffset(Rml::BoxArea::Border).x + track->GetBox().GetSize().x;
    // At 10/19 the fill ends a little past the middle, so a point 3 pixels before the track's end
    // is still empty.
    EXPECT_LT(At(pixels, int(track_right - 3), int(at.y + 1))[0], 80) << "the empty part";
    Vantor_RmlOptionsClose();
}

}  // namespace
