// SPDX-License-Identifier: MIT
// The built asset file: its password, what the game relies on in the content
// (the kind of every object is checked in test_layout.cpp), picture sizes, and
// every hit map read where its screen draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

struct AssetsTest : ::testing::Test {
    drv::Driver drv;
    void SetUp() override { drv.load_game(); }
};

int w_of(int n) { return pic(n)->w; }
int h_of(int n) { return pic(n)->h; }

// Key colour numbers (1..44) present in a picture.
std::set<int> key_colours_in(int n)
{
    std::set<int> found;
    BITMAP *b = pic(n);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            for (int k = 1; k <= 44; k++)
                if (hidd[k] == c) found.insert(k);
        }
    return found;
}

}  // namespace

TEST(Assets, LoadsWithThePasswordOnly)
{
    drv::Driver drv;
    packfile_password(nullptr);
    EXPECT_EQ(load_datafile(drv::Driver::built_dat().c_str()), nullptr);
    packfile_password("0000000000000000");
    EXPECT_EQ(load_datafile(drv::Driver::built_dat().c_str()), nullptr);
    DATAFILE *dat = load_assets(drv::Driver::built_dat());
    ASSERT_NE(dat, nullptr);
    unload_datafile(dat);
    packfile_password(nullptr);
}

TEST_F(AssetsTest, PuzzleFontDrawsEachLetterInItsKeyColour)
{
    clear_bitmap(bmp);
    textout_ex(bmp, fnt(51), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5, 5, -1, -1);
    for (int letter = 0; letter < 26; letter++)
        EXPECT_EQ(getpixel(bmp, 9 + 8 * letter, 7), hidd[17 + letter]) << char('A' + letter);
    clear_bitmap(bmp);
    textout_ex(bmp, fnt(51), "           ", 5, 5, -1, -1);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 100; x++) ASSERT_EQ(getpixel(bmp, x, y), 0) << "a space drew at " << x << "," << y;
    EXPECT_EQ(text_length(fnt(51), "AB"), 16);
}

TEST_F(AssetsTest, ComputerMarkerCarriesTheStopColourAtItsSamplePoint)
{
    EXPECT_EQ(getpixel(pic(106), 3, 17), hidd[1]);
    // The game screen never shows hidd1 where a seat's marker point is read.
    for (int seat = 1; seat <= 6; seat++)
        EXPECT_NE(getpixel(pic(1), 9, 33 + 50 * (seat - 1)), hidd[1]) << "seat " << seat;
}

TEST_F(AssetsTest, PicturesThatReplaceEachOtherHaveOneSize)
{
    const std::vector<std::vector<int>> groups = {
        {214, 215}, {216, 217}, {184, 185}, {186, 187}, {67, 100, 189, 68}, {212, 213},
        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
        {142, 143, 144, 145, 146}, {92, 93, 94, 95, 96, 104, 105}, {88, 89, 90}, {161, 162, 163, 164},
        {196, 197, 198, 199, 200, 201, 202}, {167, 168, 169, 170, 171, 172},
    };
    for (const auto &g : groups)
        for (int n : g) {
            EXPECT_EQ(w_of(n), w_of(g[0])) << "object " << n << " beside " << g[0];
            EXPECT_EQ(h_of(n), h_of(g[0])) << "object " << n << " beside " << g[0];
        }
    std::vector<int> tiles;
    for (int n = 24; n <= 50; n++) tiles.push_back(n);
    for (int n = 55; n <= 66; n++) EXPECT_EQ(w_of(n) * 1000 + h_of(n), w_of(55) * 1000 + h_of(55)) << n;
    for (int n : tiles) EXPECT_EQ(w_of(n) * 1000 + h_of(n), w_of(24) * 1000 + h_of(24)) << n;
}

TEST_F(AssetsTest, PicturesFitWhereTheyAreDrawn)
{
    for (int n : {1, 70, 159, 211}) {
        EXPECT_EQ(w_of(n), 640) << n;
        EXPECT_EQ(h_of(n), 480) << n;
    }
    // The interlude and the win dialog cover exactly the area saved under them.
    for (int n : {165, 207}) {
        EXPECT_EQ(w_of(n), 466) << n;
        EXPECT_EQ(h_of(n), 299) << n;
    }
    // Tiles on the 32x37 pitch, inside the 351x101 board snapshot in every row.
    EXPECT_LE(w_of(24), 32);
    EXPECT_LE(cell_tile_y(32) + h_of(24), BOARD_Y + BOARD_H);
    EXPECT_LE(cell_tile_x(32) + w_of(24), BOARD_X + BOARD_W);
    // Light-bar pictures on their 21-pixel steps, inside the unlit bar.
    EXPECT_LE(w_of(3), 21);
    EXPECT_LE(positions[21].picture_x + w_of(23), 164 + w_of(54));
    EXPECT_LE(21 + h_of(3), 20 + h_of(54));

    // Pictures shown over the board and wiped with the board snapshot.
    struct Place { int n, x, y; };
    auto inside = [](const Place &p, int x0, int y0, int w, int h) {
        return p.x >= x0 && p.y >= y0 && p.x + w_of(p.n) <= x0 + w && p.y + h_of(p.n) <= y0 + h;
    };
    for (Place p : std::vector<Place>{{220, 155, 180}, {190, 155, 180}, {191, 155, 180}, {192, 155, 180},
                                      {178, 155, 180}, {181, 155, 180}, {152, 296, 195}})
        EXPECT_TRUE(inside(p, BOARD_X, BOARD_Y, BOARD_W, BOARD_H)) << "object " << p.n;
    for (int j = 0; j < 33; j++)
        for (int n = 142; n <= 146; n++)
            EXPECT_TRUE(inside({n, cell_tile_x(j), cell_tile_y(j)}, BOARD_X, BOARD_Y, BOARD_W, BOARD_H))
                << "sparkle " << n << " at cell " << j;
    // The keyboard, its solved panel and every pop frame inside the keyboard snapshot.
    EXPECT_TRUE(inside({53, 25, 332}, 18, 320, 335, 150));
    EXPECT_TRUE(inside({151, 25, 332}, 18, 320, 335, 150));
    for (const Key &letter_key : keys)
        for (int frame = 1; frame <= 8; frame++)
            EXPECT_TRUE(inside({pop_frame[frame], letter_key.pop_x + pop_dx[frame], pop_y[letter_key.row][frame]}, 18, 320, 335, 150))
                << letter_key.letter << " frame " << frame;
    // The bandit scene inside the area it saves.
    EXPECT_TRUE(inside({175, 265, 18}, 160, 13, 466, 299));
    EXPECT_TRUE(inside({176, 361, 73}, 160, 13, 466, 299));
    // Seat pictures in their rows, left of the board.
    EXPECT_LE(26 + w_of(55), 132);
    EXPECT_LE(h_of(55), 50);
    EXPECT_LE(6 + w_of(106), 26);
    EXPECT_LE(134 + w_of(147), 155);
}

// A lit key changes the keyboard only inside its key's blank rectangle, and
// somewhere inside it: so a used key's blanking takes away its whole cap, lit
// or not, and leaves no piece of it beside the rectangle.
TEST_F(AssetsTest, EveryKeyCapLiesInsideItsBlankRectangle)
{
    for (const Key &letter_key : keys) {
        int outside = 0, inside = 0;
        BITMAP *lit = pic(letter_key.hover);
        for (int y = 0; y < lit->h; y++)
            for (int x = 0; x < lit->w; x++) {
                const int sx = letter_key.hover_x + x, sy = letter_key.hover_y + y;
                if (getpixel(lit, x, y) == getpixel(pic(53), sx - 25, sy - 332)) continue;
                const bool in = letter_key.x1 <= sx && sx <= letter_key.x2 && letter_key.y1 <= sy && sy <= letter_key.y2;
                (in ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0) << letter_key.letter;
        EXPECT_GT(inside, 0) << letter_key.letter;
    }
}

// Every hit map, drawn where its screen draws it, answers the key colour the
// screen expects where the visible button is, and holds no other key colour.
TEST_F(AssetsTest, HitMapsAnswerWhereTheirButtonsAre)
{
    struct Probe { int x, y, colour; };
    struct Row {
        const char *screen;
        int map, x, y;
        std::vector<Probe> probes;
        std::set<int> colours;
    };
    auto centre = [](int n, int x, int y, int colour) { return Probe{x + w_of(n) / 2, y + h_of(n) / 2, colour}; };
    // the target buttons stand inside larger lit pictures: their middles
    auto target = [](int colour) {
        Probe p{0, 0, colour};
        drv::target_button(colour, p.x, p.y);
        return p;
    };
    std::vector<Probe> keyboard;
    std::set<int> letters;
    for (const Key &letter_key : keys) {
        keyboard.push_back({letter_key.seed_x, letter_key.seed_y, letter_key.hidd});
        letters.insert(letter_key.hidd);
    }
    const std::vector<Row> rows = {
        {"window choice", 188, 66, 333, {centre(214, 66, 333, 2), centre(216, 379, 333, 3), {320, 378, 43}}, {2, 3}},
        {"mode", 188, 68, 195, {centre(184, 68, 195, 2), centre(186, 381, 195, 3), {322, 240, 43}}, {2, 3}},
        {"title", 91, 0, 368,
         {centre(88, 3, 363, 2), centre(89, 219, 363, 3), centre(90, 434, 363, 4), {212, 420, 43}}, {2, 3, 4}},
        {"seats", 99, 200, 310,
         {centre(92, 200, 310, 5), centre(93, 248, 310, 6), centre(94, 296, 310, 7), centre(95, 344, 310, 8),
          centre(96, 392, 310, 9)},
         {5, 6, 7, 8, 9}},
        {"computer seats", 101, 170, 310,
         {centre(104, 170, 310, 10), centre(105, 218, 310, 11), centre(92, 266, 310, 12), centre(93, 314, 310, 13),
          centre(94, 362, 310, 14), centre(95, 410, 310, 15)},
         {10, 11, 12, 13, 14, 15}},
        {"target", 160, 0, 248, {target(1), target(2), target(3), target(4)}, {1, 2, 3, 4}},
        {"keyboard", 2, 25, 332, keyboard, letters},
        {"menu button", 208, 562, 405, {centre(212, 549, 391, 2)}, {2}},
        {"stop button", 68, 535, 206, {centre(67, 535, 206, 1)}, {1}},
        {"win dialog", 166, 215, 206,
         {{260, 225, 1}, {237, 245, 1}, {514, 246, 2}, {542, 233, 2}, {504, 259, 2}, {519, 254, 2}, {531, 256, 2}},
         {1, 2}},
        {"help topics", 195, 113, 224, {}, {10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Row &row : rows) {
        clear_to_color(buffer, hidd[43]);
        draw(buffer, row.map, row.x, row.y);
        for (const Probe &p : row.probes)
            EXPECT_EQ(getpixel(buffer, p.x, p.y), hidd[p.colour])
                << row.screen << ": at (" << p.x << ", " << p.y << ") expected key colour " << p.colour;
        std::set<int> found = key_colours_in(row.map);
        found.erase(43);
        EXPECT_EQ(found, row.colours) << row.screen;
    }
}

TEST_F(AssetsTest, SamplesAreSoundAndNotSilent)
{
    for (int n = 0; n < ASSET_COUNT; n++) {
        if (asset_kind(n) != 'S') continue;
        SAMPLE *s = snd(n);
        EXPECT_GE(s->len, 200u) << "sample " << n;
        EXPECT_GE(s->freq, 11025) << "sample " << n;
        // not flat: the waveform moves
        const unsigned char *d = static_cast<const unsigned char *>(s->data);
        int step = s->bits == 16 ? 2 : 1;
        int lo = 255, hi = 0;
        for (unsigned long i = 0; i < s->len; i += 97) {
            int v = d[i * step + (step - 1)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GT(hi - lo, 20) << "sample " << n << " is silent";
    }
    // The announcer: twelve clips, each longer than half a second.
    for (int n = 76; n <= 87; n++) EXPECT_GT(static_cast<double>(snd(n)->len) / snd(n)->freq, 0.5) << n;
}

// The samples as loaded hold their source sounds value for value: the
// builder's 16-bit WAV files (signed), which the library keeps unsigned.
TEST_F(AssetsTest, SamplesHoldTheirSourceSoundsValueForValue)
{
    for (int n = 0; n < ASSET_COUNT; n++) {
        if (asset_kind(n) != 'S') continue;
        char name[32];
        std::snprintf(name, sizeof name, "/asset-src/o%03d.wav", n);
        std::ifstream in(std::string(QUORV_BUILD_DIR) + name, std::ios::binary);
        const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u16 = [&wav](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(wav[at]) | static_cast<unsigned char>(wav[at + 1]) << 8); };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        size_t at = 12, data = 0, data_size = 0;
        unsigned channels = 0, rate = 0, bits = 0;
        while (at + 8 <= wav.size()) {
            const std::string id = wav.substr(at, 4);
            const size_t size = u32(at + 4);
            if (id == "fmt ") {
                channels = u16(at + 10);
                rate = u32(at + 12);
                bits = u16(at + 22);
            } else if (id == "data") {
                data = at + 8;
                data_size = std::min(size, wav.size() - data);
            }
            at += 8 + size + (size & 1);
        }
        ASSERT_TRUE(data && channels == 1 && bits == 16) << name << ": not the 16-bit mono WAV the builder writes";
        SAMPLE *s = snd(n);
        ASSERT_EQ(s->bits, 16) << n;
        EXPECT_EQ(s->stereo, 0) << n;
        EXPECT_EQ(static_cast<unsigned>(s->freq), rate) << n;
        ASSERT_EQ(s->len, data_size / 2) << n;
        EXPECT_EQ(s->loop_start, 0u) << n;
        EXPECT_EQ(s->loop_end, s->len) << n;
        EXPECT_EQ(s->priority, 128) << n;
        const auto *values = static_cast<const unsigned short *>(s->data);
        size_t wrong = 0;
        for (size_t i = 0; i < s->len; i++)
            if (values[i] != (u16(data + 2 * i) ^ 0x8000)) wrong++;
        EXPECT_EQ(wrong, 0u) << "sample " << n << ": values that differ from its source";
    }
}

TEST_F(AssetsTest, TheShippedStateFileStartsTheRotationAtSlotOne)
{
    PALETTE file_pal;
    packfile_password(nullptr);
    BITMAP *state = load_bmp(drv::Driver::built_state().c_str(), file_pal);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->w, 42);
    EXPECT_EQ(state->h, 32);
    EXPECT_EQ(bitmap_color_depth(state), 8);
    EXPECT_EQ(getpixel(state, 1, 1), hidd[3]) << "the marker at slot 1";
    for (int x = 0; x <= 41; x++)
        if (x != 1) EXPECT_NE(getpixel(state, x, 1), hidd[3]) << "a second marker at column " << x;
    EXPECT_NE(getpixel(state, 0, 0), hidd[3]) << "the background is not the marker colour";
    const RGB *game_pal = static_cast<RGB *>(datafile[0].dat);
    for (int c = 0; c < 256; c++) {
        EXPECT_EQ(file_pal[c].r, game_pal[c].r) << c;
        EXPECT_EQ(file_pal[c].g, game_pal[c].g) << c;
        EXPECT_EQ(file_pal[c].b, game_pal[c].b) << c;
    }
    destroy_bitmap(state);
}
