// SPDX-License-Identifier: MIT
// The board: cells read from the puzzle text, face-down tiles, the reveal of
// a pick with its sparkles, the miss mark, and the snapshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"

using namespace game;

namespace {

// Pixels of the board area where two bitmaps differ.
int board_differs(BITMAP *a, BITMAP *b)
{
    int count = 0;
    for (int y = BOARD_Y; y < BOARD_Y + BOARD_H; y++)
        for (int x = BOARD_X; x < BOARD_X + BOARD_W; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) count++;
    return count;
}

// Pixels outside the board area where two bitmaps differ.
int outside_board_differs(BITMAP *a, BITMAP *b)
{
    int count = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            bool board = x >= BOARD_X && x < BOARD_X + BOARD_W && y >= BOARD_Y && y < BOARD_Y + BOARD_H;
            if (!board && getpixel(a, x, y) != getpixel(b, x, y)) count++;
        }
    return count;
}

int key_colour(char letter) { return hidd[17 + (letter - 'A')]; }
int tile_of(char letter) { return 24 + (letter - 'A'); }

// The game screen with a puzzle on the board, as the puzzle loop leaves it.
class Board : public ::testing::Test {
protected:
    drv::Driver drv;
    drv::GameDir gd;

    void SetUp() override
    {
        drv.load_game();
        bufff = gd.state();
        // two human seats, seat 1 to play, a target no pick can reach
        t1 = 3;
        g1 = 1;
        leng = 999999999;
        draw(buffer, 1, 0, 0);
        draw(buffer, 67, 535, 206);
        draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
    }

    void start_puzzle(int slot)
    {
        BITMAP *b = create_bitmap_ex(8, 42, 32);
        clear_to_color(b, 18);
        putpixel(b, slot, 1, hidd[3]);
        packfile_password(nullptr);
        save_bmp(gd.state().c_str(), b, static_cast<RGB *>(datafile[0].dat));
        destroy_bitmap(b);
        num2();
        ASSERT_EQ(n, slot);
        num3();
        num4();
        present(buffer);
        drv.waits.clear();
        drv.sounds.clear();
        h = 0;
    }

    // Sparkle frames seen at each 90 ms wait: the cell (board order) that
    // shows frame number `seen % 5`, or -1 when no cell or several do; and
    // the frames after a cell's first at which the board on the screen was
    // anything but the revealed board with that one frame over it (the first
    // frame still stands on the tile as it was).
    std::vector<int> sparkles;
    int sparkle_frames_wrong = 0;
    void watch_sparkles()
    {
        sparkle_frames_wrong = 0;
        drv.on_wait_hook = [this](int ms) {
            if (ms != 90) return;
            int frame = static_cast<int>(sparkles.size()) % 5;
            if (frame > 0) {
                BITMAP *want = pix::copy_of(buffer);
                draw_masked(want, 142 + frame, sx, sy);
                if (board_differs(want, screen) != 0) sparkle_frames_wrong++;
                destroy_bitmap(want);
            }
            int at = -1, cells = 0;
            for (int j = 0; j < 33; j++)
                if (pix::shows(screen, 142 + frame, cell_tile_x(j), cell_tile_y(j), true)) {
                    at = j;
                    cells++;
                }
            sparkles.push_back(cells == 1 ? at : -1);
        };
    }

    void pick(char letter)
    {
        mm = key_colour(letter);
        d = tile_of(letter);
        s2 = 1;   // as every letter pick arms the announcer
        anser();
    }
};

}  // namespace

TEST_F(Board, FaceDownTilesOnLetterCellsOnly)
{
    start_puzzle(9);   // "            KANGAROO": row 2, columns 1..8
    pix::shot(screen, "board-face-down");
    const char *row2 = ".KANGAROO..";
    for (int j = 0; j < 33; j++) {
        bool letter = j / 11 == 1 && row2[j % 11] != '.';
        SCOPED_TRACE("cell " + std::to_string(j));
        EXPECT_EQ(c[cell_number(j)] != hidd[43], letter);
        EXPECT_EQ(pix::shows(buffer, 50, cell_tile_x(j), cell_tile_y(j)), letter);
        if (!letter) {
            // The empty board shows through.
            int wrong = 0;
            for (int y = 0; y < 27; y++)
                for (int x = 0; x < 31; x++)
                    if (getpixel(buffer, cell_tile_x(j) + x, cell_tile_y(j) + y) !=
                        getpixel(pic(69), cell_tile_x(j) - BOARD_X + x, cell_tile_y(j) - BOARD_Y + y))
                        wrong++;
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Z in "  RAZZLE     DAZZLE": four cells, each with its own sparkle, in board
// order; one hit sound; the seat keeps the turn.
TEST_F(Board, RevealOfZInSlotFive)
{
    start_puzzle(5);
    k = 1500;   // the pot, paid once however many cells turn over
    j[1] = 200;
    player();   // the seat column as the turn loop leaves it
    drv.sounds.clear();
    BITMAP *before = pix::copy_of(buffer);
    watch_sparkles();
    drv.on_wait_hook = [this, hook = drv.on_wait_hook](int ms) {
        hook(ms);
        if (ms == 90 && sparkles.size() == 8) pix::shot(screen, "board-sparkle");
    };
    pick('Z');
    const int z1 = 4, z2 = 5, z3 = 11 + 4, z4 = 11 + 5;
    std::vector<int> expected;
    for (int cell : {z1, z2, z3, z4})
        for (int frame = 0; frame < 5; frame++) expected.push_back(cell);
    EXPECT_EQ(sparkles, expected);
    EXPECT_EQ(sparkle_frames_wrong, 0) << "a sparkle frame left over, or not on the revealed board";
    EXPECT_EQ(h, 4);
    EXPECT_EQ(drv.count_played(73), 1) << "one hit sound";
    EXPECT_EQ(drv.count_played(156), 4) << "a sparkle sound per cell";
    EXPECT_EQ(drv.count_played(72), 0);
    std::vector<int> waits(20, 90);
    waits.push_back(350);
    EXPECT_EQ(drv.waits, waits);
    EXPECT_EQ(g2, 0);
    EXPECT_EQ(j[1], 1700) << "the whole pot once";
    EXPECT_EQ(k, 0);
    EXPECT_EQ(g1, 1) << "a hit keeps the turn";
    EXPECT_EQ(drv.count_played(82), 1) << "the keep-turn clip";
    EXPECT_EQ(noblink, 0);
    EXPECT_EQ(sx, cell_tile_x(z4));
    EXPECT_EQ(sy, cell_tile_y(z4));
    for (int j = 0; j < 33; j++) {
        bool z = j == z1 || j == z2 || j == z3 || j == z4;
        if (z) EXPECT_TRUE(pix::shows(buffer, 49, cell_tile_x(j), cell_tile_y(j))) << "Z face up at cell " << j;
        else if (c[cell_number(j)] != hidd[43])
            EXPECT_TRUE(pix::shows(buffer, 50, cell_tile_x(j), cell_tile_y(j))) << "still face down: cell " << j;
    }
    EXPECT_EQ(board_differs(screen, buffer), 0) << "the screen shows the revealed board, no sparkle left";
    // Outside the board only the money boxes changed (seat 1's bank, the pot).
    EXPECT_GT(outside_board_differs(buffer, before), 0);
    rectfill(before, 26, 39, 128, 59, 0);
    rectfill(buffer, 26, 39, 128, 59, 0);
    rectfill(before, 444, 408, 546, 428, 0);
    rectfill(buffer, 444, 408, 546, 428, 0);
    EXPECT_EQ(outside_board_differs(buffer, before), 0);
    destroy_bitmap(before);

    // A second letter of the same puzzle adds its own cells.
    sparkles.clear();
    pick('A');   // RAZZLE, DAZZLE: one A each
    EXPECT_EQ(h, 6);
    EXPECT_EQ(sparkles.size(), 10u);
    pix::shot(screen, "board-half-revealed");
}

// What is heard, and when, as a pick is revealed: a sparkle sound as each
// cell turns, the hit sound as soon as the last sparkle ends and then 350 ms
// before the money moves; a miss sounds with its mark, which stays 500 ms,
// and 950 ms more before the turn passes.
TEST_F(Board, ThePickIsHeardAsItIsSeen)
{
    struct Case {
        char letter;
        std::vector<std::pair<long, int>> sounds;   // (ms after the pick, asset)
        long ends;
    };
    const Case cases[] = {
        {'Z', {{0, 156}, {450, 156}, {900, 156}, {1350, 156}, {1800, 73}}, 2150},
        {'Q', {{0, 72}}, 1450},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        start_puzzle(5);
        k = 300;
        const long start = drv.now;
        int pot_in_pause = -1;
        drv.on_wait_hook = [&](int ms) {
            if (ms == 350) pot_in_pause = k;
        };
        pick(c.letter);
        drv.on_wait_hook = nullptr;
        std::vector<std::pair<long, int>> heard;
        for (const drv::SoundEvent &e : drv.played())
            if (e.asset == 156 || e.asset == 72 || e.asset == 73) heard.push_back({e.t - start, e.asset});
        EXPECT_EQ(heard, c.sounds);
        EXPECT_EQ(drv.now - start, c.ends);
        if (c.letter == 'Z') {
            EXPECT_EQ(pot_in_pause, 300) << "the pot is paid after the pause that follows the hit sound";
            EXPECT_EQ(k, 0);
        }
    }
}

TEST_F(Board, MissShowsTheMarkOnTheScreenOnly)
{
    start_puzzle(5);
    k = 900;
    BITMAP *before = pix::copy_of(buffer);
    int marks = 0;
    drv.on_wait_hook = [&](int ms) {
        if (ms != 500) return;
        marks++;
        EXPECT_TRUE(pix::shows(screen, 152, 296, 195, true)) << "the miss mark on the screen";
        EXPECT_FALSE(pix::shows(buffer, 152, 296, 195, true)) << "and not on the back buffer";
        pix::shot(screen, "board-miss");
    };
    pick('Q');
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(drv.waits, (std::vector<int>{500, 950}));
    EXPECT_EQ(drv.count_played(72), 1);
    EXPECT_EQ(drv.count_played(73), 0);
    EXPECT_EQ(drv.count_played(156), 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(g1, 2) << "a miss passes the turn";
    EXPECT_EQ(g2, 0) << "and the miss is consumed";
    EXPECT_EQ(k, 900) << "the pot stays for the next hitter";
    EXPECT_EQ(drv.count_played(77), 1) << "seat 2's turn clip";
    EXPECT_EQ(board_differs(buffer, before), 0) << "no tile changed";
    EXPECT_EQ(board_differs(screen, buffer), 0) << "the mark is taken away";
    // The miss mark lies inside the board snapshot, which takes it away.
    EXPECT_LE(296 + pic(152)->w, BOARD_X + BOARD_W);
    EXPECT_LE(195 + pic(152)->h, BOARD_Y + BOARD_H);
    destroy_bitmap(before);
}

// S in slot 32: row 2 column 7, then the last cell, row 3 column 10 (c34).
TEST_F(Board, LastCellOfTheBoardIsRevealedLikeAnyOther)
{
    start_puzzle(32);
    ASSERT_EQ(c[34], key_colour('S'));
    watch_sparkles();
    pick('S');
    std::vector<int> expected;
    for (int cell : {11 + 7, 32})
        for (int frame = 0; frame < 5; frame++) expected.push_back(cell);
    EXPECT_EQ(sparkles, expected);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(sx, 475);
    EXPECT_EQ(sy, 254);
    EXPECT_TRUE(pix::shows(buffer, tile_of('S'), 475, 254));
    EXPECT_EQ(board_differs(screen, buffer), 0);
    // The tile and every sparkle frame stay inside the board snapshot.
    for (int n : {tile_of('S'), 50, 142, 143, 144, 145, 146}) {
        EXPECT_LE(475 + pic(n)->w, BOARD_X + BOARD_W) << "asset " << n;
        EXPECT_LE(254 + pic(n)->h, BOARD_Y + BOARD_H) << "asset " << n;
    }
}

// Every one of the 33 cells sparkles at its own place, in board order.
TEST_F(Board, SparkleAtEveryCell)
{
    start_puzzle(1);
    for (int j = 0; j < 33; j++) c[cell_number(j)] = key_colour('E');
    watch_sparkles();
    pick('E');
    std::vector<int> expected;
    for (int j = 0; j < 33; j++)
        for (int frame = 0; frame < 5; frame++) expected.push_back(j);
    EXPECT_EQ(sparkles, expected);
    EXPECT_EQ(sparkle_frames_wrong, 0);
    EXPECT_EQ(h, 33);
    EXPECT_EQ(drv.count_played(73), 1);
    for (int j = 0; j < 33; j++) EXPECT_TRUE(pix::shows(screen, tile_of('E'), cell_tile_x(j), cell_tile_y(j))) << j;
}

// The pointer rule: while a computer seat plays the pointer stays hidden.
TEST_F(Board, PointerStaysHiddenForTheComputer)
{
    struct Case {
        const char *who;
        bool computer;
        char letter;
    };
    const Case cases[] = {{"person, hit", false, 'Z'}, {"person, miss", false, 'Q'},
                          {"computer, hit", true, 'Z'}, {"computer, miss", true, 'Q'}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.who);
        start_puzzle(5);
        w2 = cs.computer ? hidd[1] : 0;
        bool shown_during = false;
        drv.on_wait_hook = [&](int) { shown_during = shown_during || drv.pointer_on != nullptr; };
        drv.pointer_on = nullptr;
        pick(cs.letter);
        EXPECT_EQ(shown_during, !cs.computer);
        EXPECT_EQ(drv.pointer_on, cs.computer ? nullptr : screen);
        drv.on_wait_hook = nullptr;
    }
}

TEST_F(Board, EscapeOnEntryRevealsNothing)
{
    start_puzzle(5);
    drv.in.keys.insert(KEY_ESC);
    g2 = 0;
    pick('Z');
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(drv.sounds.empty());
    EXPECT_TRUE(drv.waits.empty());
    EXPECT_EQ(noblink, 0);
    EXPECT_EQ(g2, 0);
}

TEST_F(Board, SnapshotHoldsTheBoardArea)
{
    start_puzzle(13);
    grab2();
    ASSERT_NE(bmp7777, nullptr);
    EXPECT_EQ(bmp7777->w, 351);
    EXPECT_EQ(bmp7777->h, 101);
    int wrong = 0;
    for (int y = 0; y < 101; y++)
        for (int x = 0; x < 351; x++)
            if (getpixel(bmp7777, x, y) != getpixel(buffer, BOARD_X + x, BOARD_Y + y)) wrong++;
    EXPECT_EQ(wrong, 0);
}
