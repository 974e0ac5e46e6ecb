// SPDX-License-Identifier: MIT
// Presses too short for any poll to see them held: a press and its release
// that both fall inside one rest between two polls still count, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "menu_steps.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button
constexpr int CONTINUE_X = 260, CONTINUE_Y = 225; // the win dialog's continue

// At the next present, a press at (x, y) 5 ms later, let go 5 ms after that:
// both inside the rest (a pass's 20 ms or longer) that follows the present.
void tap_after_present(drv::Driver &drv, int x, int y)
{
    drv.on_present([](drv::Input &) {}, "a present");
    drv.press(x, y, 5);
    drv.release(5);
}

int run_game(drv::GameDir &gd)
{
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    return game_main(1, argv);
}

}  // namespace

// The latch itself: what successive polls see for presses and releases that
// come between them (a rest between two polls is "|").
TEST(InputLatch, APressLetGoBeforeAnyPollIsSeenOnceUntilTheNextRest)
{
    struct Case {
        const char *name;
        const char *script;   // d press, u release, p poll (seen: 1/0 in `want`), | a rest
        const char *want;     // what each p sees, in order
    };
    const Case cases[] = {
        {"tap between polls", "p|du|p|p", "010"},
        {"every poll of the pass that sees it", "|du|ppp|pp", "11100"},
        {"held across polls, no echo", "|d|p|p|u|p|p", "1100"},
        {"let go after one poll, no echo", "|d|pu|p", "10"},
        {"two taps between polls count as one", "|dudu|p|p", "10"},
        {"tap, poll, tap", "|du|p|du|p|p", "110"},
        {"held over the rest, then a tap", "|d|p|u|du|p|p", "110"},
        {"nothing", "|p|p", "00"},
    };
    for (const Case &c : cases) {
        InputLatch latch;
        std::string seen;
        for (const char *s = c.script; *s; s++) {
            if (*s == 'd') latch.button(true, 10, 20);
            if (*s == 'u') latch.button(false, 30, 40);
            if (*s == '|') latch.rest_begins();
            if (*s == 'p') seen += latch.button_held() ? '1' : '0';
        }
        EXPECT_EQ(seen, c.want) << c.name;
    }
    // the press is seen where it went down
    InputLatch latch;
    latch.button(true, 10, 20);
    latch.button(false, 30, 40);
    int x = 0, y = 0;
    EXPECT_FALSE(latch.pressed_at(x, y));
    EXPECT_TRUE(latch.button_held());
    EXPECT_TRUE(latch.pressed_at(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

// On every kind of screen a tap inside one rest does what a longer click
// does, exactly once, and no poll ever saw the button really down.
TEST(InputLatch, ATapInsideOneRestCountsOnceOnEveryKindOfScreen)
{
    // a set-up screen: the seats
    {
        drv::Driver drv;
        drv.load_game();
        int x, y;
        drv::seats_button(4, x, y);
        tap_after_present(drv, x, y);
        quorv22();
        EXPECT_EQ(t1, 5) << "seats";
        EXPECT_EQ(drv.count_played(173), 1) << "seats";
        EXPECT_EQ(drv.button_polls_live, 0) << "seats";
    }
    // the stop button of a spin: the tap falls inside a pass's 20 ms wait
    {
        drv::Driver drv;
        drv.load_game();
        pix::two_seats_under_way();
        drv.when([&] { return drv.count_played(71) > 0 && e == 5; }, [](drv::Input &) {}, "spinning");
        tap_after_present(drv, STOP_AT_X, STOP_AT_Y);
        lightbar();
        EXPECT_EQ(i, 1) << "stop button";
        EXPECT_EQ(drv.count_played(75), 1) << "stop button";
        EXPECT_EQ(drv.button_polls_live, 0) << "stop button";
    }
    // the solved screen: inside its 100 ms wait
    {
        drv::Driver drv;
        drv.load_game();
        pix::game_screen_up();
        clear_to_color(bmp, 0);
        tap_after_present(drv, 300, 200);
        solv();
        EXPECT_EQ(drv.count_played(157), 1) << "solved screen";
        EXPECT_EQ(drv.button_polls_live, 0) << "solved screen";
    }
    // the win dialog: a tap on nothing is one press pass (one click sound),
    // then a tap on continue closes it
    {
        drv::Driver drv;
        drv.load_game();
        pix::two_seats_under_way();
        leng = 60000;
        j[1] = 70000;
        g1 = 1;
        tap_after_present(drv, 400, 150);
        drv.on_present([](drv::Input &) {}, "after the tap on nothing");
        drv.on_present([](drv::Input &) {}, "one more pass");
        tap_after_present(drv, CONTINUE_X, CONTINUE_Y);
        win_check();
        EXPECT_EQ(leng, 999999999) << "win dialog";
        EXPECT_EQ(drv.count_played(173), 2) << "win dialog";
        EXPECT_EQ(drv.button_polls_live, 0) << "win dialog";
    }
}

// The keyboard in a real game: a tap on E inside a rest of the turn loop
// picks E, once.
TEST(InputLatch, ATapOnAKeyInsideARestOfTheTurnPicksTheLetter)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv::walk_to_game(drv, 1, 2, 0, 999999999);
    drv.when([&] { return drv.count_played(71) > 0 && e == 8; },
             [](drv::Input &in) { in.x = STOP_AT_X; in.y = STOP_AT_Y; in.buttons = 1; }, "stop on 2000");
    long rests_at_stop = 0;
    drv.when([&] { return i == 1; }, [&](drv::Input &in) { in.buttons = 0; rests_at_stop = drv.yielded_ms; },
             "stopped");
    // inside a rest of the turn loop (the only loop here that rests)
    drv.when([&] { return drv.yielded_ms > rests_at_stop; }, [](drv::Input &) {}, "in a rest");
    const Key &E = keys['E' - 'A'];
    long live_before = 0;
    drv.after(0, [&](drv::Input &) { live_before = drv.button_polls_live; }, "count");
    drv.press(E.seed_x, E.seed_y, 3);
    drv.release(5);
    drv.escape_after(3000);   // the pick, its pop and the reveal take less
    run_game(gd);
    EXPECT_EQ(r[E.flag], E.flag);
    EXPECT_EQ(drv.count_played(154), 1);
    EXPECT_EQ(drv.button_polls_live, live_before);
}

// A press held over several passes is seen on exactly those passes: the latch
// adds none after the release.
TEST(InputLatch, AHeldPressIsNotRepeatedAfterItsRelease)
{
    drv::Driver drv;
    drv.load_game();
    pix::two_seats_under_way();
    leng = 60000;
    j[1] = 70000;
    g1 = 1;
    drv.on_present([](drv::Input &in) { in.x = 400; in.y = 150; in.buttons = 1; }, "held on nothing");
    drv.release(75);
    drv.on_present([](drv::Input &) {}, "a pass");
    drv.on_present([](drv::Input &) {}, "a pass");
    drv.on_present([](drv::Input &in) { in.x = CONTINUE_X; in.y = CONTINUE_Y; in.buttons = 1; }, "continue");
    win_check();
    EXPECT_EQ(leng, 999999999);
    // every click sound is a pass that really had the button down
    EXPECT_EQ(drv.button_polls_held, drv.button_polls_live);
    EXPECT_EQ(drv.count_played(173), drv.button_polls_live);
    EXPECT_GE(drv.button_polls_live, 4);   // 75 ms of passes of 20, and the continue
}

// Escape and F1 tapped inside a rest are seen at the next check.
TEST(InputLatch, EscapeAndF1TappedInsideARestAreSeen)
{
    {
        drv::Driver drv;
        drv.load_game();
        drv.on_present([](drv::Input &) {}, "a present");
        drv.key_down_after(5, KEY_F1);
        drv.key_up_after(5, KEY_F1);
        drv.on_present([](drv::Input &) {}, "a present");
        drv.key_down_after(5, KEY_ESC);
        drv.key_up_after(5, KEY_ESC);
        quorv22();
        EXPECT_EQ(nov, 1);
        EXPECT_EQ(escd, 1);
    }
    // inside a pause of the game's own: the lead-in of a spin
    {
        drv::Driver drv;
        drv.load_game();
        pix::two_seats_under_way();
        drv.key_down_after(600, KEY_ESC);
        drv.key_up_after(5, KEY_ESC);
        lightbar();
        EXPECT_EQ(escd, 1);
        EXPECT_EQ(drv.count_played(71), 0);   // the bar never started
    }
}

// Nothing on the screen answers a press during a fixed pause of the game (a
// spin's lead-in, the end-of-turn panel, the wait before the solved screen, a
// feature's sign): a tap that comes and goes inside one is not taken by
// whatever looks at the button after it.  A press still held when the pause
// ends is taken, as before.
TEST(InputLatch, ATapInsideAFixedPauseIsNotTakenAfterIt)
{
    using Check = std::function<bool(drv::Driver &)>;
    enum Aim { STOP_BUTTON, BOARD, MENU_BUTTON_AIM, KEY_Q };
    struct Case {
        const char *name;
        int mode;                 // 0: the solved screen on its own, no game
        int stop_on;              // the human stops the first spin here (0: no stop)
        Check anchor;             // holds at the end of the wait just before the pause
        Aim aim;
        long hold_ms;             // how long the press lasts (the pause itself is longer unless held over)
        Check judge_when;         // when to judge
        Check taken;              // what the player sees when the press was taken
        bool want_taken;
    };
    // the end of the lead-in's first wait (500 ms, then the screen and 2000 ms),
    // the first 500 ms wait since the music started
    size_t waits_at_music = 0;
    auto lead_in = [&](drv::Driver &d) {
        return d.count_played(74) > 0 && d.waits.size() > waits_at_music && d.waits.back() == 500 &&
               d.count_played(71) == 0;
    };
    auto running = [](drv::Driver &d) { return d.count_played(71) > 0 && e >= 8; };
    auto stopped = [](drv::Driver &d) { return d.count_played(75) > 0; };
    bool menu_seen = false;
    const Case cases[] = {
        {"human spin's lead-in, a tap on STOP", 1, 0, lead_in, STOP_BUTTON, 60,
         [=](drv::Driver &d) { return running(d) || stopped(d); }, stopped, false},
        {"human spin's lead-in, a tap on the board: no arrow", 1, 0, lead_in, BOARD, 60,
         [=](drv::Driver &d) { return running(d); },
         [](drv::Driver &) { return !pix::shows(screen, 150, 159, 128); }, false},
        {"human spin's lead-in, STOP held past its end", 1, 0, lead_in, STOP_BUTTON, 2500,
         [=](drv::Driver &d) { return running(d) || stopped(d); }, stopped, true},
        {"automatic spin's lead-in (mode 2), a tap on the menu button", 2, 0, lead_in, MENU_BUTTON_AIM, 60,
         [&](drv::Driver &d) { return running(d) || stopped(d) || menu_seen; }, [&](drv::Driver &) { return menu_seen; }, false},
        {"end-of-turn panel, a tap on STOP", 1, 17,
         [](drv::Driver &d) { return i == 1 && d.waits.back() == 400 && d.count_played(155) == 0; }, STOP_BUTTON, 60,
         [](drv::Driver &d) { return d.count_played(71) >= 2 && e >= 8; },
         [](drv::Driver &d) { return d.count_played(75) > 1; }, false},
        {"bonus sign, a tap on Q", 1, 18,
         [](drv::Driver &d) { return i == 1 && d.waits.back() == 200 && d.count_played(180) == 0; }, KEY_Q, 60,
         [](drv::Driver &d) { return d.count_played(71) >= 2 || d.now > 60000; },
         [](drv::Driver &d) { return d.count_played(154) > 0 || r[keys['Q' - 'A'].flag] != 0; }, false},
        {"the wait before the solved screen, a tap on the board", 0, 0, nullptr, BOARD, 60,
         [](drv::Driver &d) { return d.now >= 2500; }, [](drv::Driver &d) { return d.count_played(173) > 0; },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drv::Driver drv;
        drv::GameDir gd;
        menu_seen = false;
        waits_at_music = 0;
        drv.on_sound_hook = [&](const drv::SoundEvent &ev) {
            if (ev.asset == 74 && !ev.stop) waits_at_music = drv.waits.size();
        };
        drv.on_present_hook = [&] { menu_seen = menu_seen || drv::menu_showing(); };
        auto aim = [&c](drv::Input &in) {
            switch (c.aim) {
            case STOP_BUTTON: in.x = STOP_AT_X, in.y = STOP_AT_Y; break;
            case BOARD: in.x = 330, in.y = 230; break;
            case MENU_BUTTON_AIM: drv::centre_of(MENU_MAP, 2, MENU_MAP_X, MENU_MAP_Y, in.x, in.y); break;
            case KEY_Q: in.x = keys['Q' - 'A'].seed_x, in.y = keys['Q' - 'A'].seed_y; break;
            }
            in.buttons = 1;
        };
        bool taken = false, judged = false;
        long live_at_tap = -1, live_at_release = -2;
        if (c.mode == 0) {
            drv.load_game();
            pix::two_seats_under_way();
            h = o = 5;
            drv.after(100, [&](drv::Input &in) { aim(in); live_at_tap = drv.button_polls_live; },
                      "tap inside the 800 ms before the solved screen");
            drv.after(c.hold_ms, [&](drv::Input &in) { in.buttons = 0; live_at_release = drv.button_polls_live; },
                      "let go");
            drv.when([&] { return c.judge_when(drv); },
                     [&](drv::Input &in) {
                         taken = c.taken(drv);
                         judged = true;
                         in.x = 300, in.y = 300, in.buttons = 1;   // a click of its own ends the screen
                     },
                     "judge");
            drv.release(60);
            check();
            // the screen ended before the judge could look: the tap ended it
            if (!judged) taken = c.taken(drv), judged = true;
        } else {
            drv::walk_to_game(drv, c.mode, 2, 0, 60000);
            if (c.stop_on != 0) {
                const int at = c.stop_on;
                drv.when([&drv, at] { return drv.count_played(71) > 0 && e == at; },
                         [](drv::Input &in) { in.x = STOP_AT_X, in.y = STOP_AT_Y, in.buttons = 1; }, "stop");
                drv.when([] { return i == 1; }, [](drv::Input &in) { in.buttons = 0; }, "let go of STOP");
            }
            drv.when([&] { return c.anchor(drv); }, [](drv::Input &) {}, "the pause begins");
            drv.after(100, [&](drv::Input &in) { aim(in); live_at_tap = drv.button_polls_live; }, "tap inside the pause");
            drv.after(c.hold_ms, [&](drv::Input &in) { in.buttons = 0; live_at_release = drv.button_polls_live; },
                      "let go");
            drv.when([&] { return c.judge_when(drv); },
                     [&](drv::Input &in) {
                         taken = c.taken(drv);
                         judged = true;
                         in.keys.insert(KEY_ESC);
                     },
                     "judge");
            run_game(gd);
        }
        drv.on_present_hook = nullptr;
        drv.on_sound_hook = nullptr;
        EXPECT_TRUE(judged);
        // a tap inside the pause: no poll looked while the button was down
        if (c.hold_ms < 2000) EXPECT_EQ(live_at_tap, live_at_release);
        EXPECT_EQ(taken, c.want_taken);
    }
}
