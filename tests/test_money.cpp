// SPDX-License-Identifier: MIT
// Money: the amounts in their boxes, the pot filled by stops and paid out
// by hits, the win check and the win dialog.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "expected.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"

using namespace game;

namespace {

// The win dialog's buttons on the screen, and the seeds of their labels.
constexpr int CONTINUE_X = 260, CONTINUE_Y = 225;
constexpr int NEW_GAME_X = 514, NEW_GAME_Y = 246;

struct MoneyTest : ::testing::Test {
    drv::Driver drv;
    void SetUp() override
    {
        drv.load_game();
        pix::two_seats_under_way();
    }
    // A stop of the light bar on position pos, resolved as for a human seat.
    void stop(int pos)
    {
        light_position(pos);
        e = pos;
        i = 1;
        stop_resolution(STOP_HUMAN);
    }
    // A letter pick's outcome as the reveal leaves it: a hit pays, then the
    // seats are redrawn; a miss only passes the turn.
    void pick(bool hit)
    {
        g2 = hit ? 0 : 1;
        s1 = hit ? 2 : 1;
        if (hit) dollars();
        player();
    }
    int plate_paint(int x1, int y1, int x2, int y2) const
    {
        int count = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) count += getpixel(buffer, x, y) == hidd[27];
        return count;
    }
};

}  // namespace

// Every amount is written "%-5d" in full, over a box filled with hidd44:
// short ones take five places, negative ones their minus sign, wide ones more.
TEST_F(MoneyTest, AmountsAreDrawnInFullInTheirBoxes)
{
    struct Case {
        int amount;
        const char *cells;   // character cells with ink, from the text origin
    };
    const Case cases[] = {
        {0, "x..........."},          {5000, "xxxx........"},      {-1200, "xxxxx......."},
        {14900, "xxxxx......."},      {1234567, "xxxxxxx....."},   {999999999, "xxxxxxxxx..."},
        {-99999999, "xxxxxxxxx..."}, {INT_MIN, "xxxxxxxxxxx."},
    };
    leng = INT_MAX;   // no dialog for these
    j[1] = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        k = c.amount;
        f = 0;
        pot();
        EXPECT_TRUE(pix::pot_shows(c.amount));
        EXPECT_EQ(pix::ink_cells(449, 408, 428, 12), c.cells);
        g1 = 4;
        t1 = 7;
        j[4] = c.amount;
        k = 0;
        dollars();
        EXPECT_TRUE(pix::bank_shows(4, c.amount));
        EXPECT_EQ(pix::ink_cells(30, 189, 209, 12), c.cells);
        EXPECT_EQ(std::string(tmp), "0    ");   // the pot, drawn last, back to 0
    }
}

// A stop on a value followed by a miss leaves the value in the pot; the next
// seat that hits takes it all, and the pot starts again from 0.
TEST_F(MoneyTest, ThePotWaitsForTheNextHit)
{
    stop(5);   // 400
    EXPECT_EQ(k, 400);
    pick(false);
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(k, 400);
    stop(8);   // 2000
    EXPECT_EQ(k, 2400);
    pick(true);
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(j[1], 0);
    EXPECT_EQ(j[2], 2400);
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(pix::bank_shows(2, 2400));
    EXPECT_TRUE(pix::pot_shows(0));

    // a hit with an empty pot leaves the bank as it was, redrawn
    rectfill(buffer, 26, 89, 128, 109, 5);
    rectfill(buffer, 444, 408, 546, 428, 5);
    pick(true);
    EXPECT_EQ(j[2], 2400);
    EXPECT_TRUE(pix::bank_shows(2, 2400));
    EXPECT_TRUE(pix::pot_shows(0));

    // letters turned over under the reveal feature pay nothing
    k = 700;
    reve = 1;
    dollars();
    EXPECT_EQ(j[2], 2400);
    EXPECT_EQ(k, 700);
}

// The stop button is drawn back with the pot, the automatic one in mode 2,
// and the back buffer is presented.
TEST_F(MoneyTest, ThePotRedrawsTheStopButtonAndPresents)
{
    for (int m : {1, 2}) {
        SCOPED_TRACE(m);
        mod = m;
        clear_bitmap(screen);
        int before = drv.presents;
        f = 100;
        pot();
        EXPECT_EQ(drv.presents, before + 1);
        EXPECT_TRUE(pix::shows(buffer, m == 2 ? 189 : 67, 535, 206));
        EXPECT_TRUE(pix::shows(screen, m == 2 ? 189 : 67, 535, 206));
    }
}

// Banks and pot never wrap round past the largest amount.
TEST_F(MoneyTest, MoneyStopsAtTheLargestAmount)
{
    k = INT_MAX - 10;
    f = 5000;
    pot();
    EXPECT_EQ(k, INT_MAX);
    j[1] = 2000000000;
    g1 = 1;
    drv.click_on_present(CONTINUE_X, CONTINUE_Y);   // the largest bank wins
    dollars();
    EXPECT_EQ(j[1], INT_MAX);
    EXPECT_EQ(drv.count_played(219), 1);
}

// The first bank that reaches the target opens the win dialog; continue
// sets the target to 999999999, gives the game screen back and the dialog
// never opens again in that game.
TEST_F(MoneyTest, TheWinDialogOpensOnceAndContinueRemovesTheTarget)
{
    leng = 60000;
    j[1] = 59800;
    k = 100;
    g1 = 1;
    dollars();   // 59900: below the target, no dialog
    EXPECT_EQ(drv.count_played(219), 0);
    BITMAP *before = create_bitmap(640, 480);
    blit(buffer, before, 0, 0, 0, 0, 640, 480);

    drv.click_on_present(CONTINUE_X, CONTINUE_Y);
    int dialog_presents = 0;
    drv.on_present_hook = [&] { dialog_presents += pix::mismatches(screen, 165, 160, 13) < 25000; };
    k = 100;
    dollars();   // exactly the target opens it; the script clicks continue
    drv.on_present_hook = nullptr;
    EXPECT_EQ(drv.count_played(219), 1);
    EXPECT_GE(dialog_presents, 1);
    EXPECT_EQ(leng, 999999999);
    EXPECT_EQ(j[1], 60000);
    // the area under the dialog is back, on the screen and the back buffer
    EXPECT_EQ(pix::differ(before, buffer, 160, 13, 625, 311), 0);
    EXPECT_EQ(pix::differ(buffer, screen, 160, 13, 625, 311), 0);
    destroy_bitmap(before);

    drv.in = {};
    j[2] = 5000000;
    g1 = 2;
    dollars();
    EXPECT_EQ(drv.count_played(219), 1);
}

// In the dialog: the winner's banner, the label under the pointer painted in
// hidd27 from its seeds (the whole flat plate, the lettering kept), a click
// sound on every pass with the button down, nothing for a click elsewhere.
TEST_F(MoneyTest, TheWinDialogLightsTheChoiceUnderThePointer)
{
    leng = 60000;
    j[2] = 70000;
    g1 = 2;
    struct Look {
        int continue_paint, new_game_paint;
        bool banner2, banner1;
    };
    std::vector<Look> looks;
    auto look = [&] {
        looks.push_back({plate_paint(218, 211, 340, 279), plate_paint(456, 217, 580, 289),
                         pix::shows(buffer, 168, 332, 58), pix::shows(buffer, 167, 332, 58)});
    };
    drv.on_present([&](drv::Input &in) { in.x = CONTINUE_X; in.y = CONTINUE_Y; }, "over continue");
    drv.on_present([&](drv::Input &in) { look(); in.x = NEW_GAME_X; in.y = NEW_GAME_Y; }, "over new game");
    drv.on_present([&](drv::Input &in) { look(); in.x = 400; in.y = 150; }, "over the title");
    drv.on_present([&](drv::Input &in) { look(); in.buttons = 1; }, "click on nothing");
    drv.on_present([&](drv::Input &) {}, "held");
    drv.on_present([&](drv::Input &) {}, "held");
    drv.on_present([&](drv::Input &in) { in.buttons = 0; }, "release");
    drv.on_present([&](drv::Input &in) { in.x = CONTINUE_X; in.y = CONTINUE_Y; in.buttons = 1; }, "continue");
    win_check();
    ASSERT_EQ(looks.size(), 3u);
    const int plate = (340 - 218 + 1) * (279 - 211 + 1);
    EXPECT_GT(looks[0].continue_paint, plate / 2);
    EXPECT_LT(looks[0].continue_paint, plate);     // the lettering is not painted over
    EXPECT_EQ(looks[0].new_game_paint, 0);
    EXPECT_EQ(looks[1].continue_paint, 0);
    EXPECT_GT(looks[1].new_game_paint, plate / 2);
    EXPECT_EQ(looks[2].continue_paint + looks[2].new_game_paint, 0);
    for (const Look &l : looks) {
        EXPECT_TRUE(l.banner2);
        EXPECT_FALSE(l.banner1);
    }
    // three passes held on nothing, then the pass that continues
    EXPECT_EQ(drv.count_played(173), 4);
    EXPECT_EQ(leng, 999999999);
}

// Whichever seat wins, the dialog shows that seat's banner and no other.
TEST_F(MoneyTest, TheWinDialogShowsTheWinnersBanner)
{
    t1 = 7;
    leng = 60000;
    for (int seat = 1; seat <= 6; seat++) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        for (int s = 1; s <= 6; s++) j[s] = 0;
        drv.in = {};
        g1 = seat;
        j[seat] = 59000;
        k = 1000;
        std::vector<int> banners;   // the banners the dialog showed in its first frame
        drv.on_present([&](drv::Input &in) {
            for (int n = 1; n <= 6; n++)
                if (pix::shows(screen, 166 + n, expected::banner_x, expected::banner_y)) banners.push_back(n);
            in.x = CONTINUE_X;
            in.y = CONTINUE_Y;
            in.buttons = 1;
        }, "look and play on");
        dollars();
        leng = 60000;   // play on lifted the target; the next seat's win needs it back
        EXPECT_EQ(banners, std::vector<int>{seat});
    }
}

// Every seed of both labels lies inside its painted plate.
TEST_F(MoneyTest, EverySeedOfTheLabelsIsPainted)
{
    const int continue_seeds[][2] = {{260, 225}, {237, 245}};
    const int new_game_seeds[][2] = {{514, 246}, {542, 233}, {504, 259}, {519, 254}, {531, 256}};
    draw(buffer, 165, 160, 13);
    for (const auto &s : continue_seeds) floodfill(buffer, s[0], s[1], hidd[27]);
    for (const auto &s : new_game_seeds) floodfill(buffer, s[0], s[1], hidd[27]);
    BITMAP *once = create_bitmap(640, 480);
    blit(buffer, once, 0, 0, 0, 0, 640, 480);
    // one fill from the first seed of each label already lights all its seeds
    draw(buffer, 165, 160, 13);
    floodfill(buffer, continue_seeds[0][0], continue_seeds[0][1], hidd[27]);
    floodfill(buffer, new_game_seeds[0][0], new_game_seeds[0][1], hidd[27]);
    EXPECT_EQ(pix::differ(once, buffer, 160, 13, 625, 311), 0);
    for (const auto &s : continue_seeds) EXPECT_EQ(getpixel(buffer, s[0], s[1]), hidd[27]);
    for (const auto &s : new_game_seeds) EXPECT_EQ(getpixel(buffer, s[0], s[1]), hidd[27]);
    // and the paint stays on the plates: nothing outside the two buttons'
    // regions of the hit map turns hidd27
    BITMAP *map = create_bitmap(640, 480);
    clear_to_color(map, hidd[43]);
    draw(map, 166, 215, 206);
    int outside = 0, on_plates = 0;
    for (int y = 13; y < 312; y++)
        for (int x = 160; x < 626; x++) {
            if (getpixel(buffer, x, y) != hidd[27]) continue;
            int button = getpixel(map, x, y);
            if (button == hidd[1] || button == hidd[2]) on_plates++;
            else outside++;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(on_plates, 2000);   // the plates light up, not just their seeds
    destroy_bitmap(map);
    destroy_bitmap(once);
}

// New game from the dialog: the pick and the letter count cleared, the fade
// at the next game start asked for, and the game asked to unwind.
TEST_F(MoneyTest, NewGameFromTheWinDialog)
{
    leng = 60000;
    j[1] = 60000;
    i = 1;
    o = 12;
    drv.click_on_present(NEW_GAME_X, NEW_GAME_Y);
    win();
    EXPECT_EQ(i, 0);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(yhyh4, 1);
    EXPECT_EQ(rstrt, 1);
    EXPECT_EQ(leng, 60000);
    bool music_stopped = false;
    for (const drv::SoundEvent &s : drv.sounds) music_stopped = music_stopped || (s.stop && s.asset == 74);
    EXPECT_TRUE(music_stopped);
}
