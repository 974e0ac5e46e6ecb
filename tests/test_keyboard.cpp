// The letter keyboard: its key table against the pictures, the press and
// hover paths, the menu button, the letter pick and its pop animation.
#include <gtest/gtest.h>

#include <vector>

#include "expected.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"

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
const expected::Key &designed(char letter) { return expected::keys[letter - 'A']; }

// Pixels of the keyboard area of the screen that differ from the keyboard
// as it should look: every key unlit but `lit` (0 for none), the keys in
// `used` blank.
int keyboard_differs(char lit, const std::string &used)
{
    BITMAP *want = create_bitmap(640, 480);
    clear_to_color(want, 0);
    draw(want, 53, 25, 332);
    if (lit) draw(want, designed(lit).hover, designed(lit).hover_x, designed(lit).hover_y);
    for (char u : used) rectfill(want, designed(u).x1, designed(u).y1, designed(u).x2, designed(u).y2, hidd[43]);
    const int bad = pix::differ(want, screen, 25, 332, 25 + pic(53)->w - 1, 332 + pic(53)->h - 1);
    destroy_bitmap(want);
    return bad;
}

}  // namespace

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

// Pass after pass with the pointer moving over the keyboard: only the key
// under the pointer is lit, a key lit before goes dark as soon as the
// pointer leaves it, a used key never lights, and so with the menu button.
TEST_F(KeyboardTest, OnlyTheKeyUnderThePointerIsLitPassAfterPass)
{
    r[designed('Q').flag] = designed('Q').flag;
    struct Pass {
        const char *where;
        int x, y;
        char lit;
        bool menu_lit;
    };
    const Pass passes[] = {
        {"over E", designed('E').seed_x, designed('E').seed_y, 'E', false},
        {"over K", designed('K').seed_x, designed('K').seed_y, 'K', false},
        {"between keys", 85, 362, 0, false},
        {"over the used Q", designed('Q').seed_x, designed('Q').seed_y, 0, false},
        {"over Z", designed('Z').seed_x, designed('Z').seed_y, 'Z', false},
        {"over the menu button", 590, 420, 0, true},
        {"beside the keyboard", 400, 300, 0, false},
        {"over A", designed('A').seed_x, designed('A').seed_y, 'A', false},
    };
    for (const Pass &pass : passes) {
        SCOPED_TRACE(pass.where);
        point(pass.x, pass.y, 0);
        keyboard_hover();
        present(buffer);
        EXPECT_EQ(keyboard_differs(pass.lit, "Q"), 0);
        EXPECT_EQ(pix::shows(screen, MENU_BUTTON_LIT, 549, 391, true), pass.menu_lit);
        if (!pass.menu_lit) EXPECT_TRUE(pix::shows(screen, MENU_BUTTON, 549, 391));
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
