// SPDX-License-Identifier: MIT
// The puzzle catalogue and the rotation store "quorvelin.bmp".
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "assets.h"
#include "catalogue.h"
#include "headless.h"
#include "pictures.h"
#include "walk.h"
#include "quorv.h"
#include "tables.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

/* ------------------------------------------------------------------ */
/* The catalogue as the puzzle book gives it: slot, letters, length of  */
/* the text, and the three board rows ('.' = blank cell).              */
/* ------------------------------------------------------------------ */

struct BookRow {
    // length runs from cell 0 to the last letter, so it counts the blanks before and between words
    // but none after the last one. Slot 21 has 11 blank cells, two more blanks and HOGWASH, which
    // gives 11 + 2 + 7 = 20.
    int slot, letters, length;
    // One string holds all three rows. Each row is 11 cells followed by the three characters " /
    // ", so rows start 14 characters apart. Cell 12 is row 1, column 1, found at index 14 + 1 =
    // 15; in slot 1 that is the N of AND. A row with one cell too many or too few would shift
    // every lookup after it.
    const char *rows;
};

// Entries stand in slot order from 1 to 40. The walk test relies on that order, because it expects
// each call of num2 to give the slot of the next entry.
const BookRow book[40] = {
    {1, 18, 21, "LOCK.STOCK. / AND.BARREL. / ..........."},
    {2, 11, 22, "........... / FLABBERGAST / ..........."},
    {3, 13, 21, "..TO.BE.OR. / .NOT.TO.BE. / ..........."},
    {4, 11, 22, "........... / HUCKLEBERRY / ..........."},
    {5, 12, 19, "..RAZZLE... / ..DAZZLE... / ..........."},
    {6, 14, 20, "..BACKSEAT. / ...DRIVER.. / ..........."},
    {7, 9, 21, "........... / .BACKWOODS. / ..........."},
    {8, 16, 22, "..WAKE.UP.. / SLEEPY.HEAD / ..........."},
    {9, 8, 20, "........... / .KANGAROO.. / ..........."},
    {10, 10, 21, "........... / FOURSQUARE. / ..........."},
    {11, 9, 21, "........... / TOP.SECRET. / ..........."},
    {12, 11, 22, "........... / NEANDERTHAL / ..........."},
    {13, 23, 31, "..THE.COW.. / JUMPED.OVER / .THE.MOON.."},
    {14, 10, 21, "........... / CHALKBOARD. / ..........."},
    {15, 21, 28, "ALL.IS.WELL / THAT.ENDS.. / ..WELL....."},
    {16, 9, 21, "........... / .EARTHWORM. / ..........."},
    {17, 12, 19, "..CREEPY... / ..CRAWLY... / ..........."},
    {18, 22, 32, "IN.ONE.EAR. / ..AND.OUT.. / .THE.OTHER."},
    {19, 11, 22, "........... / NICKELODEON / ..........."},
    {20, 19, 29, ".GOOD.NEWS. / ..TRAVELS.. / ...FAST...."},
    {21, 7, 20, "........... / ..HOGWASH.. / ..........."},
    {22, 9, 21, "........... / .MAYFLOWER. / ..........."},
    {23, 8, 21, "........... / .TRUE.LOVE. / ..........."},
    {24, 8, 20, "........... / .BLIZZARD.. / ..........."},
    {25, 23, 31, "..ACCIDENT. / .WAITING.TO / ...HAPPEN.."},
    {26, 10, 21, "........... / CHIMPANZEE. / ..........."},
    {27, 8, 21, "........... / .EAGLE.EYE. / ..........."},
    {28, 18, 32, "..IF.YOU... / ..GOT.IT... / .FLAUNT.IT."},
    {29, 19, 30, ".GIVE.AN... / INCH..TAKE. / ..A.MILE..."},
    {30, 9, 21, "........... / .BAMBOOZLE. / ..........."},
    {31, 10, 21, "........... / DICTIONARY. / ..........."},
    {32, 27, 33, ".MAY.YOUR.. / TROUBLES.BE / LITTLE.ONES"},
    {33, 15, 20, ".JEEPERS... / .CREEPERS.. / ..........."},
    {34, 10, 21, "........... / TOMFOOLERY. / ..........."},
    {35, 9, 21, "........... / .BIRDHOUSE. / ..........."},
    {36, 20, 30, ".PRACTICE.. / ..MAKES.... / .PERFECT..."},
    {37, 11, 22, "........... / ABRACADABRA / ..........."},
    {38, 8, 20, "........... / .PEEKABOO.. / ..........."},
    {39, 10, 21, "........... / SWEETHEART. / ..........."},
    {40, 25, 32, "THIS.IS.THE / END.OF.THE. / .DEMO.GAME."},
};

// Board cell j (0..32) of a book row: the letter, or '.'.
char book_cell(const BookRow &row, int j) { return row.rows[(j / 11) * 14 + j % 11]; }

/* ------------------------------------------------------------------ */
/* State pictures                                                      */
/* ------------------------------------------------------------------ */

constexpr int BACKGROUND = 18;

// The marker colour is looked up in hidd at each call rather than copied into a constant, so
// pictures written and pictures checked use the same table entry. It has to differ from
// BACKGROUND, or a plain picture would be full of markers.
int marker() { return hidd[3]; }

// One pixel to set on top of the background; colour is a palette index, since write_picture makes
// 8-bit bitmaps.
struct Pixel {
    int x, y, colour;
};

// Reads entry 0 of the loaded asset file, so datafile must be loaded before this is called. That
// also holds for write_picture without a palette and for expect_fresh_store.
const RGB *game_palette() { return static_cast<const RGB *>(datafile[0].dat); }

// A w x h picture of the background with some pixels set, saved at path.
void write_picture(const std::string &path, int w, int h, int background, const std::vector<Pixel> &pixels,
                   const RGB *palette = nullptr)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    clear_to_color(b, background);
    // Pixels are set in list order, so a later entry for the same place wins.
    // EveryOtherPixelIsCarriedOver uses this to lay its marker over a pixel already given a
    // colour.
    for (const Pixel &p : pixels) putpixel(b, p.x, p.y, p.colour);
    // Allegro's packfile password is global and applies to files opened afterwards. Clearing it
    // keeps the saved picture a plain BMP even when a test or the asset loader has set one.
    packfile_password(nullptr);
    ASSERT_EQ(save_bmp(path.c_str(), b, palette ? palette : game_palette()), 0);
    destroy_bitmap(b);
}

// A copy of a picture file that outlives its Allegro bitmap. When loading fails, loaded stays
// false, both sizes stay 0 and the palette is not filled in, so tests look at loaded before
// reading pixels.
struct Picture {
    bool loaded = false;
    int w = 0, h = 0, depth = 0;
    std::vector<int> px;
    PALETTE palette;
    // Pixels are stored row after row: in a picture 42 wide, (2, 1) is element 1 * 42 + 2 = 44.
    // There is no range check, so x and y must lie inside the picture.
    int at(int x, int y) const { return px[y * w + x]; }
    // Columns of row 1 holding the marker colour.
    std::vector<int> markers() const
    {
        // Columns are collected from left to right. Comparing the whole list with a single column
        // therefore proves both where the marker is and that row 1 has no second one. An unloaded
        // picture has width 0 and gives an empty list.
        std::vector<int> cols;
        for (int x = 0; x < w; x++)
            if (at(x, 1) == marker()) cols.push_back(x);
        return cols;
    }
};

Picture read_picture(const std::string &path)
{
    Picture pic;
    // The store has to be readable without a password, so any password still in force is dropped
    // first. It is not put back afterwards.
    packfile_password(nullptr);
    BITMAP *b = load_bmp(path.c_str(), pic.palette);
    if (!b) return pic;
    pic.loaded = true;
    pic.w = b->w;
    pic.h = b->h;
    pic.depth = bitmap_color_depth(b);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) pic.px.push_back(getpixel(b, x, y));
    destroy_bitmap(b);
    return pic;
}

// A file that cannot be opened gives an empty vector, not an error. Tests that go on to patch or
// cut the bytes therefore check the size first.
std::vector<unsigned char> file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, creating the file if needed; an empty vector leaves a file of 0
// bytes.
void put_bytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> files_in(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // A directory iterator returns entries in no fixed order, so the names are sorted to allow
    // comparison with a literal list. Such a comparison also catches a temporary file left behind.
    std::sort(names.begin(), names.end());
    return names;
}

bool same_palette(const RGB *a, const RGB *b)
{
    // Compares the three colour parts one by one, because Allegro's RGB also has a filler byte
    // that carries no colour and would upset a memcmp.
    for (int c = 0; c < 256; c++)
        if (a[c].r != b[c].r || a[c].g != b[c].g || a[c].b != b[c].b) return false;
    return true;
}

// A store made afresh: 42x32 of one background, the game palette, the
// marker after slot 1.
void expect_fresh_store(const std::string &path)
{
    Picture pic = read_picture(path);
    ASSERT_TRUE(pic.loaded) << path;
    EXPECT_EQ(pic.w, 42);
    EXPECT_EQ(pic.h, 32);
    EXPECT_EQ(pic.depth, 8);
    // A marker in column k means that slot k is due next. A fresh store is written while slot 1 is
    // being handed out, so its marker already stands in column 2.
    EXPECT_EQ(pic.markers(), std::vector<int>{2});
    // The background index is taken from the corner instead of being fixed here. The checks only
    // ask that it differs from the marker and that every other pixel matches it.
    int background = pic.at(0, 0);
    EXPECT_NE(background, marker());
    int others = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 42; x++)
            if (!(x == 2 && y == 1) && pic.at(x, y) != background) others++;
    EXPECT_EQ(others, 0) << "pixels other than the background in a fresh store";
    EXPECT_TRUE(same_palette(pic.palette, game_palette()));
}

// Each test gets its own driver and game directory. Tests put a store in place with store_with,
// call num2 or pik, then read the file back to see where the marker went.
class Rotation : public ::testing::Test {
protected:
    drv::Driver drv;
    drv::GameDir gd;
    void SetUp() override
    {
        drv.load_game();
        // bufff holds the path of the store, so pointing it at the test's directory makes the
        // rotation work on the file that store_with writes.
        bufff = gd.state();
    }
    void store_with(const std::vector<Pixel> &pixels, int w = 42, int h = 32)
    {
        write_picture(gd.state(), w, h, BACKGROUND, pixels);
    }
};

}  // namespace

/* ------------------------------------------------------------------ */

TEST(Catalogue, EveryPuzzleAsTheBookGivesIt)
{
    for (const BookRow &row : book) {
        SCOPED_TRACE("slot " + std::to_string(row.slot));
        // The catalogue is indexed by slot number, not from 0, and the slot field of each entry
        // has to agree with its index.
        const Puzzle &p = catalogue[row.slot];
        EXPECT_EQ(p.slot, row.slot);
        const std::string text = p.text;
        EXPECT_EQ(static_cast<int>(text.size()), row.length);
        EXPECT_LE(text.size(), 33u);
        int letters = 0;
        for (char ch : text) {
            EXPECT_TRUE(ch == ' ' || (ch >= 'A' && ch <= 'Z')) << "character '" << ch << "'";
            if (ch != ' ') letters++;
        }
        // The letters are counted afresh from the text, and the stored count is checked separately
        // below. A change to a text without its count then fails on its own line.
        EXPECT_EQ(letters, row.letters) << "letters counted in the text";
        EXPECT_EQ(p.letters, row.letters) << "letter count of the catalogue";
        EXPECT_GE(p.letters, 7);
        for (int j = 0; j < 33; j++) {
            // Character j of the text belongs to board cell j. Spaces and cells past the end of
            // the text both count as blank, so texts shorter than 33 characters need no padding.
            char cell = j < static_cast<int>(text.size()) && text[j] != ' ' ? text[j] : '.';
            EXPECT_EQ(cell, book_cell(row, j)) << "cell " << j;
        }
    }
}

// The whole rotation through the real font: each slot's text lands in bmp so
// that the 33 cells read back as the book's board, and o is its letter count.
TEST_F(Rotation, WalksAllFortyPuzzlesOntoTheBoardThenTheInterlude)
{
    // The store is written just once. Every later round reads the marker that the previous num2
    // left in the file, so one wrong step would show in all the rounds after it.
    store_with({{1, 1, marker()}});
    for (const BookRow &row : book) {
        SCOPED_TRACE("slot " + std::to_string(row.slot));
        num2();
        ASSERT_EQ(n, row.slot);
        EXPECT_EQ(o, row.letters);
        num3();
        for (int j = 0; j < 33; j++) {
            char cell = book_cell(row, j);
            // Letters map to hidd from entry 17 on: A is 17, L is 17 + 11 = 28. A blank cell has
            // its own entry, 43.
            int expected = cell == '.' ? hidd[43] : hidd[17 + (cell - 'A')];
            EXPECT_EQ(c[cell_number(j)], expected) << "cell " << j << " ('" << cell << "')";
        }
        Picture pic = read_picture(gd.state());
        // After slot 40 the marker is in column 41, which stands for the interlude and not for a
        // puzzle. The call after the loop depends on this.
        EXPECT_EQ(pic.markers(), std::vector<int>{row.slot + 1});
    }
    // The forty calls above have recorded waits too; clearing them leaves only those of the
    // interlude call to compare.
    drv.waits.clear();
    num2();   // slot 41: the interlude, then slot 1
    // The order matters: the usual 2500 wait comes first, then 10000 for the interlude. Slot 1
    // follows within the same call, so the marker ends in column 2 and not in column 1.
    EXPECT_EQ(drv.waits, (std::vector<int>{2500, 10000}));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(o, 18);
    EXPECT_EQ(read_picture(gd.state()).markers(), std::vector<int>{2});
}

TEST_F(Rotation, NumTwoResetsThePuzzleStateAndShowsTheFreshKeyboard)
{
    store_with({{7, 1, marker()}});
    // The state is soiled on purpose before the call: x8, the used flags and the back buffer all
    // hold values that a reset has to replace. Without this the checks could pass on values that
    // were already right.
    x8 = 12;
    for (int flag = 1; flag <= 27; flag++) r[flag] = flag;
    clear_to_color(buffer, 3);
    num2();
    EXPECT_EQ(x8, 0);
    for (int flag = 1; flag <= 27; flag++)
        if (flag != 13) EXPECT_EQ(r[flag], 0) << "used flag " << flag;
    BITMAP *keyboard = pic(KEYBOARD_PIC);
    int differ = 0;
    for (int y = 0; y < keyboard->h; y++)
        for (int x = 0; x < keyboard->w; x++)
            if (getpixel(buffer, KEYBOARD_X + x, KEYBOARD_Y + y) != getpixel(keyboard, x, y)) differ++;
    EXPECT_EQ(differ, 0);
    ASSERT_FALSE(drv.waits.empty());
    EXPECT_EQ(drv.waits.front(), 2500);
    EXPECT_EQ(n, 7);
    // Nothing of the text area but the puzzle: the area outside the letters is 0.
    EXPECT_EQ(getpixel(bmp, 500, 100), 0);
}

TEST_F(Rotation, EscapeOnEntryMovesNothing)
{
    store_with({{9, 1, marker()}});
    auto before = file_bytes(gd.state());
    // The key is down before num2 is called. The early return has to come before any wait, any
    // reset of x8 and any write of the store, which is why the file is compared byte for byte.
    drv.in.keys.insert(KEY_ESC);
    x8 = 5;
    num2();
    EXPECT_EQ(n, 0);
    EXPECT_EQ(x8, 5);
    EXPECT_TRUE(drv.waits.empty());
    EXPECT_EQ(file_bytes(gd.state()), before);
}

// The marker row: which slot is due and where the marker goes next.
TEST_F(Rotation, MarkerCases)
{
    struct Case {
        const char *what;
        std::vector<Pixel> pixels;   // besides the background
        int slot;                    // n after pik
        int next;                    // the one marker column written
    };
    // The cases pair the slot handed out with the column written. The next column is the slot plus
    // one, except that 41 goes back to 1.
    const int m = marker();
    const std::vector<Case> cases = {
        {"marker at 1", {{1, 1, m}}, 1, 2},
        {"marker at 2", {{2, 1, m}}, 2, 3},
        {"marker at 40", {{40, 1, m}}, 40, 41},
        {"marker at 41", {{41, 1, m}}, 41, 1},
        {"two markers: the leftmost counts", {{12, 1, m}, {30, 1, m}}, 12, 13},
        {"markers at 40 and 41", {{40, 1, m}, {41, 1, m}}, 40, 41},
        {"marker colour in column 0 is overwritten", {{0, 1, m}, {7, 1, m}}, 7, 8},
        {"marker colour in another row stays", {{3, 0, m}, {4, 2, m}, {20, 1, m}}, 20, 21},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        store_with(cs.pixels);
        // Cleared so that the value checked below can only come from this call and not from the
        // previous case.
        n = 0;
        pik();
        EXPECT_EQ(n, cs.slot);
        Picture pic = read_picture(gd.state());
        ASSERT_TRUE(pic.loaded);
        EXPECT_EQ(pic.w, 42);
        EXPECT_EQ(pic.h, 32);
        EXPECT_EQ(pic.markers(), std::vector<int>{cs.next});
        // Everything outside row 1 columns 0..41 is carried over.
        for (const Pixel &p : cs.pixels)
            if (p.y != 1) EXPECT_EQ(pic.at(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y;
        // Row 1 is rewritten from column 0 to 41, so leftover marker colour in column 0 or further
        // right, such as the second marker at 30, turns into background. Otherwise a stale marker
        // could be picked up in a later round.
        for (int x = 0; x < 42; x++)
            if (x != cs.next) EXPECT_EQ(pic.at(x, 1), BACKGROUND) << "row 1 column " << x;
    }
}

TEST_F(Rotation, EveryOtherPixelIsCarriedOver)
{
    // A busy picture: every pixel a different colour, none the marker colour
    // except the one marker.
    std::vector<Pixel> pixels;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 42; x++) {
            // One column to the right adds 7 and one row down adds 13, modulo 256, so a copy
            // shifted by a pixel would not match. At (41, 31) the sum is 287 + 403 = 690, which
            // gives 178.
            int colour = (x * 7 + y * 13) % 256;
            // A chance hit on the marker colour in row 1 would be a second marker and could change
            // which slot is found.
            if (colour == marker()) colour = 1;
            pixels.push_back({x, y, colour});
        }
    // Appended last so that it overwrites the colour that the loop gave to (17, 1).
    pixels.push_back({17, 1, marker()});
    store_with(pixels);
    Picture before = read_picture(gd.state());
    pik();
    EXPECT_EQ(n, 17);
    Picture after = read_picture(gd.state());
    ASSERT_TRUE(after.loaded);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 42; x++) {
            if (y == 1 && x <= 41) continue;
            EXPECT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
        }
    // In this picture the background is not BACKGROUND: row 1 is expected to be filled with the
    // colour found at (0, 0).
    const int background = before.at(0, 0);
    for (int x = 0; x <= 41; x++) EXPECT_EQ(after.at(x, 1), x == 18 ? marker() : background) << "row 1 column " << x;
}

// A picture larger than 42x32 is clipped, a smaller one padded with colour 0;
// the file written is always 42x32.
TEST_F(Rotation, LargerAndSmallerPictures)
{
    struct Case {
        const char *what;
        int w, h;
        std::vector<Pixel> pixels;
        int slot;
    };
    // The extra pixels sit on the borders that matter. (41, 31) is the last one kept from a larger
    // picture and (50, 40) is cut off; (29, 19) is the last pixel of the 30x20 picture, with
    // padding starting right after it.
    const int m = marker();
    const std::vector<Case> cases = {
        {"60x50, marker colour in column 42 ignored", 60, 50, {{42, 1, m}, {9, 1, m}, {41, 31, 77}, {50, 40, 99}}, 9},
        {"43x32", 43, 32, {{5, 1, m}, {42, 0, 88}}, 5},
        {"30x20", 30, 20, {{3, 1, m}, {29, 19, 77}}, 3},
        {"2x2, marker at 1", 2, 2, {{1, 1, m}}, 1},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        store_with(cs.pixels, cs.w, cs.h);
        n = 0;
        pik();
        EXPECT_EQ(n, cs.slot);
        Picture pic = read_picture(gd.state());
        ASSERT_TRUE(pic.loaded);
        EXPECT_EQ(pic.w, 42);
        EXPECT_EQ(pic.h, 32);
        EXPECT_EQ(pic.markers(), std::vector<int>{cs.slot + 1});
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 42; x++) {
                // Row 1 is rewritten on every call, so it does not follow the clip and pad rule;
                // its marker was checked above.
                if (y == 1) continue;
                // Inside the source picture the background is carried over, outside it the padding
                // colour is 0. The listed pixels then override this, and one beyond column 41 or
                // row 31 never matches any x and y of the loop.
                int expected = (x < cs.w && y < cs.h) ? BACKGROUND : 0;
                for (const Pixel &p : cs.pixels)
                    if (p.x == x && p.y == y) expected = p.colour;
                ASSERT_EQ(pic.at(x, y), expected) << x << "," << y;
            }
    }
}

// A store that is missing, damaged or says nothing: the rotation starts at
// slot 1 and a fresh store is written.
TEST_F(Rotation, MissingDamagedOrMarkerlessStoresStartAtSlotOne)
{
    // A good store, as bytes to spoil.
    write_picture(gd.state(), 42, 32, BACKGROUND, {{20, 1, marker()}});
    // The full file has 54 header bytes, 1024 palette bytes and 32 rows of 44 bytes, 2486 in all.
    // The "cut short" case keeps 1500, so header and palette are whole but only 422 of the 1408
    // pixel bytes remain.
    const std::vector<unsigned char> good = file_bytes(gd.state());
    ASSERT_GT(good.size(), 1100u);
    // Gives a copy of the good file with a few bytes replaced, so each case spoils one header
    // field and leaves the rest valid. The patch must fit inside the file. The offsets are BMP
    // header fields, little-endian: 10 start of pixels, 18 width, 22 height, 28 bits a pixel, 30
    // compression. A height of e0 ff ff ff is -32, which marks a top-down picture.
    auto with = [&](size_t at, std::vector<unsigned char> patch) {
        std::vector<unsigned char> b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
    };
    const std::string path = gd.state();
    const std::vector<Case> cases = {
        {"missing", [](const std::string &p) { fs::remove(p); }},
        {"empty", [](const std::string &p) { put_bytes(p, {}); }},
        {"not a picture", [](const std::string &p) { put_bytes(p, std::vector<unsigned char>(3000, 'x')); }},
        {"cut short", [&](const std::string &p) { put_bytes(p, std::vector<unsigned char>(good.begin(), good.begin() + 1500)); }},
        {"header only", [&](const std::string &p) { put_bytes(p, std::vector<unsigned char>(good.begin(), good.begin() + 54)); }},
        {"4 bits a pixel", [&](const std::string &p) { put_bytes(p, with(28, {4, 0})); }},
        {"24 bits a pixel", [&](const std::string &p) {
             // This is a complete and valid 24-bit file, unlike the patched cases, so the depth
             // alone has to be the reason for starting over.
             BITMAP *b = create_bitmap_ex(24, 42, 32);
             clear_to_color(b, makecol24(0, 0, 200));
             save_bmp(p.c_str(), b, nullptr);
             destroy_bitmap(b);
         }},
        {"run-length packed", [&](const std::string &p) { put_bytes(p, with(30, {1, 0, 0, 0})); }},
        {"top-down", [&](const std::string &p) { put_bytes(p, with(22, {0xe0, 0xff, 0xff, 0xff})); }},
        {"a width of 100000", [&](const std::string &p) { put_bytes(p, with(18, {0xa0, 0x86, 0x01, 0x00})); }},
        {"a width of 0", [&](const std::string &p) { put_bytes(p, with(18, {0, 0, 0, 0})); }},
        {"pixels said to start past the end", [&](const std::string &p) { put_bytes(p, with(10, {0xff, 0xff, 0, 0})); }},
        {"no marker", [&](const std::string &p) { write_picture(p, 42, 32, BACKGROUND, {}); }},
        {"marker colour only in column 0", [&](const std::string &p) { write_picture(p, 42, 32, BACKGROUND, {{0, 1, marker()}}); }},
        {"marker colour only in another row", [&](const std::string &p) { write_picture(p, 42, 32, BACKGROUND, {{5, 2, marker()}}); }},
        {"marker colour only in column 42", [&](const std::string &p) { write_picture(p, 50, 32, BACKGROUND, {{42, 1, marker()}}); }},
        {"background in the marker colour", [&](const std::string &p) { write_picture(p, 42, 32, marker(), {}); }},
        // Not a regular file: never read, never replaced (the last case, as
        // the position then goes on in memory for this path).
        {"a pipe with no writer", [](const std::string &p) {
             // The old file has to go first because mkfifo fails on an existing path. Opening a
             // pipe for reading normally blocks until a writer appears, so a rotation that simply
             // opened it would hang here.
             fs::remove(p);
             mkfifo(p.c_str(), 0644);
         }},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        // Every case starts from the good store, whose marker is at 20. If a case failed to spoil
        // it, slot 20 would come out instead of 1.
        put_bytes(path, good);
        cs.make(path);
        // A puzzle of this run was already played: the store still starts over.
        n = 23;
        // Wiped so that the board read by num3 below cannot be the picture left by the previous
        // case.
        clear_to_color(bmp, 0);
        drv.waits.clear();
        num2();
        EXPECT_EQ(n, 1);
        EXPECT_EQ(o, 18);
        num3();
        EXPECT_EQ(c[1], hidd[17 + ('L' - 'A')]) << "the first puzzle on the board";
        // The pipe is the one store that must stay as it is; in all other cases a fresh file has
        // to take the place of the bad one.
        if (std::string(cs.what) == "a pipe with no writer") EXPECT_TRUE(fs::is_fifo(path)) << "the pipe stays a pipe";
        else expect_fresh_store(path);
        // A spoiled file may still contain a readable palette. The screen must nevertheless end up
        // with the game's own.
        PALETTE now;
        get_palette(now);
        EXPECT_TRUE(same_palette(now, game_palette())) << "the game palette in force";
        EXPECT_EQ(files_in(gd.dir), (std::vector<std::string>{"quorv.dat", "quorvelin.bmp"}));
    }
}

TEST_F(Rotation, PaletteOfTheFileIsInstalledAndWrittenBack)
{
    PALETTE odd;
    std::memcpy(odd, game_palette(), sizeof odd);
    // Allegro's palette parts run from 0 to 63. Two entries are enough to tell this palette from
    // the game's, one near each end of the table.
    odd[5].r = 63, odd[5].g = 0, odd[5].b = 31;
    odd[250].r = 1, odd[250].g = 2, odd[250].b = 3;
    write_picture(gd.state(), 42, 32, BACKGROUND, {{4, 1, marker()}}, odd);
    // Puts the game palette on the screen first, so finding the altered one afterwards shows that
    // pik installed it from the file.
    set_palette(game_palette());
    pik();
    EXPECT_EQ(n, 4);
    PALETTE now;
    get_palette(now);
    EXPECT_TRUE(same_palette(now, odd)) << "the file's palette is the screen palette";
    EXPECT_TRUE(same_palette(read_picture(gd.state()).palette, odd)) << "written with the palette in force";

    // The next write takes whatever palette is in force then.
    set_palette(game_palette());
    write_picture(gd.state(), 42, 32, BACKGROUND, {{4, 1, marker()}}, odd);
    // Both the screen and pal now hold the game palette again, so the altered palette can get into
    // the new file only by being read from the store once more.
    std::memcpy(pal, game_palette(), sizeof(PALETTE));
    pik();
    EXPECT_TRUE(same_palette(read_picture(gd.state()).palette, odd));
}

// The asset file's password is in force for the whole run; the store is a
// plain file all the same, and the asset file still loads afterwards.
TEST_F(Rotation, PlainFileWhateverPasswordIsSet)
{
    store_with({{6, 1, marker()}});
    // Puts the game's password in force before pik reads and writes the store. Had it been applied
    // to the file, the plain read below would fail.
    packfile_password(asset_password());
    pik();
    EXPECT_EQ(n, 6);
    Picture pic = read_picture(gd.state());   // read without a password
    ASSERT_TRUE(pic.loaded);
    EXPECT_EQ(pic.markers(), std::vector<int>{7});
    // read_picture has just cleared the password, so load_assets must manage without one left in
    // force. The result is a second copy, released here, and the datafile used by the fixture is
    // not touched.
    DATAFILE *again = load_assets(drv::Driver::built_dat());
    EXPECT_NE(again, nullptr);
    if (again) unload_datafile(again);
    packfile_password(nullptr);
}

TEST_F(Rotation, WrittenWholeBesideTheOldFileKeepingItsMode)
{
    store_with({{11, 1, marker()}});
    // An unusual mode, so that a newly created file with default permissions would be noticed.
    chmod(gd.state().c_str(), 0640);
    pik();
    EXPECT_EQ(files_in(gd.dir), (std::vector<std::string>{"quorv.dat", "quorvelin.bmp"}));
    struct stat st;
    ASSERT_EQ(stat(gd.state().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The size is a 54-byte header, 256 palette entries of 4 bytes and 32 rows. BMP rows are
    // padded to a multiple of 4, so 42 pixels take 44 bytes and the total is 2486.
    EXPECT_EQ(st.st_size, 54 + 1024 + 44 * 32);
    EXPECT_EQ(name, gd.state()) << "written where it was read";
}

TEST_F(Rotation, InterludeCoversItsAreaForTenSecondsAndIsTakenAway)
{
    store_with({{41, 1, marker()}});
    // The game screen as the last puzzle of the round left it.
    draw(buffer, 1, 0, 0);
    draw(buffer, 54, 164, 20);
    draw(buffer, 69, BOARD_X, BOARD_Y);
    // Every fourth cell is left without a tile, and neighbouring tiles use different pictures, so
    // an area restored at the wrong place would not match the copy.
    for (int j = 0; j < 33; j++)
        if (j % 4) draw(buffer, 24 + j % 26, cell_tile_x(j), cell_tile_y(j));
    draw(buffer, 151, KEYBOARD_X, KEYBOARD_Y);
    // Taken before num2 so that the back buffer can later be compared with what it held before the
    // interlude.
    BITMAP *before = create_bitmap(640, 480);
    blit(buffer, before, 0, 0, 0, 0, 640, 480);
    present(buffer);
    drv.pointer_on = screen;

    BITMAP *interlude = pic(207);
    ASSERT_GE(interlude->w, 466);
    ASSERT_GE(interlude->h, 299);
    int seen = 0;
    // The hook runs during the waits of num2. It is the only moment when the interlude can be
    // seen, since the area is restored before num2 returns. The shorter 2500 wait is skipped.
    drv.on_wait_hook = [&](int ms) {
        if (ms != 10000) return;
        seen++;
        EXPECT_EQ(drv.pointer_on, nullptr) << "pointer hidden";
        int wrong = 0;
        for (int y = 0; y < 299; y++)
            for (int x = 0; x < 466; x++)
                if (getpixel(screen, 160 + x, 13 + y) != getpixel(interlude, x, y)) wrong++;
        EXPECT_EQ(wrong, 0) << "the interlude on the screen";
        pix::shot(screen, "interlude");
    };
    num2();
    // Without this count the test would pass even if the long wait never came and none of the
    // checks in the hook were run.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(o, 18);
    EXPECT_EQ(read_picture(gd.state()).markers(), std::vector<int>{2});
    int differ_buffer = 0, differ_screen = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // num2 draws a fresh keyboard over the one put there above, so that rectangle may
            // change in the back buffer. The screen comparison has no such exception and covers
            // all 640x480 pixels.
            bool keyboard = x >= KEYBOARD_X && x < KEYBOARD_X + pic(KEYBOARD_PIC)->w && y >= KEYBOARD_Y &&
                            y < KEYBOARD_Y + pic(KEYBOARD_PIC)->h;
            if (!keyboard && getpixel(buffer, x, y) != getpixel(before, x, y)) differ_buffer++;
            if (getpixel(screen, x, y) != getpixel(buffer, x, y)) differ_screen++;
        }
    EXPECT_EQ(differ_buffer, 0) << "the back buffer as before, apart from the fresh keyboard";
    EXPECT_EQ(differ_screen, 0) << "the screen shows the back buffer again";
    destroy_bitmap(before);
}

// The solved screen presents its frames with the pointer drawn into them,
// so the screen holds a picture of the pointer that the back buffer does
// not.  The interlude that may follow gives back the back buffer's area:
// no picture of the pointer is left behind on the board.
TEST_F(Rotation, TheInterludeGivesBackTheGameScreenWithoutAPointerLeftOnIt)
{
    store_with({{41, 1, marker()}});
    draw(buffer, 1, 0, 0);
    draw(buffer, 69, BOARD_X, BOARD_Y);
    for (int j = 0; j < 33; j++)
        if (j % 4) draw(buffer, 24 + j % 26, cell_tile_x(j), cell_tile_y(j));
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    present(buffer);
    drv.draw_pointer = true;
    drv.pointer_sprite = pic(153);
    // With both values equal the puzzle counts as solved, so check() goes to the solved screen
    // without any letter being played.
    h = o = 12;                      // the last letter has just been found
    drv.when([this] { return drv.count_played(219) > 0; }, [](drv::Input &in) {
        in.x = 300;                  // the pointer over the board as the solved screen comes up
        in.y = 200;
    }, "over the board");
    drv.click_after(300, 300, 200, 300);  // a click there ends the solved screen
    check();
    ASSERT_EQ(drv.count_played(157), 1);
    // Makes sure that the pointer really is on the screen and missing from the back buffer before
    // the interlude; otherwise the checks below would prove nothing.
    ASSERT_GT(pix::differ(screen, buffer, 300, 200, 310, 210), 0) << "the pointer's picture on the screen";
    BITMAP *before = pix::copy_of(buffer);
    num2();
    // The rectangle is the interlude's area: 466 by 299 pixels from (160, 13) ends at (625, 311).
    // The pointer at (300, 200) lies inside it.
    EXPECT_EQ(pix::differ(before, buffer, 160, 13, 625, 311), 0) << "the back buffer's area is not given back";
    EXPECT_EQ(pix::differ(before, screen, 160, 13, 625, 311), 0) << "the screen's area is not the back buffer's";
    destroy_bitmap(before);
}

// When the store cannot be written, the game goes on: the rotation moves on in
// memory for the rest of the run, the old file (if any) is left whole, and
// standard error says so once.  Each case makes writing fail in a way that
// holds for root too, except the read-only directory and file, which only
// stop other users.
TEST(RotationStore, UnwritableStoreKeepsTheRotationInMemory)
{
    struct Case {
        const char *what;
        std::function<bool(drv::GameDir &)> set_up;   // false: the case cannot be made here
        std::function<void()> undo;
        bool file_kept;                               // the old file stays as it was
        std::vector<int> slots;                       // n of three puzzles
    };
    // Static, so that the set_up and undo lambdas can share it without a capture; undo needs the
    // limit that set_up found.
    static rlimit saved_limit;
    const std::vector<Case> cases = {
        {"the disk takes only 1000 bytes",
         [](drv::GameDir &) {
             // Writing past the file size limit raises SIGXFSZ, which by default ends the process.
             // When it is ignored, the write just fails with an error. Only the soft limit is
             // lowered, so the process may raise it again; 1000 bytes is less than the 2486 the
             // store needs.
             std::signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &saved_limit);
             rlimit small = saved_limit;
             small.rlim_cur = 1000;
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [] { setrlimit(RLIMIT_FSIZE, &saved_limit); }, true, {5, 6, 7}},
        {"the state file's place is taken by a directory",
         [](drv::GameDir &gd) {
             // The old store is lost here, so there is no position to read and the rotation starts
             // at 1. The cases that leave the old file readable continue from its marker at 5.
             fs::remove(gd.state());
             fs::create_directory(gd.state());
             return true;
         },
         [] {}, false, {1, 2, 3}},
        {"the directory is gone",
         [](drv::GameDir &gd) {
             // Points the store at a folder that does not exist, so reading and writing both fail,
             // while the file in gd.dir is no longer the one in use.
             bufff = gd.dir + "/gone/quorvelin.bmp";
             return true;
         },
         [] {}, false, {1, 2, 3}},
        {"the directory and the file are read-only",
         [](drv::GameDir &gd) {
             chmod(gd.state().c_str(), 0444);
             chmod(gd.dir.c_str(), 0555);
             // Permission bits do not stop root, so a trial write finds out whether the case can
             // be made. If it succeeds, the trial file is removed, the directory is opened up
             // again and the case is skipped.
             std::string probe = gd.dir + "/probe";
             FILE *f = std::fopen(probe.c_str(), "w");
             if (f) {   // root writes all the same
                 std::fclose(f);
                 unlink(probe.c_str());
                 chmod(gd.dir.c_str(), 0755);
                 return false;
             }
             return true;
         },
         [] {}, true, {5, 6, 7}},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        drv::Driver drv;
        drv.load_game();
        drv::GameDir gd;
        bufff = gd.state();
        write_picture(gd.state(), 42, 32, BACKGROUND, {{5, 1, marker()}});
        const std::vector<unsigned char> before = file_bytes(gd.state());
        if (!cs.set_up(gd)) {
            std::printf("  (%s: not possible for this user, not run)\n", cs.what);
            continue;
        }
        std::vector<int> slots;
        testing::internal::CaptureStderr();
        for (int puzzle = 0; puzzle < 3; puzzle++) {
            // Cleared before each round, so the next slot has to come from the position that the
            // rotation keeps itself and not from what is left in n.
            n = 0;
            num2();
            slots.push_back(n);
            EXPECT_GT(o, 1);
        }
        std::string said = testing::internal::GetCapturedStderr();
        // The obstacle is lifted before the later checks, because the last of them needs a working
        // save. In the read-only case only the directory becomes writable again; the file keeps
        // mode 0444 and still has to be replaced.
        cs.undo();
        chmod(gd.dir.c_str(), 0755);
        EXPECT_EQ(slots, cs.slots);
        size_t first = said.find("cannot save the puzzle position");
        EXPECT_NE(first, std::string::npos) << said;
        // Searching again just past the first hit shows that three failed saves produce one
        // message and not three.
        if (first != std::string::npos) EXPECT_EQ(said.find("cannot save", first + 1), std::string::npos) << said;
        if (cs.file_kept) {
            EXPECT_EQ(file_bytes(gd.state()), before) << "the old file untouched";
            EXPECT_EQ(files_in(gd.dir), (std::vector<std::string>{"quorv.dat", "quorvelin.bmp"}))
                << "no temporary file left";
            // Once writing works again, the position kept in memory is saved.
            num2();
            // The three rounds gave 5, 6 and 7, so this one gives 8 and the file gets its marker
            // in column 9. It jumps there from 5, which shows that the position in memory counts
            // and not the old file.
            EXPECT_EQ(n, cs.slots.back() + 1);
            EXPECT_EQ(read_picture(gd.state()).markers(), std::vector<int>{cs.slots.back() + 2});
        }
    }
}

// A run from the start with a store whose header claims a huge picture: the
// game starts, and its first puzzle comes from a fresh store.
TEST(RotationStore, StartUpWithADamagedStore)
{
    drv::Driver drv;
    drv::GameDir gd;
    // The game directory already comes with a store, and this test spoils that one instead of
    // writing its own.
    std::vector<unsigned char> bytes = file_bytes(gd.state());
    ASSERT_GT(bytes.size(), 30u);
    const unsigned char huge[8] = {0xa0, 0x86, 0x01, 0x00, 0xa0, 0x86, 0x01, 0x00};   // 100000 x 100000
    // Bytes 18 to 25 of a BMP are the width and the height, four bytes each. The rest of the file
    // stays valid, so the header promises far more pixels than the file holds.
    std::copy(huge, huge + 8, bytes.begin() + 18);
    put_bytes(gd.state(), bytes);
    // Kept in a named string because argv points into it for the whole of game_main.
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    // The run ends only through this Escape, which waits until the values of the first puzzle are
    // in place. A start that stopped at the damaged store would never meet the condition.
    drv.when([] { return n == 1 && o == 18; }, [](drv::Input &in) { in.keys.insert(KEY_ESC); },
             "Escape once the first puzzle is on the board");
    EXPECT_EQ(game_main(1, argv), 0);
    EXPECT_EQ(drv.shutdowns, 1);
    // The test does not set bufff itself, so the expected path has to come from the run.
    EXPECT_EQ(bufff, gd.state());
    EXPECT_EQ(n, 1);
    EXPECT_EQ(o, 18);
    // expect_fresh_store compares with the palette in datafile, so the asset file must be loaded
    // again before the store can be checked.
    datafile = load_assets(drv::Driver::built_dat());   // released by the Escape exit
    ASSERT_NE(datafile, nullptr);
    expect_fresh_store(gd.state());
}
