// SPDX-License-Identifier: MIT
// The shared helpers of every screen: key colours, the money zeros, the
// present that skips an unchanged frame.
#include <gtest/gtest.h>

#include <set>

#include "headless.h"
#include "quorv.h"
#include "tables.h"

using namespace game;

TEST(KeyColours, ReadOnceFromRowZeroOfTheStrip)
{
    drv::Driver drv;
    drv.load_game();
    EXPECT_EQ(nohid, 2);
    EXPECT_EQ(hidd[43], 0);
    std::set<int> distinct(hidd + 1, hidd + 45);
    EXPECT_EQ(distinct.size(), 44u);

    // Row 1 and columns 44..47 of the strip are not read: paint them and read again.
    BITMAP *strip = pic(107);
    for (int x = 0; x < 48; x++) putpixel(strip, x, 1, 99);
    for (int x = 44; x < 48; x++) putpixel(strip, x, 0, 98);
    int before[45];
    std::copy(hidd, hidd + 45, before);
    nohiddd();
    EXPECT_TRUE(std::equal(hidd, hidd + 45, before));
}

TEST(KeyColours, NotReadWhileQuitting)
{
    drv::Driver drv;
    drv.load_game();
    nohid = 1;
    hidd[5] = -1;
    yhyh6 = 1;
    nohiddd();
    EXPECT_EQ(nohid, 1);
    EXPECT_EQ(hidd[5], -1);
}

TEST(Zeros, DrawsZeroAtThePotAndTheSixBanks)
{
    drv::Driver drv;
    drv.load_game();
    clear_to_color(buffer, hidd[44]);
    zeros();
    // "0" in font 52, colour 0, at each origin: some pixel of its cell is 0.
    auto has_ink = [](int x, int y) {
        for (int dy = 0; dy < 13; dy++)
            for (int dx = 0; dx < 8; dx++)
                if (getpixel(buffer, x + dx, y + dy) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has_ink(449, 412));
    for (int seat = 1; seat <= 6; seat++) EXPECT_TRUE(has_ink(30, 43 + 50 * (seat - 1))) << "seat " << seat;
    // and nothing elsewhere
    EXPECT_FALSE(has_ink(300, 200));

    clear_to_color(buffer, hidd[44]);
    drv.in.keys.insert(KEY_ESC);
    zeros();
    EXPECT_FALSE(has_ink(449, 412));
}

TEST(Present, SkipsOnlyWhenTheScreenAlreadyShowsTheFrame)
{
    drv::Driver drv;
    BITMAP *canvas = create_bitmap(640, 480);
    clear_to_color(canvas, 7);
    clear_to_color(screen, 7);
    EXPECT_TRUE(same_as_screen(canvas));
    putpixel(canvas, 639, 479, 8);
    EXPECT_FALSE(same_as_screen(canvas));
    putpixel(canvas, 639, 479, 7);
    putpixel(screen, 0, 0, 9);
    EXPECT_FALSE(same_as_screen(canvas));
    destroy_bitmap(canvas);
}
