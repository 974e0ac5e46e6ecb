// SPDX-License-Identifier: MIT
// Slips of the light bar's features and the computer's scan that the other
// tests let through: a bounce that can never land on some position, a scan
// that never reaches the last key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"

using namespace game;

// Over thirty bounces (240 counted hops or more) the light lands, lit on the
// screen, on every position but the two bounce positions, and never on those.
TEST(SlipsBounce, HopsReachEveryPositionButTheBouncesThemselves)
{
    drv::Driver drv;
    drv.load_game();
    pix::two_seats_under_way();
    drv.idle_limit_ms = 1000L * 3600;
    std::set<int> lit;
    int on_bounce = 0;
    drv.on_present_hook = [&] {
        // a counted hop presents the back buffer with its position lit
        if (e >= 1 && e <= 21 && pix::shows(screen, positions[e].picture, positions[e].picture_x, 21)) {
            lit.insert(e);
            if (e == 10 || e == 12) on_bounce++;
        }
    };
    for (unsigned seed = 1; seed <= 30; seed++) {
        e = 10;
        light_position(10);
        std::srand(seed);
        bounce();
    }
    drv.on_present_hook = nullptr;
    EXPECT_EQ(on_bounce, 0);
    for (int pos = 1; pos <= 21; pos++) {
        if (pos == 10 || pos == 12) continue;
        EXPECT_EQ(lit.count(pos), 1u) << "no hop of thirty bounces lit position " << pos;
    }
}

// The scan examines the keys in alphabetical order, Z (the 26th) included,
// and wraps from Z to A: each step reads the examined key's colour from the
// computer's hit map.
TEST(SlipsScan, TheScanExaminesEveryKeyFromAToZAndWraps)
{
    drv::Driver drv;
    drv.load_game();
    pix::two_seats_under_way();
    std::fill(std::begin(r), std::end(r), 0);
    computer_hitmap();
    z1 = 0;
    std::string seen;
    for (int step = 0; step < 28; step++) {
        doit();
        int letter = '?';
        for (const Key &letter_key : keys)
            if (hidd[letter_key.hidd] == mm) letter = letter_key.letter;
        seen += static_cast<char>(letter);
    }
    EXPECT_EQ(seen, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
    EXPECT_EQ(z1, 2);
}
