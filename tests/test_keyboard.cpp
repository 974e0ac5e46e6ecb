// The letter keyboard: its key table against the pictures, the press and
// hover paths, the menu button, the letter pick and its pop animation.
#include <gtest/gtest.h>

#include <vector>

#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"
#include "menu_steps.h"

using namespace game;

namespace {

struct KeyboardTest : ::testing::Test {
    drv::Driver drv;
    void SetUp() override
    {
        drv.load_game();
        t1 = 3;                 // two seats, for the reveal that follows a pick
        pix::game_screen_up();
    }
    void point(int x, int y, int held)
    {
        drv.in.x = x;
        drv.in.y = y;
        drv.in.buttons = held;
    }
    int used_count() const
    {
        int count = 0;
        for (const Key &key : keys) count += r[key.flag] == key.flag;
        return count;
    }
};

const Key &key_named(char letter) { return keys[letter - 'A']; }

}  // namespace

// The pictures are drawn from the key table: each key's region of the hit map
// lies around its seed in its own colour, inside its blank rectangle, and the
// visible key stands where it is blanked.
TEST_F(KeyboardTest, EveryKeyOfTheTableMatchesThePictures)
{
    ASSERT_EQ(pic(KEYBOARD_MAP)->w, pic(KEYBOARD_PIC)->w);
    for (const Key &key : keys) {
        SCOPED_TRACE(std::string(1, key.letter));
        EXPECT_EQ(getpixel(pic(KEYBOARD_MAP), key.seed_x - KEYBOARD_X, key.seed_y - KEYBOARD_Y), hidd[key.hidd]);
        EXPECT_TRUE(key.seed_x >= key.x1 && key.seed_x <= key.x2 && key.seed_y >= key.y1 && key.seed_y <= key.y2);
        // the visible key is not blank before it is used
        EXPECT_GT(pix::not_colour(buffer, key.x1, key.y1, key.x2, key.y2, hidd[43]), 0);
        // the lit key covers the blank rectangle's place (it is drawn opaque over the key)
        BITMAP *hover = pic(key.hover);
        EXPECT_LE(key.hover_x, key.x1 + 1);
        EXPECT_LE(key.hover_y, key.y1 + 2);
        EXPECT_GT(key.hover_x + hover->w, key.x2);
        EXPECT_GT(key.hover_y + hover->h, key.y2);
    }
}

// Clicking every key in turn, each twice: the first press picks exactly that
// key (blank, used, its tile, its pop), the second hits colour 0 and does
// nothing; used keys read 0 in the press path's hit map.
TEST_F(KeyboardTest, EachKeyIsPickedByItsFirstPressOnly)
{
    for (int n = 0; n < 26; n++) {
        const Key &key = keys[n];
        SCOPED_TRACE(std::string(1, key.letter));
        const int pops = drv.count_played(154);
        point(key.seed_x, key.seed_y, 1);
        keyboard_press();
        EXPECT_EQ(r[key.flag], key.flag);
        EXPECT_EQ(used_count(), n + 1);
        EXPECT_EQ(drv.count_played(154), pops + 1);
        EXPECT_EQ(d, key.tile);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(pix::not_colour(buffer, key.x1, key.y1, key.x2, key.y2, hidd[43]), 0);

        keyboard_press();   // the same key again
        EXPECT_EQ(getpixel(bmp, key.seed_x, key.seed_y), 0);
        EXPECT_EQ(used_count(), n + 1);
        EXPECT_EQ(drv.count_played(154), pops + 1);
        EXPECT_EQ(pix::not_colour(buffer, key.x1, key.y1, key.x2, key.y2, hidd[43]), 0);
        // the keys not yet picked still answer in their colours
        for (int later = n + 1; later < 26; later++)
            EXPECT_EQ(getpixel(bmp, keys[later].seed_x, keys[later].seed_y), hidd[keys[later].hidd]);
    }
}

// The pop flies up and to the left from the key: eight frames at the places
// of its row, each shown on the screen for 60 ms and wiped, then 350 ms.
TEST_F(KeyboardTest, PopFramesFlyFromTheKeyOfEachRow)
{
    struct Case {
        char letter;
        int x[8], y[8];
    };
    const Case cases[] = {
        {'E', {172, 167, 162, 149, 138, 139, 137, 133}, {357, 352, 348, 335, 322, 327, 326, 322}},
        {'K', {66, 61, 56, 43, 32, 33, 31, 27}, {386, 382, 378, 365, 352, 357, 356, 352}},
        {'T', {91, 86, 81, 68, 57, 58, 56, 52}, {418, 413, 409, 396, 383, 388, 387, 383}},
    };
    const int frames[8] = {140, 141, 134, 135, 136, 137, 138, 139};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        std::vector<int> seen;       // frames found on the screen at each 60 ms wait
        bool wiped = true;
        drv.on_wait_hook = [&](int ms) {
            if (ms == 60) {
                int f = static_cast<int>(seen.size());
                if (f < 8 && pix::shows(screen, frames[f], c.x[f], c.y[f], true)) seen.push_back(f);
                else seen.push_back(-1);
            }
            if (ms == 350) wiped = pix::differ(screen, buffer, 18, 320, 352, 469) == 0;
        };
        drv.waits.clear();
        const Key &key = key_named(c.letter);
        point(key.seed_x, key.seed_y, 1);
        keyboard_press();
        drv.on_wait_hook = nullptr;
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_TRUE(wiped);
        ASSERT_GE(drv.waits.size(), 9u);
        EXPECT_EQ(std::vector<int>(drv.waits.begin(), drv.waits.begin() + 9),
                  (std::vector<int>{60, 60, 60, 60, 60, 60, 60, 60, 350}));
        EXPECT_EQ(drv.pointer_on, screen);   // shown again after the pop
    }
}

// The hover path: the key or the menu button under the pointer lights up,
// except a used key, which stays blank.
TEST_F(KeyboardTest, HoverLightsFreeKeysAndTheMenuButtonOnly)
{
    const Key &E = key_named('E');
    const Key &Q = key_named('Q');
    struct Case {
        const char *what;
        int x, y;
        bool e_used;
        bool e_lit, q_lit, menu_lit;
    };
    const Case cases[] = {
        {"free E", E.seed_x, E.seed_y, false, true, false, false},
        {"used E", E.seed_x, E.seed_y, true, false, false, false},
        {"free Q", Q.seed_x, Q.seed_y, true, false, true, false},
        {"menu button", 590, 420, false, false, false, true},
        {"nothing", 400, 450, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        r[E.flag] = c.e_used ? E.flag : 0;
        pix::game_screen_up();
        point(c.x, c.y, 0);
        keyboard_hover();
        EXPECT_EQ(pix::shows(buffer, E.hover, E.hover_x, E.hover_y), c.e_lit);
        EXPECT_EQ(pix::shows(buffer, Q.hover, Q.hover_x, Q.hover_y), c.q_lit);
        EXPECT_EQ(pix::shows(buffer, MENU_BUTTON_LIT, MENU_BUTTON_X, MENU_BUTTON_Y, true), c.menu_lit);
        if (c.e_used) {
            EXPECT_EQ(pix::not_colour(buffer, E.x1, E.y1, E.x2, E.y2, hidd[43]), 0);
        }
        if (!c.menu_lit) {
            EXPECT_TRUE(pix::shows(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y));
        }
        EXPECT_EQ(drv.count_played(154), 0);
    }
}

// A press on the menu button opens the menu and picks no key; a press on no
// key and no button picks nothing either.
TEST_F(KeyboardTest, PressesOffTheKeysPickNothing)
{
    struct Case {
        const char *what;
        int x, y;
        int mm_after;
    };
    const Case cases[] = {
        {"menu button", MENU_MAP_X + 20, MENU_MAP_Y + 15, 0},   // the menu forgets the reading when it closes
        {"between keys", 85, 362, 0},
        {"beside the keyboard", 400, 300, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        point(c.x, c.y, 1);
        if (c.x >= MENU_MAP_X) {
            // the menu is open: let go, then back to the game
            drv.release(40);
            drv::click_menu_entry(drv, drv::MENU_BACK);
        }
        keyboard_press();
        EXPECT_EQ(mm, c.mm_after);
        EXPECT_EQ(used_count(), 0);
        EXPECT_EQ(drv.count_played(154), 0);
        EXPECT_TRUE(pix::shows(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y));
    }
}

// Every picker goes through the same sequence: a pick made without the
// keyboard (as a computer seat or the reveal makes it) blanks the same key,
// sets the same state and plays the same pop.
TEST_F(KeyboardTest, ThePickSequenceIsTheSameForEveryPicker)
{
    const Key &Z = key_named('Z');
    s2 = 4;
    i = 1;
    pick_key(25);
    EXPECT_EQ(r[27], 27);
    EXPECT_EQ(mm, hidd[42]);
    EXPECT_EQ(d, 49);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(drv.count_played(154), 1);
    EXPECT_EQ(pix::not_colour(buffer, Z.x1, Z.y1, Z.x2, Z.y2, hidd[43]), 0);
    EXPECT_EQ(popx[1], 254);
    EXPECT_EQ(popy[8], 383);

    // and the keyboard then treats Z as used
    point(Z.seed_x, Z.seed_y, 1);
    keyboard_press();
    EXPECT_EQ(drv.count_played(154), 1);
}

// Escape held: black blanks nothing and the pop is skipped, with no sound
// and no waits.
TEST_F(KeyboardTest, EscapeSkipsTheBlankingAndThePop)
{
    const Key &A = key_named('A');
    r[A.flag] = A.flag;
    drv.in.keys.insert(KEY_ESC);
    black();
    EXPECT_GT(pix::not_colour(buffer, A.x1, A.y1, A.x2, A.y2, hidd[43]), 0);
    boom();
    EXPECT_EQ(drv.count_played(154), 0);
    EXPECT_TRUE(drv.waits.empty());
    drv.in.keys.clear();
    escd = 0;   // as if the program had started again
    black();
    EXPECT_EQ(pix::not_colour(buffer, A.x1, A.y1, A.x2, A.y2, hidd[43]), 0);
}
