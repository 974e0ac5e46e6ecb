// SPDX-License-Identifier: MIT
// The set-up screens: mode, seats, computer seats, target.
//
// Each asks one thing before every game and waits until it is answered (or
// the game is left): a press on an option plays the click, stores the value
// and fades the screen out; the next screen fades in.
#include "quorv.h"

namespace game {

namespace {

constexpr int kClick = asset::CLICK;

// A screen's way out after a choice, from the plain background.
void leave_from_background()
{
    draw(screen, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    fad = 1;
    backend().fade_out_from(15);
    pause_ms(500);
}

// The start of a hover pass: pointer off, the F1 rule, the quit test.
bool hover_start()
{
    hide_pointer();
    f1_rule();
    return !quitting();
}

// The start of a press pass: pointer off, the quit test.
bool press_start()
{
    hide_pointer();
    return !quitting();
}

/* The seats and the computer-seats screens share their shape: a label and a
   row of buttons 48 pixels apart; the option under the pointer lights. */

struct RowOption {
    int colour;  // key colour of the button in the hit map
    int value;   // what the choice stores
    int lit;     // lit picture (masked)
    int x;       // its place; all at y 310
};

const RowOption kSeatOptions[] = {
    {5, 3, 92, 200}, {6, 4, 93, 248}, {7, 5, 94, 296}, {8, 6, 95, 344}, {9, 7, 96, 392},
};

const RowOption kComputerOptions[] = {
    {10, 0, 104, 170}, {11, 1, 105, 218}, {12, 2, 92, 266}, {13, 3, 93, 314}, {14, 4, 94, 362}, {15, 5, 95, 410},
};

void seats_pictures()
{
    draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    draw_masked(buffer, asset::SEATS_ROW, asset::SEATS_ROW_X, asset::SEATS_ROW_Y);
    draw_masked(buffer, asset::SEATS_LABEL, asset::SEATS_LABEL_X, asset::SEATS_LABEL_Y);
}

void computer_pictures()
{
    draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    draw_masked(buffer, asset::COMPUTERS_ROW, asset::COMPUTERS_ROW_X, asset::COMPUTERS_ROW_Y);
    draw_masked(buffer, asset::COMPUTERS_LABEL, asset::COMPUTERS_LABEL_X, asset::COMPUTERS_LABEL_Y);
}

// Entry of the seats and computer-seats screens.
void row_screen_entry()
{
    draw(screen, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    if (fad == 1) fadein();
    pause_ms(500);
}

}  // namespace

int modey()
{
    if (quitting()) return 0;
    draw(screen, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    if (fad == 1) fadein();
    draw(screen, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    show_pointer();
    pause_ms(500);
    auto pictures = [] {
        draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
        draw(buffer, asset::MODE_HEADING, asset::MODE_HEADING_X, asset::MODE_HEADING_Y);
        draw(buffer, asset::MODE_1, asset::MODE_1_X, asset::MODE_1_Y);
        draw(buffer, asset::MODE_2, asset::MODE_2_X, asset::MODE_2_Y);
        draw(buffer, asset::MODE_1_NOTE, asset::MODE_1_NOTE_X, asset::MODE_1_NOTE_Y);
        draw(buffer, asset::MODE_2_NOTE, asset::MODE_2_NOTE_X, asset::MODE_2_NOTE_Y);
    };
    for (;;) {
        if (mouse_held()) {
            if (!press_start()) return 0;
            clear_to_color(screen, hidd[43]);
            hit_test(buffer, 0, asset::TWO_CHOICE_MAP, asset::TWO_CHOICE_MAP_MODE_X, asset::TWO_CHOICE_MAP_MODE_Y);
            pictures();
            int chosen = 0;
            if (mm == hidd[2])
                chosen = 1;
            else if (mm == hidd[3])
                chosen = 2;
            if (chosen) {
                play(kClick);
                mod = chosen;
                leave_from_background();
                return 0;
            }
        } else {
            if (!hover_start()) return 0;
            hit_test(buffer, hidd[43], asset::TWO_CHOICE_MAP, asset::TWO_CHOICE_MAP_MODE_X,
                     asset::TWO_CHOICE_MAP_MODE_Y);
            pictures();
            if (mm == hidd[2]) draw(buffer, asset::MODE_1_LIT, asset::MODE_1_LIT_X, asset::MODE_1_LIT_Y);
            if (mm == hidd[3]) draw(buffer, asset::MODE_2_LIT, asset::MODE_2_LIT_X, asset::MODE_2_LIT_Y);
        }
        present_with_pointer(buffer);
        yield_pass();
    }
}

int quorv22()
{
    if (quitting()) return 0;
    row_screen_entry();
    for (;;) {
        if (mouse_held()) {
            if (!press_start()) return 0;
            clear_to_color(screen, hidd[43]);
            hit_test(buffer, -1, asset::SEATS_MAP, asset::SEATS_MAP_X, asset::SEATS_MAP_Y);
            seats_pictures();
            for (const RowOption &option : kSeatOptions) {
                if (mm == hidd[option.colour]) {
                    play(kClick);
                    t1 = option.value;
                    leave_from_background();
                    return 0;
                }
            }
        } else {
            if (!hover_start()) return 0;
            hit_test(buffer, hidd[43], asset::SEATS_MAP, asset::SEATS_MAP_X, asset::SEATS_MAP_Y);
            seats_pictures();
            for (const RowOption &option : kSeatOptions)
                if (mm == hidd[option.colour]) draw_masked(buffer, option.lit, option.x, 310);
        }
        present_with_pointer(buffer);
        yield_pass();
    }
}

int quorv32()
{
    if (quitting()) return 0;
    row_screen_entry();
    // No computer seat is always there; option n > 0 only while n is below the
    // number of seats, so that at least one seat stays human.  The tests stop
    // at the first option not offered.
    auto offered = [](const RowOption &option) { return option.value == 0 || option.value < t1 - 1; };
    for (;;) {
        if (mouse_held()) {
            if (!press_start()) return 0;
            clear_to_color(screen, hidd[43]);
            hit_test(buffer, -1, asset::COMPUTERS_MAP, asset::COMPUTERS_MAP_X, asset::COMPUTERS_MAP_Y);
            computer_pictures();
            for (const RowOption &option : kComputerOptions) {
                if (!offered(option)) break;
                if (mm == hidd[option.colour]) {
                    play(kClick);
                    u1 = option.value;
                    leave_from_background();
                    return 0;
                }
            }
        } else {
            if (!hover_start()) return 0;
            hit_test(buffer, hidd[43], asset::COMPUTERS_MAP, asset::COMPUTERS_MAP_X, asset::COMPUTERS_MAP_Y);
            computer_pictures();
            for (const RowOption &option : kComputerOptions) {
                if (!offered(option)) break;
                if (mm == hidd[option.colour]) draw_masked(buffer, option.lit, option.x, 310);
            }
        }
        present_with_pointer(buffer);
        yield_pass();
    }
}

int length()
{
    if (quitting()) {
        hide_pointer();
        return 0;
    }
    if (fad == 1) fadein();
    pause_ms(500);
    struct Target {
        int colour, value, lit, x, y;
    };
    static const Target targets[] = {
        {1, 60000, asset::TARGET_60000_LIT, asset::TARGET_60000_LIT_X, asset::TARGET_60000_LIT_Y},
        {2, 200000, asset::TARGET_200000_LIT, asset::TARGET_200000_LIT_X, asset::TARGET_200000_LIT_Y},
        {3, 500000, asset::TARGET_500000_LIT, asset::TARGET_500000_LIT_X, asset::TARGET_500000_LIT_Y},
        {4, 999999999, asset::NO_LIMIT_LIT, asset::NO_LIMIT_LIT_X, asset::NO_LIMIT_LIT_Y},
    };
    for (;;) {
        if (mouse_held()) {
            if (!press_start()) {
                hide_pointer();
                return 0;
            }
            hit_test(buffer, hidd[43], asset::TARGET_MAP, asset::TARGET_MAP_X, asset::TARGET_MAP_Y);
            draw(buffer, asset::TARGET_SCREEN, asset::TARGET_SCREEN_X, asset::TARGET_SCREEN_Y);
            for (const Target &t : targets) {
                if (mm == hidd[t.colour]) {
                    play(kClick);
                    leng = t.value;
                    // The fade starts from the last frame shown, the choice lit.
                    fad = 1;
                    backend().fade_out_from(15);
                    pause_ms(500);
                    hide_pointer();
                    return 0;
                }
            }
        } else {
            if (!hover_start()) {
                hide_pointer();
                return 0;
            }
            hit_test(buffer, hidd[43], asset::TARGET_MAP, asset::TARGET_MAP_X, asset::TARGET_MAP_Y);
            draw(buffer, asset::TARGET_SCREEN, asset::TARGET_SCREEN_X, asset::TARGET_SCREEN_Y);
            for (const Target &t : targets)
                if (mm == hidd[t.colour]) draw(buffer, t.lit, t.x, t.y);
        }
        present_with_pointer(buffer);
        yield_pass();
    }
}

}  // namespace game
