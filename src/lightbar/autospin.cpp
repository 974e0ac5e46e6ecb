// SPDX-License-Identifier: MIT
// The automatic spins: computer seats, and every seat in mode 2.
//
// The number of advances is drawn before the bar starts, 17 + rand() % 200;
// the bar then runs exactly that many advances, one per 20 ms pass, and the
// pass after the last one presses the stop button by itself.  Starting from
// position 1 the bar stops on position (advances mod 21) + 1.  The menu
// button answers on every pass that does not stop.
#include <cstdlib>

#include "quorv.h"

namespace game {

namespace {

constexpr int STOP_AUTO = asset::STOP_AUTO, STOP_X = asset::STOP_X, STOP_Y = asset::STOP_Y;
constexpr int SPIN_SOUND = asset::SPIN_SOUND;

// The draw of the advances: 17..216.
void draw_advances()
{
    e3 = 0;
    e4 = 1;
    e2 = 17 + std::rand() % 200;
}

// One advance, while advances are left; then the automatic press.
void advance_or_press()
{
    if (e3 < e2) {
        e3++;
        e++;
        if (e == 22) e = 1;
        light_position(e);
    } else {
        mm = hidd[1];
    }
}

bool stops() { return e3 >= e2 && mm == hidd[1]; }

}  // namespace

int lightbar2()
{
    mm = 0;
    p = 0;
    if (quitting()) return 0;
    draw_advances();
    if (fad == 1) fadein();
    fad = 2;

    pause_ms(500);
    present(buffer);
    pause_ms(2000);
    if (quitting()) return 0;
    sound_play(SPIN_SOUND, 128, 128, 1000, 1);

    for (;;) {
        if (quitting()) return 0;
        f1_rule();
        advance_or_press();
        if (quitting()) return 0;
        if (stops()) {
            hide_pointer();
            i = 1;
            e3 = 1;
            if (quitting()) return 0;
            f1_rule();
            stop_resolution(STOP_COMPUTER);  // marks the stop with the arrow first
            return 0;
        }
        light2();
        if (quitting()) return 0;
        pointer_show(buffer);
        show_pointer();
        pass_ms(20);
        present(buffer);
    }
}

int standy()
{
    show_pointer();
    if (quitting()) return 0;
    draw(buffer, STOP_AUTO, STOP_X, STOP_Y);
    draw_advances();
    if (fad == 1) fadein();

    pause_ms(500);
    show_pointer();
    present(buffer);
    show_pointer();
    pause_ms(2000);
    show_pointer();
    if (quitting()) return 0;
    sound_play(SPIN_SOUND, 128, 128, 1000, 1);

    for (;;) {
        pointer_show(buffer);
        if (quitting()) return 0;
        advance_or_press();
        if (quitting()) return 0;
        f1_rule();
        show_pointer();
        if (stops()) {
            i = 1;
            e3 = 1;
            if (quitting()) return 0;
            stop_resolution(STOP_MODE2);  // begins with the arrow
            return 0;
        }
        light2();
        if (quitting()) return 0;
        show_pointer();
        steady_pass_ms(20);  // a human seat's bar keeps its pace
        present(buffer);
        show_pointer();
        f1_rule();
    }
}

}  // namespace game
