// SPDX-License-Identifier: MIT
// The light bar: the lighting of each position, the human spin with its
// lead-in, passes and stop, the arrow, and the stop resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "expected.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"
#include "menu_steps.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button
constexpr int MENU_AT_X = 589, MENU_AT_Y = 423;   // the middle of the menu button's region

struct LightBarTest : ::testing::Test {
    drv::Driver drv;
    std::vector<int> lit;    // the position lit at each pass of the spin

    void SetUp() override
    {
        drv.load_game();
        pix::two_seats_under_way();
        drv.on_wait_hook = [this](int ms) {
            if (ms == 20) lit.push_back(e);
        };
    }
    // Press the stop button in the pass that lights position pos, after
    // passes passes at least.  The condition holds at the pass's poll only:
    // by the pass's own wait one more pass has been counted.
    void stop_on(int pos, int passes = 0)
    {
        drv.when([this, pos, passes] {
                     const int done = static_cast<int>(lit.size());
                     return e == pos && done >= passes && (done - (pos - 2) + 210) % 21 == 0;
                 },
                 [](drv::Input &in) {
                     in.x = STOP_AT_X;
                     in.y = STOP_AT_Y;
                     in.buttons = 1;
                 },
                 "stop on " + std::to_string(pos));
    }
    int played(int asset) const { return drv.count_played(asset); }
    int stopped(int asset) const
    {
        int count = 0;
        for (const drv::SoundEvent &s : drv.sounds) count += s.stop && s.asset == asset;
        return count;
    }
};

}  // namespace

// Lighting position n draws its picture on the unlit bar and sets the value
// and the flags exactly as the designed table of positions says.
TEST_F(LightBarTest, LightingEachPositionSetsItsValueAndFlags)
{
    const int POT = 700, OLD = 4242;
    for (const expected::Position &want : expected::positions) {
        SCOPED_TRACE(want.pos);
        const std::string flags = std::string(" ") + want.flags + " ";
        auto flag = [&](const char *name) { return flags.find(std::string(" ") + name + " ") != std::string::npos ? 1 : 0; };
        k = POT;
        f = OLD;
        p = endwww = reve = doud = grbo = bounc = ban = bonc = 1;
        light_position(want.pos);
        EXPECT_EQ(f, want.value == expected::POT ? POT : want.value == expected::KEPT ? OLD : want.value);
        EXPECT_EQ(p, flag("p"));
        EXPECT_EQ(endwww, flag("endwww"));
        EXPECT_EQ(reve, flag("reve"));
        EXPECT_EQ(doud, flag("doud"));
        EXPECT_EQ(grbo, flag("grbo"));
        EXPECT_EQ(bounc, flag("bounc"));
        EXPECT_EQ(ban, flag("ban"));
        EXPECT_EQ(bonc, flag("bonc"));
        EXPECT_TRUE(pix::shows(buffer, want.picture, want.picture_x, expected::picture_y));
        // the other positions show unlit: the bar picture there
        const expected::Position &other = expected::positions[want.pos % 21];
        EXPECT_FALSE(pix::shows(buffer, other.picture, other.picture_x, expected::picture_y));
    }
}

// A spin: 2.5 s of lead-in with the screen presented, the spin sound looping,
// the first lit position is 2, 21 is followed by 1, one pass per 20 ms; the
// stop on a value puts it into the pot and keeps the turn.
TEST_F(LightBarTest, TheBarRunsFromPositionTwoRoundAndRound)
{
    k = 100;
    stop_on(9, 40);
    lightbar();
    ASSERT_GE(lit.size(), 40u);
    for (size_t n = 0; n < lit.size(); n++) EXPECT_EQ(lit[n], static_cast<int>(n + 1) % 21 + 1) << n;
    EXPECT_EQ(lit.front(), 2);
    ASSERT_GE(drv.waits.size(), 3u);
    EXPECT_EQ(drv.waits[0], 500);
    EXPECT_EQ(drv.waits[1], 2000);
    EXPECT_EQ(drv.waits[2], 20);
    EXPECT_EQ(drv.waits.back(), 400);
    std::vector<drv::SoundEvent> spin = drv.played(71);
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_EQ(spin[0].loop, 1);
    EXPECT_EQ(spin[0].vol, 128);
    EXPECT_EQ(spin[0].freq, 1000);
    EXPECT_EQ(spin[0].t, 2500);
    EXPECT_EQ(stopped(71), 1);
    EXPECT_EQ(played(75), 1);
    EXPECT_EQ(e, 9);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(k, 700);
    EXPECT_TRUE(pix::pot_shows(700));
    EXPECT_EQ(g1, 1);
    EXPECT_EQ(played(155), 0);
    EXPECT_TRUE(pix::shows(buffer, 148, 330, 129, true));   // the arrow under position 9
}

// The button held on the stop button from before the bar starts stops it at
// the first pass, on position 2: 5000 into the pot, the end-of-turn picture,
// and the turn passes with the next seat's clip.
TEST_F(LightBarTest, HoldingStopFromTheStartLosesTheTurnOnPositionTwo)
{
    s1 = s2 = 4;
    drv.in = {STOP_AT_X, STOP_AT_Y, 1, {}};
    bool end_picture = false, end_sound_with_it = false;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 20) lit.push_back(e);
        if (ms == 4000) {
            end_picture = pix::shows(screen, 220, 155, 180, true) && g1 == 1;
            end_sound_with_it = played(155) == 1 && drv.played(155)[0].t == drv.now;
        }
    };
    lightbar();
    EXPECT_TRUE(end_picture);   // shown while the turn is still seat 1's
    EXPECT_TRUE(end_sound_with_it) << "the end-of-turn sound comes as its picture shows";
    EXPECT_EQ(lit.size(), 0u);   // stopped in the first pass, before its wait
    EXPECT_EQ(e, 2);
    EXPECT_EQ(k, 5000);
    EXPECT_EQ(endwww, 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(played(155), 1);
    EXPECT_EQ(played(77), 1);
    const std::vector<int> tail(drv.waits.end() - 3, drv.waits.end());
    EXPECT_EQ(tail, (std::vector<int>{400, 4000, 350}));
}

// The lead-in stands the game screen as it now is on the screen for two
// seconds before the bar runs, with the arrow strip empty: after a stop the
// old arrow has gone, and at the first spin of a puzzle the new board and
// keyboard are up.
TEST_F(LightBarTest, TheLeadInShowsTheScreenAsItNowIsWithoutTheOldArrow)
{
    struct Case {
        const char *what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the spin after a stop", [this] {
             stop_on(9, 1);
             lightbar();
             drv.in = {};
             ASSERT_TRUE(pix::shows(buffer, expected::arrow, 330, expected::arrow_y, true));
             present(buffer);
         }},
        {"the first spin of a puzzle", [] {
             present(buffer);
             draw(buffer, 53, 25, 332);
             draw(buffer, 69, expected::board_x, expected::board_y);
             for (int col = 2; col < 9; col++) draw(buffer, expected::face_down, expected::cell_tile_x(col), 217);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        int differs = -1;
        bool strip_empty = false;
        drv.on_wait_hook = [&](int ms) {
            if (ms != 2000) return;
            differs = pix::differ(screen, buffer, 0, 0, 639, 479);
            strip_empty = pix::shows(screen, 150, 159, 128);
        };
        drv.escape_after(2600);
        lightbar();
        drv.forget_escape();
        escd = 0;
        drv.on_wait_hook = nullptr;
        EXPECT_EQ(differs, 0) << "the screen is not the game screen as it now is";
        EXPECT_TRUE(strip_empty) << "an old arrow is left on the strip";
    }
}

// Pressed, the stop button shows at once on the screen unlit, as pressed,
// whatever the stop then does (some stops put nothing into the pot and
// present nothing before their pause).
TEST_F(LightBarTest, ThePressedStopButtonShowsAtOnce)
{
    for (int pos : {1, 4, 6, 9}) {
        SCOPED_TRACE("position " + std::to_string(pos));
        drv.in = {};
        lit.clear();
        drv.move(STOP_AT_X, STOP_AT_Y, 2600);   // the pointer over the stop button: it lights
        stop_on(pos, 22);
        int lit_before = -1, pressed_shows = -1;
        drv.on_wait_hook = [&](int ms) {
            if (ms == 20 && drv.in.buttons == 0) {
                lit.push_back(e);
                if (drv.in.x == STOP_AT_X) lit_before = pix::shows(screen, 100, 535, 206);
            }
            if (drv.in.buttons == 1 && pressed_shows < 0) pressed_shows = pix::shows(screen, 67, 535, 206);
        };
        lightbar();
        drv.on_wait_hook = nullptr;
        EXPECT_EQ(lit_before, 1) << "the stop button lit under the pointer";
        EXPECT_EQ(pressed_shows, 1) << "the stop button not shown pressed at the first pause after the press";
    }
}

// Where the bar stops decides what happens to the pot (300 before the stop)
// and to the turn.
TEST_F(LightBarTest, TheStopResolutionPaysTheStoppedPosition)
{
    struct Case {
        int pos;
        int pot_before, pot_after;
        bool passes;
    };
    const Case cases[] = {
        {1, 300, 300, false},    // the reveal: nothing into the pot, a free letter found
        {2, 300, 5300, true},    // end of turn
        {3, 300, 600, false},    // double
        {3, 0, 0, false},        // double of an empty pot
        {4, 300, 400, false},   {5, 300, 700, false},   {6, 300, 300, false},   // 6: grab bonus, pot untouched
        {7, 300, 500, false},   {8, 300, 2300, false},  {9, 300, 900, false},   {13, 300, 2300, false},
        {14, 300, 500, false},  {15, 300, 1300, false}, {16, 300, 800, false},  {17, 300, 5300, true},
        {19, 300, 1100, false}, {20, 300, 4300, false}, {21, 300, 400, false},
    };
    pix::puzzle_on_board(1);   // a puzzle for the reveal to find a letter in
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.pos << ", pot " << c.pot_before);
        drv.in = {};
        lit.clear();
        drv.sounds.clear();
        g1 = 1;
        k = c.pot_before;
        stop_on(c.pos, 1);
        lightbar();
        EXPECT_EQ(e, c.pos);
        EXPECT_EQ(k, c.pot_after);
        EXPECT_EQ(g1, c.passes ? 2 : 1);
        EXPECT_EQ(played(155), c.passes ? 1 : 0);
        EXPECT_EQ(played(75), 1);
        EXPECT_EQ(stopped(71), 1);
        if (c.pos != 1 && c.pos != 6) {
            EXPECT_TRUE(pix::pot_shows(c.pot_after));
            EXPECT_TRUE(pix::shows(buffer, 67, 535, 206));
        }
    }
}

// With the button held away from both buttons the bar keeps running and the
// arrow follows the lit position on every pass; with it up, the button under
// the pointer lights.
TEST_F(LightBarTest, TheArrowFollowsWhileTheButtonIsHeldElsewhere)
{
    int followed = 0, passes = 0, stop_lit = 0, menu_lit = 0;
    drv.on_wait_hook = [&](int ms) {
        if (ms != 20) return;
        lit.push_back(e);
        passes++;
        if (drv.in.buttons && pix::shows(buffer, expected::arrow, expected::positions[e - 1].arrow_x, expected::arrow_y, true)) followed++;
        if (!drv.in.buttons && drv.in.x == STOP_AT_X && pix::shows(buffer, 100, 535, 206)) stop_lit++;
        if (!drv.in.buttons && drv.in.x == MENU_AT_X && pix::shows(buffer, 213, 549, 391)) menu_lit++;
    };
    drv.press(400, 300, 2600);               // held over the board from the first passes
    drv.release(500);                         // 25 passes held
    drv.move(STOP_AT_X, STOP_AT_Y, 100);      // 5 passes over the stop button
    drv.move(MENU_AT_X, MENU_AT_Y, 100);      // 5 over the menu button
    drv.press(STOP_AT_X, STOP_AT_Y, 100);
    lightbar();
    EXPECT_GE(followed, 24);
    EXPECT_GE(stop_lit, 4);
    EXPECT_GE(menu_lit, 4);
    EXPECT_GE(passes, 35);
    EXPECT_EQ(played(75), 1);
}

// While the bar runs with the button up, the button under the pointer is
// lit and goes dark again as soon as the pointer leaves it.
TEST_F(LightBarTest, AButtonLitDuringASpinGoesDarkWhenThePointerLeaves)
{
    struct Stage {
        const char *where;
        int x, y;
        bool stop_lit, menu_lit;
    };
    const Stage stages[] = {
        {"over the stop button", STOP_AT_X, STOP_AT_Y, true, false},
        {"over the board", 300, 200, false, false},
        {"over the menu button", MENU_AT_X, MENU_AT_Y, false, true},
        {"over the light bar", 300, 60, false, false},
    };
    std::vector<std::string> wrong;
    const Stage *now = nullptr;
    int presents_here = 0;   // the first frame after a move was drawn before it
    drv.on_present_hook = [&] {
        if (!now || ++presents_here < 2) return;
        if (pix::shows(screen, 100, 535, 206) != now->stop_lit || pix::shows(screen, 67, 535, 206) == now->stop_lit ||
            pix::shows(screen, 213, 549, 391) != now->menu_lit || pix::shows(screen, 212, 549, 391) == now->menu_lit)
            wrong.push_back(now->where);
    };
    long at = 2600;
    for (const Stage &st : stages) {
        drv.after(at, [&now, &presents_here, &st](drv::Input &in) {
            now = &st;
            presents_here = 0;
            in.x = st.x;
            in.y = st.y;
        }, st.where);
        at = 200;
    }
    drv.press(STOP_AT_X, STOP_AT_Y, 200);
    lightbar();
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// The menu button during a spin opens the menu, which stops the spin sound;
// the bar then runs on silently until it is stopped, and the stop is
// resolved as usual.
TEST_F(LightBarTest, TheMenuDuringASpinLeavesTheBarRunning)
{
    drv.press(MENU_AT_X, MENU_AT_Y, 2700);
    drv.release(40);
    drv::click_menu_entry(drv, drv::MENU_BACK);
    stop_on(14, 20);
    k = 0;
    lightbar();
    EXPECT_GE(lit.size(), 20u);
    EXPECT_EQ(e, 14);
    EXPECT_EQ(k, 200);
    EXPECT_EQ(played(71), 1);
    EXPECT_EQ(stopped(71), 2);   // when the menu opened, and at the stop
    EXPECT_EQ(played(75), 1);
}

// Escape during the lead-in or the passes abandons the spin: no stop, no
// money, the pick not armed.
TEST_F(LightBarTest, EscapeAbandonsTheSpinWithoutPaying)
{
    for (long at : {100L, 600L, 3000L}) {
        SCOPED_TRACE(at);
        drv.in = {};
        drv.sounds.clear();
        lit.clear();
        i = 0;
        k = 300;
        const long start = drv.now;
        drv.when([this, start, at] { return drv.now >= start + at; },
                 [](drv::Input &in) { in.keys.insert(KEY_ESC); }, "escape");
        lightbar();
        EXPECT_EQ(k, 300);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(played(75), 0);
        EXPECT_EQ(played(71), at < 2500 ? 0 : 1);
        EXPECT_EQ(drv.waits.back() == 400, false);
        drv.forget_escape();
        escd = 0;   // Escape counts as held to the end of the program: start it again
    }
}

// uparrow puts the arrow on the back buffer under the lit position; the
// end-of-turn and bounce-bandit positions also show on the screen at once.
TEST_F(LightBarTest, TheArrowMarksThePositionAndSomePositionsShowAtOnce)
{
    struct Case {
        int pos;
        bool bar_on_screen, arrow_on_screen;
    };
    const Case cases[] = {{2, true, false},   {17, true, false}, {10, true, true}, {11, true, true},
                          {12, true, true},   {5, false, false}, {1, false, false}, {21, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos);
        clear_bitmap(screen);
        e = c.pos;
        uparrow();
        const expected::Position &want = expected::positions[c.pos - 1];
        EXPECT_TRUE(pix::shows(buffer, expected::arrow, want.arrow_x, expected::arrow_y, true));
        EXPECT_EQ(pix::shows(screen, want.picture, want.picture_x, expected::picture_y), c.bar_on_screen);
        EXPECT_EQ(pix::shows(screen, expected::arrow, want.arrow_x, expected::arrow_y, true), c.arrow_on_screen);
        // one arrow only: the strip is drawn fresh under it
        const expected::Position &other = expected::positions[c.pos == 1 ? 4 : 0];
        EXPECT_FALSE(pix::shows(buffer, expected::arrow, other.arrow_x, expected::arrow_y, true));
    }
    // while a computer seat plays the pointer stays hidden
    w2 = hidd[1];
    hide_pointer();
    e = 10;
    uparrow();
    EXPECT_EQ(drv.pointer_on, nullptr);
    w2 = 0;
    uparrow();
    EXPECT_EQ(drv.pointer_on, screen);
}

// The first spin of a game fades the palette in during its lead-in; in mode
// 2 a human seat gets the automatic stop button and no human spin.
TEST_F(LightBarTest, LeadInFadesInAndModeTwoHandsOver)
{
    fad = 1;
    stop_on(4, 1);
    lightbar();
    EXPECT_EQ(drv.fade_ins, 1);
    EXPECT_EQ(fad, 2);

    drv.waits.clear();
    drv.sounds.clear();
    mod = 2;
    lit.clear();
    drv.in = {STOP_AT_X, STOP_AT_Y, 1, {}};   // a press on the stop button does nothing in mode 2
    std::srand(5);   // a stop on a money position
    lightbar();
    EXPECT_TRUE(pix::shows(buffer, 189, 535, 206));
    EXPECT_TRUE(pix::shows(screen, 189, 535, 206));
    EXPECT_EQ(played(71), 1);
    ASSERT_GE(drv.waits.size(), 2u);
    EXPECT_EQ(drv.waits[0], 500);
    EXPECT_EQ(drv.waits[1], 2000);
    EXPECT_EQ(static_cast<int>(lit.size()), e2);   // one pass per advance, the stop after the last
    EXPECT_EQ(e, e2 % 21 + 1);
    EXPECT_EQ(i, 1);
}
