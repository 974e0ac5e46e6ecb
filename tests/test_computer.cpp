// SPDX-License-Identifier: MIT
// The computer's letter choice: the full method's stages, its draws and its
// scan, the two weaker methods, and the rule that a used letter is never
// chosen twice.  Every run seeds the random source, so each case is the same
// game every time.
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

const Key &key_named(char letter) { return keys[letter - 'A']; }
bool is_used(char letter) { return r[key_named(letter).flag] == key_named(letter).flag; }

std::string used_letters()
{
    std::string out;
    for (const Key &key : keys)
        if (r[key.flag] == key.flag) out += key.letter;
    return out;
}

struct ComputerTest : ::testing::Test {
    drv::KeptAssetsDriver drv;

    void SetUp() override
    {
        drv.idle_limit_ms = 1L << 40;   // many turns, no script
        pix::two_seats_under_way();
        u1 = 1;
        g1 = 2;          // the computer seat plays
        player();
        w2 = hidd[1];
        e = 9;           // where the last spin stopped
    }

    // A puzzle under way: `used` already picked, `revealed` cells showing,
    // the computer's state fresh, a spin just stopped (mm is the stop's colour).
    void puzzle(int slot, const std::string &used = "", int revealed = 0)
    {
        pix::puzzle_on_board(slot);
        for (char letter : used) r[key_named(letter).flag] = key_named(letter).flag;
        h = revealed;
        x8 = 0;
        z1 = 0;
        y1 = 0;
        y3 = 0;
        i = 1;
        reve = 0;
        mm = hidd[1];
    }

    // One call of a method: the letter it picked, '-' for no pick, '!' for a
    // pop that used no new key (a used letter picked again).
    char call(int (*method)())
    {
        const std::string before = used_letters();
        const int pops = drv.count_played(154);
        method();
        const std::string after = used_letters();
        const int popped = drv.count_played(154) - pops;
        if (popped == 0 && after == before) return '-';
        if (popped != 1 || after.size() != before.size() + 1) return '!';
        for (char letter : after)
            if (before.find(letter) == std::string::npos) return letter;
        return '!';
    }
};

bool on_board(int slot, char letter) { return std::string(catalogue[slot].text).find(letter) != std::string::npos; }

}  // namespace

// A puzzle of ten letters (FOURSQUARE, threshold 5): up to five revealed
// cells the computer only guesses, E, A or T in the first draws, hit or not;
// at six it scans one key per pass and takes only letters on the board; from
// seven on the scan decides: the first open key on the board, A.
TEST_F(ComputerTest, TheFullMethodKnowsTheBoardOnlyPastItsThreshold)
{
    constexpr int slot = 10;
    ASSERT_EQ(catalogue[slot].letters, 10);
    struct Case {
        int revealed;
        bool knows;
    };
    for (const Case c : {Case{0, false}, Case{5, false}, Case{6, true}, Case{7, true}, Case{9, true}}) {
        SCOPED_TRACE(testing::Message() << "h = " << c.revealed);
        std::string picks;
        int guessed = 0;   // picks that are not the key just scanned
        for (unsigned seed = 1; seed <= 24; seed++) {
            puzzle(slot, "", c.revealed);
            std::srand(seed);
            const char pick = call(alfa);
            picks += pick;
            ASSERT_NE(pick, '!');
            EXPECT_EQ(y1, c.knows ? 1 : 0);
            if (!c.knows) {
                EXPECT_NE(std::string("-EAT").find(pick), std::string::npos) << pick;
                EXPECT_EQ(z1, 0);   // no scan while guessing
            } else if (c.revealed == 6) {
                // a guess (E or A: T is not on the board) or, on a 0 draw, the key just scanned
                ASSERT_NE(pick, '-');
                EXPECT_TRUE(on_board(slot, pick)) << pick;
                EXPECT_TRUE(pick == 'E' || pick == 'A' || pick == keys[z1 - 1].letter) << pick << " z1 " << z1;
                guessed += pick != keys[z1 - 1].letter;
            } else {
                EXPECT_EQ(pick, 'A');
                EXPECT_EQ(z1, 1);
            }
        }
        if (c.revealed == 6) EXPECT_GT(guessed, 0) << picks;   // the scan does not decide yet
        if (!c.knows) {
            EXPECT_NE(picks.find('T'), std::string::npos) << picks;   // a miss: nothing tested
            EXPECT_NE(picks.find('-'), std::string::npos) << picks;   // a 0 draw on the stop's colour
        }
    }
}

// Every letter count against both knowing methods' thresholds: with T cells
// revealed the computer still only guesses (no board test, no scan); with
// T + 1 it tests its guesses against the board and the scan has moved on.
// A count with no threshold never knows, however many cells show.
TEST_F(ComputerTest, EachLetterCountStartsKnowingJustPastItsThreshold)
{
    constexpr int NONE = -1;
    // T by letter count 0..35, as the two methods' tables give it.
    const int full[36] = {NONE, NONE, NONE, NONE, NONE, 3,  4,  4,  4,  4,  5,  6,  6,  7,  7,  9,  9,  9,
                          11,   11,   11,   13,   14,   14, 16, 16, 16, 16, 16, 17, 17, 17, 18, 18, NONE, NONE};
    const int weak[36] = {NONE, NONE, NONE, NONE, NONE, 3,  4,  5,  6,  7,  8,  8,  8,  9,  10, 10, 11, 13,
                          14,   14,   16,   16,   18,   18, 21, 22, 23, 24, 25, 25, 26, 27, 28, 29, NONE, NONE};
    struct Method {
        int skill;
        const int *thresholds;
    };
    for (const Method m : {Method{0, full}, Method{2, weak}}) {
        for (int letters = 0; letters <= 35; letters++) {
            const int T = m.thresholds[letters];
            struct Stage {
                int revealed;
                bool knows;
            };
            std::vector<Stage> stages;
            if (T == NONE)
                stages.push_back({std::max(0, std::min(letters - 1, 33)), false});
            else
                stages = {{T, false}, {T + 1, true}};
            for (const Stage st : stages) {
                SCOPED_TRACE(testing::Message() << "skill " << m.skill << ", o = " << letters << ", h = "
                                                << st.revealed);
                puzzle(1, "", st.revealed);
                o = letters;
                yhyh1 = m.skill;
                std::srand(letters + 1);
                const char pick = call(alfa);
                ASSERT_NE(pick, '!');
                EXPECT_EQ(y1, st.knows ? 1 : 0);
                if (st.knows) {
                    EXPECT_GE(z1, 1);
                    ASSERT_NE(pick, '-');
                    EXPECT_TRUE(on_board(1, pick)) << pick;
                } else {
                    EXPECT_EQ(z1, 0);
                }
            }
        }
    }
}

// The first forty draws of a puzzle name only E, A and T; once those are
// used the computer draws on, without any wait, until the range opens to
// O, R, N and I.  The colour left under the pointer on a used key (here E)
// reads blank like the key itself.
TEST_F(ComputerTest, TheFirstFortyDrawsNameOnlyEAT)
{
    for (unsigned seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        puzzle(1);
        mm = hidd[key_named('Q').hidd];   // left by the hover poll: an open key
        std::srand(seed);
        const char pick = call(alfa);
        EXPECT_NE(std::string("EATQ").find(pick), std::string::npos) << pick;
        EXPECT_LE(x8, 40);

        puzzle(1, "EAT");
        mm = hidd[key_named('E').hidd];   // left by the hover poll over the used E
        const size_t waits = drv.waits.size();
        std::srand(seed);
        const char later = call(alfa);
        EXPECT_NE(std::string("ORNI").find(later), std::string::npos) << later;
        EXPECT_GT(x8, 40);
        EXPECT_LE(x8, 60);
        EXPECT_EQ(drv.waits[waits], 1400);   // one pause, then the pick's own waits
        EXPECT_EQ(drv.waits[waits + 1], 60);
    }
}

// Each draw range opens at its first draw and not before.  Only the newest
// letter of the range is open; with a seed whose first draw is that letter's
// value, the pick comes at the range's first draw; one draw earlier the range
// before cannot name it, so the pick comes no sooner than that first draw.
TEST_F(ComputerTest, EachDrawRangeOpensAtItsFirstDraw)
{
    const char *draw_map = " EATORNISHLDCUGBMYFPWKVZJQX";   // letter by draw value
    struct Range {
        int skill, first_draw, range, range_before;
    };
    const Range ranges[] = {
        {0, 1, 4, 0},       {0, 41, 8, 4},      {0, 181, 12, 8},   {0, 221, 16, 12},
        {0, 361, 19, 16},   {0, 501, 22, 19},   {0, 801, 24, 22},  {0, 1521, 27, 24},
        {2, 1, 8, 0},       {2, 41, 16, 8},     {2, 221, 22, 16},  {2, 501, 8, 22},
        {2, 1520, 27, 8},
    };
    for (const Range &rg : ranges) {
        const char newest = draw_map[rg.range - 1];
        std::string others;
        for (const Key &letter_key : keys)
            if (letter_key.letter != newest) others += letter_key.letter;
        int seeds = 0;
        for (unsigned seed = 1; seeds < 3; seed++) {
            std::srand(seed);
            if (std::rand() % rg.range != rg.range - 1) continue;
            seeds++;
            SCOPED_TRACE(testing::Message() << "skill " << rg.skill << ", draw " << rg.first_draw << ", seed "
                                            << seed);
            puzzle(1, others);
            yhyh1 = rg.skill;
            x8 = rg.first_draw - 1;
            mm = hidd[43];
            std::srand(seed);
            EXPECT_EQ(call(alfa), newest);
            EXPECT_EQ(x8, rg.first_draw);

            if (rg.range_before == 0 || rg.range_before > rg.range) continue;   // no earlier range, or it named it too
            puzzle(1, others);
            yhyh1 = rg.skill;
            x8 = rg.first_draw - 2;
            mm = hidd[43];
            std::srand(seed);
            EXPECT_EQ(call(alfa), newest);
            EXPECT_GE(x8, rg.first_draw);
        }
    }
}

// The board test sees every one of the 33 cells: a board whose only letter
// stands in one cell, a computer past its threshold, and the scan walks the
// keys until it finds that letter and takes it.
TEST_F(ComputerTest, TheBoardTestSeesEveryCell)
{
    for (int cell = 0; cell < 33; cell++) {
        const Key &letter = keys[(cell * 7) % 26];
        SCOPED_TRACE(testing::Message() << "cell " << cell_number(cell) << ", " << letter.letter);
        puzzle(10, "", 7);
        for (int j = 0; j < 33; j++) c[cell_number(j)] = hidd[43];
        c[cell_number(cell)] = hidd[letter.hidd];
        EXPECT_EQ(call(alfa), letter.letter);
        EXPECT_EQ(z1, (cell * 7) % 26 + 1);
    }
}

// The scan wraps from Z to A and goes on from turn to turn and across seats.
TEST_F(ComputerTest, TheScanWrapsAndGoesOnAcrossSeats)
{
    t1 = 4;   // three seats, two computers
    u1 = 2;
    constexpr int slot = 1;   // LOCK STOCK AND BARREL, threshold 11
    puzzle(slot, "", 13);
    z1 = 26;
    std::srand(3);
    EXPECT_EQ(call(alfa), 'A');
    EXPECT_EQ(z1, 1);
    EXPECT_EQ(g1, 2);   // a hit keeps the turn
    g1 = 3;             // the other computer seat
    EXPECT_EQ(call(alfa), 'B');
    // C and D are on the board too; E, F, G are skipped or used
    r[key_named('E').flag] = key_named('E').flag;
    EXPECT_EQ(call(alfa), 'C');
    EXPECT_EQ(call(alfa), 'D');
    std::srand(4);
    const char next = call(alfa);   // E is used: draws, then a board letter
    EXPECT_TRUE(on_board(slot, next) && next != 'E') << next;
}

// While the reveal runs the computer's methods return at once: no pause, no
// arrow, no draw, no pick.  The weaker methods hide the pointer even then.
TEST_F(ComputerTest, TheRevealStopsEveryMethodAtOnce)
{
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE(skill);
        puzzle(1);
        yhyh1 = skill;
        reve = 1;
        x8 = 7;
        drv.waits.clear();
        show_pointer();
        clear_bitmap(screen);
        EXPECT_EQ(call(alfa), '-');
        EXPECT_TRUE(drv.waits.empty());
        EXPECT_EQ(x8, 7);
        EXPECT_EQ(i, 1);
        EXPECT_FALSE(pix::shows(screen, 148, positions[e].arrow_x, 129, true));
        EXPECT_EQ(drv.pointer_on, skill == 0 ? screen : nullptr);
    }
}

// Every method pauses 1400 ms, then marks the stopped position with the arrow
// on the screen, the pointer hidden.  A first draw of 0 right after an
// automatic spin examines the stop button's colour: no pick, and the next
// pass of the turn loop tries again with a new pause.
TEST_F(ComputerTest, AZeroFirstDrawAfterASpinMakesNoPick)
{
    struct Case {
        int skill, range;   // the range of the first draw of a puzzle
    };
    for (const Case c : {Case{0, 4}, Case{1, 27}, Case{2, 8}}) {
        for (int stopped : {1, 9, 21}) {
            SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", position " << stopped);
            unsigned seed = 1;
            for (;; seed++) {   // a seed whose first draw is 0
                std::srand(seed);
                if (std::rand() % c.range == 0) break;
            }
            puzzle(1);
            yhyh1 = c.skill;
            e = stopped;
            clear_bitmap(screen);
            show_pointer();
            bool arrow_before_pause = true;
            drv.on_wait_hook = [&](int) {
                arrow_before_pause = pix::shows(screen, 148, positions[stopped].arrow_x, 129, true);
            };
            drv.waits.clear();
            std::srand(seed);
            EXPECT_EQ(call(alfa), '-');
            drv.on_wait_hook = nullptr;
            EXPECT_FALSE(arrow_before_pause);
            EXPECT_TRUE(pix::shows(screen, 148, positions[stopped].arrow_x, 129, true));
            EXPECT_EQ(drv.pointer_on, nullptr);
            EXPECT_EQ(i, 1);
            EXPECT_EQ(x8, c.skill == 1 ? 0 : 1);   // notsmarta counts no draws
            EXPECT_EQ(drv.waits, std::vector<int>{1400});

            mm = hidd[1];
            const char again = call(alfa);
            EXPECT_NE(again, '!');
            ASSERT_GE(drv.waits.size(), 2u);
            EXPECT_EQ(drv.waits[1], 1400);
        }
    }
}

// A used letter is never chosen again by any method, also when the colour
// left under the pointer by the hover poll is that of a used key and the
// first draw is 0.
TEST_F(ComputerTest, AUsedLetterIsNeverChosenAgain)
{
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE(skill);
        int picks = 0;
        for (unsigned seed = 1; seed <= 60; seed++) {
            puzzle(1, "EATOS");
            yhyh1 = skill;
            mm = hidd[key_named("EATOS"[seed % 5]).hidd];
            std::srand(seed);
            const char pick = call(alfa);
            ASSERT_NE(pick, '!') << "seed " << seed;
            if (pick != '-') picks++;
        }
        EXPECT_EQ(picks, 60);   // the leftover reads blank: every call goes on to a pick
    }
}

// The weaker method B opens the keyboard in its own steps, and after 500
// draws falls back to the range 8 (E A T O R N I) until the 1520th draw.
TEST_F(ComputerTest, MethodBFallsBackToRangeEightAtDraw501)
{
    struct Case {
        int skill;
        int draws_before;
        int at_least, at_most;   // the draw counter after the pick
    };
    const Case cases[] = {
        {2, 500, 1520, 1600},   // 501..1519 can only name used keys
        {2, 1519, 1520, 1600},
        {0, 500, 501, 560},     // the full method's range is 22 there
        {2, 220, 221, 280},     // 221..500: range 22
    };
    for (const Case &c : cases) {
        for (unsigned seed = 1; seed <= 6; seed++) {
            SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", from draw " << c.draws_before << ", seed "
                                            << seed);
            puzzle(1, "EATORNI");
            yhyh1 = c.skill;
            x8 = c.draws_before;
            mm = hidd[43];
            std::srand(seed);
            const char pick = call(alfa);
            ASSERT_NE(pick, '-');
            ASSERT_NE(pick, '!');
            EXPECT_GE(x8, c.at_least);
            EXPECT_LE(x8, c.at_most);
        }
    }
}

// notsmarta never looks at the board: with one letter left it still guesses
// over the whole keyboard, hit or miss, and counts no draws.
TEST_F(ComputerTest, MethodAGuessesOverTheWholeKeyboard)
{
    constexpr int slot = 9;   // KANGAROO: K A N G R O
    std::string picks;
    for (unsigned seed = 1; seed <= 40; seed++) {
        puzzle(slot, "KANGR", 7);
        yhyh1 = 1;
        mm = hidd[43];
        std::srand(seed);
        const char pick = call(alfa);
        ASSERT_NE(pick, '-');
        ASSERT_NE(pick, '!');
        picks += pick;
        EXPECT_EQ(x8, 0);
        EXPECT_EQ(y1, 0);
        EXPECT_EQ(z1, 0);
    }
    int misses = 0;
    for (char letter : picks) misses += !on_board(slot, letter);
    EXPECT_GT(misses, 30) << picks;   // O is one key of 21 open ones
}

// The computer hit map: an open key reads its key colour, a used key and
// everything off the keys the blank colour.
TEST_F(ComputerTest, TheHitMapShowsOpenKeysOnly)
{
    puzzle(1, "AMZ");
    computer_hitmap();
    for (const Key &letter_key : keys) {
        SCOPED_TRACE(std::string(1, letter_key.letter));
        EXPECT_EQ(getpixel(bmp, letter_key.seed_x, letter_key.seed_y), is_used(letter_key.letter) ? hidd[43] : hidd[letter_key.hidd]);
    }
    EXPECT_EQ(getpixel(bmp, 10, 10), hidd[43]);
    EXPECT_EQ(getpixel(bmp, 583, 254), hidd[43]);   // the stop button is not in it
}
