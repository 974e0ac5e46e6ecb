// SPDX-License-Identifier: MIT
// The screens before play: splash, window or full screen, title with its help
// and credits panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "quorv.h"
#include "walk.h"

using namespace game;

namespace {

// Number of the click sound. Tests count its plays to tell whether a press found a button, and
// pass it to stopped() to see whether leaving a screen cut it off.
constexpr int kClick = 173;

// Compares colour numbers on the whole 640 by 480 screen, not palette entries, so a picture hidden
// by a black palette still counts as not black.
bool all_black()
{
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (getpixel(screen, x, y) != 0) return false;
    return true;
}

// Compares the current palette with datafile entry 0, over all 256 colours and only in r, g and b,
// so any other content of an RGB entry cannot make them differ.
bool palette_is_the_games()
{
    PALETTE now;
    get_palette(now);
    const RGB *want = static_cast<RGB *>(datafile[0].dat);
    for (int n = 0; n < 256; n++)
        if (now[n].r != want[n].r || now[n].g != want[n].g || now[n].b != want[n].b) return false;
    return true;
}

// True if at least one stop was recorded for the asset. It says nothing of when the stop came or
// whether the sound was playing.
bool stopped(const drv::Driver &drv, int asset)
{
    for (const drv::SoundEvent &s : drv.sounds)
        if (s.stop && s.asset == asset) return true;
    return false;
}

// Pixels of font colour 1 (the credit lines) inside the credits box.
int credit_ink()
{
    int count = 0;
    // Both bounds are inclusive, so the box is 168 by 33 pixels. credits_plate_intact() skips
    // exactly the same rectangle; change the two together.
    for (int y = 30; y <= 62; y++)
        for (int x = 405; x <= 572; x++)
            if (getpixel(screen, x, y) == 1) count++;
    return count;
}

// The credits plate 205 as drawn, outside the box the game fills: the credit
// lines must not run over it.
bool credits_plate_intact()
{
    BITMAP *p = pic(205);
    for (int y = 0; y < p->h; y++) {
        for (int x = 0; x < p->w; x++) {
            // The plate stands at 390,21 on the screen, so its pixel 15,9 lands on 405,30, the
            // first corner of the box that is left out of the comparison.
            int sx = 390 + x, sy = 21 + y;
            if (sx >= 405 && sx <= 572 && sy >= 30 && sy <= 62) continue;
            if (getpixel(screen, sx, sy) != getpixel(p, x, y)) return false;
        }
    }
    return true;
}

// Points on the title's buttons and the help topics, found from the hit maps.
struct Point {
    int x, y;
};
// Looks in hit map 91, placed at 0,368, for the region of one key colour: 2 is play, 3 help, 4
// credits. A missing region is reported with EXPECT because ASSERT cannot be used in a function
// that returns a value, so the test runs on with whatever point it has.
Point title_button(int colour)
{
    Point p{};
    EXPECT_TRUE(drv::centre_of(91, colour, 0, 368, p.x, p.y)) << "no title region " << colour;
    return p;
}
// Topics count from 0 and their key colours from 10, so topic 2 is looked up as colour 12 in map
// 195, placed at 113,224.
Point help_topic(int topic)
{
    Point p{};
    EXPECT_TRUE(drv::centre_of(195, 10 + topic, 113, 224, p.x, p.y)) << "no help topic " << topic;
    return p;
}

}  // namespace

/* Splash ------------------------------------------------------------------ */

TEST(Splash, AnyPressEndsItOnlyOneOnTheLinkOpensThePage)
{
    // The link takes presses from x 239 to 402 and y 412 to 422, edges included. Each of the four
    // points just outside leaves that area by one pixel in one direction only, so an edge that
    // moves by one fails a case.
    struct Case {
        int x, y;
        bool opens;
    } cases[] = {
        {300, 415, true},  {239, 412, true},  {402, 422, true},  {239, 422, true},   // inside, corners
        {238, 415, false}, {403, 415, false}, {300, 411, false}, {300, 423, false},  // just outside
        {320, 348, false}, {20, 20, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("press at " + std::to_string(c.x) + "," + std::to_string(c.y));
        drv::KeptAssetsDriver drv;
        bool splash_shown = false, pointer_in_canvas = false;
        // The splash has to be looked at while demoo() runs, since the screen is black by the time
        // it returns. The hook overwrites its results at each present, which is enough here
        // because only one is expected.
        drv.on_present_hook = [&] {
            splash_shown = drv::on_screen(206, 86, 126);
            pointer_in_canvas = drv.pointer_on == buffer;
        };
        drv.click_on_present(c.x, c.y);
        demoo();
        // This has to be fatal: the next line reads pages[0], which does not exist if no page was
        // opened.
        ASSERT_EQ(drv.pages.size(), c.opens ? 1u : 0u);
        if (c.opens) EXPECT_EQ(drv.pages[0], QUORV_WEB_PAGE);
        EXPECT_TRUE(splash_shown);
        EXPECT_TRUE(pointer_in_canvas);
        EXPECT_EQ(drv.presents, 1);            // the press ends it on the next pass
        EXPECT_EQ(drv.waits, (std::vector<int>{1000, 1000}));
        EXPECT_TRUE(all_black());
        EXPECT_EQ(drv.pointer_on, nullptr);
        EXPECT_EQ(drv.mouse_installs, 1);
        EXPECT_EQ(drv.pointer_sprite, pic(153));
        EXPECT_GT(drv.yielded_ms, 0);          // the hover pass rests
    }
}

// Escape skips whatever is left of the splash but not the last wait. Held on entry, it also skips
// the polling, so nothing is presented and the mouse is never installed.
TEST(Splash, EscapeGoesToTheBlackSecond)
{
    struct Case {
        const char *when;
        bool on_entry;
        std::vector<int> waits;
        int presents;
    } cases[] = {
        {"held on entry", true, {1000}, 0},
        {"held while it polls", false, {1000, 1000}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        drv::KeptAssetsDriver drv;
        if (c.on_entry) {
            drv.in.keys.insert(KEY_ESC);
        } else {
            // Queued steps are used up one for each present, in order. The two empty ones let two
            // passes go by, so Escape goes down on the third and the case expects 3 presents.
            drv.on_present([](drv::Input &) {});
            drv.on_present([](drv::Input &) {});
            drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); });
        }
        demoo();
        EXPECT_EQ(drv.waits, c.waits);
        EXPECT_EQ(drv.presents, c.presents);
        EXPECT_TRUE(drv.pages.empty());
        EXPECT_TRUE(all_black());
        EXPECT_EQ(drv.mouse_installs, c.on_entry ? 0 : 1);
    }
}

/* Window or full screen ----------------------------------------------------- */

TEST(WindowChoice, TheChoiceSetsTheDisplay)
{
    // A request for full screen counts even when it is refused, so the last case has one request
    // and yet ends with modaa at 1, the same as choosing the window.
    struct Case {
        const char *what;
        int x, y;
        bool fullscreen_works;
        int modaa, requests;
        bool palette_set;
    } cases[] = {
        {"window", 163, 378, true, 1, 0, false},
        {"full screen", 476, 378, true, 2, 1, true},
        {"full screen that cannot be had stays in the window", 476, 378, false, 1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv::KeptAssetsDriver drv;
        drv.fullscreen_works = c.fullscreen_works;
        // Starting from black is what makes the palette check mean something: the game's colours
        // can be there afterwards only if winorfull() set them, and the window case must leave
        // them unset.
        set_palette(black_palette);
        drv.click_on_present(c.x, c.y);
        winorfull();
        EXPECT_EQ(modaa, c.modaa);
        EXPECT_EQ(drv.fullscreen_requests, c.requests);
        EXPECT_EQ(palette_is_the_games(), c.palette_set);
        EXPECT_EQ(drv.count_played(kClick), 1);
        EXPECT_EQ(drv.waits, (std::vector<int>{3000, 1000}));
        EXPECT_TRUE(all_black());
        EXPECT_EQ(drv.pointer_sprite, pic(153));
    }
}

// Either screen may come first, so both must be able to fill hidd from picture 107, and neither
// may do it again once nohid is 2.
TEST(PregameScreens, TheFirstOfWindowChoiceAndTitleReadsTheKeyColours)
{
    struct Case {
        const char *screen;
        int (*run)();
        int x, y;   // the press that ends it (window, play)
    } screens[] = {{"window choice", winorfull, 163, 378}, {"title", quorv, 104, 410}};
    for (const Case &c : screens) {
        for (bool read_before : {false, true}) {
            SCOPED_TRACE(std::string(c.screen) + (read_before ? ", already read" : ", not yet read"));
            drv::KeptAssetsDriver drv;
            std::vector<int> strip(45);
            // Key colour k is the pixel at x = k - 1 in the top row, so colour 1 is at x 0 and
            // colour 44 at x 43. Element 0 of strip is not used.
            for (int k = 1; k <= 44; k++) strip[k] = getpixel(pic(107), k - 1, 0);
            if (!read_before) {
                // nohid at 1 asks for a reading. The table is filled with -1, which no pixel
                // inside the picture can give, so values left from an earlier run cannot pass for
                // a fresh reading.
                nohid = 1;
                for (int k = 1; k <= 44; k++) hidd[k] = -1;
            } else {
                // Only entry 44 is spoiled. The buttons of both screens are found by low key
                // colours such as 2 and 3, so the press that ends the screen still works.
                hidd[44] = -7;   // not read again: stays as it is
            }
            drv.click_on_present(c.x, c.y);
            c.run();
            EXPECT_EQ(nohid, 2);
            EXPECT_EQ(drv.count_played(kClick), 1);   // the press found its button
            for (int k = 1; k <= 43; k++) EXPECT_EQ(hidd[k], strip[k]) << "key colour " << k;
            EXPECT_EQ(hidd[44], read_before ? -7 : strip[44]);
        }
    }
}

// The left button is picture 214, or 215 when lit; the right one is 216, or 217 when lit. Each
// case names the picture expected on both, so a button that stays lit by mistake is caught too.
TEST(WindowChoice, TheButtonUnderThePointerLights)
{
    struct Case {
        int x, y;
        int left, right;   // the pictures seen on the two buttons
    } cases[] = {
        {163, 378, 215, 216},
        {476, 378, 214, 217},
        {320, 200, 214, 216},
        {320, 378, 214, 216},   // between the buttons
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        drv::KeptAssetsDriver drv;
        bool left = false, right = false, heading = false;
        drv.move(c.x, c.y);
        drv.on_present([&](drv::Input &) {
            left = drv::on_screen(c.left, 66, 333);
            right = drv::on_screen(c.right, 379, 333);
            heading = drv::on_screen(218, 136, 124);
        });
        // Escape comes after the look at the screen and ends the loop without a choice, which is
        // why modaa must still be 0 below.
        drv.escape_after(0);
        winorfull();
        EXPECT_TRUE(left);
        EXPECT_TRUE(right);
        EXPECT_TRUE(heading);
        EXPECT_EQ(modaa, 0);
        EXPECT_TRUE(stopped(drv, kClick));
    }
}

// While the button is held beside the choices, the loop must keep polling without presenting, and
// the press must not count as a choice. The later click on the window button ends the screen.
TEST(WindowChoice, APressBesideTheButtonsShowsNothingUntilLetGo)
{
    drv::KeptAssetsDriver drv;
    int presents_held = 0;
    long polls_at_press = 0;
    drv.on_present_hook = [&] {
        if (drv.in.buttons) presents_held++;
    };
    drv.on_present([&](drv::Input &in) {
        in.x = 320;
        in.y = 300;
        in.buttons = 1;
        // The baseline is taken at the press itself, so the polls made before it do not count
        // towards the more than 10 required below.
        polls_at_press = drv.polls;
    });
    drv.release(500);
    drv.click_on_present(163, 378);
    winorfull();
    EXPECT_EQ(presents_held, 0);
    EXPECT_GT(drv.polls - polls_at_press, 10);   // it went on polling while held
    EXPECT_EQ(drv.count_played(kClick), 1);      // only the window press
    EXPECT_EQ(modaa, 1);
}

// Held on entry, Escape leaves only the final one-second wait; pressed during polling, it comes
// after the three-second one. Either way no mode is chosen and no full screen is asked for.
TEST(WindowChoice, Escape)
{
    for (bool on_entry : {true, false}) {
        SCOPED_TRACE(on_entry ? "on entry" : "while it polls");
        drv::KeptAssetsDriver drv;
        if (on_entry) drv.in.keys.insert(KEY_ESC);
        else drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); });
        winorfull();
        EXPECT_EQ(modaa, 0);
        EXPECT_EQ(drv.fullscreen_requests, 0);
        EXPECT_TRUE(stopped(drv, kClick));
        EXPECT_EQ(drv.waits, on_entry ? std::vector<int>{1000} : (std::vector<int>{3000, 1000}));
        EXPECT_TRUE(all_black());
    }
}

/* Title ---------------------------------------------------------------------- */

TEST(Title, PlayFadesOutAndLeaves)
{
    drv::KeptAssetsDriver drv;
    Point play = title_button(2);
    drv.click_on_present(play.x, play.y);
    quorv();
    // The 500 belongs to the play press: opening a panel adds 200 instead, as the help and credits
    // tests show.
    EXPECT_EQ(drv.waits, (std::vector<int>{3000, 500}));
    EXPECT_EQ(fad, 1);
    EXPECT_EQ(drv.fade_outs, 1);
    EXPECT_TRUE(drv::on_screen(70, 0, 0));   // the fade starts from the plain background
    EXPECT_EQ(drv.count_played(kClick), 1);
    EXPECT_TRUE(stopped(drv, kClick));
    EXPECT_EQ(drv.pointer_sprite, pic(153));
}

// Each title button has one lit picture, 88, 89 or 90, with its own place. The test wants the
// right one on the screen and the other two absent.
TEST(Title, TheButtonUnderThePointerLights)
{
    struct Case {
        int colour;   // 0: no button
        int lit;
        int lx, ly;
    } cases[] = {{2, 88, 3, 363}, {3, 89, 219, 363}, {4, 90, 434, 363}, {0, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("key colour " + std::to_string(c.colour));
        drv::KeptAssetsDriver drv;
        Point at = c.colour ? title_button(c.colour) : Point{320, 100};
        bool lit = false, others_unlit = true, logo = false;
        drv.move(at.x, at.y);
        drv.on_present([&](drv::Input &) {
            // The row for no button has no lit picture, so the colour is tested first and
            // on_screen() is not asked about picture 0.
            lit = c.colour == 0 || drv::on_screen(c.lit, c.lx, c.ly);
            // The nested choice gives the same x as the table: 3, 219 or 434. In the row for no
            // button lit is 0, so none of the three is skipped and all must be absent.
            for (int n : {88, 89, 90})
                if (n != c.lit && drv::on_screen(n, n == 88 ? 3 : n == 89 ? 219 : 434, 363)) others_unlit = false;
            logo = drv::on_screen(174, 62, 138);
        });
        drv.escape_after(0);
        quorv();
        EXPECT_TRUE(lit);
        EXPECT_TRUE(others_unlit);
        EXPECT_TRUE(logo);
    }
}

// Follows one run through three presses, looking at the screen on the present after each. mbz
// tells which state the title is in: 1 for help, 2 for credits, 4 after a press on the empty area.
TEST(Title, HelpThenCreditsThenTheEmptyArea)
{
    drv::KeptAssetsDriver drv;
    Point help = title_button(3), credits = title_button(4);
    bool help_open = false, help_gone = false, box = false, box_gone = false, plate = false;
    int ink = 0, mbz_help = 0, mbz_credits = 0, mbz_closed = 0;
    drv.click_on_present(help.x, help.y);
    drv.on_present([&](drv::Input &) {
        help_open = drv::on_screen(194, 85, 3);
        mbz_help = mbz;
    });
    drv.click_after(0, credits.x, credits.y);
    drv.on_present([&](drv::Input &) {
        help_gone = !drv::on_screen(194, 85, 3);
        // Two opposite corners of the box must have key colour 44, so a box drawn too small or in
        // the wrong place is noticed.
        box = getpixel(screen, 405, 30) == hidd[44] && getpixel(screen, 572, 62) == hidd[44];
        ink = credit_ink();
        plate = credits_plate_intact();
        mbz_credits = mbz;
    });
    drv.click_after(0, 320, 200);
    drv.on_present([&](drv::Input &) {
        box_gone = getpixel(screen, 405, 30) != hidd[44] && getpixel(screen, 572, 62) != hidd[44];
        mbz_closed = mbz;
    });
    drv.escape_after(0);
    quorv();
    EXPECT_TRUE(help_open);
    EXPECT_EQ(mbz_help, 1);
    EXPECT_TRUE(help_gone);
    EXPECT_TRUE(box);
    EXPECT_GT(ink, 40);   // two lines of text in colour 1
    EXPECT_TRUE(plate);   // ... inside their box
    EXPECT_EQ(mbz_credits, 2);
    EXPECT_TRUE(box_gone);
    EXPECT_EQ(mbz_closed, 4);
    // Only the help and credits presses click, and only they add a wait of 200. The press on the
    // empty area and the Escape add neither.
    EXPECT_EQ(drv.count_played(kClick), 2);
    EXPECT_EQ(drv.waits, (std::vector<int>{3000, 200, 200}));
}

// The last press alone decides the state, whatever came before: help, empty, help ends with mbz at
// 1, just as a single press on help does.
TEST(Title, ThePanelsReplaceEachOtherAndTheEmptyAreaClosesEither)
{
    struct Case {
        const char *what;
        std::vector<int> presses;   // title key colours, 43 = the empty area
        int mbz;
        bool help_shown, credits_shown;
    } cases[] = {
        {"help", {3}, 1, true, false},
        {"credits", {4}, 2, false, true},
        {"credits then help", {4, 3}, 1, true, false},
        {"help then empty", {3, 43}, 4, false, false},
        {"credits then empty", {4, 43}, 4, false, false},
        {"help, empty, help", {3, 43, 3}, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv::KeptAssetsDriver drv;
        for (int colour : c.presses) {
            // 43 is not looked up in the hit map here; it stands for the fixed point 320,200,
            // clear of the buttons.
            Point p = colour == 43 ? Point{320, 200} : title_button(colour);
            // An empty step lets the title present once before each click, so the presses are
            // taken one by one.
            drv.on_present([](drv::Input &) {});
            drv.click_after(10, p.x, p.y);
        }
        bool help = false, credits = false;
        // The panels are looked at before Escape is pressed, while the title is still running.
        drv.on_present([&](drv::Input &) {
            help = drv::on_screen(194, 85, 3);
            credits = getpixel(screen, 405, 30) == hidd[44];
        });
        drv.escape_after(0);
        quorv();
        EXPECT_EQ(mbz, c.mbz);
        EXPECT_EQ(help, c.help_shown);
        EXPECT_EQ(credits, c.credits_shown);
    }
}

// An open help panel must not block the buttons: play still fades out and leaves. The waits show
// the order, 200 for opening help and then 500 for play.
TEST(Title, PlayWhileHelpIsOpenStartsTheGame)
{
    drv::KeptAssetsDriver drv;
    Point help = title_button(3), play = title_button(2);
    drv.click_on_present(help.x, help.y);
    drv.on_present([](drv::Input &) {});
    drv.click_after(0, play.x, play.y);
    quorv();
    EXPECT_EQ(fad, 1);
    EXPECT_EQ(drv.fade_outs, 1);
    EXPECT_EQ(drv.waits, (std::vector<int>{3000, 200, 500}));
}

// The pointer only has to rest on a topic, without a press. Topic t shows picture 196 + t at
// 97,12, so topic 2 shows picture 198, and no other page may be seen with it.
TEST(Title, EachHelpTopicShowsItsPage)
{
    drv::KeptAssetsDriver drv;
    Point help = title_button(3);
    drv.click_on_present(help.x, help.y);
    bool page[7] = {};
    bool other_page[7] = {};
    for (int t = 0; t < 7; t++) {
        Point p = help_topic(t);
        drv.move(p.x, p.y, 10);
        // t is captured by value because the step runs later, inside quorv(), when this loop and
        // its variable are gone. The arrays taken by reference outlive that call.
        drv.on_present([&, t](drv::Input &) {
            page[t] = drv::on_screen(196 + t, 97, 12);
            for (int u = 0; u < 7; u++)
                if (u != t && drv::on_screen(196 + u, 97, 12)) other_page[t] = true;
        });
    }
    bool bare = false;
    drv.move(320, 300, 10);   // in the panel, off every topic
    // The pages lie inside the panel, so a page left open would cover part of picture 194 and it
    // would no longer match.
    drv.on_present([&](drv::Input &) { bare = drv::on_screen(194, 85, 3); });
    drv.escape_after(0);
    quorv();
    for (int t = 0; t < 7; t++) {
        EXPECT_TRUE(page[t]) << "topic " << t;
        EXPECT_FALSE(other_page[t]) << "topic " << t;
    }
    EXPECT_TRUE(bare);
}

// Both ways of leaving on entry skip even the three-second wait, but only Escape stops the click
// sound; the quit flag leaves it alone. None of these exits fades out.
TEST(Title, EscapeAndTheQuitFlag)
{
    struct Case {
        const char *what;
        bool esc_on_entry, quit_flag, open_help;
        std::vector<int> waits;
        bool click_stopped;
    } cases[] = {
        {"Escape on entry", true, false, false, {}, true},
        {"quit flag on entry", false, true, false, {}, false},
        {"Escape while it polls", false, false, false, {3000}, true},
        {"Escape with the help page open", false, false, true, {3000, 200}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drv::KeptAssetsDriver drv;
        if (c.esc_on_entry) drv.in.keys.insert(KEY_ESC);
        yhyh6 = c.quit_flag ? 1 : 0;
        if (c.open_help) {
            Point help = title_button(3);
            drv.click_on_present(help.x, help.y);
            drv.on_present([](drv::Input &) {});
        }
        // Queued for every case, also those that should leave at once. Should quorv() go on to
        // poll there, this Escape ends it and the wrong waits fail the case instead of the test
        // hanging.
        drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); });
        quorv();
        EXPECT_EQ(drv.waits, c.waits);
        EXPECT_EQ(stopped(drv, kClick), c.click_stopped);
        EXPECT_EQ(drv.fade_outs, 0);
    }
}

// Unlike the window choice, which presents nothing while a press beside its buttons is held, the
// title goes on presenting. The press sets mbz to 4 without a click, and F1 then sets nov to 1.
TEST(Title, PressOnTheEmptyAreaKeepsPollingAndF1SilencesTheSeats)
{
    drv::KeptAssetsDriver drv;
    int presents_at_press = 0;
    drv.on_present([&](drv::Input &in) {
        in.x = 320;
        in.y = 100;
        in.buttons = 1;
        presents_at_press = drv.presents;
    });
    drv.release(100);
    drv.key_down_after(50, KEY_F1);
    drv.escape_after(50);
    quorv();
    EXPECT_EQ(mbz, 4);
    EXPECT_GT(drv.presents - presents_at_press, 5);
    EXPECT_EQ(drv.count_played(kClick), 0);
    EXPECT_EQ(nov, 1);
}

/* Pictures -------------------------------------------------------------------- */

TEST(PregamePictures, PicturesThatReplaceEachOtherShareTheirSize)
{
    // A picture drawn over a larger one would leave the edges of the old one showing, so each
    // group is held to the size of its first member.
    drv::KeptAssetsDriver drv;
    const std::vector<std::vector<int>> groups = {
        {214, 215, 216, 217}, {184, 185, 186, 187}, {88, 89, 90},   {92, 93, 94, 95, 96, 104, 105},
        {161, 162, 163, 164}, {196, 197, 198, 199, 200, 201, 202},
    };
    for (const auto &g : groups) {
        for (int n : g) {
            EXPECT_EQ(pic(n)->w, pic(g[0])->w) << "asset " << n << " beside " << g[0];
            EXPECT_EQ(pic(n)->h, pic(g[0])->h) << "asset " << n << " beside " << g[0];
        }
    }
    // The help pages lie inside the help panel, the credits box inside its plate.
    EXPECT_LE(97 + pic(196)->w, 85 + pic(194)->w);
    // Page 196 is enough to measure, since the last group above holds pages 196 to 202 to one
    // size.
    EXPECT_LE(12 + pic(196)->h, 3 + pic(194)->h);
    // From x 390 the plate may be at most 250 pixels wide before it runs off the 640-pixel screen.
    EXPECT_LE(390 + pic(205)->w, 640);
    EXPECT_GE(390 + pic(205)->w, 572);
    EXPECT_GE(21 + pic(205)->h, 62);
}

// Presses are decided by the hit map while the player sees the button picture, so moving or
// resizing one without the other would make presses miss. Map 188 is checked at two places because
// both the window choice and the mode screen use it.
TEST(PregamePictures, EveryHitRegionLiesOnItsVisibleButton)
{
    drv::KeptAssetsDriver drv;
    struct Case {
        int map, mx, my, colour;
        int button, bx, by;   // the picture of the button, at its place
    } cases[] = {
        {188, 66, 333, 2, 214, 66, 333},   {188, 66, 333, 3, 216, 379, 333},  // window choice
        {91, 0, 368, 2, 88, 3, 363},       {91, 0, 368, 3, 89, 219, 363},    {91, 0, 368, 4, 90, 434, 363},
        {188, 68, 195, 2, 184, 68, 195},   {188, 68, 195, 3, 186, 381, 195},  // mode
        {99, 200, 310, 5, 92, 200, 310},   {99, 200, 310, 9, 96, 392, 310},   // seats, first and last
        {101, 170, 310, 10, 104, 170, 310}, {101, 170, 310, 15, 95, 410, 310},
        {160, 0, 248, 1, 164, 220, 243},   {160, 0, 248, 2, 161, 220, 353},
        {160, 0, 248, 3, 162, 22, 297},    {160, 0, 248, 4, 163, 415, 297},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " colour " + std::to_string(c.colour));
        BITMAP *m = pic(c.map);
        // Only the size of the button picture is used, so a region may cover a corner of that
        // rectangle where nothing is drawn and still pass.
        BITMAP *b = pic(c.button);
        int count = 0, outside = 0;
        for (int y = 0; y < m->h; y++) {
            for (int x = 0; x < m->w; x++) {
                if (getpixel(m, x, y) != hidd[c.colour]) continue;
                count++;
                // Map and button are compared in screen positions. Pixel 10,5 of map 91, placed at
                // 0,368, is at 10,373 on the screen, which is pixel 7,10 of the play button placed
                // at 3,363.
                int sx = c.mx + x, sy = c.my + y;
                if (sx < c.bx || sx >= c.bx + b->w || sy < c.by || sy >= c.by + b->h) outside++;
            }
        }
        // Without a least size, a region missing from the map would pass, since no pixels also
        // means none outside.
        EXPECT_GT(count, 200);
        EXPECT_EQ(outside, 0);
    }
}
