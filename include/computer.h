// SPDX-License-Identifier: MIT
// quorv: what the computer's letter choice shares with the reveal feature.
//
// The computer sees the keyboard only through its hit map in bmp (an open key
// in its key colour, a used key and everything else in the blank colour) and
// the puzzle only through the colours of the board cells.  Its guesses come
// from random draws whose range widens with the number of draws made in the
// puzzle; a draw value names a key through the draw map (the key table's
// `draw` column), close to the order of letter frequency in English.
#ifndef QUORV_COMPUTER_H
#define QUORV_COMPUTER_H

namespace game {

// A table of bands: `value` for every n in lo..hi.
struct Band {
    int lo, hi, value;
};

struct Bands {
    const Band *rows;
    int count;
    int at(int n) const  // the value of the band holding n, or -1 for none
    {
        for (int b = 0; b < count; b++)
            if (n >= rows[b].lo && n <= rows[b].hi) return rows[b].value;
        return -1;
    }
};

template <int N> constexpr Bands bands(const Band (&rows)[N]) { return {rows, N}; }

// How one method chooses: its knowledge thresholds by letter count `o` and
// its draw ranges by draw count `x8`.
struct Method {
    Bands thresholds;
    Bands ranges;
};

extern const Method full_method;  // alfa's; the reveal feature draws with its ranges
extern const Method method_b;     // notsmartb's

// The choice loop of alfa and notsmartb: the knowledge test, the draw and
// the examination, until a pick, a colour that is no key (no pick), or the
// end of the game.  The hit map must be built.
void choose_letter(const Method &m);

// mm from the draw map: the hit-map colour of the key that draw value x7
// names; a value of 0 names no key and leaves mm as it is.
void read_draw();

// A used key's colour left in mm by whatever ran before (the hover poll
// reads the keyboard without taking the used keys out) reads blank, as the
// key itself does in the hit map, so that a used letter is never chosen again.
void blank_if_used();

// The open key (0..25) whose key colour is `colour`, or -1.
int open_key_of(int colour);

// The pick of a choice: the keyboard picture on the back buffer, then the
// letter pick sequence for the key whose colour is `colour`.  False when the
// colour is no key's.
bool pick_colour(int colour);

}  // namespace game

#endif
