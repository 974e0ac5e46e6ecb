// SPDX-License-Identifier: MIT
// The set-up screens (mode, seats, computer seats, target) and the walk
// through all the screens into a game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "quorv.h"
#include "walk.h"

using namespace game;

namespace {

// Played once whenever an option is taken, so its count tells a choice that was made from a press
// that was ignored.
constexpr int kClick = 173;

struct SetupScreen {
    const char *name;
    int (*run)();
    // Points at the game's own global, so a test can plant a value no option has and read back
    // what the screen stored; the address also serves to tell the screens apart.
    int *value;
};

// The order matters: the case tables pick a screen by its index here, and index 2 and index 3 get
// special handling in the option test.
const SetupScreen kScreens[] = {
    {"mode", modey, &mod},
    {"seats", quorv22, &t1},
    {"computer seats", quorv32, &u1},
    {"target", length, &leng},
};

// A point of each option, as the walk aims at it.
struct Point {
    int x, y;
};
Point mode_at(int m)
{
    Point p{};
    drv::mode_button(m, p.x, p.y);
    return p;
}
// s is the number of seats, 2 to 6, not the value stored: the screen puts s + 1 in t1.
Point seats_at(int s)
{
    Point p{};
    drv::seats_button(s, p.x, p.y);
    return p;
}
Point computers_at(int c)
{
    Point p{};
    drv::computers_button(c, p.x, p.y);
    return p;
}
// t is either the option number 1 to 4 or the amount itself; 1 and 60000 both lead to the first
// option.
Point target_at(int t)
{
    Point p{};
    drv::target_button(t, p.x, p.y);
    return p;
}

// A place on no option of any set-up screen.
constexpr Point kNowhere{320, 460};

// Runs the whole program in the test's process and returns its exit code. The driver's script has
// to be queued beforehand, because control comes back only when the game ends.
int run_game(drv::GameDir &gd)
{
    std::string exe = gd.exe();
    // argv needs writable characters and a closing null, so it points into the local string, which
    // outlives the call.
    char *argv[] = {exe.data(), nullptr};
    return game_main(1, argv);
}

}  // namespace

// Queues a move, a look at the frame, then a press and a release, and only then runs the screen.
// The look comes before the press, so the lit picture is shown to depend on the pointer alone.
TEST(Setup, EachOptionLightsUnderThePointerAndAPressTakesIt)
{
    struct Case {
        int screen;      // index in kScreens
        Point at;
        int value;
        // The picture that must appear while the pointer is over the option, and its top left
        // corner on the screen.
        int lit, lx, ly;
        bool masked;
    };
    std::vector<Case> cases = {
        {0, mode_at(1), 1, 185, 68, 195, false},
        {0, mode_at(2), 2, 187, 381, 195, false},
        {3, target_at(1), 60000, 164, 220, 243, false},
        {3, target_at(2), 200000, 161, 220, 353, false},
        {3, target_at(3), 500000, 162, 22, 297, false},
        {3, target_at(4), 999999999, 163, 415, 297, false},
    };
    const int seat_lit[] = {92, 93, 94, 95, 96};
    // Four seats, for example: the stored value is 5, the lit picture is seat_lit[2] = 94, and it
    // stands at x = 200 + 48 * 2 = 296.
    for (int s = 2; s <= 6; s++) cases.push_back({1, seats_at(s), s + 1, seat_lit[s - 2], 200 + 48 * (s - 2), 310, true});
    const int computer_lit[] = {104, 105, 92, 93, 94, 95};
    // Here the value is the count itself, from 0. Three computers give value 3, picture 93 and x =
    // 170 + 48 * 3 = 314; from two upwards the pictures are those of the seats screen.
    for (int c = 0; c <= 5; c++) cases.push_back({2, computers_at(c), c, computer_lit[c], 170 + 48 * c, 310, true});

    for (const Case &c : cases) {
        const SetupScreen &scr = kScreens[c.screen];
        SCOPED_TRACE(std::string(scr.name) + " " + std::to_string(c.value));
        drv::KeptAssetsDriver drv;
        if (c.screen == 2) t1 = 7;   // six seats: every computer option is offered
        *scr.value = -1;
        // 1 asks the screen to fade in, which is what the single fade-in expected below rests on.
        fad = 1;
        bool lit = false;
        drv.move(c.at.x, c.at.y);
        drv.on_present([&](drv::Input &) { lit = drv::on_screen(c.lit, c.lx, c.ly, c.masked); });
        drv.press(c.at.x, c.at.y, 10);
        drv.release(60);
        scr.run();
        EXPECT_TRUE(lit);
        EXPECT_EQ(*scr.value, c.value);
        EXPECT_EQ(drv.count_played(kClick), 1);
        // One wait belongs to entering the screen and one to the choice; leaving by Escape while
        // polling gives only the first.
        EXPECT_EQ(drv.waits, (std::vector<int>{500, 500}));
        EXPECT_EQ(drv.fade_ins, 1);
        EXPECT_EQ(drv.fade_outs, 1);
        // The fade-in moves fad from 1 to 2, and the fade-out after a choice brings it back to 1,
        // so the next screen fades in as well.
        EXPECT_EQ(fad, 1);
        EXPECT_EQ(drv.pointer_on, nullptr);   // the press hid it
        if (c.screen == 3) {
            // The fade starts from the last frame shown, the choice lit.
            EXPECT_TRUE(drv::on_screen(c.lit, c.lx, c.ly));
        } else {
            EXPECT_TRUE(drv::on_screen(70, 0, 0));   // faded out from the plain background
        }
    }
}

TEST(Setup, FadesInOnlyAfterAFadeOut)
{
    for (int start_fad : {0, 1, 2}) {
        for (const SetupScreen &scr : kScreens) {
            SCOPED_TRACE(std::string(scr.name) + " with fad " + std::to_string(start_fad));
            drv::KeptAssetsDriver drv;
            t1 = 7;
            fad = start_fad;
            // Escape goes down only once a frame is presented. Were it down on entry, the screen
            // would leave without fading in and the test would show nothing.
            drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); });
            scr.run();
            EXPECT_EQ(drv.fade_ins, start_fad == 1 ? 1 : 0);
            // Only 1 is consumed, becoming 2; 0 and 2 come out as they went in.
            EXPECT_EQ(fad, start_fad == 1 ? 2 : start_fad);
            EXPECT_EQ(drv.fade_outs, 0);
        }
    }
}

TEST(Setup, TheScreensShowTheirPictures)
{
    struct Case {
        int screen;
        std::vector<std::vector<int>> pictures;   // asset, x, y, masked
    } cases[] = {
        {0, {{183, 20, 128, 0}, {184, 68, 195, 0}, {186, 381, 195, 0}, {203, 36, 313, 0}, {204, 376, 313, 0}}},
        {1, {{97, 200, 310, 1}, {98, 95, 197, 1}}},
        {2, {{103, 170, 310, 1}, {102, 92, 193, 1}}},
        {3, {{159, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        const SetupScreen &scr = kScreens[c.screen];
        SCOPED_TRACE(scr.name);
        drv::KeptAssetsDriver drv;
        t1 = 7;
        // Starts all false, so a screen that never presents a frame fails for every picture.
        std::vector<bool> seen(c.pictures.size());
        // The pointer is parked off the options, since a lit option would cover part of the plain
        // pictures looked for here.
        drv.move(kNowhere.x, kNowhere.y);
        drv.on_present([&](drv::Input &) {
            for (size_t n = 0; n < c.pictures.size(); n++) {
                const std::vector<int> &p = c.pictures[n];
                seen[n] = drv::on_screen(p[0], p[1], p[2], p[3] != 0);
            }
        });
        drv.escape_after(0);
        scr.run();
        for (size_t n = 0; n < seen.size(); n++) EXPECT_TRUE(seen[n]) << "asset " << c.pictures[n][0];
    }
}

TEST(Setup, TheComputerSeatsScreenOffersOnlyFewerComputersThanSeats)
{
    const int lit_of[] = {104, 105, 92, 93, 94, 95};
    for (int seats = 2; seats <= 6; seats++) {
        for (int option = 0; option <= 5; option++) {
            SCOPED_TRACE(std::to_string(seats) + " seats, option " + std::to_string(option));
            // At least one seat is left to a person: with two seats, options 0 and 1 are offered
            // and 2 is not.
            bool offered = option < seats;
            drv::KeptAssetsDriver drv;
            t1 = seats + 1;
            u1 = -1;
            Point at = computers_at(option);
            // These start opposite to what a refused option must show, so a refusal passes only if
            // a frame was really looked at.
            bool lit = true, unlit_row = false;
            int presents_after_press = -1;
            drv.move(at.x, at.y);
            drv.on_present([&](drv::Input &) {
                lit = drv::on_screen(lit_of[option], 170 + 48 * option, 310, true);
                unlit_row = drv::on_screen(103, 170, 310, true);
            });
            drv.press(at.x, at.y, 10);
            drv.release(60);
            // Looks for a frame after the release. The result is checked for refused options only,
            // as an accepted one ends the screen.
            drv.on_present([&](drv::Input &) { presents_after_press = drv.presents; });
            // A refused press leaves the screen polling, so Escape is what ends those cases.
            drv.escape_after(100);
            quorv32();
            EXPECT_EQ(lit, offered);
            EXPECT_EQ(unlit_row, !offered);
            EXPECT_EQ(u1, offered ? option : -1);
            EXPECT_EQ(drv.count_played(kClick), offered ? 1 : 0);
            if (!offered) EXPECT_GT(presents_after_press, 0);   // it went on polling
        }
    }
}

TEST(Setup, APressOnNothingDoesNothingAndTheScreenGoesOnPolling)
{
    for (const SetupScreen &scr : kScreens) {
        SCOPED_TRACE(scr.name);
        drv::KeptAssetsDriver drv;
        t1 = 7;
        // Comes after t1 = 7 because on the seats screen the value is t1 itself, and the -1 has to
        // be what remains.
        int before = *scr.value = -1;
        int presents_at_press = 0;
        // Position and button change together inside a frame, so the press lands while the screen
        // is already polling.
        drv.on_present([&](drv::Input &in) {
            in.x = kNowhere.x;
            in.y = kNowhere.y;
            in.buttons = 1;
            presents_at_press = drv.presents;
        });
        drv.release(150);
        drv.escape_after(150);
        scr.run();
        EXPECT_EQ(*scr.value, before);
        EXPECT_EQ(drv.count_played(kClick), 0);
        EXPECT_EQ(drv.fade_outs, 0);
        // More than ten frames after the press show that the loop kept running rather than
        // stopping on the missed click.
        EXPECT_GT(drv.presents - presents_at_press, 10);
    }
}

TEST(Setup, F1OnAnySetupScreenSilencesTheSeats)
{
    for (const SetupScreen &scr : kScreens) {
        SCOPED_TRACE(scr.name);
        drv::KeptAssetsDriver drv;
        t1 = 7;
        nov = 0;
        drv.on_present([](drv::Input &in) { in.keys.insert(KEY_F1); });
        // F1 stays down for 50 ms of polling and is let go before Escape; nov must still end at 1.
        drv.key_up_after(50, KEY_F1);
        drv.escape_after(50);
        scr.run();
        EXPECT_EQ(nov, 1);
    }
}

TEST(Setup, EscapeOrTheQuitFlagLeavesWithoutAChoice)
{
    enum When { esc_on_entry, quit_on_entry, esc_while_polling };
    for (When when : {esc_on_entry, quit_on_entry, esc_while_polling}) {
        for (const SetupScreen &scr : kScreens) {
            SCOPED_TRACE(std::string(scr.name) + (when == esc_on_entry    ? ", Escape on entry"
                                                  : when == quit_on_entry ? ", quit flag on entry"
                                                                          : ", Escape while polling"));
            drv::KeptAssetsDriver drv;
            t1 = 7;
            // t1 has to stay a real seat count here, so the seats screen is checked against 7 and
            // the others against -1.
            const int saved_t1 = t1;
            if (scr.value != &t1) *scr.value = -1;
            fad = 1;
            if (when == esc_on_entry) drv.in.keys.insert(KEY_ESC);
            if (when == quit_on_entry) yhyh6 = 1;
            if (when == esc_while_polling) {
                Point p = scr.value == &mod ? mode_at(1) : scr.value == &t1 ? seats_at(3)
                          : scr.value == &u1 ? computers_at(1) : target_at(2);
                drv.move(p.x, p.y);   // over an option: it lights, is not taken
                drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); });
            }
            // Makes the pointer visible to begin with, so finding it hidden on the target screen
            // afterwards is the screen's own doing.
            drv.pointer_on = screen;
            scr.run();
            EXPECT_EQ(*scr.value, scr.value == &t1 ? saved_t1 : -1);
            EXPECT_EQ(drv.count_played(kClick), 0);
            EXPECT_EQ(drv.fade_outs, 0);
            if (when == esc_while_polling) {
                // Only the entry wait: the second 500 belongs to a choice, and none was made.
                EXPECT_EQ(drv.waits, std::vector<int>{500});
            } else {
                EXPECT_TRUE(drv.waits.empty());
                // With Escape or the quit flag already set, the screen returns before it draws,
                // fades or waits.
                EXPECT_EQ(drv.presents, 0);
                EXPECT_EQ(drv.fade_ins, 0);
            }
            if (scr.value == &leng) EXPECT_EQ(drv.pointer_on, nullptr);
        }
    }
}

/* The walk into a game ---------------------------------------------------------- */

TEST(Walk, ThroughEveryScreenIntoAGame)
{
    struct Case {
        // target takes an amount or an option number, as target_at does; the last case passes 2
        // and expects 200000.
        int mode, seats, computers, target;
        // What the globals must hold once the game starts; t1 is seats + 1, so six seats give 7.
        int t1, leng;
    } cases[] = {
        {1, 2, 0, 60000, 3, 60000},
        {2, 6, 5, 999999999, 7, 999999999},
        {1, 4, 2, 500000, 5, 500000},
        {2, 3, 1, 2, 4, 200000},   // the target by its key colour
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.seats) + "/" + std::to_string(c.computers) +
                     "/" + std::to_string(c.target));
        drv::Driver drv;
        drv::GameDir gd;
        drv::walk_to_game(drv, c.mode, c.seats, c.computers, c.target);
        // Starting values no case expects, so a game that never starts fails. u1 needs -1 because
        // 0 computers is a real choice.
        int mod_at_start = 0, t1_at_start = 0, u1_at_start = -1, leng_at_start = 0;
        // The globals are copied when the game music starts, after the last set-up screen and
        // before Escape ends the program.
        drv.when([&] { return drv.count_played(74) > 0; },
                 [&](drv::Input &in) {
                     mod_at_start = mod;
                     t1_at_start = t1;
                     u1_at_start = u1;
                     leng_at_start = leng;
                     in.keys.insert(KEY_ESC);
                 },
                 "Escape once the game music plays");
        EXPECT_EQ(run_game(gd), 0);
        EXPECT_EQ(mod_at_start, c.mode);
        EXPECT_EQ(t1_at_start, c.t1);
        EXPECT_EQ(u1_at_start, c.computers);
        EXPECT_EQ(leng_at_start, c.leng);
        EXPECT_EQ(modaa, 1);
        EXPECT_TRUE(drv.pages.empty());
        EXPECT_EQ(drv.shutdowns, 1);
        EXPECT_EQ(drv.count_played(kClick), 6);   // window, play and the four set-up choices
    }
}

TEST(Walk, ANewGameWalksTheSetupScreensAgain)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv::walk_to_game(drv, 1, 2, 1, 60000);
    // The exact count separates the two games: 1 is the first start of the music, 2 the start
    // after the set-up screens ran again.
    drv.when([&] { return drv.count_played(74) == 1; },
             [](drv::Input &) {
                 sound_stop(74);   // as a new game from the menu does
                 rstrt = 1;
             },
             "a new game");
    // Only the set-up part is queued this time, since the window and play screens do not come back
    // for a new game.
    drv::walk_setup(drv, 2, 5, 3, 999999999);
    int mod2 = 0, t12 = 0, u12 = 0, leng2 = 0;
    drv.when([&] { return drv.count_played(74) == 2; },
             [&](drv::Input &in) {
                 mod2 = mod;
                 t12 = t1;
                 u12 = u1;
                 leng2 = leng;
                 in.keys.insert(KEY_ESC);
             },
             "Escape in the second game");
    EXPECT_EQ(run_game(gd), 0);
    EXPECT_EQ(mod2, 2);
    EXPECT_EQ(t12, 6);
    EXPECT_EQ(u12, 3);
    EXPECT_EQ(leng2, 999999999);
    EXPECT_EQ(drv.mouse_installs, 3);   // the pre-game screens ran once
}

TEST(Walk, AShortEscapeOnTheSplashEndsTheProgram)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv.when([] { return drv::showing(drv::Screen::splash); }, [](drv::Input &in) { in.keys.insert(KEY_ESC); });
    drv.key_up_after(100, KEY_ESC);   // let go during the splash's black second
    drv.idle_limit_ms = 20000;
    EXPECT_EQ(run_game(gd), 0);
    EXPECT_EQ(drv.shutdowns, 1);
    // No 500 among them, so no set-up screen got past its entry.
    EXPECT_EQ(drv.waits, (std::vector<int>{1000, 1000, 1000}));   // splash, its black second, the window choice's
}

// Options are told apart by colour in a map picture: the pixel under the pointer, less the map's
// corner, must be the option's hidd entry. This checks the aiming points against those maps
// directly, without running a screen.
TEST(Walk, TheWalkAimsInsideTheRightRegions)
{
    drv::KeptAssetsDriver drv;
    struct Case {
        const char *what;
        Point at;
        // The map's asset, its corner on the screen and the index in hidd. The window point (163,
        // 378) on the map at (66, 333) reads pixel (97, 45).
        int map, mx, my, colour;
    };
    std::vector<Case> cases = {
        {"window", {163, 378}, 188, 66, 333, 2},
        {"play", {104, 410}, 91, 0, 368, 2},
        {"mode 1", mode_at(1), 188, 68, 195, 2},
        {"mode 2", mode_at(2), 188, 68, 195, 3},
    };
    // Seats 2 to 6 use hidd 5 to 9, and the computer counts 0 to 5 below use 10 to 15, so the two
    // ranges do not overlap.
    for (int s = 2; s <= 6; s++) cases.push_back({"seats", seats_at(s), 99, 200, 310, 3 + s});
    for (int c = 0; c <= 5; c++) cases.push_back({"computers", computers_at(c), 101, 170, 310, 10 + c});
    for (int t = 1; t <= 4; t++) cases.push_back({"target", target_at(t), 160, 0, 248, t});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.colour));
        EXPECT_EQ(getpixel(pic(c.map), c.at.x - c.mx, c.at.y - c.my), hidd[c.colour]);
    }
    // An amount and its option number must aim at the same place, checked at the first and the
    // last target.
    EXPECT_EQ(target_at(60000).x, target_at(1).x);
    EXPECT_EQ(target_at(999999999).y, target_at(4).y);
}
