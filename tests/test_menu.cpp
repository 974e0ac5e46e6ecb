// SPDX-License-Identifier: MIT
// The in-game menu: its pictures' contract, its entries and the labels of
// the settings, back to the game, quit, the help page over it, and new games
// started from it or from the win dialog.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <functional>
#include <set>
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

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;

// The middle of the menu button's region of the game screen.
void menu_button(int &x, int &y)
{
    if (!drv::centre_of(MENU_MAP, 2, MENU_MAP_X, MENU_MAP_Y, x, y)) throw std::runtime_error("no menu button");
}

// The entry (key colour) a label of the current settings belongs to.
int entry_of_voice(int value) { return value == 0 ? drv::MENU_VOICE_ON : drv::MENU_VOICE_OFF; }
int entry_of_skill(int value)
{
    return value == 1 ? drv::MENU_SKILL_LEFT : value == 2 ? drv::MENU_SKILL_MIDDLE : drv::MENU_SKILL_RIGHT;
}

// The pixels of the menu on the screen that differ from the panel, and the
// entries (by the hit map) they lie in; every one of them must be paint.
struct Painted {
    std::set<int> entries;
    int pixels = 0;
    bool only_paint = true;
};
Painted painted_on_screen()
{
    Painted out;
    BITMAP *panel = pic(MENU_PANEL), *map = pic(MENU_PANEL_MAP);
    for (int y = 0; y < panel->h; y++)
        for (int x = 0; x < panel->w; x++) {
            const int shown = getpixel(screen, MENU_PANEL_X + x, MENU_PANEL_Y + y);
            if (shown == getpixel(panel, x, y)) continue;
            out.pixels++;
            out.only_paint = out.only_paint && shown == hidd[24];
            for (int c = 17; c <= 25; c++)
                if (getpixel(map, x, y) == hidd[c]) out.entries.insert(c);
        }
    return out;
}

// The labels of the settings as they stand are painted, and only they: each
// of their seeds shows the paint, the other labels' seeds do not.
bool labels_show(int voice, int skill)
{
    for (int v = 0; v < 2; v++)
        for (int s = 0; s < voice_labels[v].count; s++)
            if ((getpixel(screen, voice_labels[v].seeds[s][0], voice_labels[v].seeds[s][1]) == hidd[24]) != (v == voice))
                return false;
    for (int k = 0; k < 3; k++)
        for (int s = 0; s < skill_labels[k].count; s++)
            if ((getpixel(screen, skill_labels[k].seeds[s][0], skill_labels[k].seeds[s][1]) == hidd[24]) != (k == skill))
                return false;
    const Painted p = painted_on_screen();
    return p.only_paint && p.entries == std::set<int>{entry_of_voice(voice), entry_of_skill(skill)};
}

struct MenuTest : ::testing::Test {
    drv::Driver drv;
    BITMAP *game = nullptr;   // the game screen as it was when the menu opened

    void SetUp() override
    {
        drv.load_game();
        drv.run_limit_ms = 600000;
        pix::two_seats_under_way();
        present(buffer);
        game = pix::copy_of(screen);
    }
    void TearDown() override { destroy_bitmap(game); }

    // A press on the menu button, let go 40 ms later: the script's first step.
    void press_menu_button()
    {
        int x, y;
        menu_button(x, y);
        drv.in = {x, y, 1, {}};
        drv.release(40);
    }
    // The menu opened from the keyboard poll by that press.
    void open_from_the_keyboard() { keyboard_press(); }
    int black_waits = 0;   // the close's 500 ms with the screen black
    void watch_black()
    {
        drv.on_wait_hook = [this](int ms) {
            if (ms == 500 && pix::not_colour(screen, 0, 0, 639, 479, 0) == 0) black_waits++;
        };
    }
};

}  // namespace

// The pictures' contract: the menu's hit map holds its nine entries as
// rectangles; each label seed lies in the entry of its setting and inside one
// letter of its label, one letter per seed.  The menu button's hit map covers
// the whole face that lights up.
TEST(MenuPictures, HitMapsAndLabelSeedsMeetThePictures)
{
    drv::KeptAssetsDriver drv;
    BITMAP *panel = pic(MENU_PANEL), *map = pic(MENU_PANEL_MAP);
    ASSERT_EQ(panel->w, map->w);
    ASSERT_EQ(panel->h, map->h);
    for (int c = 17; c <= 25; c++) {
        SCOPED_TRACE(c);
        int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1, count = 0;
        for (int y = 0; y < map->h; y++)
            for (int x = 0; x < map->w; x++)
                if (getpixel(map, x, y) == hidd[c]) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    count++;
                }
        ASSERT_GT(count, 400) << "an entry a pointer can find";
        EXPECT_EQ(count, (x1 - x0 + 1) * (y1 - y0 + 1)) << "one solid rectangle";
    }
    std::set<int> others;
    for (int y = 0; y < map->h; y++)
        for (int x = 0; x < map->w; x++) {
            const int v = getpixel(map, x, y);
            bool entry = false;
            for (int c = 17; c <= 25; c++) entry |= v == hidd[c];
            if (!entry) others.insert(v);
        }
    EXPECT_EQ(others, std::set<int>{0});

    struct Label {
        const MenuLabel &label;
        int entry;
    };
    const Label labels[] = {{voice_labels[0], drv::MENU_VOICE_ON},     {voice_labels[1], drv::MENU_VOICE_OFF},
                            {skill_labels[0], drv::MENU_SKILL_RIGHT},  {skill_labels[1], drv::MENU_SKILL_LEFT},
                            {skill_labels[2], drv::MENU_SKILL_MIDDLE}};
    for (const Label &l : labels) {
        SCOPED_TRACE(l.entry);
        BITMAP *canvas = create_bitmap(640, 480);   // every seed's letter filled in turn
        clear_to_color(canvas, 3);
        draw(canvas, MENU_PANEL, MENU_PANEL_X, MENU_PANEL_Y);
        std::set<int> letter_colours;
        for (int s = 0; s < l.label.count; s++) {
            const int sx = l.label.seeds[s][0], sy = l.label.seeds[s][1];
            EXPECT_EQ(getpixel(map, sx - MENU_PANEL_X, sy - MENU_PANEL_Y), hidd[l.entry]) << "seed " << s;
            const int colour = getpixel(canvas, sx, sy);
            EXPECT_NE(colour, hidd[24]) << "seed " << s << " in a letter already filled from another seed";
            letter_colours.insert(colour);
            // the seed's letter alone: a letter-sized shape inside its entry
            BITMAP *one = pix::copy_of(canvas);
            floodfill(one, sx, sy, hidd[24]);
            int filled = 0;
            bool inside = true;
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 640; x++)
                    if (getpixel(one, x, y) != getpixel(canvas, x, y)) {
                        filled++;
                        inside = inside && drv::px(map, x - MENU_PANEL_X, y - MENU_PANEL_Y) == hidd[l.entry];
                    }
            destroy_bitmap(one);
            EXPECT_TRUE(inside) << "seed " << s;
            EXPECT_GT(filled, 20) << "seed " << s;
            EXPECT_LT(filled, 1500) << "seed " << s;
            floodfill(canvas, sx, sy, hidd[24]);
        }
        EXPECT_EQ(letter_colours.size(), 1u) << "the letters of a label are one colour";
        destroy_bitmap(canvas);
    }

    // The menu button: what lights up is the face; the hit map covers it all.
    BITMAP *normal = pic(MENU_BUTTON), *lit = pic(MENU_BUTTON_LIT), *hit = pic(MENU_MAP);
    ASSERT_EQ(normal->w, lit->w);
    int fx0 = 9999, fy0 = 9999, fx1 = -1, fy1 = -1;
    bool covered = true;
    for (int y = 0; y < normal->h; y++)
        for (int x = 0; x < normal->w; x++) {
            if (getpixel(normal, x, y) == getpixel(lit, x, y)) continue;
            const int sx = MENU_BUTTON_X + x, sy = MENU_BUTTON_Y + y;
            fx0 = std::min(fx0, sx), fy0 = std::min(fy0, sy), fx1 = std::max(fx1, sx), fy1 = std::max(fy1, sy);
            covered = covered && drv::px(hit, sx - MENU_MAP_X, sy - MENU_MAP_Y) == hidd[2];
        }
    EXPECT_TRUE(covered);
    EXPECT_EQ(fx0, MENU_MAP_X);   // the face runs to the hit map's edges, no further
    EXPECT_EQ(fy0, MENU_MAP_Y);
    EXPECT_EQ(fx1, MENU_MAP_X + hit->w - 1);
    EXPECT_EQ(fy1, MENU_MAP_Y + hit->h - 1);
}

// The menu opens over the game: the spin sound stops, the backdrop shows
// while the button is held, then the panel with the labels of the settings
// as they stand.  Back to the game: the game screen as it was, 500 ms of
// black, the arrow strip cleared, and the press picks no letter.
TEST_F(MenuTest, OpensOverTheGameAndGoesBack)
{
    // the bar stopped on position 9: its arrow is on the game screen
    draw_masked(buffer, 148, positions[9].arrow_x, 129);
    present(buffer);
    blit(screen, game, 0, 0, 0, 0, 640, 480);
    ASSERT_TRUE(pix::shows(game, 148, positions[9].arrow_x, 129, true));
    int x, y;
    menu_button(x, y);
    drv.in = {x, y, 1, {}};
    bool backdrop_first = false, panel_then = false;
    drv.on_present([&](drv::Input &in) {
        backdrop_first = drv::on_screen(MENU_BACKDROP, 0, 0);
        in.buttons = 0;
    }, "while held, then let go");
    drv.when(drv::menu_showing, [&](drv::Input &) {
        panel_then = labels_show(0, 0);
        pix::shot(screen, "menu-voice-on-smart");
    }, "the panel");
    drv::click_menu_entry(drv, drv::MENU_BACK);
    watch_black();
    nov = 0;
    yhyh1 = 0;
    open_from_the_keyboard();

    EXPECT_TRUE(backdrop_first);
    EXPECT_TRUE(panel_then);
    EXPECT_EQ(pix::differ(bmpyyy, game, 0, 0, 639, 479), 0) << "the game screen kept as it was";
    EXPECT_EQ(black_waits, 1);
    EXPECT_TRUE(pix::shows(buffer, 150, 159, 128));
    EXPECT_EQ(pix::differ(buffer, game, 0, 0, 639, 127), 0);
    EXPECT_EQ(pix::differ(buffer, game, 0, 149, 639, 479), 0);
    EXPECT_EQ(mm, 0);
    EXPECT_EQ(r[1] + r[26], 0);
    for (int flag = 1; flag <= 27; flag++) EXPECT_EQ(r[flag], 0);
    EXPECT_EQ(drv.count_played(154), 0);
    int stops = 0;
    for (const drv::SoundEvent &s : drv.sounds) stops += s.stop && s.asset == 71;
    EXPECT_EQ(stops, 1);
}

// Each setting's entry sets its value, and from the next pass on its label
// is the one painted.  A press acts on the entry found by the hover pass
// before it.
TEST_F(MenuTest, EntriesSetTheVoiceAndTheSkillAndPaintTheirLabels)
{
    press_menu_button();
    struct Step {
        int entry;
        int voice, skill;   // the settings afterwards
        const char *shot;
    };
    const Step steps[] = {
        {drv::MENU_VOICE_OFF, 1, 0, "menu-voice-off-smart"},
        {drv::MENU_SKILL_LEFT, 1, 1, "menu-voice-off-raw-luck"},
        {drv::MENU_SKILL_MIDDLE, 1, 2, "menu-voice-off-so-so"},
        {drv::MENU_VOICE_ON, 0, 2, "menu-voice-on-so-so"},
        {drv::MENU_SKILL_RIGHT, 0, 0, "menu-voice-on-smart-again"},
        {drv::MENU_VOICE_ON, 0, 0, nullptr},   // again: stays on
    };
    std::vector<std::string> faults;
    for (const Step &s : steps) {
        drv::click_menu_entry(drv, s.entry);
        // the pass after the press has let go: the label of the new value
        drv.after(40, [&faults, s](drv::Input &) {
            if (nov != s.voice || yhyh1 != s.skill)
                faults.push_back("entry " + std::to_string(s.entry) + ": nov " + std::to_string(nov) + ", skill " +
                                 std::to_string(yhyh1));
            else if (!labels_show(s.voice, s.skill))
                faults.push_back("entry " + std::to_string(s.entry) + ": the labels painted are not the settings");
            if (s.shot) pix::shot(screen, s.shot);
        }, "look");
    }
    drv::click_menu_entry(drv, drv::MENU_BACK);
    open_from_the_keyboard();
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(nov, 0);
    EXPECT_EQ(yhyh1, 0);
}

// Quit ends the menu at once: the quit flag, no black pause, the game
// screen not put back.  Escape closes it through its close step.
TEST_F(MenuTest, QuitAtOnceAndEscapeThroughTheClose)
{
    press_menu_button();
    drv::click_menu_entry(drv, drv::MENU_QUIT);
    watch_black();
    open_from_the_keyboard();
    EXPECT_EQ(yhyh6, 1);
    EXPECT_EQ(black_waits, 0);
    EXPECT_TRUE(drv::menu_showing()) << "the screen is left as it was";

    yhyh6 = 0;
    BITMAP *at_open = pix::copy_of(screen);
    press_menu_button();
    drv.when(drv::menu_showing, [](drv::Input &in) { in.keys.insert(KEY_ESC); }, "Escape");
    open_from_the_keyboard();
    EXPECT_EQ(black_waits, 1);
    EXPECT_EQ(pix::differ(buffer, at_open, 0, 0, 639, 127), 0) << "what the screen showed when it opened";
    destroy_bitmap(at_open);
    EXPECT_TRUE(esc_held());
}

// The help page over the menu: the panel for 2000 ms before it answers (a
// click in that time closes it only when the time is up), a page for each
// topic under the pointer, and any press closes it, back to the menu.
TEST_F(MenuTest, HelpPageOverTheMenu)
{
    press_menu_button();
    bool panel_during_wait = false;
    long opened_at = -1, closed_at = -1;
    int topics_shown = 0;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 2000 && opened_at < 0) {
            opened_at = drv.now;
            panel_during_wait = drv::on_screen(194, 82, 74) && pix::differ(screen, pic(211), 0, 0, 639, 73) == 0;
            pix::shot(screen, "menu-help-opening");
        }
    };
    // the first time, a click while it opens
    drv::click_menu_entry(drv, drv::MENU_HELP);
    drv.after(500, [](drv::Input &in) { in.x = 300; in.y = 200; in.buttons = 1; }, "a click while it opens");
    drv.release(60);
    drv.when(drv::menu_showing, [&](drv::Input &) { closed_at = drv.now; }, "the menu again");
    // the second time, a look at every topic
    drv::click_menu_entry(drv, drv::MENU_HELP);
    for (int t = 0; t < 7; t++) {
        drv.after(t == 0 ? 2100 : 60, [t](drv::Input &in) { drv::centre_of(195, 10 + t, 110, 295, in.x, in.y); },
                  "topic " + std::to_string(t));
        drv.after(60, [&topics_shown, t](drv::Input &) {
            if (drv::on_screen(196 + t, 94, 83)) topics_shown++;
            pix::shot(screen, "menu-help-topic-" + std::to_string(t + 1));
        }, "look");
    }
    bool menu_again = false;
    drv.click_after(60, 600, 460);   // a press anywhere closes the help
    drv.when(drv::menu_showing, [&](drv::Input &) { menu_again = true; }, "the menu again");
    drv::click_menu_entry(drv, drv::MENU_BACK);
    open_from_the_keyboard();
    EXPECT_TRUE(panel_during_wait);
    EXPECT_GE(closed_at, opened_at + 2000);
    EXPECT_LT(closed_at, opened_at + 2100) << "the click made while it opened closes it when the time is up";
    EXPECT_EQ(topics_shown, 7);
    EXPECT_TRUE(menu_again);
    EXPECT_EQ(yhyh6, 0);
}

// The menu from the solved screen: voice off, back, and the solved screen
// waits on for its click.
TEST_F(MenuTest, FromTheSolvedScreen)
{
    BITMAP *solved_panel_top = create_bitmap(640, 480);
    clear_bitmap(solved_panel_top);
    draw(solved_panel_top, 151, KEYBOARD_X, KEYBOARD_Y);
    int x, y;
    menu_button(x, y);
    drv.click_on_present(x, y, 80);
    drv::click_menu_entry(drv, drv::MENU_VOICE_OFF);
    drv::click_menu_entry(drv, drv::MENU_BACK);
    long clicked_at = -1;
    // the solved panel's top rows, above its twinkling stars
    drv.when([solved_panel_top] { return pix::differ(screen, solved_panel_top, KEYBOARD_X, KEYBOARD_Y, KEYBOARD_X + 300, KEYBOARD_Y + 15) == 0; },
             [&](drv::Input &in) {
                 clicked_at = drv.now;
                 in.x = 300;
                 in.y = 200;
                 in.buttons = 1;
             }, "back on the solved screen: a click on the board");
    drv.release(200);   // the solved screen looks at the button every 100 ms
    solv();
    EXPECT_EQ(nov, 1);
    ASSERT_EQ(drv.count_played(157), 1);
    EXPECT_GE(drv.played(157)[0].t, clicked_at) << "only the click after the menu ended the solved screen";
    EXPECT_GT(clicked_at, 500);
    destroy_bitmap(solved_panel_top);
}

// A skill chosen in the menu takes effect at the computer's next pick: raw
// luck draws from the whole keyboard without counting its draws, so-so's
// first draws name one of seven letters, smart's one of three.
TEST(MenuSkill, AChangeTakesEffectAtTheComputersNextPick)
{
    drv::Driver drv;
    drv.load_game();
    drv.idle_limit_ms = 1L << 40;
    drv.run_limit_ms = 3600000;
    pix::two_seats_under_way();
    u1 = 1;
    g1 = 2;   // the computer seat plays
    player();
    pix::puzzle_on_board(1);
    h = 0, x8 = 0, z1 = 0, y1 = 0, y3 = 0, reve = 0;

    auto choose = [&](int entry) {
        int x, y;
        menu_button(x, y);
        drv.in = {x, y, 1, {}};
        drv.release(40);
        drv::click_menu_entry(drv, entry);
        drv::click_menu_entry(drv, drv::MENU_BACK);
        keyboard_press();
    };
    // The computer's pick after a stop, with rand() seeded to give `first`
    // as its first draw: the letter it picked, or '-'.
    auto pick = [&](std::function<bool()> first) {
        std::string before;
        for (const Key &letter_key : keys) before += r[letter_key.flag] == letter_key.flag ? letter_key.letter : '.';
        for (unsigned s = 1;; s++) {
            std::srand(s);
            if (first()) {
                std::srand(s);
                break;
            }
        }
        w2 = hidd[1];
        i = 1;
        mm = hidd[1];
        alfa();
        for (int n = 0; n < 26; n++)
            if (before[n] == '.' && r[keys[n].flag] == keys[n].flag) return keys[n].letter;
        return '-';
    };
    const char fifteenth = keys[key_of_draw(15)].letter;

    choose(drv::MENU_SKILL_LEFT);
    ASSERT_EQ(yhyh1, 1);
    EXPECT_EQ(pick([] { return std::rand() % 27 == 15; }), fifteenth);
    EXPECT_EQ(x8, 0) << "raw luck does not count its draws";

    choose(drv::MENU_SKILL_MIDDLE);
    ASSERT_EQ(yhyh1, 2);
    EXPECT_EQ(pick([] { return std::rand() % 8 == 4; }), 'O');   // smart's fourth of four would name no letter
    EXPECT_EQ(x8, 1);

    choose(drv::MENU_SKILL_RIGHT);
    ASSERT_EQ(yhyh1, 0);
    EXPECT_EQ(pick([] { return std::rand() % 8 == 6; }), 'A');   // so-so would take N with this draw
    EXPECT_EQ(x8, 2);
}
