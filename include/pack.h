// SPDX-License-Identifier: MIT
// quorv: puzzle packs, the players' own puzzles.
//
// A pack is a UTF-8 text file of one puzzle a line: letters and spaces (lower
// case counts as upper case); blank lines and lines whose first character
// other than a space is '#' are left out.  The game lays each puzzle out on
// the board's three rows of eleven cells itself: as many words on a row as
// fit, a word never split, each row centred (one cell more on the right when
// the row leaves an odd number free); one row stands on the middle row, two
// on the top two.  A line may give its own rows, split with '|'.
//
// A pack is played whole or not at all: every line that cannot be laid out is
// told as "FILE:LINE: reason", and one bad line refuses the pack.  Its
// puzzles are played in its order, with the interlude after each full round,
// and where it stands is kept in a small file of its own in the player's
// state folder, named by the pack's contents: the built-in rotation is never
// touched while a pack is played.
#ifndef QUORV_PACK_H
#define QUORV_PACK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

constexpr int PACK_ROWS = 3, PACK_COLUMNS = 11, PACK_CELLS = PACK_ROWS * PACK_COLUMNS;
constexpr int MAX_PACK_PUZZLES = 10000;

struct PackPuzzle {
    int line;           // its line in the file, from 1
    std::string cells;  // 33 characters, row by row: 'A'..'Z' or ' ' (blank)
    int letters;        // letter cells, repeats counted
};

struct Pack {
    std::string file;  // the file, as the messages name it
    std::vector<PackPuzzle> puzzles;
    std::vector<std::string> errors;  // "FILE:LINE: reason", or "FILE: reason" for the whole file
    uint64_t key = 0;                 // the digest of the contents
    bool ok() const { return errors.empty() && !puzzles.empty(); }
};

// One puzzle line laid out on the board; false, with the reason, when it
// cannot be.
bool lay_out(const std::string &line, std::string &cells, int &letters, std::string &why);

// The board as a player sees it, for a terminal: three lines "  [..WORD...]",
// a blank cell shown as '.'.
std::string board_rows(const std::string &cells);

// A pack read from its contents; file names it in the messages.
Pack read_pack(const std::string &file, const unsigned char *data, size_t size);
// A pack read from a file: its contents, or one clear error for a file that
// is missing, unreadable, not a regular file (a folder, a FIFO) or too large.
Pack load_pack(const std::string &path);

// The file a --puzzles argument names: the path as given when there is
// something there, else the shipped pack of that name (NAME or NAME.txt) in
// the folder shipped; "" when there is neither.
std::string find_pack(const std::string &arg, const std::string &shipped);

// The pack in play instead of the built-in puzzles, until forgotten.
void play_pack(const Pack &pack);
void forget_pack();
bool pack_in_play();
int pack_size();
const PackPuzzle &pack_puzzle(int slot);  // slot 1..pack_size()

// The file that keeps where the pack with this key stands, in the player's
// state folder ("" when there is none); the folder is made when make is true.
std::string pack_rotation_file(uint64_t key, bool make);
// The slot the rotation file says comes next in a pack of size puzzles
// (1..size, or size + 1 for the interlude); 1 for a missing file, and for a
// damaged one, which sets damaged.
int read_pack_rotation(const std::string &path, int size, bool &damaged);
// The next slot of the pack in play, into n (size + 1 is the interlude); the
// file moves on by one.
int pack_pik();

// The command line's pack options, before anything of the game starts.
// --check-puzzles ARG: every puzzle as it will stand, or every error; the
// status to end with.
int check_pack_command(const std::string &arg, const char *argv0);
// --puzzles ARG (or the environment variable, named by from): the pack put
// in play and -1, or every error told and the status to end with.
int choose_pack(const std::string &arg, const char *argv0, const char *from);

}  // namespace game

#endif
