// quorv: the asset data file and the files beside the executable.
#ifndef QUORV_ASSETS_H
#define QUORV_ASSETS_H

#include <allegro.h>
#include <string>

namespace game {

constexpr int ASSET_COUNT = 221;   // objects 0..220

// The packfile password of the asset file (a build setting).
const char *asset_password();

// What object n must be: 'P' palette, 'F' font, 'S' sample, 'B' bitmap.
char asset_kind(int n);

// Load the asset file with its password; nullptr when it is missing, damaged,
// protected with another password or does not hold the game's objects.
DATAFILE *load_assets(const std::string &path);
bool assets_look_right(DATAFILE *dat);
// Every object of the file readable and of a size its kind may have.
bool asset_file_sound(const std::string &path);

}  // namespace game

#endif
