// SPDX-License-Identifier: MIT
// Fuzz target: any bytes in the place of the state file "quorvelin.bmp".
//
// Each input is written as the state file of a game directory of its own,
// then the rotation store reads it, moves the marker on and writes it back.
// Whatever the bytes, the store must not crash or hang, must leave nothing in
// the directory but one whole state file, and must write nothing outside it;
// the file written is a 42x32 store whose one marker follows the slot chosen.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "quorv.h"

namespace {

constexpr int MARKER = 202;   // key colour 3 of the game's key-colour strip

std::string sandbox, game_dir, state_path;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_state: %s\n", what);
    std::abort();
}

std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

void clean_up()
{
    for (const std::string &name : entries(game_dir)) unlink((game_dir + "/" + name).c_str());
    rmdir(game_dir.c_str());
    for (const std::string &name : entries(sandbox)) unlink((sandbox + "/" + name).c_str());
    rmdir(sandbox.c_str());
}

void start()
{
    static bool ready = false;
    if (ready) return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) fail("cannot start Allegro");
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);

    // A directory to play in: the one run_fuzz.sh made (and removes), or a
    // fresh one in memory-backed /dev/shm or the temporary directory.
    const char *base = std::getenv("QUORV_FUZZ_DIR");
    if (!base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/quorv-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot make a directory to play in");
    sandbox = pattern;
    game_dir = sandbox + "/game";
    if (mkdir(game_dir.c_str(), 0755) != 0) fail("cannot make the game directory");
    state_path = game_dir + "/quorvelin.bmp";
    std::atexit(clean_up);

    game::hidd[3] = MARKER;
    game::soup2 = create_bitmap_ex(8, 43, 32);
    PALETTE grey;
    for (int c = 0; c < 256; c++) grey[c].r = grey[c].g = grey[c].b = static_cast<unsigned char>(c / 4);
    set_palette(grey);
    ready = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    start();
    FILE *f = std::fopen(state_path.c_str(), "wb");
    if (!f) fail("cannot write the input");
    if (size && std::fwrite(data, 1, size, f) != size) fail("cannot write the input");
    std::fclose(f);

    game::bufff = state_path;
    game::n = 0;
    game::pik();

    if (game::n < 1 || game::n > 41) fail("the slot chosen is not 1..41");
    if (entries(sandbox) != std::vector<std::string>{"game"}) fail("wrote outside the state file's directory");
    if (entries(game_dir) != std::vector<std::string>{"quorvelin.bmp"}) fail("left another file beside the state file");

    packfile_password(nullptr);
    PALETTE p;
    BITMAP *b = load_bmp(state_path.c_str(), p);
    if (!b || b->w != 42 || b->h != 32 || bitmap_color_depth(b) != 8) fail("the file written is not a 42x32 store");
    int markers = 0, at = 0;
    for (int x = 0; x < 42; x++)
        if (getpixel(b, x, 1) == MARKER) {
            markers++;
            at = x;
        }
    destroy_bitmap(b);
    if (markers != 1 || at != (game::n == 41 ? 1 : game::n + 1)) fail("the marker written does not follow the slot");
    return 0;
}
