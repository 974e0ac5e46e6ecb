// SPDX-License-Identifier: MIT
// The reveal feature: a free letter for the seat.
//
// A stop on the reveal position shows a banner over the board, then the game
// itself chooses a letter for the seat with the computer's machinery and
// turns it over as a letter pick.  It pays nothing (the pot stays, the hit
// pays no bank) and after a hit the seat keeps the turn and spins again.
//
// For a puzzle of 2 to 25 letters the scan walks the keys from where the last
// scan of the puzzle stopped; longer puzzles draw their letter at random.
// Either way every colour is tested against the board, so the letter is
// always an open key on the board while one is hidden: a free letter never
// costs the turn.  A draw that names no open key is drawn again, so that the
// reveal always ends with a pick.
#include <cstdlib>

#include "computer.h"
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int BAR = asset::UNLIT_BAR, BAR_X = asset::UNLIT_BAR_X, BAR_Y = asset::UNLIT_BAR_Y;
constexpr int REVEAL_LIT = asset::LIT_POSITIONS, REVEAL_LIT_X = 165, REVEAL_LIT_Y = asset::LIT_POSITIONS_Y;
constexpr int STRIP = asset::ARROW_STRIP, STRIP_X = asset::ARROW_STRIP_X, STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int ARROW = asset::BAR_ARROW, ARROW_X = 161, ARROW_Y = asset::BAR_ARROW_Y;
constexpr int REVEAL_SOUND = asset::FEATURE_SOUND, BANNER = asset::REVEAL_PANEL;

// Escape ends the reveal with the knowing flag cleared, the quit flag at once.
bool ending()
{
    if (esc_held()) {
        y1 = 0;
        return true;
    }
    return yhyh6 == 1 || rstrt == 1;
}

// True when some open key's letter is on the board (a letter still hidden).
bool hidden_letter_left()
{
    for (int key = 0; key < 26; key++) {
        if (r[keys[key].flag] == keys[key].flag) continue;
        for (int n = 0; n < 33; n++)
            if (c[cell_number(n)] == hidd[keys[key].hidd]) return true;
    }
    return false;
}

}  // namespace

int rev()
{
    hide_pointer();
    if (ending()) return 0;

    // The stop on the screen, the banner over the board.
    draw(screen, BAR, BAR_X, BAR_Y);
    draw(screen, REVEAL_LIT, REVEAL_LIT_X, REVEAL_LIT_Y);
    draw(screen, STRIP, STRIP_X, STRIP_Y);
    draw_masked(screen, ARROW, ARROW_X, ARROW_Y);
    pause_ms(200);
    play(REVEAL_SOUND);
    grab2();
    draw_masked(screen, BANNER, BOARD_X, BOARD_Y);
    pause_ms(4000);
    if (bmp7777) blit(bmp7777, screen, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    pause_ms(1400);

    computer_hitmap();
    blank_if_used();
    const bool on_board_only = hidden_letter_left();
    enum { TOP, DRAW, EXAMINE } step = TOP;
    for (;;) {
        if (ending()) return 0;
        if (step == TOP) {
            step = DRAW;
            if (o >= 2 && o <= 25) {
                y1 = 1;
                doit();
                step = EXAMINE;
            }
        } else if (step == DRAW) {
            x8++;
            x7 = std::rand() % full_method.ranges.at(x8);
            read_draw();
            step = EXAMINE;
        } else {
            if (mm == hidd[43]) {  // a used key, or a 0 draw after one
                step = DRAW;
                continue;
            }
            if (on_board_only) {
                doit2();
                if (y3 == 1) {  // on no board cell
                    step = TOP;
                    continue;
                }
            }
            if (open_key_of(mm) < 0) {  // no key named (a 0 draw on the stop's colour)
                step = DRAW;
                continue;
            }
            break;
        }
    }

    pick_colour(mm);
    y1 = 0;
    return 0;
}

}  // namespace game
