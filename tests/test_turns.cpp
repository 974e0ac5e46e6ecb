// SPDX-License-Identifier: MIT
// Whose click picks what: a human's click picks a letter only for a human
// seat whose spin has stopped, once; while a computer seat plays, no key
// answers and none lights under the hidden pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "catalogue.h"
#include "headless.h"
#include "menu_steps.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button

int run_game(drv::GameDir &gd)
{
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    return game_main(1, argv);
}

bool used(const Key &key) { return r[key.flag] == key.flag; }

}  // namespace

// One human against one computer seat.  The human stops the bar and picks a
// letter the first puzzle lacks, so the turn passes; from then on the mouse
// clicks free keys without a break (60 ms down, 20 ms up) through the
// computer's think, pop, sparkle, spin and the passes between.  Every pick
// comes with a spin of its own (no more pops than stops), and no key shows
// lit while the computer's seat plays.  The menu button still opens the
// menu during the computer's spin.  The computer's turn has to go on past
// its first pick for the clicks to fall in it, so the run is seeded: from
// seed 1 the computer hits three times and is spinning again when the run
// ends (from about one seed in ten it misses its first letter, and the
// clicks meet only the human's bar).
TEST(Turns, ClicksDuringAComputersTurnPickNothing)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv::walk_to_game(drv, 1, 2, 1, 60000);
    drv::seed_game(drv, 1);
    int stops = 0, pops = 0, double_picks = 0, lit_while_computer = 0, computer_presents = 0;
    drv.on_sound_hook = [&](const drv::SoundEvent &ev) {
        if (ev.stop) return;
        if (ev.asset == 75) stops++;
        if (ev.asset == 154 && ++pops > stops) double_picks++;
    };
    drv.on_present_hook = [&] {
        if (g1 != 2 || pops == 0) return;
        computer_presents++;
        for (const Key &letter_key : keys)
            if (!used(letter_key) && pix::shows(screen, letter_key.hover, letter_key.hover_x, letter_key.hover_y)) lit_while_computer++;
    };
    drv.when([&] { return drv.count_played(71) > 0 && e == 8; },
             [](drv::Input &in) { in.x = STOP_AT_X, in.y = STOP_AT_Y, in.buttons = 1; }, "stop on 2000");
    drv.when([] { return i == 1; }, [](drv::Input &in) { in.buttons = 0; }, "stopped");
    const Key &Z = keys['Z' - 'A'];
    drv.after(100, [&](drv::Input &in) { in.x = Z.seed_x, in.y = Z.seed_y, in.buttons = 1; }, "pick Z (a miss)");
    drv.release(60);
    drv.when([] { return g1 == 2; }, [](drv::Input &) {}, "the computer's turn");
    // the menu button during the computer's spin
    bool menu_seen = false;
    drv.when([&] { return drv.count_played(71) >= 2 && i != 1 && e >= 5; }, [](drv::Input &in) {
        drv::centre_of(MENU_MAP, 2, MENU_MAP_X, MENU_MAP_Y, in.x, in.y);
        in.buttons = 1;
    }, "the menu button in a computer's spin");
    drv.release(60);
    drv.when([&] { return menu_seen = drv::menu_showing(); }, [](drv::Input &) {}, "the menu is up");
    drv::click_menu_entry(drv, drv::MENU_BACK);
    // the pointer (hidden) rests on a free key for 3 s
    const Key &J = keys['J' - 'A'];
    drv.move(J.seed_x, J.seed_y, 100);
    // 50 s of clicks on free keys, one after another
    int next = 0;
    for (int n = 0; n < 625; n++) {
        drv.after(n == 0 ? 3000 : 20, [&](drv::Input &in) {
            for (int tries = 0; tries < 26 && used(keys[next % 26]); tries++) next++;
            const Key &letter_key = keys[next++ % 26];
            in.x = letter_key.seed_x, in.y = letter_key.seed_y, in.buttons = 1;
        }, "click a free key");
        drv.release(60);
    }
    drv.escape_after(2000);
    run_game(gd);
    drv.on_sound_hook = nullptr;
    drv.on_present_hook = nullptr;

    EXPECT_GT(computer_presents, 100);   // the clicks did fall in computer turns
    EXPECT_GE(stops, 3) << "the computer's turn ended at its first pick: seed the run for a longer one";
    EXPECT_EQ(double_picks, 0) << pops << " pops after " << stops << " stops";
    EXPECT_EQ(lit_while_computer, 0);
    EXPECT_TRUE(menu_seen);
}

// A free letter never costs the turn: on the longest puzzle (slot 32, 27
// letters, where the letter is drawn at random rather than scanned) every
// reveal turns over a hidden letter, from the first to the last, whatever
// the draws, with the computer knowing the puzzle or not.
TEST(Turns, AFreeLetterOnTheLongestPuzzleAlwaysHits)
{
    drv::KeptAssetsDriver drv;
    drv.idle_limit_ms = 1L << 40;
    pix::two_seats_under_way();
    nov = 1;
    ASSERT_GE(catalogue[32].letters, 26);
    int reveals = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        pix::puzzle_on_board(32);
        std::srand(seed);
        x8 = 0;
        z1 = 0;
        y3 = 0;
        while (h < o) {
            const int hidden_before = o - h;
            game::y1 = seed % 2;   // the knowing flag left by the computer, or not
            g1 = 1;
            i = 1;
            mm = hidd[1];   // the stop's colour
            reve = 1;
            rev();
            reve = 0;
            reveals++;
            ASSERT_EQ(i, 0) << "a reveal without a pick";
            ASSERT_LT(o - h, hidden_before) << "the free letter was not on the board";
            ASSERT_EQ(g1, 1) << "the free letter passed the turn";
        }
    }
    EXPECT_GT(reveals, 40 * 10);
}

// The hidden pointer resting on a free key never steers the computer.  The
// human misses with Z and then leaves the pointer on Q, which the computer's
// guesses cannot name this early in a puzzle; the key under the pointer was
// read into the colour the computer's next draw of 0 examines, so on some
// seeds the computer seat picked Q.  Over forty seeds it never does.
TEST(Turns, TheHiddenPointersKeyIsNotTheComputersPick)
{
    const Key &Q = keys['Q' - 'A'];
    const Key &Z = keys['Z' - 'A'];
    int q_picked = 0, computer_pops = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        drv::Driver drv;
        drv::GameDir gd;
        drv::walk_to_game(drv, 1, 2, 1, 60000);
        drv.on_sound_hook = [&](const drv::SoundEvent &ev) {
            if (!ev.stop && ev.asset == 154 && g1 == 2) computer_pops++;
        };
        drv::seed_game(drv, seed);
        drv.when([&] { return drv.count_played(71) > 0 && e == 8; },
                 [](drv::Input &in) { in.x = STOP_AT_X, in.y = STOP_AT_Y, in.buttons = 1; }, "stop on 2000");
        drv.when([] { return i == 1; }, [](drv::Input &in) { in.buttons = 0; }, "stopped");
        drv.after(100, [&](drv::Input &in) { in.x = Z.seed_x, in.y = Z.seed_y, in.buttons = 1; }, "pick Z (a miss)");
        drv.release(60);
        drv.move(Q.seed_x, Q.seed_y, 100);
        drv.escape_after(80000);
        run_game(gd);
        drv.on_sound_hook = nullptr;
        if (used(Q)) q_picked++;
    }
    EXPECT_GT(computer_pops, 40);   // the computer did play on every seed
    EXPECT_EQ(q_picked, 0) << "the computer picked the key under the pointer on " << q_picked << " of 40 seeds";
}
