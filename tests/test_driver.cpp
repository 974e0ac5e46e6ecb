// SPDX-License-Identifier: MIT
// The headless driver itself: a run that waits for something that never
// comes ends at once with a message that says for what and how long; fades
// take the time Allegro's take at their speed; the pointer is scared away
// and brought back as Allegro does it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "headless.h"
#include "quorv.h"

using namespace game;

namespace {

// A screen that polls for ever, the way every waiting screen of the game does.
void poll_for_ever(bool present_too)
{
    for (;;) {
        if (present_too) present(buffer);
        mouse_held();
        yield_pass();
    }
}

}  // namespace

TEST(Driver, AStepThatNeverComesEndsTheRunWithWhatWasWaitedFor)
{
    struct Case {
        const char *what;
        bool presents;                        // the game presents while it polls
        std::function<void(drv::Driver &)> script;
        std::string label;                    // the step the message must name
    };
    const Case cases[] = {
        {"a condition that never holds", true,
         [](drv::Driver &d) { d.when([] { return false; }, [](drv::Input &) {}, "the bar on 22"); }, "the bar on 22"},
        {"a present that never comes", false,
         [](drv::Driver &d) {
             d.press(10, 10, 100);
             d.on_present([](drv::Input &) {}, "the dialog shown");
         },
         "the dialog shown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv::Driver drv;
        drv.load_game();
        c.script(drv);
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        try {
            poll_for_ever(c.presents);
        } catch (const drv::ScriptEnded &e) {
            message = e.what();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0);
        EXPECT_NE(message.find("'" + c.label + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("waiting for"), std::string::npos) << message;
        // how long the game waited
        const size_t ran = message.find("the game ran ");
        ASSERT_NE(ran, std::string::npos) << message;
        const long waited = std::stol(message.substr(ran + 13));
        EXPECT_GT(waited, drv.step_limit_ms) << message;
        EXPECT_LT(waited, drv.step_limit_ms + 1000) << message;
        EXPECT_NE(message.find("ms of virtual time"), std::string::npos) << message;
        EXPECT_GE(drv.now, drv.step_limit_ms);
        EXPECT_LT(drv.now, drv.step_limit_ms + 1000);
    }
}

TEST(Driver, ARunThatGoesOnAfterItsScriptEndsWithTheTimeItRanOn)
{
    drv::Driver drv;
    drv.load_game();
    drv.idle_limit_ms = 5000;
    drv.press(10, 10, 300);
    std::string message;
    try {
        poll_for_ever(true);
    } catch (const drv::ScriptEnded &e) {
        message = e.what();
    }
    EXPECT_NE(message.find("ran out at t=300 ms"), std::string::npos) << message;
    EXPECT_NE(message.find("press at 10,10"), std::string::npos) << message;
    EXPECT_LT(drv.now, 300 + 5000 + 100);
}

// A game stuck without waiting (a loop that presents and never polls nor
// rests) is stopped by the real clock.
TEST(Driver, TheRealClockEndsARunWhoseVirtualClockStands)
{
    drv::Driver drv;
    drv.load_game();
    drv.wall_limit_s = 0.5;
    drv.when([] { return false; }, [](drv::Input &) {}, "never");
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    try {
        for (;;) present(buffer);
    } catch (const drv::ScriptEnded &e) {
        message = e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_NE(message.find("of real time"), std::string::npos) << message;
    EXPECT_NE(message.find("'never'"), std::string::npos) << message;
    EXPECT_EQ(drv.now, 0);
}

// Allegro's fades run on the 70 Hz retrace: 128 / speed retraces, rounded up,
// and one for the final palette.
TEST(Driver, FadesTakeAsLongAsTheirSpeedSays)
{
    struct Case {
        int speed;
        long ms;
    };
    const Case cases[] = {{64, 43}, {32, 71}, {15, 143}, {5, 386}, {1, 1843}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        drv::Driver drv;
        drv.load_game();
        const RGB *game_palette = static_cast<RGB *>(datafile[0].dat);
        long pressed_at = -1;
        drv.after(10, [&](drv::Input &) { pressed_at = drv.now; }, "a press while the palette fades");

        drv.fade_out_from(c.speed);
        PALETTE now_pal;
        get_palette(now_pal);
        for (int n = 0; n < 256; n++) ASSERT_EQ(now_pal[n].r + now_pal[n].g + now_pal[n].b, 0) << n;
        EXPECT_EQ(drv.now, c.ms);
        EXPECT_EQ(pressed_at, 10) << "a step due during the fade fires at its own time";

        drv.fade_in_to(game_palette, c.speed);
        get_palette(now_pal);
        for (int n = 0; n < 256; n++) ASSERT_EQ(now_pal[n].g, game_palette[n].g) << n;
        EXPECT_EQ(drv.now, 2 * c.ms);
        ASSERT_EQ(drv.fades.size(), 2u);
        EXPECT_FALSE(drv.fades[0].in);
        EXPECT_TRUE(drv.fades[1].in);
        EXPECT_EQ(drv.fades[1].start, c.ms);
        EXPECT_EQ(drv.fades[1].end, 2 * c.ms);
        EXPECT_EQ(drv.fades[1].speed, c.speed);
        EXPECT_TRUE(drv.waits.empty()) << "a fade is not one of the game's own pauses";
    }
}

// scare_mouse hides a pointer shown on the screen and unscare_mouse brings
// back what it hid; a pointer that was hidden or on a canvas stays where it is.
TEST(Driver, ScaringThePointerHidesItUntilTheMatchingUnscare)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        const char *what;
        BITMAP *before;
        bool visible_during, visible_after;
    };
    const Case cases[] = {
        {"shown on the screen", screen, false, true},
        {"hidden", nullptr, false, false},
        {"drawn into the back buffer", buffer, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pointer_show(c.before);
        pointer_scare();
        EXPECT_EQ(drv.pointer_visible(), c.visible_during);
        pointer_unscare();
        EXPECT_EQ(drv.pointer_visible(), c.visible_after);
        EXPECT_EQ(drv.pointer_on, c.before);
    }
}

// With draw_pointer set, a present of a canvas the pointer is shown on leaves
// the pointer's picture on the screen (and not in the canvas).
TEST(Driver, APresentCanLeaveThePointerPictureOnTheScreen)
{
    drv::Driver drv;
    drv.load_game();
    clear_to_color(buffer, 3);
    drv.in.x = 100;
    drv.in.y = 50;
    for (bool draw : {false, true}) {
        SCOPED_TRACE(draw);
        drv.draw_pointer = draw;
        pointer_show(buffer);
        present(buffer);
        EXPECT_EQ(getpixel(screen, 101, 51) == 255, draw);
        EXPECT_EQ(getpixel(buffer, 101, 51), 3);
        pointer_show(screen);
        present(buffer);
        EXPECT_EQ(getpixel(screen, 101, 51), 3) << "the pointer on the screen is the window system's";
    }
}
