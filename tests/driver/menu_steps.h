// SPDX-License-Identifier: MIT
// Script steps for the in-game menu, aimed the way a player aims: at the
// middle of an entry of the menu's hit map, once the menu panel is showing.
//
//   drv::click_menu_entry(drv, drv::MENU_BACK);   // back to the game
#ifndef QUORV_TESTS_MENU_STEPS_H
#define QUORV_TESTS_MENU_STEPS_H

#include <stdexcept>
#include <string>

#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

namespace drv {

// The menu's entries by their key colours.
enum MenuEntry {
    MENU_VOICE_ON = 17, MENU_VOICE_OFF, MENU_QUIT, MENU_SKILL_LEFT, MENU_SKILL_MIDDLE, MENU_SKILL_RIGHT,
    MENU_HELP, MENU_NEW_GAME, MENU_BACK
};

// The middle of an entry on the screen.
inline void menu_entry(int colour, int &x, int &y)
{
    if (!centre_of(game::MENU_PANEL_MAP, colour, game::MENU_PANEL_X, game::MENU_PANEL_Y, x, y))
        throw std::runtime_error("menu steps: the menu's hit map has no entry of colour " + std::to_string(colour));
}

// True when the screen shows the menu panel (its title band: the labels
// below it are painted as the settings stand).
inline bool menu_showing()
{
    using namespace game;
    if (!datafile || !screen) return false;
    BITMAP *panel = pic(MENU_PANEL);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < panel->w; x++)
            if (getpixel(screen, MENU_PANEL_X + x, MENU_PANEL_Y + y) != getpixel(panel, x, y)) return false;
    return true;
}

// Once the menu shows: rest on the entry for a few passes, press, let go.
// (The entry is looked up then, when the asset file is surely loaded.)
inline void click_menu_entry(Driver &drv, int colour, long hold_ms = 60)
{
    drv.when(menu_showing, [colour](Input &in) {
        menu_entry(colour, in.x, in.y);
        in.buttons = 0;
    }, "pointer on menu entry " + std::to_string(colour));
    drv.after(60, [](Input &in) { in.buttons = 1; }, "press menu entry " + std::to_string(colour));
    drv.release(hold_ms);
}

}  // namespace drv

#endif
