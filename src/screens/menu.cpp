// SPDX-License-Identifier: MIT
// The in-game menu, its help page, and new games.
//
// The menu opens over the game from the menu button: the announcer's voice on
// or off, how well the computer seats play, the help pages, a new game, back
// to the game, or quit.  It draws on bmpyyyy, which is both its back buffer
// and its hit-map canvas; bmpyyy keeps the game screen while it is open.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int SPIN_SOUND = asset::SPIN_SOUND, GAME_MUSIC = asset::GAME_MUSIC;
constexpr int EMPTY_STRIP = asset::ARROW_STRIP, EMPTY_STRIP_X = asset::ARROW_STRIP_X,
              EMPTY_STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int CLOSE_BLACK_MS = 500;

// The menu's entries: the key colour of each in its hit map.
constexpr int VOICE_ON = 17, VOICE_OFF = 18, QUIT = 19, SKILL_LEFT = 20, SKILL_MIDDLE = 21, SKILL_RIGHT = 22, HELP = 23,
              NEW_GAME = 24, BACK = 25;
constexpr int LABEL_PAINT = 24;  // the current settings' labels are painted in hidd24

// The help page over the menu: the title screen's help, 3 left and 71 down.
constexpr int HELP_PANEL = asset::HELP_PANEL, HELP_PANEL_X = asset::HELP_PANEL_MENU_X,
              HELP_PANEL_Y = asset::HELP_PANEL_MENU_Y;
constexpr int HELP_MAP = asset::HELP_MAP, HELP_MAP_X = asset::HELP_MAP_MENU_X, HELP_MAP_Y = asset::HELP_MAP_MENU_Y;
constexpr int HELP_PAGE = asset::HELP_PAGES, HELP_PAGE_X = asset::HELP_PAGES_MENU_X,
              HELP_PAGE_Y = asset::HELP_PAGES_MENU_Y, HELP_TOPICS = asset::HELP_PAGES_COUNT;
constexpr int HELP_OPEN_MS = 2000;

void present_menu()
{
    pointer_show(bmpyyyy);
    present(bmpyyyy);
    yield_pass();
}

void paint(const MenuLabel &label)
{
    for (int s = 0; s < label.count; s++) floodfill(bmpyyyy, label.seeds[s][0], label.seeds[s][1], hidd[LABEL_PAINT]);
}

// The panel with the entry under the pointer read into mm, and the labels of
// the current settings painted.
void menu_hover()
{
    draw(bmpyyyy, MENU_PANEL_MAP, MENU_PANEL_X, MENU_PANEL_Y);
    mm = getpixel(bmpyyyy, pointer_x(), pointer_y());
    draw(bmpyyyy, MENU_PANEL, MENU_PANEL_X, MENU_PANEL_Y);
    if (nov == 0 || nov == 1) paint(voice_labels[nov]);
    if (yhyh1 >= 0 && yhyh1 <= 2) paint(skill_labels[yhyh1]);
}

// Back to the game: the game screen as it was, a moment of black, and the
// arrow strip cleared for the caller's redraw.
void close_menu()
{
    blit(bmpyyy, screen, 0, 0, 0, 0, 640, 480);
    blit(bmpyyy, buffer, 0, 0, 0, 0, 640, 480);
    mm = 0;
    clear_to_color(screen, 0);
    pause_ms(CLOSE_BLACK_MS);
    draw(buffer, EMPTY_STRIP, EMPTY_STRIP_X, EMPTY_STRIP_Y);
}

}  // namespace

int menuu()
{
    // The game screen is kept as the screen shows it, without the pointer.
    hide_pointer();
    get_palette(pal);
    if (!remake(bmpyyy, 640, 480)) return 0;
    blit(screen, bmpyyy, 0, 0, 0, 0, 640, 480);

    sound_stop(SPIN_SOUND);
    draw(screen, MENU_BACKDROP, 0, 0);
    draw(bmpyyyy, MENU_BACKDROP, 0, 0);
    if (esc_held()) {
        close_menu();
        return 0;
    }
    if (yhyh6 == 1 || rstrt == 1) return 0;

    for (;;) {
        if (mouse_held()) {
            // A press acts on the entry the last hover pass found.
            hide_pointer();
            if (esc_held()) {
                close_menu();
                return 0;
            }
            if (mm == hidd[VOICE_ON]) nov = 0;
            if (mm == hidd[VOICE_OFF]) nov = 1;
            if (mm == hidd[BACK]) {
                close_menu();
                return 0;
            }
            if (mm == hidd[SKILL_LEFT]) yhyh1 = 1;
            if (mm == hidd[SKILL_MIDDLE]) yhyh1 = 2;
            if (mm == hidd[SKILL_RIGHT]) yhyh1 = 0;
            if (mm == hidd[NEW_GAME]) {
                i = 0;
                o = 0;
                yhyh4 = 1;
                mm = 0;
                newg();
                // The game under the menu is over: it unwinds to the set-up.
                if (rstrt == 1) return 0;
            }
            if (mm == hidd[HELP]) {
                mm = 0;
                instructions2();
            }
            if (mm == hidd[QUIT]) {
                yhyh6 = 1;
                return 0;
            }
        } else {
            hide_pointer();
            if (esc_held()) {
                close_menu();
                return 0;
            }
            if (yhyh6 == 1 || rstrt == 1) return 0;
            menu_hover();
        }
        present_menu();
    }
}

int instructions2()
{
    draw(screen, MENU_BACKDROP, 0, 0);
    draw(bmpyyyy, MENU_BACKDROP, 0, 0);
    draw(screen, HELP_PANEL, HELP_PANEL_X, HELP_PANEL_Y);
    pause_ms(HELP_OPEN_MS);

    if (!esc_held()) {
        if (yhyh6 == 1 || rstrt == 1) return 0;
        for (;;) {
            hide_pointer();
            if (mouse_held()) break;  // any press closes the help
            if (esc_held()) break;
            if (yhyh6 == 1 || rstrt == 1) return 0;
            hit_test(bmpyyyy, -1, HELP_MAP, HELP_MAP_X, HELP_MAP_Y);
            draw(bmpyyyy, HELP_PANEL, HELP_PANEL_X, HELP_PANEL_Y);
            for (int topic = 0; topic < HELP_TOPICS; topic++)
                if (mm == hidd[10 + topic]) draw(bmpyyyy, HELP_PAGE + topic, HELP_PAGE_X, HELP_PAGE_Y);
            present_menu();
        }
    }

    // Back to the menu, which draws its panel again at its next pass.
    draw(screen, MENU_BACKDROP, 0, 0);
    draw(bmpyyyy, MENU_BACKDROP, 0, 0);
    mm = 0;
    return 0;
}

int newg()
{
    if (quitting()) return 0;
    sound_stop(GAME_MUSIC);
    // The game that is running unwinds to the set-up screens, which run again
    // with the state set back (see game_main): it never resumes.
    rstrt = 1;
    return 0;
}

}  // namespace game
