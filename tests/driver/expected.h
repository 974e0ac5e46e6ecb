// SPDX-License-Identifier: MIT
// The game's layout and asset kinds as its design gives them, typed in by
// hand, once.  The game reads its own tables (tables.h) and the asset builder
// draws the pictures and hit maps from the same tables, so a wrong number
// there would agree with itself everywhere; the tests compare the game's
// tables and the built pictures with these values instead.
#ifndef QUORV_TESTS_EXPECTED_H
#define QUORV_TESTS_EXPECTED_H

namespace expected {

/* The letter keyboard ------------------------------------------------- */

struct Key {
    char letter;
    int row;                  // 1..3
    int flag;                 // the used flag's number, which is also its value
    int hidd;                 // key colour number
    int seed_x, seed_y;       // flood seed, inside the key's hit region
    int x1, y1, x2, y2;       // blank rectangle, corners inclusive
    int hover, hover_x, hover_y;
    int tile;                 // face-up board tile
    int pop_x;                // x of the first pop frame
};

// letter row flag hidd  seed          blank rectangle        hover at          tile pop x
constexpr Key keys[26] = {
    {'A', 1,  1, 17,  73, 359,   60, 350,  81, 374,  108,  59, 351,  24,  66},
    {'B', 1,  2, 18,  96, 357,   88, 350, 108, 374,  109,  87, 351,  25,  91},
    {'C', 1,  3, 19, 130, 357,  115, 350, 133, 374,  110, 114, 351,  26, 118},
    {'D', 1,  4, 20, 149, 357,  141, 350, 160, 374,  111, 140, 351,  27, 144},
    {'E', 1,  5, 21, 176, 357,  168, 350, 186, 374,  112, 168, 351,  28, 172},
    {'F', 1,  6, 22, 200, 357,  192, 350, 210, 374,  113, 192, 351,  29, 196},
    {'G', 1,  7, 23, 229, 357,  218, 350, 236, 374,  114, 218, 352,  30, 222},
    {'H', 1,  8, 24, 253, 357,  246, 350, 266, 374,  115, 245, 351,  31, 251},
    {'I', 1,  9, 25, 282, 357,  272, 350, 286, 374,  116, 273, 351,  32, 274},
    {'J', 1, 10, 26, 303, 357,  290, 350, 309, 374,  117, 290, 351,  33, 294},
    {'K', 2, 11, 27,  69, 392,   60, 381,  83, 405,  118,  61, 381,  34,  66},
    {'L', 2, 12, 28,  95, 392,   87, 381, 103, 405,  119,  88, 381,  35,  90},
    {'M', 2, 14, 29, 118, 392,  111, 381, 136, 405,  120, 112, 381,  36, 116},
    {'N', 2, 15, 30, 152, 392,  144, 381, 166, 405,  121, 144, 381,  37, 148},
    {'O', 2, 16, 31, 180, 392,  175, 381, 194, 405,  122, 176, 381,  38, 179},
    {'P', 2, 17, 32, 210, 392,  204, 381, 223, 405,  123, 205, 381,  39, 207},
    {'Q', 2, 18, 33, 237, 392,  234, 381, 253, 405,  124, 234, 382,  40, 236},
    {'R', 2, 19, 34, 268, 392,  262, 381, 281, 405,  125, 262, 381,  41, 264},
    {'S', 2, 20, 35, 295, 392,  289, 381, 307, 405,  126, 290, 382,  42, 292},
    {'T', 3, 21, 36,  97, 420,   88, 412, 106, 435,  127,  89, 412,  43,  91},
    {'U', 3, 22, 37, 119, 420,  114, 412, 132, 435,  128, 114, 412,  44, 116},
    {'V', 3, 23, 38, 147, 420,  141, 412, 159, 435,  129, 142, 412,  45, 142},
    {'W', 3, 24, 39, 172, 420,  169, 412, 193, 435,  130, 167, 411,  46, 171},
    {'X', 3, 25, 40, 211, 420,  201, 412, 219, 435,  131, 201, 412,  47, 202},
    {'Y', 3, 26, 41, 236, 420,  227, 412, 245, 435,  132, 228, 412,  48, 229},
    {'Z', 3, 27, 42, 264, 420,  252, 412, 269, 435,  133, 253, 412,  49, 254},
};

// The pop: frame k (0..7) shows pop_frame[k] at (pop x + pop_dx[k], pop_y[row - 1][k]).
constexpr int pop_frame[8] = {140, 141, 134, 135, 136, 137, 138, 139};
constexpr int pop_dx[8] = {0, -5, -10, -23, -34, -33, -35, -39};
constexpr int pop_y[3][8] = {
    {357, 352, 348, 335, 322, 327, 326, 322},
    {386, 382, 378, 365, 352, 357, 356, 352},
    {418, 413, 409, 396, 383, 388, 387, 383},
};
constexpr int pop_sound = 154, pop_frame_ms = 60, pop_after_ms = 350;
// The keyboard area the pop wipes its frames with.
constexpr int snap_x = 18, snap_y = 320, snap_w = 335, snap_h = 150;

/* Places on the game screen -------------------------------------------- */

struct Place {
    const char *what;
    int asset, x, y;
};
constexpr Place places[] = {
    {"game screen", 1, 0, 0},
    {"keyboard", 53, 25, 332},
    {"keyboard hit map", 2, 25, 332},
    {"menu button", 212, 549, 391},
    {"menu button lit", 213, 549, 391},
    {"menu button hit map", 208, 562, 405},
    {"stop button", 67, 535, 206},
    {"stop button lit", 100, 535, 206},
    {"stop button hit map", 68, 535, 206},
    {"stop button in mode 2", 189, 535, 206},
    {"unlit light bar", 54, 164, 20},
    {"arrow strip", 150, 159, 128},
    {"empty board", 69, 155, 180},
    {"miss mark", 152, 296, 195},
    {"end-of-turn picture", 220, 155, 180},
    {"solved panel", 151, 25, 332},
    {"win dialog", 165, 160, 13},
    {"win dialog hit map", 166, 215, 206},
    {"interlude", 207, 160, 13},
};
constexpr int arrow = 148, arrow_y = 129, face_down = 50, picture_y = 21;
constexpr int board_x = 155, board_y = 180, board_w = 351, board_h = 101;
constexpr int dialog_w = 466, dialog_h = 299;   // the area saved under the win dialog and the interlude
constexpr int banner_x = 332, banner_y = 58;    // the winner banner of seat n is asset 166 + n

/* The light bar ------------------------------------------------------- */

constexpr int POT = -1, KEPT = -2;   // position 3 copies the pot; position 18 leaves f as it was
struct Position {
    int pos, picture, picture_x, arrow_x, value;
    const char *flags;        // the flags it sets to 1
};
constexpr Position positions[21] = {
    { 1,  3, 165, 161,     0, "reve"},
    { 2,  4, 186, 183,  5000, "p endwww"},
    { 3,  5, 207, 203,   POT, "doud"},
    { 4,  6, 228, 225,   100, ""},
    { 5,  7, 249, 245,   400, ""},
    { 6,  8, 270, 266,     0, "grbo"},
    { 7,  9, 291, 288,   200, ""},
    { 8, 10, 312, 308,  2000, ""},
    { 9, 11, 333, 330,   600, ""},
    {10, 12, 354, 350,     0, "bounc"},
    {11, 13, 375, 371,     0, "ban"},
    {12, 14, 396, 392,     0, "bounc"},
    {13, 15, 417, 414,  2000, ""},
    {14, 16, 438, 434,   200, ""},
    {15, 17, 459, 456,  1000, ""},
    {16, 18, 480, 476,   500, ""},
    {17, 19, 501, 498,  5000, "p endwww"},
    {18, 20, 522, 519,  KEPT, "bonc"},
    {19, 21, 543, 539,   800, ""},
    {20, 22, 564, 561,  4000, ""},
    {21, 23, 585, 581,   100, ""},
};

/* Seats and money -------------------------------------------------------- */

struct Seat {
    int panel, current, panel_y, arrow_y, marker_y, turn_clip, keep_clip;
    int bank_y1, bank_y2, bank_ty;   // bank box rows (x 26..128) and text origin y (x 30)
};
constexpr Seat seats[6] = {
    {55, 61,  19,  14,  16, 76, 82,  39,  59,  43},
    {56, 62,  69,  64,  66, 77, 83,  89, 109,  93},
    {57, 63, 119, 114, 116, 78, 84, 139, 159, 143},
    {58, 64, 169, 164, 166, 79, 85, 189, 209, 193},
    {59, 65, 219, 214, 216, 80, 86, 239, 259, 243},
    {60, 66, 269, 264, 266, 81, 87, 289, 309, 293},
};
constexpr int panel_x = 26, arrow_x = 134, marker_x = 6, marker_point_x = 9, marker_point_dy = 17;
constexpr int bank_x1 = 26, bank_x2 = 128, bank_tx = 30;
constexpr int pot_x1 = 444, pot_y1 = 408, pot_x2 = 546, pot_y2 = 428, pot_tx = 449, pot_ty = 412;

/* The board: cell j (0..32) --------------------------------------------- */

constexpr int cell_sample_x(int j) { return 9 + 8 * j; }
constexpr int cell_sample_y = 7;
constexpr int cell_tile_x(int j) { return 155 + 32 * (j % 11); }
constexpr int tile_rows_y[3] = {180, 217, 254};

/* Asset kinds ------------------------------------------------------------ */

constexpr int asset_count = 221;
constexpr int fonts[] = {51, 52};
constexpr int samples[] = {71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87,
                           154, 155, 156, 157, 173, 177, 179, 180, 219};
// Object 0 is the palette; every other object is an 8-bit bitmap.

}  // namespace expected

#endif
