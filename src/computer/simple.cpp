// SPDX-License-Identifier: MIT
// The two weaker computer methods, chosen with the computer skill.
//
// notsmarta only guesses, from the whole keyboard at once, and never looks at
// the board.  notsmartb chooses as the full method does, but knows the puzzle
// much later and guesses from a narrower set of letters for longer.
#include <climits>
#include <cstdlib>

#include "computer.h"
#include "quorv.h"

namespace game {

namespace {

constexpr int THINK_MS = 1400;

// notsmartb's knowledge thresholds T by the puzzle's letter count.
// clang-format off
const Band b_thresholds[] = {
    {5, 5, 3},    {6, 6, 4},    {7, 7, 5},    {8, 8, 6},    {9, 9, 7},    {10, 12, 8},
    {13, 13, 9},  {14, 15, 10}, {16, 16, 11}, {17, 17, 13}, {18, 19, 14}, {20, 21, 16},
    {22, 23, 18}, {24, 24, 21}, {25, 25, 22}, {26, 26, 23}, {27, 27, 24}, {28, 29, 25},
    {30, 30, 26}, {31, 31, 27}, {32, 32, 28}, {33, 33, 29},
};
// clang-format on

// notsmartb's draw ranges R by the draw count; after 500 draws the range
// falls back to 8 until the 1520th.
const Band b_ranges[] = {
    {1, 40, 8}, {41, 220, 16}, {221, 500, 22}, {501, 1519, 8}, {1520, INT_MAX, 27},
};

// The opening of both methods; false when the method must not go on.
bool opening()
{
    hide_pointer();
    if (esc_held() || yhyh6 == 1 || rstrt == 1 || reve == 1) return false;
    pause_ms(THINK_MS);
    uparrow2();
    computer_hitmap();
    blank_if_used();
    return true;
}

}  // namespace

const Method method_b = {bands(b_thresholds), bands(b_ranges)};

int notsmarta()
{
    if (!opening()) return 0;
    if (quitting()) return 0;
    // Every key and the value 0 alike; a used key reads blank and is drawn
    // again.  Escape is looked at on every draw, as the other methods do: a
    // draw that can never name an open key must not hold the game for ever.
    do {
        if (quitting()) return 0;
        x7 = std::rand() % 27;
        read_draw();
    } while (mm == hidd[43]);
    pick_colour(mm);
    return 0;
}

int notsmartb()
{
    if (!opening()) return 0;
    choose_letter(method_b);
    return 0;
}

}  // namespace game
