// SPDX-License-Identifier: MIT
// Where the game's files are: the program's real folder, the installed data
// folder, and the player's own state folder (see paths.h).
#include "paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The data folder of an installed game, seen from the folder of its program
// (the build's install layout: PREFIX/games and PREFIX/share/games/quorv).
#ifndef QUORV_DATA_FROM_BIN
#define QUORV_DATA_FROM_BIN "../share/games/quorv"
#endif

namespace game {

std::string state_seed;

namespace {

const char ASSET_FILE[] = "quorv.dat";
const char STATE_FILE[] = "quorvelin.bmp";

std::string join(const std::string &folder, const char *file)
{
    if (folder.empty()) return file;
    if (folder.back() == '/') return folder + file;
    return folder + "/" + file;
}

std::string real_path(const std::string &path)
{
    if (path.empty()) return "";
    char *real = realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string result(real);
    std::free(real);
    return result;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writable(const std::string &path) { return access(path.empty() ? "." : path.c_str(), W_OK) == 0; }

// The running executable, from the kernel.
std::string running_executable()
{
    std::vector<char> link(256);
    for (;;) {
        ssize_t got = readlink("/proc/self/exe", link.data(), link.size());
        if (got < 0) return "";
        if (static_cast<size_t>(got) < link.size()) return std::string(link.data(), static_cast<size_t>(got));
        link.resize(link.size() * 2);
    }
}

}  // namespace

std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string find_on_path(const char *name)
{
    const char *path = std::getenv("PATH");
    if (!path) return "";
    std::string folders(path);
    size_t start = 0;
    for (;;) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = join(folder.empty() ? "." : folder, name);
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

namespace {

// Every missing folder of path made, mode 0700; true when path is a folder.
bool make_folders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    return is_folder(path);
}

std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string program_folder(const char *argv0)
{
    std::string self;
    if (argv0 && std::strchr(argv0, '/')) {
        // A path: the file it names, links resolved.  When it names nothing
        // (the program was started under another name), its folder as given.
        self = real_path(argv0);
        if (self.empty()) self = argv0;
    } else {
        // A bare name was looked up on PATH by whoever started the program.
        self = running_executable();
        if (self.empty() && argv0 && *argv0) self = real_path(find_on_path(argv0));
    }
    return self.empty() ? "" : folder_of(self);
}

std::string user_state_folder()
{
    const char *xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return join(without_trailing_slashes(xdg), "quorv");
    // Relative or empty XDG_STATE_HOME is to be ignored.
    std::string home;
    const char *env_home = std::getenv("HOME");
    if (env_home && env_home[0] == '/') home = env_home;
    if (home.empty()) {
        const struct passwd *pw = getpwuid(getuid());
        if (pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    }
    if (home.empty()) return "";
    return join(without_trailing_slashes(home), ".local/state/quorv");
}

std::string user_state_folder(bool make)
{
    const std::string folder = user_state_folder();
    if (!make || folder.empty()) return folder;
    return make_folders(folder) ? folder : "";
}

Places find_places(const char *argv0)
{
    const std::string folder = program_folder(argv0);
    const std::string installed = real_path(join(folder, QUORV_DATA_FROM_BIN));
    Places p;
    std::string shipped;
    const bool own_folder = exists(join(folder, ASSET_FILE)) || installed.empty() || !is_folder(installed);
    if (own_folder) {
        p.assets = join(folder, ASSET_FILE);
        shipped = join(folder, STATE_FILE);
        // A folder of its own that the player may write, or a state file there
        // that they may write: the rotation is kept there, shared by everyone
        // who plays from that folder.
        if (writable(folder) || writable(shipped)) {
            p.state = shipped;
            return p;
        }
    } else {
        p.assets = join(installed, ASSET_FILE);
        shipped = join(installed, STATE_FILE);
    }
    const std::string mine = user_state_folder();
    if (mine.empty()) {
        p.state = shipped;  // written if it can be; otherwise the run keeps it in memory
        return p;
    }
    make_folders(mine);  // when it cannot be made, writing the state says so
    p.state = join(mine, STATE_FILE);
    p.state_seed = shipped;
    return p;
}

}  // namespace game
