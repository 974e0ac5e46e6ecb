// SPDX-License-Identifier: MIT
// Script steps that get a headless run through the screens before play and
// into a game, the way a player would: each step waits until its screen is
// really shown on `screen`, then presses (and lets go) on the chosen button.
//
//   drv::Driver drv;
//   drv::GameDir gd;
//   drv::walk_to_game(drv, 1, 3, 1, 200000);     // mode 1, 3 seats, 1 computer, 200 000
//   drv.when([&] { return drv.count_played(74) > 0; }, [](drv::Input &in) { in.keys.insert(KEY_ESC); });
//   std::string exe = gd.exe();
//   char *argv[] = {exe.data(), nullptr};
//   game::game_main(1, argv);
//   EXPECT_EQ(game::t1, 4);
//
// The steps only react to what the game shows, so they need no knowledge of
// the screens' waits and fades.  A step whose screen never comes (or whose
// button does not answer, e.g. more computer seats than the screen offers)
// leaves the run to the driver's step limit, which fails it with ScriptEnded
// naming the step.
#ifndef QUORV_TESTS_WALK_H
#define QUORV_TESTS_WALK_H

#include "headless.h"

namespace drv {

// A driver whose game is loaded as by Driver::load_game, but with one asset
// file kept for the whole test program (loading it takes ~50 ms), for tables
// of short runs that only read the pictures.  Do not use it for runs that
// change asset objects.
class KeptAssetsDriver : public Driver {
public:
    KeptAssetsDriver();
    ~KeptAssetsDriver() override;
};

// The screens a walk passes, in order.
enum class Screen { splash, window_choice, title, mode, seats, computers, target };

// True when `screen` shows the picture by which that screen is known (its
// heading or logo) at its place.  Needs the asset file loaded.
bool showing(Screen s);

// True when `screen` holds asset n at (x, y), pixel for pixel (the part of
// it inside the screen; with masked, only its non-zero pixels count).
bool on_screen(int asset, int x, int y, bool masked = false);

// The middle of the region painted in key colour number `colour` in the
// hit-map asset `map`, as a screen point when the map is drawn at (mx, my).
// False when the map has no such region.
bool centre_of(int map, int colour, int mx, int my, int &x, int &y);

// A press on (x, y) as soon as the screen is showing, let go hold_ms later.
void click_when_showing(Driver &drv, Screen s, int x, int y, long hold_ms = 60);

// Where the set-up buttons are, as a player would aim at them (the middle of
// the button).  mode 1..2, seats 2..6, computers 0..5; target is either the
// key colour of the target button (1..4) or the value it stands for (60000,
// 200000, 500000, 999999999).
void mode_button(int mode, int &x, int &y);
void seats_button(int seats, int &x, int &y);
void computers_button(int computers, int &x, int &y);
void target_button(int target_colour_or_value, int &x, int &y);

// From the start of the program: splash (a press away from the link), window
// choice (window), title (play), then the four set-up screens.
void walk_to_game(Driver &drv, int mode, int seats, int computers, int target_colour_or_value);

// The four set-up screens only: for a new game, which starts at the mode screen.
void walk_setup(Driver &drv, int mode, int seats, int computers, int target_colour_or_value);

// The game seeds its random sequence from the clock as it starts, so where a
// computer's or an automatic spin stops, what a computer seat picks and what
// a feature pays change from run to run.  This step starts the sequence
// again from `seed` once the first game's music has started, before the
// first draw: the run is then the same every time.  Add it right after the
// walk, ahead of any step that waits for something later in the game.
void seed_game(Driver &drv, unsigned seed);

}  // namespace drv

#endif
