// Still layouts for the screens that play opens over the room (the story
// menu's pages, the map, the save point and the card screens): plain panels,
// words and marks drawn into one texture, and the hook items the screens draw
// their text, numbers and pictures on, all placed once by "_RegistSprite_".
// Every label the screens play runs a short fade of one hidden item, so each
// ends after a few frames and the pieces stay where they are.
#pragma once

#include "tools/synthdisc/canvas.h"
#include "tools/synthdisc/synthdisc.h"

#include <cstdint>
#include <vector>

namespace SynthDisc {

struct PagePiece {
    enum Kind {
        kPanel,  // a rectangle of `colour`
        kWord,   // `text` in `colour`, drawn into the texture at scale 2
        kMark,   // a rectangle of `colour` drawn into the texture (a sprite of
                 // w x h texels, for the items the screens move or stretch)
        kArrow,  // a diamond of `colour` in a w x h texture cell
        kFrame,  // a w x h outline of `colour`, 2 texels wide, in the texture
        kHook,   // drawn by the screen's hook
        kGroup,  // a group: the pieces whose parent it is move with it
    };
    int id;
    const char* name;  // "" for none
    Kind kind;
    int x, y, w, h;
    uint32_t colour = Rgb(230, 220, 200);
    const char* text = nullptr;
    int alpha = 128;
    int parent = -1;  // a group's id: x and y are then the offset from it
    int rot = 0;      // degrees: a turned sprite is drawn as a quad
    bool centred = false;  // placed by, and turned about, its centre
};

// The layout, packed with its texture. With `hiding` labels (a screen that
// stays loaded under the next one), those fade every piece out and the
// other labels fade them in; else every label only runs the short fade of
// the hidden item.
Bytes PageLayout(const std::vector<PagePiece>& pieces, const std::vector<const char*>& labels,
                 const std::vector<const char*>& hiding = {});

// A picture file of its own (a menu picture, a slot picture, a room
// picture): the canvas's 32-bit texels placed at GS block `tbp`.
Bytes PictureFile(const Canvas& c, int tbp);

// A menu picture of `width` x `height` texels at the menus' shared upload
// block: a grey frame round a panel of `colour` with `words` across it.
Bytes WordsPicture(const char* words, int width, int height, uint32_t colour);

}  // namespace SynthDisc
