// SPDX-License-Identifier: MIT
// The board: its 33 cells, the face-down tiles, the reveal of a picked letter
// with its sparkle, the miss mark, and the board snapshot.
//
// A cell holds a colour, not a letter: the colour in which the puzzle font
// drew that cell's letter into bmp, which is the key colour of the letter's
// key.  A pick (mm) matches a cell when the two colours are equal.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int EMPTY_BOARD = asset::BOARD, FACE_DOWN = asset::FACE_DOWN;
constexpr int SPARKLE_FIRST = asset::SPARKLE, SPARKLE_FRAMES = asset::SPARKLE_COUNT, SPARKLE_MS = 90,
              SPARKLE_SOUND = asset::SPARKLE_SOUND;
constexpr int HIT_SOUND = asset::HIT_SOUND, MISS_SOUND = asset::MISS_SOUND;
constexpr int MISS_MARK = asset::MISS_MARK, MISS_X = asset::MISS_MARK_X, MISS_Y = asset::MISS_MARK_Y, MISS_MS = 500;

}  // namespace

int num3()
{
    if (quitting()) return 0;
    for (int cell = 0; cell < 33; cell++)
        c[cell_number(cell)] = getpixel(bmp, cell_sample_x(cell), cell_sample_y(cell));
    return 0;
}

int num4()
{
    if (quitting()) return 0;
    draw(buffer, EMPTY_BOARD, BOARD_X, BOARD_Y);
    for (int cell = 0; cell < 33; cell++)
        if (c[cell_number(cell)] != hidd[43]) draw(buffer, FACE_DOWN, cell_tile_x(cell), cell_tile_y(cell));
    return 0;
}

int anser()
{
    noblink = 0;
    pointer_rule();
    if (quitting()) return 0;
    g2 = 5;
    for (int cell = 0; cell < 33; cell++) {
        if (c[cell_number(cell)] != mm) continue;
        h++;
        draw(buffer, d, cell_tile_x(cell), cell_tile_y(cell));
        sx = cell_tile_x(cell);
        sy = cell_tile_y(cell);
        grab2();
        star();
        g2 = 4;
    }
    if (g2 == 4) {
        g2 = 0;
        play(HIT_SOUND);
        pause_ms(350);
        s1 = 2;
        dollars();  // the whole pot to the seat, once however many cells turned
    } else if (g2 == 5) {
        g2 = 1;
        play(MISS_SOUND);
        xxx();
        pause_ms(950);
        s1 = 1;
    }
    player();  // keeps the turn after a hit, passes it after a miss
    return 0;
}

int grab2()
{
    hide_pointer();
    pointer_rule();
    if (quitting()) return 0;
    remake(bmp7777, BOARD_W, BOARD_H);
    blit(buffer, bmp7777, BOARD_X, BOARD_Y, 0, 0, 640, 480);
    return 0;
}

int star()
{
    hide_pointer();
    pointer_rule();
    if (quitting()) return 0;
    play(SPARKLE_SOUND);
    for (int frame = 0; frame < SPARKLE_FRAMES; frame++) {
        draw_masked(screen, SPARKLE_FIRST + frame, sx, sy);
        pause_ms(SPARKLE_MS);
        if (bmp7777) blit(bmp7777, screen, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    }
    return 0;
}

int xxx()
{
    if (quitting()) return 0;
    pointer_rule();
    grab2();
    draw_masked(screen, MISS_MARK, MISS_X, MISS_Y);
    pause_ms(MISS_MS);
    if (bmp7777) blit(bmp7777, screen, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    return 0;
}

}  // namespace game
