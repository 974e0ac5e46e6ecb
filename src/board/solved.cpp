// SPDX-License-Identifier: MIT
// A solved puzzle: the check at the top of every turn, the solved screen with
// its twinkling stars, and the poll of the menu button.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int SOLVED_SOUND = asset::FANFARE, CLICK_SOUND = asset::SOLVED_CLICK;
constexpr int UNLIT_BAR = asset::UNLIT_BAR, UNLIT_BAR_X = asset::UNLIT_BAR_X, UNLIT_BAR_Y = asset::UNLIT_BAR_Y;
constexpr int EMPTY_STRIP = asset::ARROW_STRIP, EMPTY_STRIP_X = asset::ARROW_STRIP_X,
              EMPTY_STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int SOLVED_PANEL = asset::SOLVED_PANEL, STAR = asset::STAR;

struct Point {
    int x, y;
};

// The stars of the twinkle, frame by frame (tit = 1..5).
struct Frame {
    int count;
    Point stars[7];
};
const Frame twinkle[6] = {
    {0, {}},
    {4, {{97, 357}, {258, 391}, {95, 428}, {227, 425}}},
    {5, {{219, 356}, {289, 385}, {129, 392}, {172, 429}, {260, 430}}},
    {5, {{156, 358}, {275, 355}, {196, 390}, {77, 388}, {211, 417}}},
    {5, {{123, 366}, {292, 400}, {238, 389}, {105, 386}, {142, 426}}},
    {7, {{173, 357}, {241, 356}, {218, 387}, {163, 389}, {118, 420}, {191, 427}, {258, 415}}},
};

// The menu button's hit map in bmp; mm is the colour under the pointer.
void menu_hit_test() { hit_test(bmp, hidd[43], MENU_MAP, MENU_MAP_X, MENU_MAP_Y); }

}  // namespace

int check()
{
    if (yhyh6 == 1 || rstrt == 1) return 0;
    pointer_rule();
    if (quitting()) return 0;
    if (h != o) return 0;
    o = 1;
    h = 0;
    pause_ms(800);
    play(SOLVED_SOUND);
    solv();
    return 0;
}

int solv()
{
    if (quitting()) return 0;
    draw(buffer, UNLIT_BAR, UNLIT_BAR_X, UNLIT_BAR_Y);
    draw(buffer, EMPTY_STRIP, EMPTY_STRIP_X, EMPTY_STRIP_Y);
    draw(buffer, SOLVED_PANEL, KEYBOARD_X, KEYBOARD_Y);
    for (;;) {
        // Space or Enter goes on as a click off the menu button does.
        const bool typed = stop_typed();
        if (mouse_held() || typed) {
            hide_pointer();
            if (quitting()) return 0;
            menu_hit_test();
            if (typed) mm = 0;
            if (mm != hidd[2]) {
                play(CLICK_SOUND);
                return 0;
            }
            // A press on the menu button goes on to the menu's own poll.
        } else {
            if (quitting()) return 0;
            f1_rule();
            tit = tit >= 5 ? 1 : tit + 1;
            show_pointer();
            draw(buffer, SOLVED_PANEL, KEYBOARD_X, KEYBOARD_Y);
            for (int s = 0; s < twinkle[tit].count; s++) {
                draw_masked(buffer, STAR, twinkle[tit].stars[s].x, twinkle[tit].stars[s].y);
                show_pointer();
            }
        }
        pointer_show(buffer);
        present(buffer);
        light2();
        if (quitting()) return 0;
        pass_ms(100);
    }
}

int light2()
{
    // M typed opens the menu as a click on its button does.
    const bool typed = key_typed(KEY_M);
    if (mouse_held() || typed) {
        menu_hit_test();
        if (typed) mm = hidd[2];
        if (mm == hidd[2]) menuu();
        if (quitting()) return 0;
    }
    if (mouse_held()) return 0;
    menu_hit_test();
    draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
    if (mm == hidd[2]) draw(buffer, MENU_BUTTON_LIT, MENU_BUTTON_X, MENU_BUTTON_Y);
    return 0;
}

}  // namespace game
