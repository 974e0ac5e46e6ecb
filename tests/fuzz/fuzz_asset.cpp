// SPDX-License-Identifier: MIT
// Fuzz target: any bytes in the place of the asset file "quorv.dat".
//
// Each input is written as the asset file of a directory of its own, then the
// game loads it as at start-up (load_assets: the check of every object, then
// the library's loader, then the check of the objects loaded).  Whatever the
// bytes, nothing may crash, hang or leak, and the check must refuse every file
// the library's loader cannot read: when the check lets a file through, the
// loader must load it.  A file that loads must hold the game's objects.
//
// Built with the fuzz builds' password (0000000000000000); the seeds in
// asset-corpus/ are made with it by make_asset_seeds.py.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "assets.h"
#include "quorv.h"

namespace {

std::string dir, path;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_asset: %s\n", what);
    std::abort();
}

void clean_up()
{
    unlink(path.c_str());
    rmdir(dir.c_str());
}

void start()
{
    static bool ready = false;
    if (ready) return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) fail("cannot start Allegro");
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    const char *base = std::getenv("QUORV_FUZZ_DIR");
    if (!base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/quorv-fuzz-asset-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot make a directory to play in");
    dir = pattern;
    path = dir + "/quorv.dat";
    std::atexit(clean_up);
    ready = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    start();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write the input");
    if (size && std::fwrite(data, 1, size, f) != size) fail("cannot write the input");
    std::fclose(f);

    const bool passed = game::asset_file_sound(path);
    if (passed) {
        packfile_password(game::asset_password());
        DATAFILE *loaded = load_datafile(path.c_str());
        if (!loaded) fail("the check let through a file that the library's loader cannot read");
        unload_datafile(loaded);
    }
    DATAFILE *dat = game::load_assets(path);
    if (dat && !passed) fail("a file the check refused was loaded");
    if (dat) {
        if (!game::assets_look_right(dat)) fail("a file loaded without the game's objects");
        unload_datafile(dat);
    }
    packfile_password(nullptr);
    return 0;
}
