// SPDX-License-Identifier: MIT
// A solved puzzle: the check, the solved screen's twinkle and its clicks, and
// the menu-button poll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "headless.h"
#include "pictures.h"
#include "menu_steps.h"
#include "quorv.h"
#include "tables.h"

using namespace game;

namespace {

struct Star {
    int x, y;
};
// The twinkle frames, tit = 1..5.
const std::vector<std::vector<Star>> frames = {
    {},
    {{97, 357}, {258, 391}, {95, 428}, {227, 425}},
    {{219, 356}, {289, 385}, {129, 392}, {172, 429}, {260, 430}},
    {{156, 358}, {275, 355}, {196, 390}, {77, 388}, {211, 417}},
    {{123, 366}, {292, 400}, {238, 389}, {105, 386}, {142, 426}},
    {{173, 357}, {241, 356}, {218, 387}, {163, 389}, {118, 420}, {191, 427}, {258, 415}},
};

// The twinkle frame the back buffer shows: the one frame all of whose stars
// are there and no star of any other frame that is not also its own; 0 when
// none or several do.
int frame_shown(BITMAP *b)
{
    int found = 0;
    for (int f = 1; f <= 5; f++) {
        bool all = true;
        for (const Star &s : frames[f]) all = all && pix::shows(b, 158, s.x, s.y, true);
        if (!all) continue;
        if (found) return 0;
        found = f;
    }
    return found;
}

// A point of the menu button (colour hidd2 in its hit map).
Star menu_button_point()
{
    BITMAP *map = pic(MENU_MAP);
    for (int y = map->h / 2; y < map->h; y++)
        for (int x = map->w / 2; x < map->w; x++)
            if (getpixel(map, x, y) == hidd[2]) return {MENU_MAP_X + x, MENU_MAP_Y + y};
    return {-1, -1};
}

class Solved : public ::testing::Test {
protected:
    drv::Driver drv;
    void SetUp() override
    {
        drv.load_game();
        draw(buffer, 1, 0, 0);
        draw(buffer, 69, BOARD_X, BOARD_Y);
        for (int j = 0; j < 33; j++)
            if (j % 3) draw(buffer, 24 + j % 26, cell_tile_x(j), cell_tile_y(j));
        draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
        draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
        clear_to_color(bmp, 0);
    }
};

}  // namespace

TEST_F(Solved, CheckWaitsForTheLastLetter)
{
    h = 11;
    o = 12;
    check();
    EXPECT_EQ(o, 12);
    EXPECT_EQ(h, 11);
    EXPECT_TRUE(drv.waits.empty());
    EXPECT_TRUE(drv.sounds.empty());
}

TEST_F(Solved, SolvedSoundAfterEightHundredMsThenTheScreenUntilAClick)
{
    h = 12;
    o = 12;
    BITMAP *board_before = create_bitmap(BOARD_W, BOARD_H);
    blit(buffer, board_before, BOARD_X, BOARD_Y, 0, 0, BOARD_W, BOARD_H);
    drv.on_present([](drv::Input &) {}, "first frame");
    drv.on_present([](drv::Input &) {}, "second frame");
    drv.on_present([](drv::Input &) {}, "third frame");
    drv.click_on_present(300, 200, 150);   // on the board
    drv.on_present_hook = [&] {
        if (drv.presents == 3) pix::shot(screen, "solved");
    };
    check();
    EXPECT_EQ(o, 1);
    EXPECT_EQ(h, 0);
    ASSERT_FALSE(drv.waits.empty());
    EXPECT_EQ(drv.waits.front(), 800);
    ASSERT_EQ(drv.count_played(219), 1);
    EXPECT_EQ(drv.played(219)[0].t, 800);
    ASSERT_EQ(drv.count_played(157), 1) << "the click ends the screen";
    EXPECT_GE(drv.presents, 4);
    for (size_t w = 1; w < drv.waits.size(); w++) EXPECT_EQ(drv.waits[w], 100);
    EXPECT_TRUE(pix::shows(buffer, 54, 164, 20)) << "the light bar unlit";
    EXPECT_TRUE(pix::shows(buffer, 150, 159, 128)) << "its strip empty";
    int board_changed = 0;
    for (int y = 0; y < BOARD_H; y++)
        for (int x = 0; x < BOARD_W; x++)
            if (getpixel(buffer, BOARD_X + x, BOARD_Y + y) != getpixel(board_before, x, y)) board_changed++;
    EXPECT_EQ(board_changed, 0) << "the revealed board is left as it is";
    destroy_bitmap(board_before);
}

// Where a press ends the solved screen.
TEST(SolvedScreen, ClicksAnywhereButTheMenuButtonEndIt)
{
    Star menu;
    {
        drv::Driver look;
        look.load_game();
        menu = menu_button_point();
    }
    ASSERT_GE(menu.x, 0);
    struct Case {
        const char *where;
        int x, y;
        bool ends;
    };
    const Case cases[] = {
        {"the board", 300, 200, true},          {"the last board cell", 490, 270, true},
        {"the keyboard area", 100, 400, true},  {"the light bar", 300, 60, true},
        {"a screen corner", 639, 479, true},    {"the menu button", menu.x, menu.y, false},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.where);
        drv::Driver run;
        run.load_game();
        draw(buffer, 1, 0, 0);
        clear_to_color(bmp, 0);
        run.click_on_present(cs.x, cs.y, 500);
        if (!cs.ends) {
            drv::click_menu_entry(run, drv::MENU_BACK);   // the menu opens: back to the solved screen
            run.click_after(800, 300, 200);               // then, after its black moment, a click on the board
        }
        solv();
        ASSERT_EQ(run.count_played(157), 1);
        long end = run.played(157)[0].t;
        if (cs.ends) {
            EXPECT_LT(end, 300) << "ended by the first press";
        } else {
            EXPECT_GE(end, 500 + 300) << "the press on the menu button did not end it";
        }
    }
}

// The first frame of the solved screen: the light bar unlit, its strip
// empty and the solved panel over the keyboard (with the first stars when
// the button is up), also when the button is still held on the menu button
// as the screen comes up.
TEST(SolvedScreen, TheFirstFrameShowsTheSolvedPanel)
{
    Star menu;
    {
        drv::Driver look;
        look.load_game();
        menu = menu_button_point();
    }
    struct Case {
        const char *what;
        int x, y, buttons;
        bool stars;
    };
    const Case cases[] = {
        {"button up", 300, 200, 0, true},
        {"button held on the menu button", menu.x, menu.y, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv::Driver run;
        run.load_game();
        pix::game_screen_up();
        draw(buffer, 3, 165, 21);    // a lit light bar and an arrow, as a stop leaves them
        draw_masked(buffer, 148, 161, 129);
        clear_to_color(bmp, 0);
        tit = 0;
        run.in = {c.x, c.y, c.buttons, {}};
        BITMAP *first = nullptr;
        run.on_present_hook = [&] {
            if (!first) first = pix::copy_of(screen);
        };
        run.after(150, [](drv::Input &in) { in.buttons = 0; });
        if (c.buttons) drv::click_menu_entry(run, drv::MENU_BACK);   // the press opened the menu
        run.click_after(c.buttons ? 800 : 150, 300, 200);              // past the menu's black pause
        solv();
        ASSERT_NE(first, nullptr);
        BITMAP *want = pix::copy_of(first);
        draw(want, 54, 164, 20);
        draw(want, 150, 159, 128);
        draw(want, 151, 25, 332);
        if (c.stars)
            for (const Star &st : frames[1]) draw_masked(want, 158, st.x, st.y);
        EXPECT_EQ(pix::differ(want, first, 0, 0, 639, 479), 0);
        destroy_bitmap(want);
        destroy_bitmap(first);
    }
}

TEST(SolvedScreen, TwinkleGoesOnFromTheLastFrameShown)
{
    struct Case {
        int tit_before;
        std::vector<int> frames;
    };
    const Case cases[] = {{0, {1, 2, 3, 4, 5, 1, 2}}, {3, {4, 5, 1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5, 1, 2}}};
    for (const Case &cs : cases) {
        SCOPED_TRACE("tit " + std::to_string(cs.tit_before));
        drv::Driver run;
        run.load_game();
        draw(buffer, 1, 0, 0);
        tit = cs.tit_before;
        std::vector<int> seen;
        run.on_present_hook = [&] { seen.push_back(frame_shown(screen)); };
        for (size_t f = 1; f < cs.frames.size(); f++) run.on_present([](drv::Input &) {});
        run.click_on_present(300, 200, 150);
        solv();
        EXPECT_EQ(seen, cs.frames);
        EXPECT_EQ(tit, cs.frames.back());
    }
}

TEST_F(Solved, MenuButtonLightsUnderThePointer)
{
    const Star menu = menu_button_point();
    struct Case {
        const char *where;
        int x, y;
        int button;
    };
    const Case cases[] = {{"over the menu button", menu.x, menu.y, MENU_BUTTON_LIT},
                          {"elsewhere", 300, 60, MENU_BUTTON}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.where);
        drv.in.x = cs.x;
        drv.in.y = cs.y;
        drv.in.buttons = 0;
        clear_to_color(buffer, 0);
        light2();
        EXPECT_TRUE(pix::shows(buffer, cs.button, MENU_BUTTON_X, MENU_BUTTON_Y));
    }
}

TEST(SolvedScreen, EscapeOrF1DuringTheWait)
{
    struct Case {
        int key;
        bool ends;
    };
    for (const Case &cs : {Case{KEY_ESC, true}, Case{KEY_F1, false}}) {
        SCOPED_TRACE(cs.key);
        drv::Driver run;
        run.load_game();
        draw(buffer, 1, 0, 0);
        nov = 0;
        run.key_down_after(350, cs.key);
        if (!cs.ends) run.click_after(300, 300, 200);
        solv();
        EXPECT_EQ(run.count_played(157), cs.ends ? 0 : 1);
        if (cs.ends) EXPECT_LT(run.now, 600);
        else EXPECT_EQ(nov, 1);
    }
}
