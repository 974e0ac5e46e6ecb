// SPDX-License-Identifier: MIT
// The game's tables and the built pictures against the layout as designed
// (expected.h, typed in by hand): the key table, the pop, the light-bar
// positions, the seat rows, the board cells, the places on the screen and
// the kind of every asset object.  The asset builder draws from the game's
// tables, so these are the checks that see a wrong number in them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets.h"
#include "expected.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

struct Layout : ::testing::Test {
    drv::KeptAssetsDriver drv;
};

bool inside(int x, int y, const expected::Key &k) { return x >= k.x1 && x <= k.x2 && y >= k.y1 && y <= k.y2; }

// Where the design puts asset n on the game screen.
expected::Place place_of(int n)
{
    for (const expected::Place &p : expected::places)
        if (p.asset == n) return p;
    ADD_FAILURE() << "no place for asset " << n;
    return {"?", n, 0, 0};
}

int width(int n) { return pic(n)->w; }
int height(int n) { return pic(n)->h; }

}  // namespace

TEST_F(Layout, TheKeyTableIsTheDesignedOne)
{
    for (int n = 0; n < 26; n++) {
        const expected::Key &want = expected::keys[n];
        const Key &got = keys[n];
        SCOPED_TRACE(std::string(1, want.letter));
        EXPECT_EQ(got.letter, want.letter);
        EXPECT_EQ(got.row, want.row);
        EXPECT_EQ(got.flag, want.flag);
        EXPECT_EQ(got.hidd, want.hidd);
        EXPECT_EQ(got.seed_x, want.seed_x);
        EXPECT_EQ(got.seed_y, want.seed_y);
        EXPECT_EQ(got.x1, want.x1);
        EXPECT_EQ(got.y1, want.y1);
        EXPECT_EQ(got.x2, want.x2);
        EXPECT_EQ(got.y2, want.y2);
        EXPECT_EQ(got.hover, want.hover);
        EXPECT_EQ(got.hover_x, want.hover_x);
        EXPECT_EQ(got.hover_y, want.hover_y);
        EXPECT_EQ(got.tile, want.tile);
        EXPECT_EQ(got.pop_x, want.pop_x);
    }
    for (int f = 0; f < 8; f++) {
        SCOPED_TRACE("pop frame " + std::to_string(f + 1));
        EXPECT_EQ(pop_frame[f + 1], expected::pop_frame[f]);
        EXPECT_EQ(pop_dx[f + 1], expected::pop_dx[f]);
        for (int row = 1; row <= 3; row++) EXPECT_EQ(pop_y[row][f + 1], expected::pop_y[row - 1][f]) << "row " << row;
    }
}

TEST_F(Layout, TheLightBarSeatAndBoardTablesAreTheDesignedOnes)
{
    for (const expected::Position &want : expected::positions) {
        SCOPED_TRACE("position " + std::to_string(want.pos));
        const Position &got = positions[want.pos];
        EXPECT_EQ(got.picture, want.picture);
        EXPECT_EQ(got.picture_x, want.picture_x);
        EXPECT_EQ(got.arrow_x, want.arrow_x);
        // value and flags are seen at work in the light-bar tests
    }
    for (int s = 1; s <= 6; s++) {
        SCOPED_TRACE("seat " + std::to_string(s));
        const expected::Seat &want = expected::seats[s - 1];
        const Seat &got = seats[s];
        EXPECT_EQ(got.panel, want.panel);
        EXPECT_EQ(got.current, want.current);
        EXPECT_EQ(got.panel_y, want.panel_y);
        EXPECT_EQ(got.arrow_y, want.arrow_y);
        EXPECT_EQ(got.marker_y, want.marker_y);
        EXPECT_EQ(got.turn_clip, want.turn_clip);
        EXPECT_EQ(got.keep_clip, want.keep_clip);
        EXPECT_EQ(got.bank_y1, want.bank_y1);
        EXPECT_EQ(got.bank_y2, want.bank_y2);
        EXPECT_EQ(got.bank_ty, want.bank_ty);
        EXPECT_EQ(marker_point_x(), expected::marker_point_x);
        EXPECT_EQ(marker_point_y(s), want.marker_y + expected::marker_point_dy);
    }
    for (int j = 0; j < 33; j++) {
        SCOPED_TRACE("cell " + std::to_string(j));
        EXPECT_EQ(cell_sample_x(j), expected::cell_sample_x(j));
        EXPECT_EQ(cell_sample_y(j), expected::cell_sample_y);
        EXPECT_EQ(cell_tile_x(j), expected::cell_tile_x(j));
        EXPECT_EQ(cell_tile_y(j), expected::tile_rows_y[j / 11]);
    }
    EXPECT_EQ(BOARD_X, expected::board_x);
    EXPECT_EQ(BOARD_Y, expected::board_y);
    EXPECT_EQ(BOARD_W, expected::board_w);
    EXPECT_EQ(BOARD_H, expected::board_h);
    struct Constant {
        const char *what;
        int asset, x, y;
    };
    const Constant constants[] = {
        {"keyboard", KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y},
        {"keyboard hit map", KEYBOARD_MAP, KEYBOARD_X, KEYBOARD_Y},
        {"menu button", MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y},
        {"menu button lit", MENU_BUTTON_LIT, MENU_BUTTON_X, MENU_BUTTON_Y},
        {"menu button hit map", MENU_MAP, MENU_MAP_X, MENU_MAP_Y},
    };
    for (const Constant &c : constants) {
        bool found = false;
        for (const expected::Place &p : expected::places)
            if (std::string(p.what) == c.what) {
                found = true;
                EXPECT_EQ(c.asset, p.asset) << c.what;
                EXPECT_EQ(c.x, p.x) << c.what;
                EXPECT_EQ(c.y, p.y) << c.what;
            }
        EXPECT_TRUE(found) << c.what;
    }
}

TEST_F(Layout, EveryAssetObjectIsOfItsKind)
{
    const std::set<int> fonts(std::begin(expected::fonts), std::end(expected::fonts));
    const std::set<int> samples(std::begin(expected::samples), std::end(expected::samples));
    int count = 0;
    while (datafile[count].type != DAT_END) count++;
    EXPECT_GE(count, expected::asset_count);
    EXPECT_EQ(ASSET_COUNT, expected::asset_count);
    for (int n = 0; n < expected::asset_count; n++) {
        SCOPED_TRACE("object " + std::to_string(n));
        const char kind = n == 0 ? 'P' : fonts.count(n) ? 'F' : samples.count(n) ? 'S' : 'B';
        const int type = kind == 'P' ? DAT_PALETTE : kind == 'F' ? DAT_FONT : kind == 'S' ? DAT_SAMPLE : DAT_BITMAP;
        EXPECT_EQ(asset_kind(n), kind);
        EXPECT_EQ(datafile[n].type, type);
        if (type == DAT_BITMAP) EXPECT_EQ(bitmap_color_depth(pic(n)), 8);
    }
}

// Each key's region of the hit map, drawn at its place, lies around the
// key's seed in the key's colour, within the key's blank rectangle, and one
// flood from the seed takes all of it out, as a used key is taken out.
TEST_F(Layout, EachKeyAnswersAroundItsSeedAndNowhereElse)
{
    const expected::Place map = place_of(2);
    for (const expected::Key &k : expected::keys) {
        SCOPED_TRACE(std::string(1, k.letter));
        const int colour = hidd[k.hidd];
        clear_to_color(bmp, hidd[43]);
        draw(bmp, 2, map.x, map.y);
        EXPECT_EQ(getpixel(bmp, k.seed_x, k.seed_y), colour);
        int outside = 0, region = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (getpixel(bmp, x, y) == colour) {
                    region++;
                    if (!inside(x, y, k)) outside++;
                }
        EXPECT_EQ(outside, 0) << "the key answers outside its blank rectangle";
        EXPECT_GT(region, (k.x2 - k.x1 + 1) * (k.y2 - k.y1 + 1) / 2) << "the key answers on half its place or less";
        floodfill(bmp, k.seed_x, k.seed_y, 14);
        floodfill(bmp, k.seed_x, k.seed_y, 0);
        int left = 0;
        for (int y = k.y1; y <= k.y2; y++)
            for (int x = k.x1; x <= k.x2; x++) left += getpixel(bmp, x, y) == colour;
        EXPECT_EQ(left, 0) << "a part of the key still answers after the flood";
    }
}

// Each key's lit picture, drawn at its place over the keyboard, lights the
// key inside its blank rectangle and changes nothing around it, and every
// pixel it lights answers to that key.
TEST_F(Layout, EachLitKeyLightsTheKeyAtItsPlace)
{
    const expected::Place map = place_of(2), keyboard = place_of(53);
    clear_to_color(bmp, hidd[43]);
    draw(bmp, 2, map.x, map.y);
    for (const expected::Key &k : expected::keys) {
        SCOPED_TRACE(std::string(1, k.letter));
        clear_to_color(buffer, 0);
        draw(buffer, 53, keyboard.x, keyboard.y);
        BITMAP *plain = create_bitmap(640, 480);
        blit(buffer, plain, 0, 0, 0, 0, 640, 480);
        draw(buffer, k.hover, k.hover_x, k.hover_y);
        int lit = 0, outside = 0, not_the_key = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                if (getpixel(buffer, x, y) == getpixel(plain, x, y)) continue;
                lit++;
                if (!inside(x, y, k)) outside++;
                else if (getpixel(bmp, x, y) != hidd[k.hidd]) not_the_key++;
            }
        destroy_bitmap(plain);
        EXPECT_EQ(outside, 0) << "the lit picture changes the keyboard outside the key";
        EXPECT_GT(lit, (k.x2 - k.x1 + 1) * (k.y2 - k.y1 + 1) / 2) << "the key hardly lights";
        EXPECT_LE(not_the_key, lit / 10) << "the key lights where it does not answer";
    }
}

// The pop frames of every key fly inside the keyboard area that wipes them.
TEST_F(Layout, EveryPopFrameStaysInTheAreaThatWipesIt)
{
    for (const expected::Key &k : expected::keys)
        for (int f = 0; f < 8; f++) {
            const int n = expected::pop_frame[f];
            const int x = k.pop_x + expected::pop_dx[f], y = expected::pop_y[k.row - 1][f];
            EXPECT_TRUE(x >= expected::snap_x && y >= expected::snap_y &&
                        x + width(n) <= expected::snap_x + expected::snap_w &&
                        y + height(n) <= expected::snap_y + expected::snap_h)
                << k.letter << " frame " << f + 1;
        }
}

// Each lit position stands on the unlit bar at its place, lit, with the
// arrow below its middle; the other pictures fit where they are drawn.
TEST_F(Layout, PicturesStandWhereTheDesignPutsThem)
{
    const int bar_w = width(54), bar_h = height(54);
    for (const expected::Position &p : expected::positions) {
        SCOPED_TRACE("position " + std::to_string(p.pos));
        EXPECT_GE(p.picture_x, 164);
        EXPECT_LE(p.picture_x + width(p.picture), 164 + bar_w);
        EXPECT_LE(expected::picture_y + height(p.picture), 20 + bar_h);
        clear_to_color(buffer, 0);
        draw(buffer, 54, place_of(54).x, place_of(54).y);
        int differ = 0;
        for (int y = 0; y < height(p.picture); y++)
            for (int x = 0; x < width(p.picture); x++)
                differ += getpixel(buffer, p.picture_x + x, expected::picture_y + y) != getpixel(pic(p.picture), x, y);
        EXPECT_GT(differ, width(p.picture) * height(p.picture) / 4) << "the lit picture looks like the unlit bar";
        const int lamp_middle = 2 * p.picture_x + width(p.picture);
        const int arrow_middle = 2 * p.arrow_x + width(expected::arrow);
        EXPECT_LE(std::abs(lamp_middle - arrow_middle), 2 * 3) << "the arrow is not under the lamp";
        EXPECT_LE(p.arrow_x + width(expected::arrow), 159 + width(150));
        EXPECT_LE(expected::arrow_y + height(expected::arrow), 128 + height(150));
    }
    // board pictures
    EXPECT_EQ(width(69), expected::board_w);
    EXPECT_EQ(height(69), expected::board_h);
    for (int n = 24; n <= 50; n++) {
        EXPECT_LE(width(n), 32) << n;
        EXPECT_LE(height(n), 37) << n;
    }
    // the seat rows: a panel never covers its bank box, nor the marker the panel
    for (const expected::Seat &s : expected::seats) {
        EXPECT_LE(s.panel_y + height(s.panel), s.bank_y1) << "panel " << s.panel;
        EXPECT_EQ(height(s.current), height(s.panel));
        EXPECT_LE(expected::marker_x + width(106), expected::panel_x);
        EXPECT_EQ(getpixel(pic(106), expected::marker_point_x - expected::marker_x, expected::marker_point_dy), hidd[1]);
    }
    // the win dialog, its banners and the interlude on the area saved under them
    for (int n : {165, 207}) {
        EXPECT_EQ(width(n), expected::dialog_w) << n;
        EXPECT_EQ(height(n), expected::dialog_h) << n;
    }
    for (int n = 167; n <= 172; n++) {
        EXPECT_LE(expected::banner_x + width(n), 160 + expected::dialog_w) << n;
        EXPECT_LE(expected::banner_y + height(n), 13 + expected::dialog_h) << n;
    }
}
