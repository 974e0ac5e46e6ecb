// SPDX-License-Identifier: MIT
// The seats: turns, computer markers, announcer clips, the end of a turn.
//
// The seat column at the left of the game screen shows six panels; the
// current seat's panel is lit and the arrow beside it points at it.  A
// computer seat carries a marker whose sample point has the colour hidd1,
// which is how the turn loop and the spins know a computer plays.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int PANEL_X = asset::SEAT_PANELS_X;
constexpr int ARROW = asset::SEAT_ARROW, ARROW_X = asset::SEAT_ARROW_X;
constexpr int ARROW_COLUMN = asset::ARROW_COLUMN, ARROW_COLUMN_X = asset::ARROW_COLUMN_X,
              ARROW_COLUMN_Y = asset::ARROW_COLUMN_Y;
constexpr int MARKER = asset::COMPUTER_MARKER, MARKER_X = asset::COMPUTER_MARKER_X;
constexpr int END_OF_TURN = asset::END_OF_TURN_PANEL;

}  // namespace

int player()
{
    if (yhyh6 == 1 || rstrt == 1) return 0;
    pointer_rule();
    if (esc_held()) return 0;

    for (int seat = 1; seat <= 6; seat++) draw(buffer, seats[seat].panel, PANEL_X, seats[seat].panel_y);
    comp();

    // A miss or an end-of-turn stop passes the turn, once: both are consumed below.
    if (p == 1 || g2 != 0) {
        g1++;
        if (g1 >= t1) g1 = 1;  // past the last seat (t1 is seats + 1): back to the first
    }
    if (s2 != 4 && s1 != 4) {
        agen();
        agen2();
    }

    const int seat = g1;
    g2 = 0;
    p = 0;
    w1 = seat;
    if (seat < 1 || seat > 6) return 0;
    draw(buffer, seats[seat].current, PANEL_X, seats[seat].panel_y);
    draw(buffer, ARROW_COLUMN, ARROW_COLUMN_X, ARROW_COLUMN_Y);
    draw_masked(buffer, ARROW, ARROW_X, seats[seat].arrow_y);
    return 0;
}

int comp()
{
    if (quitting()) return 0;
    // The computer plays the last u1 seats.
    const int count = (t1 >= 4 && t1 <= 7) ? t1 - 1 : 2;
    for (int seat = 1; seat <= count; seat++)
        if (seat > count - u1) v[seat] = 1;
    for (int seat = 1; seat <= 6; seat++)
        if (v[seat] == 1) draw_masked(buffer, MARKER, MARKER_X, seats[seat].marker_y);
    return 0;
}

// The keep-turn clip, after a hit.
int agen()
{
    if (quitting() || nov == 1) return 0;
    if (s1 != 1 && g1 >= 1 && g1 <= 6) play(seats[g1].keep_clip);
    s2 = 4;
    return 0;
}

// The turn clip, when the turn has come to the seat.
int agen2()
{
    if (quitting() || nov == 1) return 0;
    if (s1 != 2 && g1 >= 1 && g1 <= 6) play(seats[g1].turn_clip);
    s1 = 4;
    s2 = 4;
    return 0;
}

// The end-of-turn picture over the board for four seconds.
int endtrn()
{
    if (quitting()) return 0;
    grab2();
    draw_masked(screen, END_OF_TURN, BOARD_X, BOARD_Y);
    draw_masked(buffer, END_OF_TURN, BOARD_X, BOARD_Y);
    pause_ms(4000);
    if (!bmp7777) return 0;
    blit(bmp7777, buffer, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    blit(bmp7777, screen, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    return 0;
}

}  // namespace game
