// SPDX-License-Identifier: MIT
// The spins that stop by themselves (computer seats, every seat in mode 2)
// and the reveal feature of the free-letter position.  Every run seeds the
// random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button
constexpr int MENU_AT_X = 589, MENU_AT_Y = 423;   // the middle of the menu button's region

const Key &key_named(char letter) { return keys[letter - 'A']; }

std::string used_letters()
{
    std::string out;
    for (const Key &key : keys)
        if (r[key.flag] == key.flag) out += key.letter;
    return out;
}

// A seed whose first draw gives an automatic spin of `advances` advances.
unsigned seed_for_advances(int advances)
{
    for (unsigned seed = 1;; seed++) {
        std::srand(seed);
        if (17 + std::rand() % 200 == advances) return seed;
    }
}

struct SpinTest : ::testing::Test {
    drv::KeptAssetsDriver drv;
    std::vector<int> lit;   // the position lit at each pass

    void SetUp() override
    {
        drv.idle_limit_ms = 1L << 40;
        pix::two_seats_under_way();
        u1 = 1;                    // seat 2 is the computer's
        pix::puzzle_on_board(1);   // LOCK STOCK AND BARREL
        drv.on_wait_hook = [this](int ms) {
            if (ms == 20) lit.push_back(e);
        };
    }
    // The turn to seat (1 human, 2 computer), a new spin due.
    void turn_to(int seat)
    {
        g1 = seat;
        s1 = s2 = 4;
        player();
        w2 = 0;
        i = 0;
        mm = 0;
        lit.clear();
        drv.sounds.clear();
        drv.waits.clear();
    }
    int stopped(int asset) const
    {
        int count = 0;
        for (const drv::SoundEvent &s : drv.sounds) count += s.stop && s.asset == asset;
        return count;
    }
};

}  // namespace

// The bar makes exactly its drawn number of advances, one per 20 ms pass,
// from position 2 on, and stops on the position the last one lit:
// (advances mod 21) + 1.  Over all 200 draws that is 10 stops each on
// positions 1 to 7 and 18 to 21 and 9 each on 8 to 17.
TEST_F(SpinTest, AnAutomaticSpinStopsWhereItsAdvancesEnd)
{
    struct Case {
        int advances, position;
    };
    for (const Case c : {Case{20, 21}, Case{21, 1}, Case{216, 7}, Case{17, 18}}) {
        SCOPED_TRACE(c.advances);
        turn_to(2);
        std::srand(seed_for_advances(c.advances));
        lightbar();
        ASSERT_EQ(static_cast<int>(lit.size()), c.advances);
        for (size_t n = 0; n < lit.size(); n++) ASSERT_EQ(lit[n], static_cast<int>(n + 1) % 21 + 1) << n;
        EXPECT_EQ(lit.back(), c.position);
        EXPECT_EQ(drv.count_played(75), 1);
    }

    int stops_on[22] = {0};
    for (int advances = 17; advances <= 216; advances++) {
        turn_to(advances % 2 ? 2 : 1);
        mod = advances % 2 ? 1 : 2;   // computer seats in mode 1, human seats in mode 2
        std::srand(seed_for_advances(advances));
        lightbar();
        ASSERT_EQ(static_cast<int>(lit.size()), advances);
        stops_on[lit.back()]++;
        for (int flag = 1; flag <= 27; flag++) r[flag] = 0;
        h = 0;
    }
    for (int pos = 1; pos <= 21; pos++) EXPECT_EQ(stops_on[pos], pos >= 8 && pos <= 17 ? 9 : 10) << pos;
}

// The lead-in of both automatic spins: a fade-in when one is pending, 500 ms,
// the screen presented, 2000 ms, then the spin sound looping.  The computer's
// stop hides the pointer; mode 2 shows the automatic button for a human seat
// and ignores the stop button.
TEST_F(SpinTest, TheLeadInAndTheStopOfBothAutomaticSpins)
{
    struct Case {
        int seat, mode;
    };
    for (const Case c : {Case{2, 1}, Case{2, 2}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", mode " << c.mode);
        turn_to(c.seat);
        mod = c.mode;
        fad = 1;
        k = 300;
        const int fades = drv.fade_ins;
        const long start = drv.now;
        drv.in = {STOP_AT_X, STOP_AT_Y, 1, {}};   // held on the stop button all along
        std::srand(seed_for_advances(40));         // a stop on 20: 4000 into the pot
        lightbar();
        drv.in = {};
        EXPECT_EQ(drv.fade_ins, fades + 1);
        EXPECT_EQ(fad, 2);
        ASSERT_GE(drv.waits.size(), 3u);
        EXPECT_EQ(drv.waits[0], 500);
        EXPECT_EQ(drv.waits[1], 2000);
        EXPECT_EQ(drv.waits[2], 20);
        std::vector<drv::SoundEvent> spin = drv.played(71);
        ASSERT_EQ(spin.size(), 1u);
        EXPECT_EQ(spin[0].loop, 1);
        ASSERT_FALSE(drv.fades.empty());
        EXPECT_EQ(drv.fades.back().start, start) << "the fade-in comes first";
        EXPECT_EQ(drv.fades.back().speed, 15);
        EXPECT_EQ(spin[0].t - drv.fades.back().end, 2500);
        EXPECT_EQ(stopped(71), 1);
        EXPECT_EQ(drv.count_played(75), 1);
        EXPECT_EQ(static_cast<int>(lit.size()), 40);
        EXPECT_EQ(e, 20);
        EXPECT_EQ(k, 4300);
        EXPECT_EQ(i, 1);
        EXPECT_EQ(g1, c.seat);
        EXPECT_TRUE(pix::shows(buffer, 148, positions[20].arrow_x, 129, true));
        if (c.mode == 2) EXPECT_TRUE(pix::shows(buffer, 189, 535, 206));
        EXPECT_EQ(drv.pointer_on, c.seat == 2 ? nullptr : screen);
    }
}

// The menu button answers during an automatic spin: it lights under the
// pointer, and a press opens the menu, which stops the spin's sound; the menu
// is left by its back entry, and the bar still stops after its drawn number
// of advances.
TEST_F(SpinTest, TheMenuButtonAnswersDuringAnAutomaticSpin)
{
    int back_x = 0, back_y = 0;
    const bool has_back = drv::centre_of(210, 25, 86, 22, back_x, back_y);   // the menu's back entry
    BITMAP *panel = pic(209);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        turn_to(mode == 1 ? 2 : 1);
        mod = mode;
        drv.idle_limit_ms = 120000;
        int lit_menu = 0;
        bool menu_up = false;
        drv.on_wait_hook = [&](int ms) {
            if (ms != 20) return;
            lit.push_back(e);
            if (drv.in.x == MENU_AT_X && !drv.in.buttons && pix::shows(buffer, 213, 549, 391)) lit_menu++;
        };
        drv.on_present_hook = [&] {
            if (!menu_up && pix::mismatches(screen, 209, 86, 22) * 20 < panel->w * panel->h) menu_up = true;
        };
        drv.when([this] { return lit.size() >= 10; }, [](drv::Input &in) { in.x = MENU_AT_X; in.y = MENU_AT_Y; },
                 "over the menu button");
        drv.when([this] { return lit.size() >= 20; }, [](drv::Input &in) { in.buttons = 1; }, "press the menu button");
        drv.release(60);
        if (has_back) {
            drv.when([&] { return menu_up; }, [=](drv::Input &in) { in.x = back_x; in.y = back_y; }, "over back");
            drv.press(back_x, back_y, 200);
            drv.release(60);
        }
        std::srand(seed_for_advances(110));
        lightbar();
        drv.on_present_hook = nullptr;
        EXPECT_EQ(menu_up, has_back);
        EXPECT_EQ(stopped(71), menu_up ? 2 : 1);   // the menu's stop, then the bar's
        EXPECT_GE(lit_menu, 8);
        EXPECT_EQ(static_cast<int>(lit.size()), 110);
        EXPECT_EQ(lit.back(), 110 % 21 + 1);
        EXPECT_EQ(drv.count_played(75), 1);
        drv.in = {};
    }
}

// Escape during the lead-in or the passes of an automatic spin abandons it:
// no stop, nothing paid, no pick armed.
TEST_F(SpinTest, EscapeAbandonsAnAutomaticSpin)
{
    for (int mode : {1, 2}) {
        for (long at : {300L, 2600L, 3000L}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", at " << at);
            turn_to(mode == 1 ? 2 : 1);
            mod = mode;
            k = 300;
            const long start = drv.now;
            drv.when([this, start, at] { return drv.now >= start + at; },
                     [](drv::Input &in) { in.keys.insert(KEY_ESC); }, "escape");
            std::srand(seed_for_advances(200));
            lightbar();
            EXPECT_EQ(k, 300);
            EXPECT_EQ(i, 0);
            EXPECT_EQ(drv.count_played(75), 0);
            drv.forget_escape();
            escd = 0;
        }
    }
}

namespace {

struct RevealTest : SpinTest {
    // A human stop on the reveal position, the bar's first position.
    void stop_on_reveal()
    {
        turn_to(1);
        mod = 1;
        drv.when([this] { return e == 1 && !lit.empty(); },
                 [](drv::Input &in) {
                     in.x = STOP_AT_X;
                     in.y = STOP_AT_Y;
                     in.buttons = 1;
                 },
                 "stop on the reveal");
        lightbar();
        drv.in = {};
    }
    // The reveal itself, as the stop resolution runs it.
    void reveal()
    {
        reve = 1;
        i = 1;
        mm = hidd[1];
        rev();
    }
};

}  // namespace

// Early in slot 1 with no key used, the reveal shows its banner for 4 s,
// leaves the board alone for 1.4 s, then turns over the first letter in scan
// order that is on the board, A, and pays nothing: the pot stays, the bank
// stays, the seat keeps the turn and spins again.  A second reveal in the
// same puzzle goes on with the scan: B.
TEST_F(RevealTest, TheRevealPicksTheNextBoardLetterAndPaysNothing)
{
    k = 300;
    j[1] = 1000;
    bool banner = false, board_back = false, stop_shown = false;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 20) lit.push_back(e);
        if (ms == 200 && !banner)   // the stop on the screen: position 1 lit, its arrow under it
            stop_shown = pix::shows(screen, 3, 165, 21) && pix::shows(screen, 148, 161, 129, true);
        if (ms == 4000) banner = pix::shows(screen, 181, 155, 180, true);
        if (ms == 1400) board_back = !pix::shows(screen, 181, 155, 180, true);
    };
    for (char expected : {'A', 'B'}) {
        SCOPED_TRACE(expected);
        banner = board_back = stop_shown = false;
        const std::string before = used_letters();
        stop_on_reveal();
        EXPECT_EQ(e, 1);
        EXPECT_TRUE(stop_shown);
        EXPECT_TRUE(banner);
        EXPECT_TRUE(board_back);
        EXPECT_EQ(used_letters().size(), before.size() + 1);
        EXPECT_TRUE(r[key_named(expected).flag] == key_named(expected).flag);
        EXPECT_EQ(k, 300);
        EXPECT_EQ(j[1], 1000);
        EXPECT_EQ(g1, 1);
        EXPECT_EQ(i, 0);     // the main loop spins again
        EXPECT_EQ(y1, 0);
        EXPECT_EQ(drv.count_played(180), 1);
        EXPECT_EQ(drv.count_played(73), 1);   // the hit sound
        const Key &K = key_named(expected);
        for (int cell = 0; cell < 33; cell++)
            if (c[cell_number(cell)] == hidd[K.hidd])
                EXPECT_TRUE(pix::shows(buffer, K.tile, cell_tile_x(cell), cell_tile_y(cell))) << cell;
    }
    // the waits of the reveal between the stop and the pick
    const std::vector<int> &w = drv.waits;
    auto at = std::find(w.begin(), w.end(), 200);
    ASSERT_NE(at, w.end());
    EXPECT_EQ(std::vector<int>(at, at + 4), (std::vector<int>{200, 4000, 1400, 60}));
}

// A used key met by the scan never becomes the pick: it leads to draws, and
// only an open key on the board is taken.
TEST_F(RevealTest, AUsedKeyIsNeverRevealed)
{
    for (unsigned seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        pix::puzzle_on_board(1);
        r[key_named('A').flag] = key_named('A').flag;
        z1 = 0;
        x8 = 0;
        std::srand(seed);
        reveal();
        const std::string used = used_letters();
        ASSERT_EQ(used.size(), 2u);
        const char pick = used[0] == 'A' ? used[1] : used[0];
        EXPECT_NE(std::string(catalogue[1].text).find(pick), std::string::npos) << pick;
        EXPECT_EQ(i, 0);
    }
}

// Up to 25 letters the reveal scans from where the scan stood and tests each
// key against the board: in slot 1 the keys after E (F to J) are not on it, so
// K is revealed, and the seat keeps the turn.  From 26 letters on it draws,
// with the computer's ranges: E, A or T in the first 40 draws, O, R, N or I
// after them, and the scan does not move.
TEST_F(RevealTest, TheRevealScansUpToTwentyFiveLettersAndDrawsAbove)
{
    struct Case {
        int letters;
        const char *used;
        const char *picks;   // the letters it may reveal
        int draws_at_least, draws_at_most;
    };
    const Case cases[] = {
        {2, "", "K", 0, 0},        {25, "", "K", 0, 0},          {26, "", "EAT", 1, 40},
        {26, "EAT", "ORNI", 41, 180}, {33, "EAT", "ORNI", 41, 180},
    };
    for (const Case &c : cases) {
        for (unsigned seed = 1; seed <= 8; seed++) {
            SCOPED_TRACE(testing::Message() << c.letters << " letters, used " << c.used << ", seed " << seed);
            pix::puzzle_on_board(1);
            o = c.letters;
            for (const char *u = c.used; *u; u++) r[key_named(*u).flag] = key_named(*u).flag;
            z1 = 5;   // E examined last
            x8 = 0;
            y1 = 0;
            g1 = 1;
            std::srand(seed);
            const std::string before = used_letters();
            reveal();
            const std::string after = used_letters();
            ASSERT_EQ(after.size(), before.size() + 1);
            char pick = 0;
            for (char letter : after)
                if (before.find(letter) == std::string::npos) pick = letter;
            EXPECT_NE(std::string(c.picks).find(pick), std::string::npos) << pick;
            EXPECT_GE(x8, c.draws_at_least);
            EXPECT_LE(x8, c.draws_at_most);
            if (c.letters <= 25) {
                EXPECT_EQ(z1, 11);   // K
                EXPECT_EQ(g1, 1);    // a hit: the seat keeps the turn
            } else {
                EXPECT_EQ(z1, 5);
            }
            EXPECT_EQ(y1, 0);
        }
    }
}

// A puzzle of 27 letters (slot 32) is revealed by draws alone; a draw that
// names no key (a 0 on the stop's colour) is drawn again, so that every
// reveal ends with a pick, whether or not the computer knows the puzzle.
TEST_F(RevealTest, ALongPuzzleIsAlwaysRevealed)
{
    for (int knowing : {0, 1}) {
        int zero_first = 0;
        for (unsigned seed = 1; seed <= 40; seed++) {
            SCOPED_TRACE(testing::Message() << "y1 " << knowing << ", seed " << seed);
            pix::puzzle_on_board(32);
            ASSERT_EQ(o, 27);
            x8 = 0;
            y1 = knowing;
            std::srand(seed);
            zero_first += std::rand() % 4 == 0;
            std::srand(seed);
            reveal();
            EXPECT_EQ(used_letters().size(), 1u);
            EXPECT_EQ(i, 0);
            EXPECT_EQ(y1, 0);
            EXPECT_EQ(z1, 0);   // no scan
        }
        EXPECT_GT(zero_first, 0);   // some first draws named no key
    }
}

// Escape during the reveal ends it without a pick and clears the knowing flag.
TEST_F(RevealTest, EscapeEndsTheRevealWithoutAPick)
{
    for (long at : {100L, 3000L, 5000L}) {
        SCOPED_TRACE(at);
        pix::puzzle_on_board(1);
        y1 = 1;
        const long start = drv.now;
        drv.when([this, start, at] { return drv.now >= start + at; },
                 [](drv::Input &in) { in.keys.insert(KEY_ESC); }, "escape");
        reveal();
        EXPECT_EQ(used_letters(), "");
        EXPECT_EQ(i, 1);
        EXPECT_EQ(y1, 0);
        drv.forget_escape();
        escd = 0;
    }
}
