// SPDX-License-Identifier: MIT
// Liveness of the computer's choice: every puzzle of the catalogue at every
// skill, played to the end by computer turns and reveals, on the virtual
// clock.  Every turn must end in a pick of an open key within a bounded
// number of draws, no key is picked twice in a puzzle, and every reveal ends
// with a pick.  The turns, the most draws one pick took and the CPU time are
// printed.
//
// QUORV_LIVENESS_SEEDS sets the seeds per puzzle and skill (2 by default;
// bench/liveness.sh runs the long form).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "catalogue.h"
#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

struct Figures {
    long turns = 0, calls = 0, reveals = 0, puzzles = 0;
    int most_draws[3] = {0, 0, 0};   // by skill: draws counted for one pick (notsmarta counts none)
    int most_calls[3] = {0, 0, 0};   // by skill: calls of the method for one pick (a call may end without one)
    int most_reveal_draws = 0;
};

std::string used_letters()
{
    std::string out;
    for (const Key &key : keys)
        if (r[key.flag] == key.flag) out += key.letter;
    return out;
}

int seeds_per_case()
{
    const char *text = std::getenv("QUORV_LIVENESS_SEEDS");
    int seeds = text ? std::atoi(text) : 2;
    return seeds > 0 ? seeds : 2;
}

// Cells of the puzzle text whose letter has been picked.
int cells_of(const std::string &text, const std::string &picked)
{
    int count = 0;
    for (char ch : text) count += ch != ' ' && picked.find(ch) != std::string::npos;
    return count;
}

// One puzzle played to the end by computer turns; one turn in eight stops on
// the reveal position.  Between two calls the turn loop's hover poll leaves
// in mm whatever is under the (hidden) pointer: the stop button's colour, a
// key (used or open), the menu button or nothing.
void play_out(int slot, int skill, unsigned seed, drv::Driver &drv, Figures &fig)
{
    std::mt19937 table(seed * 7919u + slot * 31u + skill);   // the test's own choices
    pix::puzzle_on_board(slot);
    x8 = 0;
    z1 = 0;
    game::y1 = 0;
    y3 = 0;
    yhyh1 = skill;
    std::srand(seed * 1000 + slot);
    const std::string text = catalogue[slot].text;
    fig.puzzles++;

    auto leftover = [&] {
        switch (table() % 4) {
        case 0: return hidd[1];
        case 1: return hidd[keys[table() % 26].hidd];
        case 2: return hidd[2];
        default: return hidd[43];
        }
    };

    while (h < o) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", skill " << skill << ", seed " << seed << ", used "
                                        << used_letters());
        fig.turns++;
        drv.sounds.clear();   // the record of one turn is all a turn looks at
        drv.waits.clear();
        const std::string before = used_letters();
        const int pops = drv.count_played(154);
        const int draws = x8;
        int calls = 0;
        i = 1;
        mm = hidd[1];   // the automatic stop's colour
        if (table() % 8 == 0) {
            fig.reveals++;
            reve = 1;
            rev();
            reve = 0;
            ASSERT_EQ(i, 0) << "a reveal without a pick";
            ASSERT_EQ(game::y1, 0);
        } else {
            while (i == 1) {
                alfa();
                calls++;
                ASSERT_LT(calls, 200) << "no pick after 200 calls";
                mm = leftover();
            }
        }
        fig.calls += calls;
        int &most = calls == 0 ? fig.most_reveal_draws : fig.most_draws[skill];
        if (x8 - draws > most) most = x8 - draws;
        if (calls > fig.most_calls[skill]) fig.most_calls[skill] = calls;

        const std::string after = used_letters();
        ASSERT_EQ(drv.count_played(154) - pops, 1) << "one pop per turn";
        ASSERT_EQ(after.size(), before.size() + 1) << "the pick used a key that was open";
        // the board agrees with the letters picked
        ASSERT_EQ(h, cells_of(text, after));
    }
}

}  // namespace

TEST(Liveness, EveryPuzzleEverySkillEndsInPicks)
{
    drv::KeptAssetsDriver drv;
    drv.idle_limit_ms = 1L << 40;
    pix::two_seats_under_way();
    u1 = 1;
    g1 = 2;
    s1 = s2 = 4;
    nov = 1;
    player();
    w2 = hidd[1];
    e = 9;

    const int seeds = seeds_per_case();
    Figures fig;
    const std::clock_t started = std::clock();
    for (int skill = 0; skill <= 2; skill++)
        for (int slot = 1; slot <= PUZZLES; slot++)
            for (int seed = 1; seed <= seeds; seed++) {
                play_out(slot, skill, static_cast<unsigned>(seed), drv, fig);
                if (HasFatalFailure()) return;
            }
    const double cpu = double(std::clock() - started) / CLOCKS_PER_SEC;
    // the whole keyboard can be drawn from the 1521st draw of a puzzle on
    for (int most : {fig.most_draws[0], fig.most_draws[2], fig.most_reveal_draws}) EXPECT_LE(most, 1600);
    std::printf("liveness: %d seeds, %ld puzzles, %ld turns (%ld reveals), %ld method calls; at most for one pick: "
                "full method %d draws in %d calls, notsmarta %d calls, notsmartb %d draws in %d calls, reveal %d "
                "draws; %.1f virtual hours, %.2f CPU s\n",
                seeds, fig.puzzles, fig.turns, fig.reveals, fig.calls, fig.most_draws[0], fig.most_calls[0],
                fig.most_calls[1], fig.most_draws[2], fig.most_calls[2], fig.most_reveal_draws, drv.now / 3600000.0,
                cpu);
}
