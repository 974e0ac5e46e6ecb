// SPDX-License-Identifier: MIT
// quorv: the puzzle catalogue.
#ifndef QUORV_CATALOGUE_H
#define QUORV_CATALOGUE_H

namespace game {

// One puzzle of the rotation.  Character i of the text stands on board row
// i / 11, column i % 11; a space, and every cell past the end, is blank.
struct Puzzle {
    int slot;          // 1..40
    int letters;       // letter cells, repeats counted: loaded into o
    const char *text;  // upper-case letters and spaces, at most 33
};

constexpr int PUZZLES = 40;  // slots 1..40; slot 41 is the interlude
constexpr int INTERLUDE_SLOT = 41;

extern const Puzzle catalogue[PUZZLES + 1]; /* [1..40] */

}  // namespace game

#endif
