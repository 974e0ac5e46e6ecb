// SPDX-License-Identifier: MIT
// quorv: the picture enlarged for the display.
//
// The game draws a 640x480 256-colour frame; the platform layer shows it
// enlarged: every game pixel a square of whole display pixels, the picture
// centred in its window (or over the whole display), the rest dark.  Nothing
// here knows of X: the setting, the layout and the enlarging of rows, so that
// the tests can check them on their own.
#ifndef QUORV_SCALE_H
#define QUORV_SCALE_H

#include <cstdint>
#include <string>

namespace game {

constexpr int kGameW = 640;
constexpr int kGameH = 480;

// The player's setting: a whole number, "fill", or nothing asked (the largest
// whole number that fits).
struct ScaleSetting {
    int whole = 0;      // 1, 2, 3...; 0 when not asked for
    bool fill = false;  // the largest 4:3 picture, not a whole number
};

// "2", "fill", "auto"...; false (and out untouched) when the text is no scale.
bool parse_scale(const std::string &text, ScaleSetting &out);

// The setting from the environment (QUORV_SCALE) and the command line
// (--scale N, --scale=N; the command line wins).  The option is taken out of
// argv.  A bad value is told on stderr and the default kept.
void take_scale_setting(int &argc, char **argv);
const ScaleSetting &scale_setting();

// Where the picture sits in a window of w x h.
struct Layout {
    int win_w = kGameW, win_h = kGameH;
    int x = 0, y = 0;            // the picture's top left corner in the window
    int w = kGameW, h = kGameH;  // its size
    int whole = 1;               // the scale when it is a whole number, else 0
};

// The largest whole-number scale whose picture fits w x h (at least 1).
int largest_whole(int w, int h);
// The picture for a window of w x h under the setting.
Layout layout_for(const ScaleSetting &s, int w, int h);

// The game pixel under a window point; false when the point is off the picture.
bool game_point(const Layout &l, int wx, int wy, int &gx, int &gy);
// The window point at the middle of a game pixel.
void window_point(const Layout &l, int gx, int gy, int &wx, int &wy);
// The picture columns (or rows) [p0, p1) that show something of game columns
// (or rows) [a, b), in a picture of size for game_size.
void picture_span(int size, int game_size, int a, int b, int &p0, int &p1);

// One source pixel or two, and the share of the first (0..256), for every
// picture column or row.  A whole-number scale has shares of 256 only; a
// scale between whole numbers mixes two pixels only in the one picture pixel
// that straddles their edge.
struct Taps {
    int first;
    int share;
};
Taps tap(int size, int game_size, int out);

// Picture rows [y0, y1) and columns [x0, x1) of the frame (rows of 640 palette
// indices) through lut (palette index to pixel value, 8 bits a channel), into
// dst (y1 - y0 rows of stride pixels, column x0 at dst[0]).
void enlarge(const Layout &l, const unsigned char *const *rows, const uint32_t lut[256], int x0, int y0, int x1, int y1,
             uint32_t *dst, int stride);

// The window's icons for the desktop, as the _NET_WM_ICON property holds
// them: for each size its width, its height and its ARGB pixels.  Set by the
// program before the window opens (the asset builder draws them).
struct WindowIcons {
    const unsigned long *data = nullptr;
    long count = 0;
};
extern WindowIcons window_icons;

}  // namespace game

#endif
