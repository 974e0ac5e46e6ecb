// SPDX-License-Identifier: MIT
// The scale setting, where the picture sits, and the enlarging of rows.
#include "scale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace game {

namespace {

// Written only by take_scale_setting and read elsewhere through scale_setting(), which hands out a
// reference to this one object.
ScaleSetting setting;

constexpr int kMaxWhole = 32;  // beyond any display there is

// share/256 of a and the rest of b, channel by channel.
uint32_t blend(uint32_t a, uint32_t b, int share)
{
    // Two channels are worked at once, each with eight spare bits above it. The weights add up to
    // 256, so no channel spills into its neighbour: 255 over 0 at share 64 gives 255 * 64 / 256 =
    // 63. The second pair was shifted down beforehand, so its result is already in place and needs
    // the mask alone.
    return (((a & 0x00ff00ffu) * share + (b & 0x00ff00ffu) * (256 - share)) >> 8 & 0x00ff00ffu) |
           ((((a >> 8) & 0x00ff00ffu) * share + ((b >> 8) & 0x00ff00ffu) * (256 - share)) & 0xff00ff00u);
}

// The row of picture pixels [x0, x1) for one game row.
void enlarge_row(const Layout &l, const unsigned char *row, const uint32_t lut[256], int x0, int x1,
                 const std::vector<Taps> &across, uint32_t *dst)
{
    if (l.whole > 0) {
        const int s = l.whole;
        int x = x0;
        // The part of a game pixel the span starts inside, then whole pixels.
        while (x < x1) {
            const uint32_t v = lut[row[x / s]];
            // With s = 3 and a span starting at 4, the first run ends at 6 (two pixels of game
            // pixel 1) and later runs are three long, cut at x1.
            const int end = std::min(x1, (x / s + 1) * s);
            for (; x < end; x++) *dst++ = v;
        }
        return;
    }
    for (int x = x0; x < x1; x++) {
        // The taps are built for the span only, so they are indexed from x0.
        const Taps &t = across[x - x0];
        const uint32_t a = lut[row[t.first]];
        if (t.share == 256) {
            *dst++ = a;
            continue;
        }
        const uint32_t b = lut[row[std::min(t.first + 1, kGameW - 1)]];
        *dst++ = blend(a, b, t.share);
    }
}

}  // namespace

// On failure out keeps its former value.
bool parse_scale(const std::string &text, ScaleSetting &out)
{
    if (text == "fill") {
        out = ScaleSetting{0, true};
        return true;
    }
    if (text == "auto") {
        out = ScaleSetting{};
        return true;
    }
    // At most two characters, so n stays below 100 and cannot overflow.
    if (text.empty() || text.size() > 2) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxWhole) return false;
    out = ScaleSetting{n, false};
    return true;
}

void take_scale_setting(int &argc, char **argv)
{
    auto take = [](const char *from, const std::string &value) {
        if (!parse_scale(value, setting))
            std::fprintf(stderr,
                         "quorv: %s \"%s\" is no scale (a whole number from 1 to %d, or \"fill\"); "
                         "the largest whole number that fits is used\n",
                         from, value.c_str(), kMaxWhole);
    };
    setting = ScaleSetting{};
    // The environment is read before the arguments, so a valid --scale replaces it.
    if (const char *env = std::getenv("QUORV_SCALE")) take("QUORV_SCALE", env);
    int kept = argc > 0 ? 1 : 0;
    for (int n = kept; n < argc; n++) {
        const char *arg = argv[n];
        if (std::strncmp(arg, "--scale=", 8) == 0) {
            take("--scale", arg + 8);
        } else if (std::strcmp(arg, "--scale") == 0) {
            if (n + 1 < argc)
                take("--scale", argv[++n]);
            else
                take("--scale", "");
        } else {
            // kept never passes n, so the arguments can be packed down in place, in their order.
            argv[kept++] = argv[n];
        }
    }
    // Keeps the list ended by a null pointer after options were taken out.
    if (kept < argc) argv[kept] = nullptr;
    argc = kept;
}

const ScaleSetting &scale_setting() { return setting; }

// The tighter direction decides. Never below 1, even in a window smaller than the picture.
int largest_whole(int w, int h) { return std::max(1, std::min(w / kGameW, h / kGameH)); }

Layout layout_for(const ScaleSetting &s, int w, int h)
{
    Layout l;
    l.win_w = w;
    l.win_h = h;
    if (s.fill && w >= kGameW && h >= kGameH) {
        // The wider window is limited by its height: 1920 x 1080 gives 5760 >= 4320, so a picture
        // of 1440 x 1080.
        if (static_cast<long>(w) * 3 >= static_cast<long>(h) * 4) {
            l.h = h;
            l.w = h * 4 / 3;
        } else {
            l.w = w;
            l.h = w * 3 / 4;
        }
        // A whole of 0 tells enlarge to blend; an exact multiple in both directions takes the
        // plain copying path.
        l.whole = (l.w % kGameW == 0 && l.h == l.w / kGameW * kGameH) ? l.w / kGameW : 0;
    } else {
        int whole = largest_whole(w, h);
        // The scale asked for is an upper limit; a window too small for it gets the largest that
        // fits.
        if (s.whole > 0) whole = std::min(whole, s.whole);
        l.whole = whole;
        l.w = kGameW * whole;
        l.h = kGameH * whole;
    }
    l.x = std::max(0, (w - l.w) / 2);
    l.y = std::max(0, (h - l.h) / 2);
    return l;
}

bool game_point(const Layout &l, int wx, int wy, int &gx, int &gy)
{
    const long x = wx - l.x, y = wy - l.y;
    if (x < 0 || y < 0 || x >= l.w || y >= l.h) return false;
    // The window pixel's centre is what is mapped, hence 2x + 1 over twice the width. Outside the
    // picture gx and gy are left alone.
    gx = static_cast<int>((2 * x + 1) * kGameW / (2L * l.w));
    gy = static_cast<int>((2 * y + 1) * kGameH / (2L * l.h));
    return true;
}

void window_point(const Layout &l, int gx, int gy, int &wx, int &wy)
{
    // The centre of the game pixel: at three times the size, game pixel 1 covers 3 to 5 and gives
    // 9 / 2 = 4, which game_point turns back into 1.
    wx = l.x + static_cast<int>((2L * gx + 1) * l.w / (2 * kGameW));
    wy = l.y + static_cast<int>((2L * gy + 1) * l.h / (2 * kGameH));
}

void picture_span(int size, int game_size, int a, int b, int &p0, int &p1)
{
    // Start rounded down and end rounded up, so pixels shared with a neighbour are redrawn too:
    // size 3 from 2, game pixel 1 gives [1, 3).
    p0 = static_cast<int>(static_cast<long>(a) * size / game_size);
    p1 = static_cast<int>((static_cast<long>(b) * size + game_size - 1) / game_size);
}

Taps tap(int size, int game_size, int out)
{
    // For size 3 from 2, output 0 lies wholly in game pixel 0 and output 2 in game pixel 1, both
    // share 256. Output 1 straddles them: inside = 3 - 2 = 1, and the share is (256 + 1) / 2 =
    // 128.
    const long first = static_cast<long>(out) * game_size / size;
    if ((out + 1L) * game_size <= (first + 1) * size) return {static_cast<int>(first), 256};
    const long inside = (first + 1) * size - static_cast<long>(out) * game_size;  // in 1/game_size of a pixel
    return {static_cast<int>(first), static_cast<int>((inside * 256 + game_size / 2) / game_size)};
}

// dst is the place of picture pixel (x0, y0) and stride counts pixels, not bytes; rows is indexed
// by game row from the top of the whole picture.
void enlarge(const Layout &l, const unsigned char *const *rows, const uint32_t lut[256], int x0, int y0, int x1, int y1,
             uint32_t *dst, int stride)
{
    if (x1 <= x0 || y1 <= y0) return;
    std::vector<Taps> across;
    if (l.whole == 0) {
        across.reserve(x1 - x0);
        for (int x = x0; x < x1; x++) across.push_back(tap(l.w, kGameW, x));
    }
    const int width = x1 - x0;
    std::vector<uint32_t> lower;
    int done_row = -1;  // the game row dst's last row holds, whole rows only
    uint32_t *last = nullptr;
    for (int y = y0; y < y1; y++, dst += stride) {
        const Taps down = l.whole > 0 ? Taps{y / l.whole, 256} : tap(l.h, kGameH, y);
        if (down.share == 256) {
            // Successive picture rows from one game row are copied from the row above instead of
            // being enlarged again.
            if (down.first == done_row && last) {
                std::memcpy(dst, last, width * sizeof(uint32_t));
            } else {
                enlarge_row(l, rows[down.first], lut, x0, x1, across, dst);
                done_row = down.first;
            }
            last = dst;
            continue;
        }
        // A picture row across the edge of two game rows.
        lower.resize(width);
        // The upper row goes straight into dst and is then blended there with the lower one.
        enlarge_row(l, rows[down.first], lut, x0, x1, across, dst);
        enlarge_row(l, rows[std::min(down.first + 1, kGameH - 1)], lut, x0, x1, across, lower.data());
        for (int x = 0; x < width; x++) dst[x] = blend(dst[x], lower[x], down.share);
        // dst now holds a mixture, so the next whole row must be enlarged afresh, not copied from
        // it.
        done_row = -1;
        last = nullptr;
    }
}

}  // namespace game
