// SPDX-License-Identifier: MIT
// The computer's letter choice.
//
// A computer seat guesses while few letters show, from a set of letters that
// widens as its draws go on (E, A and T first), and starts to use the board,
// to know the puzzle, once the revealed cells `h` pass a threshold that grows
// with the letter count `o`:
//   h <= T       guessing: the first colour that is not blank is taken;
//   h == T + 1   the scan moves on by one key per pass, a guess is taken
//                only if it is on the board;
//   h >= T + 2   the scan decides: the next open key that is on the board.
// The choice goes through the same letter pick as a human click.
#include <climits>
#include <cstdlib>

#include "computer.h"
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int STRIP = asset::ARROW_STRIP, STRIP_X = asset::ARROW_STRIP_X, STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int ARROW = asset::BAR_ARROW, ARROW_Y = asset::BAR_ARROW_Y;
constexpr int THINK_MS = 1400;

// Knowledge thresholds T by the puzzle's letter count.
const Band full_thresholds[] = {
    {5, 5, 3},    {6, 9, 4},    {10, 10, 5},  {11, 12, 6},  {13, 14, 7},  {15, 17, 9},
    {18, 20, 11}, {21, 21, 13}, {22, 23, 14}, {24, 28, 16}, {29, 31, 17}, {32, 33, 18},
};

// Draw ranges R by the draw count after it has been counted up.
const Band full_ranges[] = {
    {1, 40, 4},     {41, 180, 8},   {181, 220, 12},  {221, 360, 16},
    {361, 500, 19}, {501, 800, 22}, {801, 1520, 24}, {1521, INT_MAX, 27},
};

bool used(const Key &key) { return r[key.flag] == key.flag; }

}  // namespace

const Method full_method = {bands(full_thresholds), bands(full_ranges)};

void computer_hitmap()
{
    clear_to_color(bmp, hidd[43]);
    draw(bmp, KEYBOARD_MAP, KEYBOARD_X, KEYBOARD_Y);
    for (const Key &key : keys) {
        if (!used(key)) continue;
        floodfill(bmp, key.seed_x, key.seed_y, 14);
        floodfill(bmp, key.seed_x, key.seed_y, 0);
    }
}

void read_draw()
{
    const int key = key_of_draw(x7);
    if (key >= 0) mm = getpixel(bmp, keys[key].seed_x, keys[key].seed_y);
}

void blank_if_used()
{
    for (const Key &key : keys)
        if (used(key) && mm == hidd[key.hidd]) mm = hidd[43];
}

int open_key_of(int colour)
{
    for (int key = 0; key < 26; key++)
        if (hidd[keys[key].hidd] == colour && !used(keys[key])) return key;
    return -1;
}

bool pick_colour(int colour)
{
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    for (int key = 0; key < 26; key++) {
        if (hidd[keys[key].hidd] != colour) continue;
        pick_key(key);
        return true;
    }
    return false;
}

void choose_letter(const Method &m)
{
    enum { KNOW, DRAW, EXAMINE } step = KNOW;
    for (;;) {
        if (quitting()) return;
        switch (step) {
        case KNOW: {
            const int T = m.thresholds.at(o);
            step = DRAW;
            if (T < 0) break;
            if (h > T) {
                y1 = 1;
                doit();
            }
            if (h > T + 1) step = EXAMINE;
            break;
        }
        case DRAW:
            x8++;
            if (quitting()) return;
            x7 = std::rand() % m.ranges.at(x8);
            if (quitting()) return;
            read_draw();
            step = EXAMINE;
            break;
        case EXAMINE:
            f1_rule();
            if (mm == hidd[43]) {  // a used key, or a 0 draw after one
                step = DRAW;
                break;
            }
            if (y1 == 1) {
                doit2();
                if (y3 == 1) {  // on no board cell
                    step = KNOW;
                    break;
                }
            }
            // A colour that is no key's (a 0 draw on a leftover colour) makes
            // no pick: the turn loop calls again on its next pass.
            pick_colour(mm);
            return;
        }
    }
}

int alfa()
{
    if (yhyh6 == 1 || rstrt == 1) return 0;
    if (yhyh1 == 1) {
        notsmarta();
        return 0;
    }
    if (yhyh1 == 2) {
        notsmartb();
        return 0;
    }
    if (esc_held()) return 0;
    if (reve == 1) return 0;  // the reveal has chosen this stop's letter already
    pause_ms(THINK_MS);
    uparrow2();
    computer_hitmap();
    blank_if_used();
    choose_letter(full_method);
    return 0;
}

int doit()
{
    if (quitting()) return 0;
    z1++;
    if (z1 == 27) z1 = 1;
    if (z1 < 1 || z1 > 26) return 0;
    const Key &key = keys[z1 - 1];  // the scan is alphabetical
    mm = getpixel(bmp, key.seed_x, key.seed_y);
    return 0;
}

int doit2()
{
    if (quitting()) return 0;
    y3 = 1;
    for (int cell = 0; cell < 33; cell++)
        if (mm == c[cell_number(cell)]) y3 = 2;
    return 0;
}

int uparrow2()
{
    if (yhyh6 == 1 || rstrt == 1) return 0;
    hide_pointer();  // hidden while the computer plays
    if (esc_held()) return 0;
    draw(screen, STRIP, STRIP_X, STRIP_Y);
    if (e >= 1 && e <= 21) draw_masked(screen, ARROW, positions[e].arrow_x, ARROW_Y);
    return 0;
}

}  // namespace game
