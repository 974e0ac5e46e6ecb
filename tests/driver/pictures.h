// SPDX-License-Identifier: MIT
// Helpers of the tests: looking for pictures and amounts on bitmaps, setting
// up the game screen, and screenshots on request.
#ifndef QUORV_TESTS_PICTURES_H
#define QUORV_TESTS_PICTURES_H

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue.h"
#include "expected.h"
#include "quorv.h"
#include "tables.h"

namespace pix {

// Pixels of asset n that differ from b where n is drawn at (x, y); with
// masked, colour 0 of the picture is not compared.  0 = the picture shows.
inline int mismatches(BITMAP *b, int n, int x, int y, bool masked = false)
{
    BITMAP *pic = game::pic(n);
    int bad = 0;
    for (int py = 0; py < pic->h; py++)
        for (int px = 0; px < pic->w; px++) {
            int want = getpixel(pic, px, py);
            if (masked && want == 0) continue;
            int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= b->w || ty >= b->h) continue;
            if (getpixel(b, tx, ty) != want) bad++;
        }
    return bad;
}

inline bool shows(BITMAP *b, int n, int x, int y, bool masked = false) { return mismatches(b, n, x, y, masked) == 0; }

// A copy of a bitmap (the caller destroys it).
inline BITMAP *copy_of(BITMAP *b)
{
    BITMAP *c = create_bitmap(b->w, b->h);
    blit(b, c, 0, 0, 0, 0, b->w, b->h);
    return c;
}

// The same answer, stopping at the first pixel that differs (for checks made
// at every present).
inline bool shows_now(BITMAP *b, int n, int x, int y)
{
    BITMAP *pic = game::pic(n);
    for (int py = 0; py < pic->h; py++)
        for (int px = 0; px < pic->w; px++)
            if (getpixel(b, x + px, y + py) != getpixel(pic, px, py)) return false;
    return true;
}

// Pixels of the rectangle (corners inclusive) that are not colour c.
inline int not_colour(BITMAP *b, int x1, int y1, int x2, int y2, int c)
{
    int bad = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (getpixel(b, x, y) != c) bad++;
    return bad;
}

// Pixels of the rectangle that differ between two bitmaps.
inline int differ(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2)
{
    int bad = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) bad++;
    return bad;
}

// The game screen as the game start leaves it: screen 1, stop button,
// keyboard, menu button, the zero amounts; presented.
inline void game_screen_up()
{
    using namespace game;
    draw(buffer, 1, 0, 0);
    draw(buffer, 67, 535, 206);
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
    zeros();
    blit(buffer, screen, 0, 0, 0, 0, 640, 480);
}

// A game of two human seats in mode 1 under way, seat 1 to play, no
// announcement pending, a target no test reaches: the game screen presented
// and the seat column drawn.
inline void two_seats_under_way()
{
    using namespace game;
    game_screen_up();
    mod = 1;
    t1 = 3;
    g1 = 1;
    s1 = s2 = 4;
    leng = 999999999;
    player();
}

// The puzzle of a slot on the board and a fresh keyboard, as the puzzle start
// leaves them (the rotation store untouched).
inline void puzzle_on_board(int slot)
{
    using namespace game;
    rectfill(bmp, 0, 0, 500, 100, 0);
    textout_ex(bmp, fnt(51), catalogue[slot].text, 5, 5, -1, -1);
    o = catalogue[slot].letters;
    h = 0;
    for (int flag = 1; flag <= 27; flag++) r[flag] = 0;
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    num3();
    num4();
}

// The amount drawn in a money box, read back by drawing the expected text
// into a copy of the box: true when they agree pixel for pixel.
inline bool box_shows(int amount, int x1, int y1, int x2, int y2, int tx, int ty)
{
    using namespace game;
    BITMAP *want = create_bitmap(640, 480);
    blit(buffer, want, 0, 0, 0, 0, 640, 480);
    rectfill(want, x1, y1, x2, y2, hidd[44]);
    char text[32];
    std::snprintf(text, sizeof text, "%-5d", amount);
    textout_ex(want, fnt(52), text, tx, ty, 0, -1);
    bool same = differ(want, buffer, x1, y1, x2, y2) == 0;
    destroy_bitmap(want);
    return same;
}

// Which character cells from tx on hold ink (colour 0) in the box rows, a
// cell being one digit of font 52: "xxxxx..." for a five-character amount.
inline std::string ink_cells(int tx, int y1, int y2, int cells)
{
    const int cell = text_length(game::fnt(52), "0");
    std::string out;
    for (int c = 0; c < cells; c++) {
        bool ink = false;
        for (int y = y1; y <= y2 && !ink; y++)
            for (int x = tx + cell * c; x < tx + cell * c + cell && !ink; x++)
                if (getpixel(game::buffer, x, y) == 0) ink = true;
        out += ink ? 'x' : '.';
    }
    return out;
}

inline bool pot_shows(int amount)
{
    using namespace expected;
    return box_shows(amount, pot_x1, pot_y1, pot_x2, pot_y2, pot_tx, pot_ty);
}
inline bool bank_shows(int seat, int amount)
{
    const expected::Seat &s = expected::seats[seat - 1];
    return box_shows(amount, expected::bank_x1, s.bank_y1, expected::bank_x2, s.bank_y2, expected::bank_tx, s.bank_ty);
}

// Save a bitmap as a PNG-ready BMP when the run asks for screenshots
// (QUORV_SHOTS names a directory).
inline void shot(BITMAP *b, const std::string &name)
{
    const char *dir = std::getenv("QUORV_SHOTS");
    if (!dir || !*dir) return;
    PALETTE p;
    get_palette(p);
    packfile_password(nullptr);   // a plain picture file
    save_bmp((std::string(dir) + "/" + name + ".bmp").c_str(), b, p);
    packfile_password(QUORV_DAT_PASSWORD);
}

}  // namespace pix

#endif
