// SPDX-License-Identifier: MIT
// The pointer during a turn: on the screen while a person plays, hidden while
// a computer seat plays, in every routine of the turn that pauses or redraws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

TEST(PointerRule, ShownForAPersonAndHiddenForTheComputerThroughTheTurn)
{
    struct Case {
        const char *what;
        int pause;                            // the pause to look in; 0: once the routine has returned
        std::function<void(drv::Driver &)> run;   // the routine, on a game of two people under way
    };
    const Case cases[] = {
        {"the pause before the solved screen", 800,
         [](drv::Driver &d) {
             h = o = 12;
             d.click_after(900, 300, 200);    // a click ends the solved screen
             check();
         }},
        {"the end-of-turn picture", 4000, [](drv::Driver &) { endtrn(); }},
        {"the miss mark", 500, [](drv::Driver &) { xxx(); }},
        {"a sparkle", 90,
         [](drv::Driver &) {
             sx = 155;
             sy = 180;
             grab2();
             star();
         }},
        {"the seats redrawn", 0, [](drv::Driver &) { player(); }},
        {"the arrow", 0,
         [](drv::Driver &) {
             e = 9;
             uparrow();
         }},
        {"the board snapshot", 0, [](drv::Driver &) { grab2(); }},
    };
    for (const Case &c : cases)
        for (bool computer : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (computer ? ", computer seat" : ", person"));
            drv::KeptAssetsDriver drv;
            pix::two_seats_under_way();
            w2 = computer ? hidd[1] : 0;
            hide_pointer();
            int looked = 0;
            bool shown = false;
            drv.on_wait_hook = [&](int ms) {
                if (ms != c.pause || looked++) return;
                shown = drv.pointer_visible();
            };
            c.run(drv);
            if (c.pause == 0) {
                looked = 1;
                shown = drv.pointer_visible();
            }
            EXPECT_GE(looked, 1) << "the routine did not pause";
            EXPECT_EQ(shown, !computer);
        }
}
