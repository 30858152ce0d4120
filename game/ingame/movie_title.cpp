// Captions: the selected scene's caption list, the caption lines and their
// plates.
#include "game/ingame/movie_title.h"

#include "game/2d/g2d_draw.h"
#include "game/2d/message.h"
#include "game/system/sys_wrk.h"

namespace {

int movie_title_ctrl = -1;

// The plate's three pieces: left cap, middle piece, right cap. The texture
// they are cut from is not known here (tex0 0): the pieces are then drawn
// as dark translucent quads of the same places and sizes.
const SPRT_DAT movie_title_base_tex[3] = {
    {0, 0, 0, MOVIE_TITLE_CAP_W, MOVIE_TITLE_PLATE_H, 0, 0, 0, 128, 0, 0},
    {0, MOVIE_TITLE_CAP_W, 0, MOVIE_TITLE_CAP_W, MOVIE_TITLE_PLATE_H, 0, 0, 0, 128, 0, 0},
    {0, 2 * MOVIE_TITLE_CAP_W, 0, MOVIE_TITLE_CAP_W, MOVIE_TITLE_PLATE_H, 0, 0, 0, 128, 0, 0},
};
constexpr uint8_t kFlatPlateAlpha = 72;

void DrawPiece(const SPRT_DAT& piece, int alpha, uint32_t pri, float x, float y, float scale) {
    const int a = piece.alpha * alpha / 128;
    if (piece.tex0 == 0) {
        DispSqrRect(x, y, x + float(piece.w) * scale, y + float(piece.h), pri, 0, 0, 0,
                    uint8_t(kFlatPlateAlpha * a / 128));
        return;
    }
    SPRT_DAT d = piece;
    d.pri = pri;
    DISP_SPRT s;
    CopySprDToSpr(&s, &d);
    s.x = x;
    s.y = y;
    s.scale_cx = x;
    s.scale_x = scale;
    s.alpha = uint8_t(a);
    DispSprD(&s);
}

}  // namespace

// Scene 0's first caption; the other rows are not known yet (the scenes show
// no captions until they are supplied).
namespace {
const MOVIE_TITLE_DAT movie_title_0[] = {{0, 1360, 1418}, {-1, 0, 0}};
}  // namespace

const MOVIE_TITLE_SCENE movie_title_dat[] = {
    {0, movie_title_0},
    {-1, nullptr},
};

void MovieTitleInit(int scene) { movie_title_ctrl = scene; }
void MovieTitleEnd() {}

const MOVIE_TITLE_DAT* GetMovieTitleDat(int scene) {
    for (const MOVIE_TITLE_SCENE* r = movie_title_dat; r->list != nullptr; ++r)
        if (r->scene == scene) return r->list;
    return nullptr;
}

int GetMovieTitleDatTblPos(const MOVIE_TITLE_DAT* list, int frame) {
    if (list == nullptr) return -1;
    const bool pal = GetPALMode();
    for (int i = 0; list[i].message != -1; ++i) {
        const int start = pal ? list[i].start * 5 / 6 : list[i].start;
        const int end = pal ? list[i].end * 5 / 6 : list[i].end;
        if (start <= frame && frame < end) return i;
    }
    return -1;
}

int MovieTitleIsEveryDisp(int) { return 0; }

void MovieTitleMain(int frame, int caption) {
    const MOVIE_TITLE_DAT* list = GetMovieTitleDat(movie_title_ctrl);
    const int row = GetMovieTitleDatTblPos(list, frame);
    if (row < 0) return;
    MovieTitleDispMain(MOVIE_TITLE_GROUP, list[row].message, MOVIE_TITLE_Y, MOVIE_TITLE_COLOUR, 1, 128, caption);
}

void MovieTitlePlaceGet(int line_width, int* x, int* width) {
    const int w = 2 * MOVIE_TITLE_CAP_W + line_width;
    if (w < MOVIE_TITLE_PLATE_MIN) {
        *x = 218;
        *width = MOVIE_TITLE_PLATE_MIN;
        return;
    }
    *x = 320 - line_width / 2 - MOVIE_TITLE_CAP_W;
    *width = w;
}

void MovieTitleDispMain(int group, int message, int y, int colour, int plate, int alpha, int caption) {
    if (caption == 0 && MovieTitleIsEveryDisp(message) == 0) return;
    const uint8_t* text = GetMsgDataAddr(group, message);
    while (text != nullptr) {
        const uint8_t* next = nullptr;
        const int width = MsgGetLineWidth(text, &next);
        if (plate != 0) {
            int x = 0, w = 0;
            MovieTitlePlaceGet(width, &x, &w);
            MovieTitleBaseDisp(alpha, 0, x, y - 2, w);
        }
        PrintMsg_ArrangeOneLine(text, 320, y, colour, alpha, 0, 0, 0, 2);
        y += MOVIE_TITLE_PLATE_H;
        text = next;
    }
}

void MovieTitleBaseDisp(int alpha, int depth, int x, int y, int width) {
    const SPRT_DAT& left = movie_title_base_tex[0];
    const SPRT_DAT& middle = movie_title_base_tex[1];
    const SPRT_DAT& right = movie_title_base_tex[2];
    const int w = (width > MOVIE_TITLE_PLATE_MIN ? width : MOVIE_TITLE_PLATE_MIN) - (left.w + right.w);
    // The pieces' priority is the complement of the depth in 20 bits, so the
    // plate lies at that GS depth (0 gives priority 0xFFFFF: the farthest).
    const uint32_t pri = ~uint32_t(depth) & 0xFFFFF;
    DrawPiece(left, alpha, pri, float(x), float(y), 1.0f);
    DrawPiece(right, alpha, pri, float(x + left.w + w), float(y), 1.0f);
    DrawPiece(middle, alpha, pri, float(x + left.w), float(y), float(w) / float(middle.w));
}
