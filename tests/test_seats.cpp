// SPDX-License-Identifier: MIT
// The seats: passing the turn, the announcer clips, the seat column with
// its current seat and arrow, the computer markers, the end-of-turn picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"

using namespace game;

namespace {

struct SeatsTest : ::testing::Test {
    drv::Driver drv;
    void SetUp() override
    {
        drv.load_game();
        pix::game_screen_up();
    }
    // The clips played since the start, in order.
    std::vector<int> clips() const
    {
        std::vector<int> out;
        for (const drv::SoundEvent &s : drv.played())
            if (s.asset >= 76 && s.asset <= 87) out.push_back(s.asset);
        return out;
    }
};

}  // namespace

// Who has the turn after player(), and which clip announces it; a second
// call in the same turn neither moves the turn nor plays again.
TEST_F(SeatsTest, TheTurnPassesOnAMissOrAnEndOfTurnOnly)
{
    struct Case {
        const char *what;
        int t1, g1, g2, p, s1, s2, nov;
        int want_g1;
        std::vector<int> want_clips;
    };
    const Case cases[] = {
        {"four seats, seat 4 misses", 5, 4, 1, 0, 1, 1, 0, 1, {76}},
        {"four seats, seat 2 finds a letter", 5, 2, 0, 0, 2, 1, 0, 2, {83}},
        {"six seats, seat 6 finds a letter", 7, 6, 0, 0, 2, 1, 0, 6, {87}},
        {"three seats, end-of-turn stop at seat 3", 4, 3, 0, 1, 1, 1, 0, 1, {76}},
        {"six seats, end-of-turn stop at seat 1", 7, 1, 0, 1, 1, 1, 0, 2, {77}},
        {"two seats, seat 2 misses", 3, 2, 1, 0, 1, 1, 0, 1, {76}},
        {"five seats, seat 2 misses", 6, 2, 1, 0, 1, 1, 0, 3, {78}},
        {"the game begins", 3, 1, 0, 0, 1, 0, 0, 1, {76}},
        {"voices off, seat 4 misses", 5, 4, 1, 0, 1, 1, 1, 1, {}},
        {"voices off, seat 2 finds a letter", 5, 2, 0, 0, 2, 1, 1, 2, {}},
        {"voices off, end-of-turn stop", 4, 3, 0, 1, 1, 1, 1, 1, {}},
        {"nothing to announce", 5, 4, 1, 0, 1, 4, 0, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv.sounds.clear();
        t1 = c.t1;
        g1 = c.g1;
        g2 = c.g2;
        p = c.p;
        s1 = c.s1;
        s2 = c.s2;
        nov = c.nov;
        player();
        EXPECT_EQ(g1, c.want_g1);
        EXPECT_EQ(w1, c.want_g1);
        EXPECT_EQ(g2, 0);
        EXPECT_EQ(p, 0);
        EXPECT_EQ(clips(), c.want_clips);
        if (!c.want_clips.empty()) {
            EXPECT_EQ(s1, 4);
            EXPECT_EQ(s2, 4);
        }
        if (c.nov == 1) {
            EXPECT_EQ(s1, c.s1);   // the selectors stay armed while the voices are off
            EXPECT_EQ(s2, c.s2);
        }
        player();
        EXPECT_EQ(g1, c.want_g1);
        EXPECT_EQ(clips(), c.want_clips);
    }
}

// The seat column: six panels, the current one lit, the arrow beside it and
// nowhere else, whichever seat had it before.
TEST_F(SeatsTest, TheCurrentSeatIsLitAndPointedAt)
{
    t1 = 7;
    s1 = s2 = 4;
    for (int seat = 1; seat <= 6; seat++) {
        SCOPED_TRACE(seat);
        g1 = seat;
        player();
        for (int other = 1; other <= 6; other++) {
            const int y = 19 + 50 * (other - 1);
            EXPECT_TRUE(pix::shows(buffer, other == seat ? 60 + other : 54 + other, 26, y));
            EXPECT_EQ(pix::shows(buffer, 147, 134, 14 + 50 * (other - 1), true), other == seat);
        }
    }
}

// The computer plays the last u1 seats; its markers carry hidd1 at the point
// the turn loop reads, and no other seat's point has it.
TEST_F(SeatsTest, ComputerMarkersStandOnTheLastSeats)
{
    struct Case {
        int t1, u1;
        std::vector<int> flagged;
    };
    const Case cases[] = {
        {3, 1, {2}},          {4, 1, {3}},          {4, 2, {2, 3}},          {5, 3, {2, 3, 4}},
        {6, 2, {4, 5}},       {6, 4, {2, 3, 4, 5}}, {7, 3, {4, 5, 6}},       {7, 5, {2, 3, 4, 5, 6}},
        {7, 0, {}},           {2, 1, {2}},          {9, 1, {2}},             {7, 1, {6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "t1 " << c.t1 << " u1 " << c.u1);
        for (int seat = 1; seat <= 6; seat++) v[seat] = 0;
        pix::game_screen_up();
        t1 = c.t1;
        u1 = c.u1;
        g1 = 1;
        s1 = s2 = 4;
        player();
        for (int seat = 1; seat <= 6; seat++) {
            bool want = std::find(c.flagged.begin(), c.flagged.end(), seat) != c.flagged.end();
            EXPECT_EQ(v[seat], want ? 1 : 0) << "seat " << seat;
            EXPECT_EQ(getpixel(buffer, 9, marker_point_y(seat)) == hidd[1], want) << "seat " << seat;
        }
    }
}

// Six seats with three computers: the markers stand at y 166, 216 and 266.
TEST_F(SeatsTest, SixSeatsWithThreeComputersShowThreeMarkers)
{
    t1 = 7;
    u1 = 3;
    s1 = s2 = 4;
    player();
    for (int y : {166, 216, 266}) EXPECT_TRUE(pix::shows(buffer, 106, 6, y, true)) << y;
    for (int y : {16, 66, 116}) EXPECT_FALSE(pix::shows(buffer, 106, 6, y, true)) << y;
}

// Redrawing the seats leaves the amounts in the bank boxes readable.
TEST_F(SeatsTest, TheSeatRedrawKeepsTheBanks)
{
    t1 = 7;
    leng = 999999999;
    for (int seat = 1; seat <= 6; seat++) {
        g1 = seat;
        k = 1000 * seat;
        dollars();
    }
    g1 = 3;
    s1 = s2 = 4;
    player();
    for (int seat = 1; seat <= 6; seat++) EXPECT_TRUE(pix::bank_shows(seat, 1000 * seat)) << seat;
}

// The end-of-turn picture stands over the board, on the screen and the back
// buffer, for four seconds; then the board is back as it was.
TEST_F(SeatsTest, TheEndOfTurnPictureShowsForFourSeconds)
{
    draw(buffer, 69, BOARD_X, BOARD_Y);
    draw(buffer, 50, cell_tile_x(3), cell_tile_y(3));
    BITMAP *board = create_bitmap(640, 480);
    blit(buffer, board, 0, 0, 0, 0, 640, 480);
    bool on_screen = false, on_buffer = false;
    drv.on_wait_hook = [&](int ms) {
        if (ms != 4000) return;
        on_screen = pix::shows(screen, 220, BOARD_X, BOARD_Y, true);
        on_buffer = pix::shows(buffer, 220, BOARD_X, BOARD_Y, true);
    };
    endtrn();
    EXPECT_TRUE(on_screen);
    EXPECT_TRUE(on_buffer);
    EXPECT_EQ(drv.waits, std::vector<int>{4000});
    EXPECT_EQ(pix::differ(board, buffer, BOARD_X, BOARD_Y, BOARD_X + BOARD_W - 1, BOARD_Y + BOARD_H - 1), 0);
    EXPECT_EQ(pix::differ(board, screen, BOARD_X, BOARD_Y, BOARD_X + BOARD_W - 1, BOARD_Y + BOARD_H - 1), 0);
    destroy_bitmap(board);
}

// Picks through the whole reveal: a letter on the board keeps the turn with
// the seat's keep-turn clip, one that is not passes it with the next seat's
// turn clip; the turn loop's own redraw of the seats afterwards plays nothing.
TEST_F(SeatsTest, APickKeepsOrPassesTheTurn)
{
    rectfill(bmp, 0, 0, 500, 100, 0);
    textout_ex(bmp, fnt(51), "  RAZZLE     DAZZLE", 5, 5, -1, -1);
    num3();
    num4();
    t1 = 5;
    g1 = 4;
    leng = 999999999;
    struct Case {
        char letter;
        int want_g1;
        std::vector<int> want_clips;
    };
    const Case cases[] = {
        {'Z', 4, {85}},   // found: seat 4 keeps the turn
        {'Q', 1, {76}},   // not there: seat 4 of four passes to seat 1
        {'A', 1, {82}},
        {'T', 2, {77}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        drv.sounds.clear();
        const Key &letter_key = keys[c.letter - 'A'];
        drv.in = {letter_key.seed_x, letter_key.seed_y, 1, {}};
        i = 1;   // the seat's spin has stopped: its pick is due
        keyboard_press();
        EXPECT_EQ(g1, c.want_g1);
        player();   // the turn loop draws the seats again
        EXPECT_EQ(g1, c.want_g1);
        EXPECT_EQ(clips(), c.want_clips);
    }
}
