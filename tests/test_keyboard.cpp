// SPDX-License-Identifier: MIT
// The letter keyboard: its key table against the pictures, the press and
// hover paths, the menu button, the letter pick and its pop animation.
#include <gtest/gtest.h>

#include <vector>

#include "expected.h"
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
    // The pointer of a human seat whose spin has stopped: its pick is due.
    void point(int x, int y, int held)
    {
        i = 1;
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
        const Key &letter_key = keys[n];
        SCOPED_TRACE(std::string(1, letter_key.letter));
        const int pops = drv.count_played(154);
        point(letter_key.seed_x, letter_key.seed_y, 1);
        keyboard_press();
        EXPECT_EQ(r[letter_key.flag], letter_key.flag);
        EXPECT_EQ(used_count(), n + 1);
        EXPECT_EQ(drv.count_played(154), pops + 1);
        EXPECT_EQ(d, letter_key.tile);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(pix::not_colour(buffer, letter_key.x1, letter_key.y1, letter_key.x2, letter_key.y2, hidd[43]), 0);

        keyboard_press();   // the same key again
        EXPECT_EQ(getpixel(bmp, letter_key.seed_x, letter_key.seed_y), 0);
        EXPECT_EQ(used_count(), n + 1);
        EXPECT_EQ(drv.count_played(154), pops + 1);
        EXPECT_EQ(pix::not_colour(buffer, letter_key.x1, letter_key.y1, letter_key.x2, letter_key.y2, hidd[43]), 0);
        // the keys not yet picked still answer in their colours
        for (int later = n + 1; later < 26; later++)
            EXPECT_EQ(getpixel(bmp, keys[later].seed_x, keys[later].seed_y), hidd[keys[later].hidd]);
    }
}

// The pop of every key, as the player sees it: the key shows blank at once,
// then eight frames fly up and to the left from it, each alone on the
// screen for 60 ms at its place and wiped, then 350 ms of the keyboard as it
// now is; the pointer keeps out of the way while the pop flies.
TEST_F(KeyboardTest, ThePopOfEveryKeyFliesFromItsPlace)
{
    for (const expected::Key &k : expected::keys) {
        SCOPED_TRACE(std::string(1, k.letter));
        pix::game_screen_up();
        for (int flag = 1; flag <= 27; flag++) r[flag] = 0;
        // the pointer over the key: it is lit on the screen when the button goes down
        point(k.seed_x, k.seed_y, 0);
        keyboard_hover();
        present(buffer);
        drv.waits.clear();
        int frame = 0, wrong_frames = 0, pointer_seen = 0;
        long wiped_differs = -1;
        drv.on_wait_hook = [&](int ms) {
            const bool pop_wait = ms == expected::pop_frame_ms || ms == expected::pop_after_ms;
            if (pop_wait && frame <= 8 && drv.pointer_visible()) pointer_seen++;
            if (ms == expected::pop_frame_ms && frame < 8) {
                // the screen is the back buffer with this frame, and only it, drawn over it
                BITMAP *want = pix::copy_of(buffer);
                draw_masked(want, expected::pop_frame[frame], k.pop_x + expected::pop_dx[frame],
                            expected::pop_y[k.row - 1][frame]);
                if (pix::differ(want, screen, 0, 0, 639, 479) != 0) wrong_frames++;
                destroy_bitmap(want);
                frame++;
            }
            if (ms == expected::pop_after_ms && frame == 8) wiped_differs = pix::differ(screen, buffer, 0, 0, 639, 479);
        };
        point(k.seed_x, k.seed_y, 1);
        keyboard_press();
        drv.on_wait_hook = nullptr;
        EXPECT_EQ(frame, 8);
        EXPECT_EQ(wrong_frames, 0);
        EXPECT_EQ(wiped_differs, 0);
        EXPECT_EQ(pointer_seen, 0) << "the pointer shows while the pop flies";
        ASSERT_GE(drv.waits.size(), 9u);
        EXPECT_EQ(std::vector<int>(drv.waits.begin(), drv.waits.begin() + 9),
                  (std::vector<int>{60, 60, 60, 60, 60, 60, 60, 60, 350}));
        ASSERT_GE(drv.count_played(expected::pop_sound), 1);
        EXPECT_EQ(drv.played(expected::pop_sound).back().t, drv.now - drv.total_wait())
            << "the pop sound comes with the first frame";
        EXPECT_EQ(pix::not_colour(screen, k.x1, k.y1, k.x2, k.y2, hidd[43]), 0) << "the key shows blank";
    }
}

// Whoever picks, the pop ends with the pointer back on the screen; the
// reveal that follows hides it again for a computer seat.
TEST_F(KeyboardTest, ThePopEndsWithThePointerShown)
{
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer seat" : "human seat");
        w2 = computer ? hidd[1] : 0;
        hide_pointer();
        for (int f = 1; f <= 8; f++) {
            popx[f] = expected::keys[0].pop_x + expected::pop_dx[f - 1];
            popy[f] = expected::pop_y[0][f - 1];
        }
        bool seen_during = false;
        drv.on_wait_hook = [&](int) { seen_during = seen_during || drv.pointer_visible(); };
        boom();
        drv.on_wait_hook = nullptr;
        EXPECT_FALSE(seen_during);
        EXPECT_TRUE(drv.pointer_visible());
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
// key and no button picks nothing either.  The menu button, lit while the
// pointer rested on it, shows pressed (unlit) in the frame of the press.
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
        point(MENU_MAP_X + 20, MENU_MAP_Y + 15, 0);
        keyboard_hover();
        ASSERT_TRUE(pix::shows(buffer, MENU_BUTTON_LIT, 549, 391, true));
        point(c.x, c.y, 1);
        if (c.x >= MENU_MAP_X) {
            // the menu is open: let go, then back to the game
            drv.release(40);
            drv::click_menu_entry(drv, drv::MENU_BACK);
        }
        keyboard_press();
        EXPECT_TRUE(pix::shows(buffer, MENU_BUTTON, 549, 391));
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
    // Z is not on the (empty) board: a miss, and the turn passes to seat 2
    // with its call, as after a click
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(drv.count_played(77), 1);

    // and the keyboard then treats Z as used
    point(Z.seed_x, Z.seed_y, 1);
    keyboard_press();
    EXPECT_EQ(drv.count_played(154), 1);
}

// Escape pressed while the pop flies: the pop runs to its end, then the
// reveal returns at once: no tile turns, no sound of a hit or a miss, no
// money moves and the turn stays where it was.
TEST_F(KeyboardTest, EscapeDuringThePopLetsItFinishAndRevealsNothing)
{
    rectfill(bmp, 0, 0, 500, 100, 0);
    textout_ex(bmp, fnt(51), "  RAZZLE     DAZZLE", 5, 5, -1, -1);
    num3();
    num4();
    present(buffer);
    g1 = 1;
    k = 500;
    BITMAP *board_before = pix::copy_of(buffer);
    const expected::Key &Z = designed('Z');
    point(Z.seed_x, Z.seed_y, 1);
    drv.escape_after(2 * expected::pop_frame_ms + 10);   // during the third frame
    keyboard_press();
    EXPECT_EQ(drv.waits, (std::vector<int>{60, 60, 60, 60, 60, 60, 60, 60, 350})) << "the pop finishes";
    EXPECT_EQ(drv.count_played(expected::pop_sound), 1);
    for (int sound : {156, 73, 72}) EXPECT_EQ(drv.count_played(sound), 0) << "sound " << sound;
    EXPECT_EQ(h, 0);
    EXPECT_EQ(pix::differ(board_before, buffer, expected::board_x, expected::board_y,
                          expected::board_x + expected::board_w - 1, expected::board_y + expected::board_h - 1),
              0)
        << "a tile turned";
    EXPECT_EQ(k, 500);
    EXPECT_EQ(j[1], 0);
    EXPECT_EQ(g1, 1);
    destroy_bitmap(board_before);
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
