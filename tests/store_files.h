// SPDX-License-Identifier: MIT
// Helpers of the state-file tests: a store picture with its marker at a slot,
// what a store file holds, what a folder holds.
#ifndef QUORV_TESTS_STORE_FILES_H
#define QUORV_TESTS_STORE_FILES_H

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quorv.h"

namespace store {

constexpr int BACKGROUND = 18;

// A 42x32 store picture at path (the game palette, background 18) whose one
// marker stands at slot; true when it was written.
inline bool store_at(const std::string &path, int slot)
{
    BITMAP *b = create_bitmap_ex(8, 42, 32);
    clear_to_color(b, BACKGROUND);
    putpixel(b, slot, 1, game::hidd[3]);
    packfile_password(nullptr);
    bool ok = save_bmp(path.c_str(), b, static_cast<RGB *>(game::datafile[0].dat)) == 0;
    destroy_bitmap(b);
    return ok;
}

// The columns of row 1 in the marker colour; {-1} when the file is no picture.
inline std::vector<int> markers_of(const std::string &path)
{
    std::vector<int> slots;
    PALETTE p;
    packfile_password(nullptr);
    BITMAP *b = load_bmp(path.c_str(), p);
    if (!b) return {-1};
    for (int x = 0; x < b->w; x++)
        if (getpixel(b, x, 1) == game::hidd[3]) slots.push_back(x);
    destroy_bitmap(b);
    return slots;
}

inline std::string bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> files_in(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace store

#endif
