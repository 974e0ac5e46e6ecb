// A turn as it is seen on the game screen, and whole games played on the
// virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "turn_pictures.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;

// The puzzle of a slot on the board, as the puzzle start leaves it.
void set_puzzle(int slot)
{
    rectfill(bmp, 0, 0, 500, 100, 0);
    textout_ex(bmp, fnt(51), catalogue[slot].text, 5, 5, -1, -1);
    o = catalogue[slot].letters;
    h = 0;
    for (int flag = 1; flag <= 27; flag++) r[flag] = 0;
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    num3();
    num4();
}

}  // namespace

// The main moments of a turn on the screen: the bar running, the stop with
// its arrow, a pick with its pop, the reveal's sparkle, the end of a turn and
// the win dialog.  With QUORV_SHOTS set they are saved as pictures.
TEST(GameScreen, TheMomentsOfATurnShowOnTheScreen)
{
    drv::Driver drv;
    drv.load_game();
    turn::game_screen_up();
    t1 = 4;
    u1 = 1;
    mod = 1;
    leng = 60000;
    g1 = 1;
    j[2] = 12300;
    j[3] = 800;
    set_puzzle(8);   // WAKE UP SLEEPY HEAD
    player();
    draw_amount(j[2], 26, 89, 128, 109, 30, 93);
    draw_amount(j[3], 26, 139, 128, 159, 30, 143);
    present(buffer);

    // the bar running, then a stop on 2000
    int spin_presents = 0;
    bool spin_shot = false, stop_shot = false;
    drv.on_present_hook = [&] {
        if (++spin_presents == 14) {
            turn::shot(screen, "1-spinning");
            spin_shot = turn::differ(screen, buffer, 0, 0, 639, 479) == 0;
        }
    };
    drv.on_wait_hook = [&](int ms) {
        if (ms == 400 && !stop_shot) {
            turn::shot(screen, "2-stop");
            stop_shot = turn::shows(screen, 148, positions[8].arrow_x, 129, true);
        }
    };
    drv.move(STOP_AT_X, STOP_AT_Y, 2700);
    drv.when([&] { return e == 8 && spin_presents > 20; },
             [](drv::Input &in) { in.buttons = 1; }, "stop on 2000");
    lightbar();
    EXPECT_TRUE(spin_shot);
    EXPECT_TRUE(stop_shot);
    EXPECT_EQ(k, 2000);

    // a pick of E: the pop, then the sparkle on each E
    drv.in.buttons = 0;
    int pops = 0, sparkles = 0;
    bool pop_shot = false, sparkle_shot = false;
    drv.on_present_hook = nullptr;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 60 && ++pops == 5) {
            turn::shot(screen, "3-pick");
            pop_shot = turn::shows(screen, pop_frame[5], popx[5], popy[5], true);
        }
        if (ms == 90 && ++sparkles == 3) {
            turn::shot(screen, "4-reveal");
            sparkle_shot = true;
        }
    };
    const Key &E = keys['E' - 'A'];
    drv.in = {E.seed_x, E.seed_y, 1, {}};
    keyboard_press();
    drv.in = {400, 300, 0, {}};
    keyboard_hover();
    present(buffer);
    turn::shot(screen, "4-after-reveal");
    EXPECT_TRUE(pop_shot);
    EXPECT_TRUE(sparkle_shot);
    EXPECT_EQ(j[1], 2000);
    EXPECT_EQ(k, 0);

    // an end-of-turn stop
    bool end_shot = false;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 4000) {
            turn::shot(screen, "5-end-of-turn");
            end_shot = turn::shows(screen, 220, 155, 180, true);
        }
    };
    drv.when([] { return e == 17; }, [](drv::Input &in) { in.x = STOP_AT_X; in.y = STOP_AT_Y; in.buttons = 1; },
             "stop on lose a turn");
    lightbar();
    EXPECT_TRUE(end_shot);
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(k, 5000);

    // seat 2 finds a letter and reaches the target: the win dialog
    drv.on_wait_hook = nullptr;
    drv.in = {};
    j[2] = 55000;
    bool dialog_shot = false;
    drv.on_present([](drv::Input &in) { in.x = 260; in.y = 225; }, "over play on");
    drv.on_present([&](drv::Input &in) {
        turn::shot(screen, "6-win-dialog");
        dialog_shot = turn::shows(screen, 168, 332, 58);
        in.buttons = 1;
    }, "play on");
    const Key &A = keys['A' - 'A'];
    mm = hidd[A.hidd];
    pick_key(0);
    EXPECT_TRUE(dialog_shot);
    EXPECT_EQ(j[2], 60000);
    EXPECT_EQ(leng, 999999999);
    present(buffer);
    turn::shot(screen, "7-play-on");
}
