// SPDX-License-Identifier: MIT
// Slips the other tests of the screens before play let through: the colour
// of each credit line, and the speed of every fade on the way into a game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "quorv.h"
#include "walk.h"

using namespace game;

namespace {

// Ink of colour `colour` in the rows y0..y1 of the credits box.
int ink_in_rows(int colour, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = 405; x <= 572; x++)
            if (getpixel(screen, x, y) == colour) count++;
    return count;
}

}  // namespace

TEST(SlipsTitle, EachCreditLineIsWrittenInColourOneInsideItsBox)
{
    drv::KeptAssetsDriver drv;
    int credits_x = 0, credits_y = 0;
    ASSERT_TRUE(drv::centre_of(91, 4, 0, 368, credits_x, credits_y));
    drv.click_on_present(credits_x, credits_y);
    int line1 = 0, line2 = 0, strangers = 0;
    drv.on_present([&](drv::Input &) {
        const int h = text_height(fnt(52));
        // the first line from y 31, the second from y 44
        line1 = ink_in_rows(1, 31, 31 + h - 1 < 43 ? 31 + h - 1 : 43);
        line2 = ink_in_rows(1, 44, 62);
        for (int y = 30; y <= 62; y++)
            for (int x = 405; x <= 572; x++) {
                const int c = getpixel(screen, x, y);
                if (c != hidd[44] && c != 1) strangers++;
            }
    });
    drv.escape_after(0);
    quorv();
    EXPECT_GT(line1, 20) << "the first credit line has no ink of colour 1";
    EXPECT_GT(line2, 20) << "the second credit line has no ink of colour 1";
    EXPECT_EQ(strangers, 0) << "pixels in the credits box that are neither its fill nor the text's colour 1";
}

// From the title's play to the game screen every fade goes at speed 15:
// out from the title and each set-up screen, in on each set-up screen after
// the first fade out.
TEST(SlipsSetup, EveryFadeOnTheWayIntoAGameRunsAtSpeedFifteen)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv::walk_to_game(drv, 1, 3, 1, 200000);
    drv.when([&] { return drv.count_played(74) > 0; }, [](drv::Input &in) { in.keys.insert(KEY_ESC); });
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    game_main(1, argv);
    int outs = 0, ins = 0;
    for (const drv::FadeEvent &f : drv.fades) {
        EXPECT_EQ(f.speed, 15) << (f.in ? "a fade in" : "a fade out") << " at t=" << f.start;
        (f.in ? ins : outs)++;
    }
    // title, mode, seats, computers, target fade out; seats, computers and
    // target fade in (the mode screen fades in when a fade is pending too)
    EXPECT_EQ(outs, 5);
    EXPECT_GE(ins, 3);
}
