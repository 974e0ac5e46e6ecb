// SPDX-License-Identifier: MIT
#include "walk.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "quorv.h"

namespace drv {

namespace {

DATAFILE *kept_assets = nullptr;

}  // namespace

KeptAssetsDriver::KeptAssetsDriver()
{
    using namespace game;
    if (!kept_assets) {
        load_game();
        kept_assets = datafile;
        return;
    }
    datafile = kept_assets;
    set_up_screens();
}

// The next driver's reset must not release the kept file.
KeptAssetsDriver::~KeptAssetsDriver()
{
    if (game::datafile == kept_assets) game::datafile = nullptr;
}

namespace {

// The picture a screen is known by, its place, and how much of it to compare
// (rows from its top; 0 = all of it).
struct Mark {
    int asset, x, y, rows;
    const char *name;
};

Mark mark_of(Screen s)
{
    switch (s) {
    case Screen::splash: return {206, 86, 126, 0, "splash"};
    case Screen::window_choice: return {218, 136, 124, 0, "window choice"};
    case Screen::title: return {174, 62, 138, 0, "title"};
    case Screen::mode: return {183, 20, 128, 0, "mode"};
    case Screen::seats: return {98, 95, 197, 0, "seats"};
    case Screen::computers: return {102, 92, 193, 0, "computer seats"};
    case Screen::target: return {159, 0, 0, 230, "target"};   // above the buttons, which light
    }
    return {0, 0, 0, 0, "?"};
}

}  // namespace

namespace {

// Compare the top `rows` rows of asset n with `screen` at (x, y).
bool matches(int n, int x, int y, int rows, bool masked)
{
    using namespace game;
    if (!datafile || !screen) return false;
    BITMAP *p = pic(n);
    if (rows <= 0 || rows > p->h) rows = p->h;
    int compared = 0;
    for (int py = 0; py < rows; py++) {
        for (int px = 0; px < p->w; px++) {
            int want = getpixel(p, px, py);
            if (masked && want == 0) continue;
            int sx = x + px, sy = y + py;
            if (sx < 0 || sy < 0 || sx >= screen->w || sy >= screen->h) continue;
            if (getpixel(screen, sx, sy) != want) return false;
            compared++;
        }
    }
    return compared > 0;
}

}  // namespace

bool showing(Screen s)
{
    Mark m = mark_of(s);
    // Only the non-zero pixels: the marks are drawn opaque, but a zero pixel
    // says nothing about which screen is up.
    return matches(m.asset, m.x, m.y, m.rows, true);
}

bool on_screen(int asset, int x, int y, bool masked) { return matches(asset, x, y, 0, masked); }

bool centre_of(int map, int colour, int mx, int my, int &x, int &y)
{
    using namespace game;
    BITMAP *p = pic(map);
    long sx = 0, sy = 0, count = 0;
    for (int py = 0; py < p->h; py++) {
        for (int px = 0; px < p->w; px++) {
            if (getpixel(p, px, py) == hidd[colour]) {
                sx += px;
                sy += py;
                count++;
            }
        }
    }
    if (count == 0) return false;
    x = mx + static_cast<int>(sx / count);
    y = my + static_cast<int>(sy / count);
    return true;
}

void click_when_showing(Driver &drv, Screen s, int x, int y, long hold_ms)
{
    std::string what = std::string("press on the ") + mark_of(s).name + " screen at " + std::to_string(x) + "," +
                       std::to_string(y);
    drv.when([s] { return showing(s); },
             [x, y](Input &in) {
                 in.x = x;
                 in.y = y;
                 in.buttons = 1;
             },
             what);
    drv.release(hold_ms);
}

void mode_button(int mode, int &x, int &y)
{
    if (mode < 1 || mode > 2) throw std::invalid_argument("walk: mode is 1 or 2");
    x = 68 + 97 + (mode - 1) * 313;
    y = 195 + 45;
}

void seats_button(int seats, int &x, int &y)
{
    if (seats < 2 || seats > 6) throw std::invalid_argument("walk: seats are 2 to 6");
    x = 200 + 48 * (seats - 2) + 22;
    y = 310 + 22;
}

void computers_button(int computers, int &x, int &y)
{
    if (computers < 0 || computers > 5) throw std::invalid_argument("walk: computer seats are 0 to 5");
    x = 170 + 48 * computers + 22;
    y = 310 + 22;
}

void target_button(int target, int &x, int &y)
{
    // The middle of each target button by key colour (a staircase from left
    // to right: 60 000, 200 000, 500 000, no limit).
    static const int places[5][2] = {{0, 0}, {270, 405}, {370, 380}, {470, 355}, {570, 330}};
    int colour = target;
    switch (target) {
    case 60000: colour = 1; break;
    case 200000: colour = 2; break;
    case 500000: colour = 3; break;
    case 999999999: colour = 4; break;
    default: break;
    }
    if (colour < 1 || colour > 4) throw std::invalid_argument("walk: target is a key colour 1..4 or a target value");
    x = places[colour][0];
    y = places[colour][1];
}

void walk_setup(Driver &drv, int mode, int seats, int computers, int target)
{
    int x, y;
    mode_button(mode, x, y);
    click_when_showing(drv, Screen::mode, x, y);
    seats_button(seats, x, y);
    click_when_showing(drv, Screen::seats, x, y);
    computers_button(computers, x, y);
    click_when_showing(drv, Screen::computers, x, y);
    target_button(target, x, y);
    click_when_showing(drv, Screen::target, x, y);
}

void walk_to_game(Driver &drv, int mode, int seats, int computers, int target)
{
    click_when_showing(drv, Screen::splash, 320, 348);         // on "click to begin", away from the link
    click_when_showing(drv, Screen::window_choice, 163, 378);  // the window button
    click_when_showing(drv, Screen::title, 104, 410);          // play
    walk_setup(drv, mode, seats, computers, target);
}

void seed_game(Driver &drv, unsigned seed)
{
    drv.when([&drv] { return drv.count_played(game::asset::GAME_MUSIC) > 0; },
             [seed](Input &) { std::srand(seed); }, "the game's random sequence from seed " + std::to_string(seed));
}

}  // namespace drv
