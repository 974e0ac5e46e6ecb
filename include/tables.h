// SPDX-License-Identifier: MIT
// quorv: the game's layout tables.
//
// The keyboard keys, the seat rows, the light-bar positions and the menu's
// labels are data read by short loops; the board cells are worked out from
// the board's place.  The asset builder draws the hit maps and pictures from
// the same tables (tools/layoutdump), so that what is seen and what answers
// the pointer cannot drift apart.  The asset file's numbers and fixed places
// come from asset_names.h, which the builder writes from its layout.
#ifndef QUORV_TABLES_H
#define QUORV_TABLES_H

#include "asset_names.h"

namespace game {

/* ------------------------------------------------------------------ */
/* Letter keyboard: keys in alphabetical order, A (0) .. Z (25)        */
/* ------------------------------------------------------------------ */

struct Key {
    char letter;
    // clang-format off
    int row;                  // keyboard row 1..3
    int flag;                 // number of its used flag r[flag] (1..12, 14..27)
    int hidd;                 // number of its key colour (17..42)
    int seed_x, seed_y;       // a point inside its region of the hit map
    int x1, y1, x2, y2;       // blank rectangle on the back buffer, corners inclusive
    int hover, hover_x, hover_y;  // lit picture and its place
    int tile;                 // face-up board tile (24..49)
    int pop_x;                // x of the first pop frame
    int draw;                 // the computer's draw value that names it (1..26)
};

extern const Key keys[26];

// Pop animation: frame k = 1..8 shows pop_frame[k] at (pop_x + pop_dx[k], pop_y[row][k]).
extern const int pop_frame[9];     /* [1..8] */
extern const int pop_dx[9];        /* [1..8] */
extern const int pop_y[4][9];      /* [1..3][1..8] */
// clang-format on
// The keyboard's snapshot that is put back over each pop frame (x, y, w, h
// on the screen): every frame of every key's pop lies inside it.
extern const int pop_snap[4];

// The computer's draw map: the key (0..25) that draw value 1..26 names, or -1.
int key_of_draw(int value);


// Keyboard pictures.
constexpr int KEYBOARD_PIC = asset::KEYBOARD, KEYBOARD_MAP = asset::KEYBOARD_MAP, KEYBOARD_X = asset::KEYBOARD_X,
              KEYBOARD_Y = asset::KEYBOARD_Y;
constexpr int MENU_BUTTON = asset::MENU_BUTTON, MENU_BUTTON_LIT = asset::MENU_BUTTON_LIT,
              MENU_BUTTON_X = asset::MENU_BUTTON_X, MENU_BUTTON_Y = asset::MENU_BUTTON_Y;
constexpr int MENU_MAP = asset::MENU_MAP, MENU_MAP_X = asset::MENU_MAP_X, MENU_MAP_Y = asset::MENU_MAP_Y;

/* ------------------------------------------------------------------ */
/* Puzzle board: 33 cells, c[1..12], c[14..34]                         */
/* ------------------------------------------------------------------ */

// The board cell at place cell (0..32, in board order) is c[cell_number(cell)].
constexpr int cell_number(int cell) { return cell < 12 ? cell + 1 : cell + 2; }
// Sample point of a cell in the puzzle text of bmp.
constexpr int cell_sample_x(int cell) { return 9 + 8 * cell; }
constexpr int cell_sample_y(int) { return 7; }
// Tile position of a cell on the screen.
constexpr int cell_tile_x(int cell) { return asset::BOARD_X + asset::TILE_PITCH_X * (cell % 11); }
constexpr int cell_tile_y(int cell) { return asset::BOARD_Y + asset::TILE_PITCH_Y * (cell / 11); }

constexpr int BOARD_X = asset::BOARD_X, BOARD_Y = asset::BOARD_Y, BOARD_W = asset::BOARD_W, BOARD_H = asset::BOARD_H;

/* ------------------------------------------------------------------ */
/* Seats 1..6                                                          */
/* ------------------------------------------------------------------ */

struct Seat {
    // clang-format off
    int panel, current;       // panel pictures, normal and current
    int panel_y;              // panels at (26, panel_y)
    int arrow_y;              // turn arrow at (134, arrow_y)
    int marker_y;             // computer marker at (6, marker_y)
    int turn_clip, keep_clip; // announcer clips
    int bank_y1, bank_y2, bank_ty;  // bank box rows and text origin y (x 26..128, text x 30)
};

extern const Seat seats[7];        /* [1..6] */
// clang-format on

// The computer-marker sample point of seat w (1..6).
constexpr int marker_point_x() { return 9; }
constexpr int marker_point_y(int w) { return 33 + 50 * (w - 1); }

/* ------------------------------------------------------------------ */
/* Light bar: 21 positions                                             */
/* ------------------------------------------------------------------ */

enum Flag { NONE = 0, REVE, ENDTURN, DOUD, GRBO, BOUNC, BAN, BONC };
enum Value { FIXED = 0, THE_POT, UNCHANGED };

struct Position {
    // clang-format off
    int picture;              // lit picture (3..23), drawn at (picture_x, 21)
    int picture_x;
    int arrow_x;              // arrow 148 at (arrow_x, 129)
    int value_kind;           // FIXED, THE_POT (position 3), UNCHANGED (position 18)
    int value;
    int flag;
};

extern const Position positions[22];   /* [1..21] */
// clang-format on


/* ------------------------------------------------------------------ */
/* In-game menu                                                        */
/* ------------------------------------------------------------------ */

constexpr int MENU_BACKDROP = asset::MENU_BACKDROP, MENU_PANEL = asset::MENU_PANEL,
              MENU_PANEL_MAP = asset::MENU_PANEL_MAP, MENU_PANEL_X = asset::MENU_PANEL_X,
              MENU_PANEL_Y = asset::MENU_PANEL_Y;

// The label of a setting, painted to show that it is the current one: one
// seed point (screen coordinates) inside each of its letters.
struct MenuLabel {
    int count;
    int seeds[7][2];
};

// The voice labels, by nov: 0 "ON", 1 "OFF".
constexpr MenuLabel voice_labels[2] = {
    {2, {{142, 85}, {173, 84}}},
    {3, {{282, 89}, {313, 89}, {337, 89}}},
};
// The computer-skill labels, by yhyh1: 0 the full method (right button),
// 1 and 2 the weaker ones (left and middle buttons).
constexpr MenuLabel skill_labels[3] = {
    {5, {{455, 257}, {464, 255}, {481, 254}, {492, 255}, {508, 253}}},
    {7, {{133, 240}, {152, 244}, {176, 241}, {131, 269}, {145, 266}, {161, 266}, {182, 265}}},
    {4, {{313, 245}, {322, 243}, {313, 269}, {322, 267}}},
};

}  // namespace game

#endif
