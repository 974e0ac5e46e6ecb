// The asset data file: where it is, loading it, and checking what it holds.
#include "assets.h"

#include <unistd.h>
#include <vector>

#include "quorv.h"

#ifndef QUORV_DAT_PASSWORD
#error "QUORV_DAT_PASSWORD is a build setting"
#endif

namespace game {

const char *asset_password() { return QUORV_DAT_PASSWORD; }

char asset_kind(int n)
{
    if (n == 0) return 'P';
    if (n == 51 || n == 52) return 'F';
    if ((n >= 71 && n <= 87) || (n >= 154 && n <= 157) || n == 173 || n == 177 || n == 179 ||
        n == 180 || n == 219)
        return 'S';
    return 'B';
}

static int kind_type(char kind)
{
    switch (kind) {
    case 'P': return DAT_PALETTE;
    case 'F': return DAT_FONT;
    case 'S': return DAT_SAMPLE;
    default: return DAT_BITMAP;
    }
}

std::string beside_executable(const char *argv0, const char *file)
{
    // The directory of the path the program was started by; when that path has
    // no directory, the directory of the running executable itself.
    std::string self = argv0 ? argv0 : "";
    if (self.find('/') == std::string::npos) {
        std::vector<char> link(256);
        for (;;) {
            ssize_t got = readlink("/proc/self/exe", link.data(), link.size());
            if (got < 0) {
                self.clear();
                break;
            }
            if (static_cast<size_t>(got) < link.size()) {
                self.assign(link.data(), static_cast<size_t>(got));
                break;
            }
            link.resize(link.size() * 2);
        }
    }
    size_t slash = self.rfind('/');
    if (slash == std::string::npos) return file;
    return self.substr(0, slash + 1) + file;
}

bool assets_look_right(DATAFILE *dat)
{
    if (!dat) return false;
    int count = 0;
    while (dat[count].type != DAT_END && count <= ASSET_COUNT) count++;
    if (count < ASSET_COUNT) return false;
    for (int n = 0; n < ASSET_COUNT; n++) {
        if (dat[n].type != kind_type(asset_kind(n)) || !dat[n].dat) return false;
        if (dat[n].type == DAT_BITMAP && bitmap_color_depth(static_cast<BITMAP *>(dat[n].dat)) != 8)
            return false;
    }
    return true;
}

DATAFILE *load_assets(const std::string &path)
{
    packfile_password(asset_password());
    DATAFILE *dat = load_datafile(path.c_str());
    if (dat && !assets_look_right(dat)) {
        unload_datafile(dat);
        dat = nullptr;
    }
    return dat;
}

}  // namespace game
