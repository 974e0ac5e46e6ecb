// SPDX-License-Identifier: MIT
// quorv: the asset data file: its objects' kinds, its check and its load.
#ifndef QUORV_ASSETS_H
#define QUORV_ASSETS_H

#include <allegro.h>
#include <cstdint>
#include <string>

#include "asset_names.h"

namespace game {

constexpr int ASSET_COUNT = asset::COUNT;  // objects 0..220

// The packfile password of the asset file (a build setting).
const char *asset_password();

// What object n must be: 'P' palette, 'F' font, 'S' sample, 'B' bitmap.
char asset_kind(int n);

// What the program knows of the asset file its build made: size and digest.
// A file that matches is loaded at once; any other file (or every file, with
// size 0) is walked object by object first.
struct KnownAssets {
    long long size = 0;
    uint64_t digest = 0;
};
extern KnownAssets built_assets;

// Why the asset file could not be loaded.
enum class AssetTrouble {
    none,
    not_found,
    not_regular,  // a folder, a FIFO, a device, a socket
    permission_denied,
    unreadable,      // any other failure to open it
    too_short,       // it ends before its objects do (cut short, or empty)
    wrong_password,  // its first bytes are not the game's password's: or it is no asset file at all
    damaged,         // the objects are not the game's, or not whole
};
// The trouble in a few words for the one line the game says ("not found").
const char *asset_trouble_words(AssetTrouble t);

// Load the asset file with its password; nullptr when it is missing, not a
// regular file, damaged, protected with another password or does not hold
// the game's objects, and then what was wrong in trouble.  Never blocks on a
// file that is not a regular one.
DATAFILE *load_assets(const std::string &path, AssetTrouble *trouble = nullptr);
bool assets_look_right(DATAFILE *dat);
// Every object of the file readable and of a size its kind may have (false
// for anything that is not a regular file).
bool asset_file_sound(const std::string &path);

}  // namespace game

#endif
