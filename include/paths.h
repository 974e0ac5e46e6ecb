// SPDX-License-Identifier: MIT
// quorv: where the game's files are.
//
// The game runs from two kinds of folder:
//   - a folder of its own (the build folder, or a copy of it anywhere): the
//     asset file and the state file lie beside the program;
//   - an installed prefix: the program in PREFIX/games, its files in
//     PREFIX/share/games/quorv (as the build installs it; the Debian
//     packages put them in /usr/games and /usr/share/games/quorv).
// It finds them from the program's real location, whatever the working
// folder, however it was started (a full path, a symbolic link, PATH).
//
// The state file stays beside the program in a folder of its own when the
// player may write there (or may write the file itself).  Otherwise, and
// always for an installed game, each player keeps their own in
// $XDG_STATE_HOME/quorv/ (~/.local/state/quorv/ when that is not set), which
// starts from the shipped copy until the game first writes it.
#ifndef QUORV_PATHS_H
#define QUORV_PATHS_H

#include <string>

namespace game {

// The folder path names: what comes before its last slash, "/" for a name in
// the root, "." for a bare name (a file in the working folder).
std::string folder_of(const std::string &path);

// The first executable regular file called name in the folders of PATH, as a
// shell finds it (an empty entry is the working folder); "" when there is none.
std::string find_on_path(const char *name);

// The folder of the program started as argv0, with symbolic links resolved;
// "" when it cannot be told.  argv0 may be nullptr (the running executable).
std::string program_folder(const char *argv0);

// The folder of the user's own state files: $XDG_STATE_HOME/quorv when that is
// an absolute path, else $HOME/.local/state/quorv (the home folder from the
// password database when HOME is not set); "" when there is none.  Made (mode
// 0700) when make is true; "" when it cannot be made.
std::string user_state_folder(bool make);

struct Places {
    std::string assets;      // the asset file "quorv.dat"
    std::string state;       // the state file "quorvelin.bmp" the game reads and writes
    std::string state_seed;  // the shipped state file read while state does not exist yet ("" if none)
};

// The files of the program started as argv0.
Places find_places(const char *argv0);

// The state file to read while bufff does not exist yet; "" for none.
extern std::string state_seed;

}  // namespace game

#endif
