// SPDX-License-Identifier: MIT
// The enlarged picture: the setting, where the picture sits in a window, the
// game pixel under each point of it, and the rows it is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "scale.h"

namespace {

using game::Layout;
using game::ScaleSetting;

TEST(ScaleSetting, TextsThatAreScalesAndTextsThatAreNot)
{
    struct Case {
        const char *text;
        bool ok;
        int whole;
        bool fill;
    } cases[] = {
        {"1", true, 1, false},   {"2", true, 2, false},    {"32", true, 32, false}, {"fill", true, 0, true},
        {"auto", true, 0, false}, {"0", false, 0, false},  {"33", false, 0, false}, {"-2", false, 0, false},
        {"2x", false, 0, false}, {"1.5", false, 0, false}, {"", false, 0, false},   {"FILL", false, 0, false},
        {"002", false, 0, false},
    };
    for (const Case &c : cases) {
        ScaleSetting s{7, false};
        EXPECT_EQ(game::parse_scale(c.text, s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.whole, c.whole) << c.text;
            EXPECT_EQ(s.fill, c.fill) << c.text;
        } else {
            EXPECT_EQ(s.whole, 7) << "a bad text left the setting changed: " << c.text;
        }
    }
}

// The option is taken out of the arguments, the others kept in order; the
// command line wins over the environment; a bad value keeps the default.
TEST(ScaleSetting, FromTheCommandLineAndTheEnvironment)
{
    struct Case {
        const char *env;
        std::vector<std::string> args;
        int whole;
        bool fill;
        std::vector<std::string> left;
    } cases[] = {
        {nullptr, {"quorv"}, 0, false, {"quorv"}},
        {"3", {"quorv"}, 3, false, {"quorv"}},
        {"3", {"quorv", "--scale=fill"}, 0, true, {"quorv"}},
        {nullptr, {"quorv", "-x", "--scale", "2", "y"}, 2, false, {"quorv", "-x", "y"}},
        {"fill", {"quorv", "--scale=banana"}, 0, true, {"quorv"}},
        {"banana", {"quorv", "--scale"}, 0, false, {"quorv"}},
        {nullptr, {"quorv", "--scaled=2"}, 0, false, {"quorv", "--scaled=2"}},
    };
    for (const Case &c : cases) {
        if (c.env) setenv("QUORV_SCALE", c.env, 1);
        else unsetenv("QUORV_SCALE");
        std::vector<std::string> store = c.args;
        std::vector<char *> argv;
        for (std::string &a : store) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        int argc = static_cast<int>(store.size());
        game::take_scale_setting(argc, argv.data());
        std::vector<std::string> left(argv.begin(), argv.begin() + argc);
        const std::string what = std::string(c.env ? c.env : "-") + " " + c.args.back();
        EXPECT_EQ(left, c.left) << what;
        EXPECT_EQ(argv[argc], nullptr) << what;
        EXPECT_EQ(game::scale_setting().whole, c.whole) << what;
        EXPECT_EQ(game::scale_setting().fill, c.fill) << what;
    }
    unsetenv("QUORV_SCALE");
    int argc = 1;
    char name[] = "quorv";
    char *argv[] = {name, nullptr};
    game::take_scale_setting(argc, argv);
}

TEST(ScaleLayout, ThePictureInWindowsAndDisplays)
{
    const ScaleSetting any{}, fill{0, true}, three{3, false}, five{5, false};
    struct Case {
        ScaleSetting s;
        int w, h;
        Layout want;   // win_w, win_h, x, y, w, h, whole
    } cases[] = {
        {any, 640, 480, {640, 480, 0, 0, 640, 480, 1}},
        {any, 1280, 960, {1280, 960, 0, 0, 1280, 960, 2}},
        {any, 1279, 960, {1279, 960, 319, 240, 640, 480, 1}},
        {any, 1920, 1080, {1920, 1080, 320, 60, 1280, 960, 2}},
        {any, 3840, 2160, {3840, 2160, 640, 120, 2560, 1920, 4}},
        {any, 1000, 700, {1000, 700, 180, 110, 640, 480, 1}},
        {three, 3840, 2160, {3840, 2160, 960, 360, 1920, 1440, 3}},
        {five, 1920, 1080, {1920, 1080, 320, 60, 1280, 960, 2}},
        {fill, 1920, 1080, {1920, 1080, 240, 0, 1440, 1080, 0}},
        {fill, 3840, 2160, {3840, 2160, 480, 0, 2880, 2160, 0}},
        {fill, 1280, 1200, {1280, 1200, 0, 120, 1280, 960, 2}},
        {fill, 2560, 1600, {2560, 1600, 213, 0, 2133, 1600, 0}},
    };
    for (const Case &c : cases) {
        const Layout l = game::layout_for(c.s, c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " fill " +
                                 std::to_string(c.s.fill) + " whole " + std::to_string(c.s.whole);
        EXPECT_EQ(l.x, c.want.x) << what;
        EXPECT_EQ(l.y, c.want.y) << what;
        EXPECT_EQ(l.w, c.want.w) << what;
        EXPECT_EQ(l.h, c.want.h) << what;
        EXPECT_EQ(l.whole, c.want.whole) << what;
    }
}

// Every display pixel of the picture belongs to one game pixel, the game
// pixels in order and each as wide as the scale says; off the picture there
// is none.
TEST(ScaleLayout, EveryPointOfThePictureIsOneGamePixel)
{
    for (const Layout &l : {game::layout_for({}, 1920, 1080), game::layout_for({0, true}, 1920, 1080),
                            game::layout_for({0, true}, 2560, 1600), game::layout_for({}, 3840, 2160)}) {
        std::vector<int> width(game::kGameW, 0), height(game::kGameH, 0);
        int last = -1;
        for (int x = l.x; x < l.x + l.w; x++) {
            int gx, gy;
            ASSERT_TRUE(game::game_point(l, x, l.y, gx, gy));
            ASSERT_TRUE(gx == last || gx == last + 1) << x;
            last = gx;
            width[gx]++;
        }
        for (int y = l.y; y < l.y + l.h; y++) {
            int gx, gy;
            ASSERT_TRUE(game::game_point(l, l.x, y, gx, gy));
            height[gy]++;
        }
        const double fx = l.w / 640.0, fy = l.h / 480.0;
        for (int g = 0; g < game::kGameW; g++) {
            EXPECT_GE(width[g], static_cast<int>(fx)) << g;
            EXPECT_LE(width[g], static_cast<int>(fx) + 1) << g;
            if (l.whole) EXPECT_EQ(width[g], l.whole) << g;
            int wx, wy, back_x, back_y;
            game::window_point(l, g, 0, wx, wy);
            ASSERT_TRUE(game::game_point(l, wx, wy, back_x, back_y));
            EXPECT_EQ(back_x, g);
        }
        for (int g = 0; g < game::kGameH; g++) {
            EXPECT_GE(height[g], static_cast<int>(fy)) << g;
            EXPECT_LE(height[g], static_cast<int>(fy) + 1) << g;
        }
        int gx, gy;
        EXPECT_FALSE(game::game_point(l, l.x - 1, l.y, gx, gy));
        EXPECT_FALSE(game::game_point(l, l.x + l.w, l.y, gx, gy));
        EXPECT_FALSE(game::game_point(l, l.x, l.y - 1, gx, gy));
        EXPECT_FALSE(game::game_point(l, l.x, l.y + l.h, gx, gy));
    }
}

struct Frame {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(game::kGameW * game::kGameH);
    std::vector<const unsigned char *> rows;
    uint32_t lut[256];
    Frame()
    {
        std::mt19937 random(5);
        for (auto &p : pixels) p = static_cast<unsigned char>(random() % 256);
        for (int y = 0; y < game::kGameH; y++) rows.push_back(&pixels[y * game::kGameW]);
        for (int i = 0; i < 256; i++) lut[i] = static_cast<uint32_t>(random() & 0xffffff);
    }
    uint32_t at(int x, int y) const { return lut[pixels[y * game::kGameW + x]]; }
};

// A whole scale: every picture pixel the colour of the game pixel under it,
// for a part of the picture that starts inside a game pixel too.
TEST(ScaleEnlarge, WholeScaleIsSquaresOfTheGamePixels)
{
    const Frame f;
    const Layout l = game::layout_for({3, false}, 1920, 1440);
    ASSERT_EQ(l.whole, 3);
    const int x0 = 100, y0 = 200, x1 = 700, y1 = 260, stride = 640;
    std::vector<uint32_t> out(stride * (y1 - y0), 0xdeadbeef);
    game::enlarge(l, f.rows.data(), f.lut, x0, y0, x1, y1, out.data(), stride);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) ASSERT_EQ(out[(y - y0) * stride + (x - x0)], f.at(x / 3, y / 3)) << x << "," << y;
    EXPECT_EQ(out[x1 - x0], 0xdeadbeefu) << "written past the part asked for";
}

// Between whole scales: a picture pixel inside one game pixel is its colour;
// one across the edge of two is a mix of the two, channel by channel, and
// only those.
// share/256 of a, the rest of b, channel by channel, rounded down.
uint32_t mix(uint32_t a, uint32_t b, int share)
{
    uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8)
        v |= ((((a >> shift) & 255) * share + ((b >> shift) & 255) * (256 - share)) >> 8) << shift;
    return v;
}

TEST(ScaleEnlarge, FillIsSharpWithMixesOnlyAtTheEdges)
{
    // At 2.25 the first four game columns take nine picture columns: the
    // third lies a quarter on game column 0, the fifth half on 1, the
    // seventh three quarters on 2.
    struct Want {
        int out, first, share;
    } wants[] = {{0, 0, 256}, {1, 0, 256}, {2, 0, 64}, {3, 1, 256}, {4, 1, 128},
                 {5, 2, 256}, {6, 2, 192}, {7, 3, 256}, {8, 3, 256}, {9, 4, 256}};
    for (const Want &w : wants) {
        const game::Taps t = game::tap(1440, game::kGameW, w.out);
        EXPECT_EQ(t.first, w.first) << w.out;
        EXPECT_EQ(t.share, w.share) << w.out;
    }

    const Frame f;
    const Layout l = game::layout_for({0, true}, 1920, 1080);
    ASSERT_EQ(l.whole, 0);
    std::vector<uint32_t> out(static_cast<size_t>(l.w) * l.h);
    game::enlarge(l, f.rows.data(), f.lut, 0, 0, l.w, l.h, out.data(), l.w);
    int pure = 0, mixed = 0;
    // Each channel of v within those of the game pixels it is made of.
    auto within = [](uint32_t v, std::initializer_list<uint32_t> from) {
        for (int shift = 0; shift < 24; shift += 8) {
            int lo = 255, hi = 0;
            for (uint32_t p : from) {
                lo = std::min(lo, static_cast<int>((p >> shift) & 255));
                hi = std::max(hi, static_cast<int>((p >> shift) & 255));
            }
            const int c = (v >> shift) & 255;
            if (c < lo || c > hi) return false;
        }
        return true;
    };
    for (int y = 0; y < l.h; y++) {
        const game::Taps down = game::tap(l.h, game::kGameH, y);
        for (int x = 0; x < l.w; x++) {
            const game::Taps across = game::tap(l.w, game::kGameW, x);
            const uint32_t v = out[static_cast<size_t>(y) * l.w + x];
            const int gx = across.first, gy = down.first;
            if (across.share == 256 && down.share == 256) {
                ASSERT_EQ(v, f.at(gx, gy)) << x << "," << y;
                pure++;
                continue;
            }
            mixed++;
            const int gx1 = std::min(gx + 1, 639), gy1 = std::min(gy + 1, 479);
            if (down.share == 256) {
                ASSERT_EQ(v, mix(f.at(gx, gy), f.at(gx1, gy), across.share)) << x << "," << y;
            } else if (across.share == 256) {
                ASSERT_EQ(v, mix(f.at(gx, gy), f.at(gx, gy1), down.share)) << x << "," << y;
            } else {
                ASSERT_TRUE(within(v, {f.at(gx, gy), f.at(gx1, gy), f.at(gx, gy1), f.at(gx1, gy1)})) << x << "," << y;
            }
        }
    }
    // 1440 = 640 x 2.25: nine picture columns for four game columns, three
    // of them across an edge (and the same down).
    EXPECT_EQ(pure, 960 * 720);
    EXPECT_EQ(mixed, l.w * l.h - 960 * 720);
}

}  // namespace
