// SPDX-License-Identifier: MIT
// The bonus features of the light bar: the double, the bonus, the grab bonus,
// the bounce and the bandit, as the stop resolution runs them.
//
// The features draw with the C library's rand(); a case that needs a certain
// draw seeds it with a seed found to give that draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button

// A seed after which the next draws of rand() make draws() true; rand() is
// seeded with it on return.
unsigned seed_where(const std::function<bool()> &draws)
{
    for (unsigned s = 1; s < 2000000; s++) {
        std::srand(s);
        if (draws()) {
            std::srand(s);
            return s;
        }
    }
    throw std::runtime_error("no seed gives these draws");
}

// Seeds for the bonus draw q, and for the grab bonus's q with a gain or a loss.
void seed_bonus(int q_wanted)
{
    seed_where([q_wanted] { return std::rand() % 150 == q_wanted; });
}
void seed_grab(int q_wanted, bool loss)
{
    seed_where([q_wanted, loss] {
        const int qv = std::rand() % 150;
        const int second = std::rand() % 2000;
        return qv == q_wanted && (second <= 800) == loss;
    });
}
// The same with the second draw exactly as given.
void seed_grab_exactly(int q_wanted, int second_wanted)
{
    seed_where([q_wanted, second_wanted] {
        const int qv = std::rand() % 150;
        return std::rand() % 2000 == second_wanted && qv == q_wanted;
    });
}

// True when b shows exactly this text in font 52, colour 0, from (x, y): ink
// where the text has ink and none in the rest of its character cells.
bool text_shows(BITMAP *b, const char *text, int x, int y)
{
    const int w = text_length(fnt(52), text), h = text_height(fnt(52));
    BITMAP *t = create_bitmap(w, h);
    clear_to_color(t, 255);
    textout_ex(t, fnt(52), text, 0, 0, 0, -1);
    bool same = true;
    for (int py = 0; py < h && same; py++)
        for (int px = 0; px < w && same; px++)
            same = (getpixel(t, px, py) == 0) == (getpixel(b, x + px, y + py) == 0);
    destroy_bitmap(t);
    return same;
}

// True when b shows the masked picture n at (x, y) everywhere but in the
// rectangle (x1, y1)-(x2, y2), where the game writes over it.
bool shows_around(BITMAP *b, int n, int x, int y, int x1, int y1, int x2, int y2)
{
    BITMAP *p = pic(n);
    for (int py = 0; py < p->h; py++)
        for (int px = 0; px < p->w; px++) {
            const int sx = x + px, sy = y + py, want = getpixel(p, px, py);
            if (want == 0 || (sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2)) continue;
            if (getpixel(b, sx, sy) != want) return false;
        }
    return true;
}

// Part of the board on the back buffer and the screen: the empty board with
// some tiles turned, as a snapshot of the board area sees it.
void board_up()
{
    draw(buffer, 69, BOARD_X, BOARD_Y);
    for (int j = 0; j < 33; j++)
        if (j % 4 == 1) draw(buffer, 24 + j % 26, cell_tile_x(j), cell_tile_y(j));
    blit(buffer, screen, 0, 0, 0, 0, 640, 480);
}

struct FeatureTest : ::testing::Test {
    drv::Driver drv;
    BITMAP *board = nullptr;   // the board area as it was before the feature

    void SetUp() override
    {
        drv.load_game();
        pix::two_seats_under_way();
        board_up();
        board = create_bitmap(BOARD_W, BOARD_H);
        blit(buffer, board, BOARD_X, BOARD_Y, 0, 0, BOARD_W, BOARD_H);
    }
    void TearDown() override { destroy_bitmap(board); }

    // The bar stopped by the seat's stop button on position pos.
    void stop_on(int pos)
    {
        e = pos;
        light_position(pos);
        i = 1;
        stop_resolution(STOP_HUMAN);
    }
    // The board area of b equals the board as it was.
    bool board_back(BITMAP *b) const
    {
        for (int y = 0; y < BOARD_H; y++)
            for (int x = 0; x < BOARD_W; x++)
                if (getpixel(b, BOARD_X + x, BOARD_Y + y) != getpixel(board, x, y)) return false;
        return true;
    }
    std::vector<int> waits_from(size_t start) const
    {
        return std::vector<int>(drv.waits.begin() + static_cast<long>(start), drv.waits.end());
    }
};

}  // namespace

// The panel features: the stopped position lit with its arrow on the screen,
// 200 ms, the opening sound, the panel over the board for 4000 ms with its
// amount, then the board back; the money as each feature says.
TEST_F(FeatureTest, PanelFeaturesShowTheirPanelAndMoveTheMoney)
{
    struct Case {
        const char *what;
        int pos, panel;
        int pot_before, bank_before;
        int draw;            // the bonus draw q (-1: none)
        int second;          // the grab bonus's second draw: 0 any loss, 1 any gain, else that draw
        int pot_after, bank_after;
        const char *shown;   // the amount written on the screen, or nullptr
        int text_x, text_y;
    };
    const Case cases[] = {
        {"double", 3, 190, 300, 1000, -1, 0, 600, 1000, nullptr, 0, 0},
        {"double of an empty pot", 3, 190, 0, 1000, -1, 0, 0, 1000, nullptr, 0, 0},
        {"bonus", 18, 192, 300, 1000, 37, 0, 4000, 1000, "3700 ", 315, 241},
        {"bonus of 0", 18, 192, 300, 1000, 0, 0, 300, 1000, "0    ", 315, 241},
        {"grab bonus won", 6, 191, 300, 1000, 25, 1, 300, 3500, "2500 ", 305, 233},
        {"grab bonus of 0", 6, 191, 300, 1000, 0, 0, 300, 1000, "0    ", 305, 233},
        {"grab bonus lost, more than the bank", 6, 191, 300, 500, 12, 0, 300, -700, "-1200", 305, 233},
        {"grab bonus lost, the largest", 6, 191, 0, 0, 149, 0, 0, -14900, "-14900", 305, 233},
        {"grab bonus lost on a second draw of 800", 6, 191, 0, 900, 3, 800, 0, 600, "-300 ", 305, 233},
        {"grab bonus won on a second draw of 801", 6, 191, 0, 900, 3, 801, 0, 1200, "300  ", 305, 233},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        board_up();
        drv.sounds.clear();
        const size_t waits_before = drv.waits.size();
        k = c.pot_before;
        j[1] = c.bank_before;
        if (c.pos == 18) seed_bonus(c.draw);
        if (c.pos == 6 && c.second <= 1) seed_grab(c.draw, c.second == 0);
        if (c.pos == 6 && c.second > 1) seed_grab_exactly(c.draw, c.second);
        bool opening = false, panel = false, shown = false;
        drv.on_wait_hook = [&](int ms) {
            if (ms == 200)
                opening = pix::shows(screen, positions[c.pos].picture, positions[c.pos].picture_x, 21) &&
                          pix::shows(screen, 148, positions[c.pos].arrow_x, 129, true) && drv.count_played(180) == 0;
            if (ms == 4000) {
                // the panel everywhere but where the longest amount ("-14900") is written
                panel = shows_around(screen, c.panel, BOARD_X, BOARD_Y, c.text_x, c.text_y,
                                     c.text_x + text_length(fnt(52), "-14900") - 1,
                                     c.text_y + text_height(fnt(52)) - 1) &&
                        drv.count_played(180) == 1;
                shown = !c.shown || text_shows(screen, c.shown, c.text_x, c.text_y);
                pix::shot(screen, std::string("feature-") + c.what);
            }
        };
        stop_on(c.pos);
        drv.on_wait_hook = nullptr;

        EXPECT_TRUE(opening);
        EXPECT_TRUE(panel);
        EXPECT_TRUE(shown);
        EXPECT_EQ(waits_from(waits_before), (std::vector<int>{200, 4000, 400}));
        EXPECT_EQ(k, c.pot_after);
        EXPECT_EQ(j[1], c.bank_after);
        EXPECT_TRUE(pix::pot_shows(c.pot_after) || c.pos == 6);
        if (c.pos == 6) EXPECT_TRUE(pix::bank_shows(1, c.bank_after));
        if (c.draw >= 0) EXPECT_EQ(q, c.draw);
        EXPECT_TRUE(board_back(buffer));
        EXPECT_TRUE(board_back(screen));
        EXPECT_EQ(doud + bonc + grbo, 0);
        EXPECT_EQ(grre, 0);
        EXPECT_EQ(g1, 1);
    }
}

// A grab-bonus loss shows the bank with its minus sign in front of the
// digits; a gain that reaches the target opens the win dialog at once.
TEST_F(FeatureTest, GrabBonusBankSignAndTheWinDialog)
{
    j[1] = 300;
    seed_grab(15, true);
    stop_on(6);
    EXPECT_EQ(j[1], -1200);
    EXPECT_EQ(pix::ink_cells(30, 39, 59, 6), "xxxxx.");   // "-1200" fills its five characters

    leng = 60000;
    j[1] = 58000;
    k = 900;
    seed_grab(20, false);
    bool dialog = false;
    drv.when([] { return shows_around(screen, 165, 160, 13, 332, 58, 332 + 254, 58 + 40); }, [&](drv::Input &in) {
        dialog = j[1] == 60000 && drv.count_played(219) == 1;
        pix::shot(screen, "feature-grab-bonus-wins");
        in.x = 260;   // play on
        in.y = 225;
        in.buttons = 1;
    }, "play on");
    drv.release(60);
    stop_on(6);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(leng, 999999999);
    EXPECT_EQ(k, 900);
}

// The bounce: the panel, then hops to random positions, each drawn anew;
// draws on 10 and 12 do not count, eight counted hops with their sound, and
// the arrow under the last one.  Seeds 1..60.
TEST_F(FeatureTest, BounceHopsEightTimesAndNeverEndsOnABounce)
{
    drv.idle_limit_ms = 1000L * 3600;   // sixty bounces of a few seconds each, without a script
    for (unsigned seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        board_up();
        drv.sounds.clear();
        drv.waits.clear();
        e = 10;
        light_position(10);
        std::vector<int> hops;
        bool panel = false;
        drv.on_present_hook = [&] {
            // each counted hop shows its position lit on the screen
            if (drv.waits.size() >= 3 && drv.waits.back() == 500 && e != 10 && e != 12 &&
                pix::shows(screen, positions[e].picture, positions[e].picture_x, 21))
                hops.push_back(e);
        };
        drv.on_wait_hook = [&](int ms) {
            if (ms == 1000) panel = pix::shows(screen, 178, BOARD_X, BOARD_Y, true) && drv.count_played(180) == 1;
            if (seed == 1 && hops.size() == 4 && ms == 500) pix::shot(screen, "feature-bounce-hopping");
        };
        std::srand(seed);
        bounce();
        drv.on_present_hook = nullptr;
        drv.on_wait_hook = nullptr;

        ASSERT_GE(drv.waits.size(), 11u);
        EXPECT_EQ(std::vector<int>(drv.waits.begin(), drv.waits.begin() + 3), (std::vector<int>{200, 100, 1000}));
        const int draws = static_cast<int>(drv.waits.size()) - 3;
        EXPECT_GE(draws, 8);
        for (size_t n = 3; n < drv.waits.size(); n++) EXPECT_EQ(drv.waits[n], 500);
        EXPECT_EQ(hops.size(), 8u);
        EXPECT_EQ(drv.count_played(179), 8);
        EXPECT_TRUE(panel);
        EXPECT_NE(e, 10);
        EXPECT_NE(e, 12);
        ASSERT_FALSE(hops.empty());
        EXPECT_EQ(hops.back(), e);
        EXPECT_TRUE(pix::shows(buffer, 148, positions[e].arrow_x, 129, true));
        EXPECT_TRUE(pix::shows(buffer, positions[e].picture, positions[e].picture_x, 21));
        EXPECT_TRUE(board_back(buffer));
        EXPECT_TRUE(board_back(screen));
        EXPECT_EQ(bounc, 0);
        EXPECT_EQ(jummp, 0);
    }
}

// The bandit: the pot goes, the bank stays; the scene with its moving part
// down and up for sixteen frames and one more, and the saved area back.
TEST_F(FeatureTest, BanditTakesEvenALargePotAndLeavesTheBank)
{
    k = 123400;
    j[1] = 700;
    BITMAP *before = pix::copy_of(screen);
    std::vector<int> part_y;   // where the moving part was at each frame's wait
    drv.on_wait_hook = [&](int ms) {
        if (ms != 100 && !(ms == 1500 && drv.count_played(177) == 1)) return;
        const int part_w = pic(176)->w, part_h = pic(176)->h;
        if (!shows_around(screen, 175, 265, 18, 361, 68, 361 + part_w - 1, 73 + part_h - 1)) return;
        for (int y : {73, 68})
            if (pix::shows(screen, 176, 361, y, true)) part_y.push_back(y);
        if (part_y.size() == 1) pix::shot(screen, "feature-bandit-down");
        if (part_y.size() == 2) pix::shot(screen, "feature-bandit-up");
    };
    stop_on(11);
    drv.on_wait_hook = nullptr;

    EXPECT_EQ(k, 0);
    EXPECT_EQ(j[1], 700);
    EXPECT_TRUE(pix::pot_shows(0));
    EXPECT_EQ(drv.count_played(177), 1);
    EXPECT_EQ(drv.in.x, 462);
    EXPECT_EQ(drv.in.y, 308);
    std::vector<int> want_y;
    for (int frame = 0; frame <= 16; frame++) want_y.push_back(frame % 2 == 0 ? 73 : 68);
    EXPECT_EQ(part_y, want_y);
    std::vector<int> want_waits = {1500};
    for (int frame = 0; frame < 16; frame++) want_waits.push_back(100);
    want_waits.push_back(1500);
    want_waits.push_back(400);
    EXPECT_EQ(drv.waits, want_waits);
    // the saved area is back on the back buffer, and with pot's present on the screen
    EXPECT_EQ(pix::differ(buffer, before, 160, 13, 160 + 465, 13 + 298), 0);
    EXPECT_EQ(pix::differ(screen, buffer, 0, 0, 639, 479), 0);
    EXPECT_EQ(ban, 0);
    destroy_bitmap(before);
}

// Escape in a feature: the money stays as it was.  The double runs to its
// end all the same; the others stop at their first check.
TEST_F(FeatureTest, EscapeInAFeatureChangesNoMoney)
{
    struct Case {
        const char *what;
        int pos;
        bool at_entry;        // Escape already held when the feature starts (else at its first wait)
        bool runs_to_end;     // its 4000 ms panel still shows
    };
    const Case cases[] = {
        {"double", 3, false, true},
        {"double, held from the start", 3, true, true},
        {"bonus", 18, true, false},
        {"grab bonus", 6, false, false},
        {"bounce", 10, false, false},
        {"bandit", 11, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv.forget_escape();
        escd = 0;
        drv.sounds.clear();
        drv.waits.clear();
        board_up();
        k = 300;
        j[1] = 1000;
        e = c.pos;
        light_position(c.pos);
        std::srand(7);
        if (c.at_entry) drv.in.keys.insert(KEY_ESC);
        drv.on_wait_hook = [&](int) { drv.in.keys.insert(KEY_ESC); };
        switch (c.pos) {
        case 3: doublec(); break;
        case 18: getbonus(); break;
        case 6: grbonu(); break;
        case 10: bounce(); break;
        case 11: banditt(); break;
        }
        pot();   // as the stop resolution goes on
        drv.on_wait_hook = nullptr;

        EXPECT_EQ(k, 300);
        EXPECT_EQ(j[1], 1000);
        bool panel_wait = false;
        for (int w : drv.waits) panel_wait |= w == 4000;
        EXPECT_EQ(panel_wait, c.runs_to_end);
        EXPECT_EQ(drv.count_played(179), 0);   // no hop of the bounce
        EXPECT_EQ(drv.count_played(177), 0);   // no bandit
        if (c.pos == 11) EXPECT_EQ(drv.in.x, 600) << "the pointer stays where it was";
        if (c.pos == 10) EXPECT_EQ(jummp, 0);
    }
    drv.forget_escape();
    escd = 0;
}

// A bounce in a game of two: wherever it lands, the stop resolution goes on
// with that position.  The pot holds 2500 when the bar stops on 10.
TEST(BounceInAGame, TheLandingPositionIsWhatTheStopPays)
{
    struct Case {
        int lands_on;
        const char *what;
    };
    const Case cases[] = {
        {11, "the bandit empties the pot"},
        {18, "the bonus goes into the pot"},
        {3, "the pot doubles"},
        {2, "5000 into the pot and the turn passes"},
        {17, "5000 into the pot and the turn passes"},
        {8, "2000 into the pot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "lands on " << c.lands_on << ": " << c.what);
        // a seed whose bounce lands there, found by bouncing
        unsigned seed = 0;
        {
            drv::KeptAssetsDriver look;
            look.idle_limit_ms = 1000L * 3600 * 24;
            pix::two_seats_under_way();
            for (unsigned s = 1; s < 5000 && !seed; s++) {
                e = 10;
                light_position(10);
                std::srand(s);
                bounce();
                if (e == c.lands_on) seed = s;
            }
        }
        ASSERT_NE(seed, 0u);

        drv::Driver drv;
        drv::GameDir gd;
        drv::walk_to_game(drv, 1, 2, 0, 999999999);
        int passes = 0;
        drv.on_wait_hook = [&](int ms) {
            if (ms == 2000) passes = 0;   // a spin's lead-in
            if (ms == 20) passes++;
        };
        // at the poll of the pass that lights 10, the stop is pressed
        drv.when([&] { return drv.count_played(71) == 1 && e == 10 && e == (passes + 1) % 21 + 1; },
                 [&](drv::Input &in) {
                     std::srand(seed);
                     k = 2500;
                     in.x = STOP_AT_X;
                     in.y = STOP_AT_Y;
                     in.buttons = 1;
                 }, "stop on 10");
        drv.release(40);
        int pot_seen = -1, seat_seen = -1, bank_seen = -1, spins_seen = -1, picks_seen = -1, bonus = -1;
        bool arrow_seen = false;
        auto look = [&](drv::Input &in) {
            // the arrow under the landing position while the letter is awaited
            arrow_seen = pix::shows(screen, 148, positions[c.lands_on].arrow_x, 129, true);
            pot_seen = k;
            seat_seen = g1;
            bank_seen = j[1];
            spins_seen = drv.count_played(71);
            picks_seen = drv.count_played(154);
            bonus = 100 * q;
            in.keys.insert(KEY_ESC);
        };
        const bool passes_turn = c.lands_on == 2 || c.lands_on == 17;
        if (passes_turn)
            drv.when([&] { return drv.count_played(71) == 2; }, look, "the next seat's spin");
        else
            drv.after(25000, look, "look, then Escape");
        std::string exe = gd.exe();
        char *argv[] = {exe.data(), nullptr};
        game_main(1, argv);

        int want = 2500;
        switch (c.lands_on) {
        case 11: want = 0; break;
        case 18: want = 2500 + bonus; break;
        case 3: want = 5000; break;
        case 2:
        case 17: want = 7500; break;
        case 8: want = 4500; break;
        }
        EXPECT_EQ(pot_seen, want);
        EXPECT_EQ(bank_seen, 0);
        EXPECT_EQ(seat_seen, passes_turn ? 2 : 1);
        EXPECT_EQ(drv.count_played(179), 8);
        EXPECT_EQ(drv.count_played(155), passes_turn ? 1 : 0);
        EXPECT_EQ(picks_seen, 0) << "no letter was picked";
        if (passes_turn) EXPECT_EQ(spins_seen, 2) << "the next seat spins at once";
        if (c.lands_on == 18) EXPECT_EQ(drv.count_played(180), 2);   // the bounce's and the bonus's openings
        if (c.lands_on == 11) EXPECT_EQ(drv.count_played(177), 1);
        if (!passes_turn) EXPECT_TRUE(arrow_seen) << "no arrow under the position the bounce ended on";
    }
}
