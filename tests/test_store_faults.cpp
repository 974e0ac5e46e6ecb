// SPDX-License-Identifier: MIT
// The state file under faults: what a killed write leaves behind, a file-size
// limit, modes that shut its owner out, a folder the player may not write,
// files that cannot be read, and a link in its place.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "as_player.h"
#include "headless.h"
#include "quorv.h"
#include "store_files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A folder of the player's own (see as_player.h), removed at the end.
struct Folder {
    std::string dir;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorv-store-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        chmod(dir.c_str(), 0755);
        drv::player_owns(dir);
    }
    ~Folder()
    {
        std::error_code ignored;
        chmod(dir.c_str(), 0755);
        fs::remove_all(dir, ignored);
    }
    std::string at(const std::string &name) const { return dir + "/" + name; }
    // A store at name whose marker stands at slot, the player's.
    void store(const std::string &name, int slot) const
    {
        ASSERT_TRUE(store::store_at(at(name), slot));
        drv::player_owns(at(name));
    }
};

// What f writes on standard error.
std::string said_by(const std::function<void()> &f)
{
    std::fflush(stderr);
    FILE *out = std::tmpfile();
    int saved = dup(2);
    dup2(fileno(out), 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string said;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) said += static_cast<char>(c);
    std::fclose(out);
    return said;
}

int lines_with(const std::string &text, const std::string &what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) count++;
    return count;
}

// The slots of `puzzles` puzzle starts on the store at path.
std::vector<int> puzzle_starts(const std::string &path, int puzzles)
{
    std::vector<int> slots;
    bufff = path;
    for (int i = 0; i < puzzles; i++) {
        n = 0;
        pik();
        slots.push_back(n);
    }
    return slots;
}

std::string slots_text(const std::vector<int> &slots)
{
    std::string t;
    for (int s : slots) t += (t.empty() ? "" : " ") + std::to_string(s);
    return t;
}

void set_age(const std::string &path, int seconds)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

// A write killed before its rename leaves its temporary file, named with the
// game's own mark; the next write removes every such leftover, and nothing
// else: not a write in progress (it holds its file locked), not one just
// begun, not another user's, not a link, and never a file without the mark,
// however much it looks like one (the copies a player keeps beside the file).
TEST(StoreFaults, LeftoverTemporaryFilesGoAtTheNextWrite)
{
    drv::Driver drv;
    drv.load_game();
    Folder f;
    f.store("quorvelin.bmp", 5);
    std::ofstream(f.at("elsewhere.bmp")) << "another file";
    struct Entry {
        const char *name;
        int age;       // seconds since it last changed
        bool locked;   // held by a writer
        bool link;     // a symbolic link to elsewhere.bmp
        bool stays;
    };
    const std::vector<Entry> entries = {
        {"quorvelin.bmp.quorv-tmp-AbC123", 60, false, false, false},
        {"quorvelin.bmp.quorv-tmp-zz9999", 3, false, false, false},
        {"quorvelin.bmp.quorv-tmp-Busy01", 60, true, false, true},
        {"quorvelin.bmp.quorv-tmp-New001", 0, false, false, true},
        {"quorvelin.bmp.quorv-tmp-Lnk123", 60, false, true, true},
        {"quorvelin.bmp.quorv-tmp-1234567", 60, false, false, true},
        {"quorvelin.bmp.quorv-tmp-12345", 60, false, false, true},
        {"quorvelin.bmp.quorv-tmp-ab.def", 60, false, false, true},
        {"other.bmp.quorv-tmp-AbC123", 60, false, false, true},
        // A player's copies: never the game's.
        {"quorvelin.bmp.backup", 60, false, false, true},
        {"quorvelin.bmp.2026v1", 60, false, false, true},
        {"quorvelin.bmp.AbC123", 60, false, false, true},
        {"quorvelin.bmp.bak", 60, false, false, true},
    };
    std::vector<int> locks;
    for (const Entry &e : entries) {
        if (e.link) fs::create_symlink(f.at("elsewhere.bmp"), f.at(e.name));
        else std::ofstream(f.at(e.name)) << "half a picture";
        set_age(f.at(e.name), e.age);
        if (e.locked) {
            int fd = open(f.at(e.name).c_str(), O_RDONLY);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    EXPECT_EQ(puzzle_starts(f.at("quorvelin.bmp"), 1), std::vector<int>{5});
    for (const Entry &e : entries) EXPECT_EQ(fs::symlink_status(f.at(e.name)).type() != fs::file_type::not_found, e.stays) << e.name;
    for (const Entry &e : entries)
        if (e.stays && !e.link) EXPECT_EQ(store::bytes_of(f.at(e.name)), "half a picture") << e.name;
    EXPECT_EQ(store::bytes_of(f.at("elsewhere.bmp")), "another file");
    EXPECT_EQ(store::markers_of(f.at("quorvelin.bmp")), std::vector<int>{6});
    for (int fd : locks) close(fd);
}

// A leftover with the mark that another user made (a shared folder) is theirs
// to remove, not this player's.
TEST(StoreFaults, AnotherUsersLeftoverStays)
{
    if (getuid() != 0) GTEST_SKIP() << "a file of another user's needs the tests run as root";
    drv::Driver drv;
    drv.load_game();
    Folder f;
    f.store("quorvelin.bmp", 5);
    std::ofstream(f.at("quorvelin.bmp.quorv-tmp-Their1")) << "half a picture";
    set_age(f.at("quorvelin.bmp.quorv-tmp-Their1"), 60);
    chmod(f.dir.c_str(), 0777);
    const std::string said = drv::as_player([&f]() -> std::string {
        if (puzzle_starts(f.at("quorvelin.bmp"), 1) != std::vector<int>{5}) return "not slot 5";
        return "";
    });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(fs::exists(f.at("quorvelin.bmp.quorv-tmp-Their1"))) << "root's leftover, removed by the player";
}

// A file-size limit too small for the store: the write fails, the game goes
// on (no SIGXFSZ), the rotation moves on in memory, it is said once, and the
// old file is left whole with nothing beside it.
TEST(StoreFaults, AFileSizeLimitLeavesTheGamePlaying)
{
    drv::Driver drv;
    drv.load_game();
    Folder f;
    f.store("quorvelin.bmp", 5);
    const std::string before = store::bytes_of(f.at("quorvelin.bmp"));
    const std::string said = drv::in_child([&f]() -> std::string {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot set the limit";
        std::vector<int> slots;
        std::string err = said_by([&] { slots = puzzle_starts(f.at("quorvelin.bmp"), 3); });
        std::string wrong;
        if (slots != std::vector<int>{5, 6, 7}) wrong += "slots " + slots_text(slots) + "; ";
        if (lines_with(err, "cannot save the puzzle position") != 1) wrong += "said: " + err;
        return wrong;
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(store::bytes_of(f.at("quorvelin.bmp")), before);
    EXPECT_EQ(store::files_in(f.dir), std::vector<std::string>{"quorvelin.bmp"});
}

// A file-size limit of nothing with standard error going to a file: neither
// the write nor the warning about it can end the game (SIGXFSZ), the
// rotation moves on in memory and the old file is left whole.
TEST(StoreFaults, AFileSizeLimitOnAFullLogLeavesTheGamePlaying)
{
    drv::Driver drv;
    drv.load_game();
    Folder f;
    f.store("quorvelin.bmp", 5);
    const std::string before = store::bytes_of(f.at("quorvelin.bmp"));
    const std::string log = f.at("game.log");
    const std::string said = drv::in_child([&f, &log]() -> std::string {
        std::signal(SIGXFSZ, SIG_DFL);
        std::fflush(stderr);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 2) < 0) return "cannot send stderr to a file";
        setvbuf(stderr, nullptr, _IONBF, 0);
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return "cannot set the limit";
        std::vector<int> slots = puzzle_starts(f.at("quorvelin.bmp"), 3);
        if (slots != std::vector<int>{5, 6, 7}) return "slots " + slots_text(slots);
        return "";
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(store::bytes_of(f.at("quorvelin.bmp")), before);
    EXPECT_EQ(store::files_in(f.dir), (std::vector<std::string>{"game.log", "quorvelin.bmp"}));
}

// Whatever mode the old file had, the new one can be read and written by its
// owner; a file the player could not read is said once and starts the
// rotation again, and the puzzles after it read the file written.
TEST(StoreFaults, TheFileIsWrittenReadableAndWritableByItsOwner)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        mode_t old_mode, new_mode;
        std::vector<int> slots;   // two runs of two puzzles
        bool told;                // "cannot read" said
    };
    const std::vector<Case> cases = {
        {0000, 0600, {1, 2, 3, 4}, true},
        {0200, 0600, {1, 2, 3, 4}, true},
        {0400, 0600, {5, 6, 7, 8}, false},
        {0440, 0640, {5, 6, 7, 8}, false},
        {0604, 0604, {5, 6, 7, 8}, false},
    };
    for (const Case &c : cases) {
        Folder f;
        f.store("quorvelin.bmp", 5);
        chmod(f.at("quorvelin.bmp").c_str(), c.old_mode);
        const std::string said = drv::as_player([&f, &c]() -> std::string {
            std::vector<int> slots, more;
            std::string err = said_by([&] { slots = puzzle_starts(f.at("quorvelin.bmp"), 2); });
            struct stat st;
            stat(f.at("quorvelin.bmp").c_str(), &st);
            std::string err2 = said_by([&] { more = puzzle_starts(f.at("quorvelin.bmp"), 2); });
            slots.insert(slots.end(), more.begin(), more.end());
            std::string wrong;
            if (slots != c.slots) wrong += "slots " + slots_text(slots) + "; ";
            if ((st.st_mode & 07777) != c.new_mode) wrong += "mode " + std::to_string(st.st_mode & 07777) + "; ";
            if (lines_with(err, "cannot read the puzzle position") != (c.told ? 1 : 0)) wrong += "said: " + err;
            if (!err2.empty()) wrong += "the second run said: " + err2;
            return wrong;
        });
        EXPECT_EQ(said, "") << "old mode " << std::oct << c.old_mode;
    }
}

// A folder the player may not write: a state file there that they may write
// is saved in place; one they may not is kept in memory, said once.
TEST(StoreFaults, AFolderThePlayerMayNotWrite)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        mode_t file_mode;
        std::vector<int> markers;   // in the file after three puzzles
        int told;                   // "cannot save" lines
    };
    const std::vector<Case> cases = {{0644, {8}, 0}, {0444, {5}, 1}};
    for (const Case &c : cases) {
        Folder f;
        f.store("quorvelin.bmp", 5);
        chmod(f.at("quorvelin.bmp").c_str(), c.file_mode);
        chmod(f.dir.c_str(), 0555);
        const std::string said = drv::as_player([&f]() -> std::string {
            std::vector<int> slots;
            std::string err = said_by([&] { slots = puzzle_starts(f.at("quorvelin.bmp"), 3); });
            if (slots != std::vector<int>{5, 6, 7}) return "slots " + slots_text(slots);
            return err;
        });
        EXPECT_EQ(lines_with(said, "cannot save the puzzle position"), c.told) << said;
        if (c.told == 0) EXPECT_EQ(said, "");
        EXPECT_EQ(store::markers_of(f.at("quorvelin.bmp")), c.markers) << "file mode " << std::oct << c.file_mode;
        EXPECT_EQ(store::files_in(f.dir), std::vector<std::string>{"quorvelin.bmp"});
    }
}

// A store that is damaged or cannot be read is said once on standard error,
// naming the file, and the rotation starts again at slot 1; a missing one
// starts there without a word.
TEST(StoreFaults, AStoreThatCannotServeIsToldOnce)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
        const char *told;   // what the line says, "" for nothing
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string &) {}, ""},
        {"not a picture", [](const std::string &p) { std::ofstream(p) << "this is not a picture"; }, "is damaged"},
        {"cut short", [](const std::string &p) {
             store::store_at(p, 5);
             fs::resize_file(p, 600);
         }, "is damaged"},
        {"no marker", [](const std::string &p) { store::store_at(p, 0); }, "is damaged"},
        {"a FIFO", [](const std::string &p) { mkfifo(p.c_str(), 0644); }, "not a regular file"},
    };
    for (const Case &c : cases) {
        Folder f;
        c.make(f.at("quorvelin.bmp"));
        std::vector<int> slots;
        const std::string said = said_by([&] { slots = puzzle_starts(f.at("quorvelin.bmp"), 3); });
        EXPECT_EQ(lines_with(said, "puzzle position"), *c.told ? 1 : 0) << c.what << ": " << said;
        if (*c.told) {
            EXPECT_NE(said.find(c.told), std::string::npos) << c.what << ": " << said;
            EXPECT_NE(said.find(f.at("quorvelin.bmp")), std::string::npos) << c.what << ": " << said;
        }
        EXPECT_EQ(slots, (std::vector<int>{1, 2, 3})) << c.what;
    }
}

// A symbolic link in the state file's place: the file it names (through
// links to links, relative or not, or not there yet) is the one written, and
// the link stays as it was.
TEST(StoreFaults, ALinkInTheStatesPlaceIsFollowed)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links;   // name -> target, made in order
        std::string target;                                       // the file in the end
        int first;                                                // the first puzzle
    };
    const std::vector<Case> cases = {
        {"a relative link", {{"quorvelin.bmp", "real/state.bmp"}}, "real/state.bmp", 5},
        {"a link to a link", {{"middle.bmp", "real/state.bmp"}, {"quorvelin.bmp", "middle.bmp"}}, "real/state.bmp", 5},
        {"a link to a file not made yet", {{"quorvelin.bmp", "real/new.bmp"}}, "real/new.bmp", 1},
    };
    for (const Case &c : cases) {
        Folder f;
        fs::create_directory(f.at("real"));
        ASSERT_TRUE(store::store_at(f.at("real/state.bmp"), 5));
        for (const auto &l : c.links) fs::create_symlink(l.second, f.at(l.first));
        EXPECT_EQ(puzzle_starts(f.at("quorvelin.bmp"), 2), (std::vector<int>{c.first, c.first + 1})) << c.what;
        for (const auto &l : c.links) {
            EXPECT_TRUE(fs::is_symlink(f.at(l.first))) << c.what << ": " << l.first;
            if (fs::is_symlink(f.at(l.first))) EXPECT_EQ(fs::read_symlink(f.at(l.first)), l.second) << c.what;
        }
        EXPECT_EQ(store::markers_of(f.at(c.target)), std::vector<int>{c.first + 2}) << c.what;
        std::vector<std::string> real = store::files_in(f.at("real"));
        EXPECT_EQ(real.size(), c.target == "real/new.bmp" ? 2u : 1u) << c.what << ": nothing but the files";
    }
}

namespace {

// A Unix socket bound at path (it stays when the descriptor closes).
bool make_socket(const std::string &path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof at.sun_path) return false;
    std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
    bool ok = bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
    close(fd);
    return ok;
}

// What stands at path, without following a link there: its kind and, for a
// link, where it points; for a folder, what it holds.
std::string what_is_at(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "FIFO";
    if (S_ISSOCK(st.st_mode)) return "socket";
    if (S_ISCHR(st.st_mode)) return "character device " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
    if (S_ISDIR(st.st_mode)) {
        std::string in = "folder of";
        for (const std::string &name : store::files_in(path)) in += " " + name;
        return in;
    }
    if (S_ISREG(st.st_mode)) return "file of " + std::to_string(st.st_size) + " bytes";
    return "something else";
}

// Three puzzle starts on a state file that is not a regular file: the
// rotation goes on in memory from slot 1, "not saved" is said once, and
// nothing in the folder has changed.  "" when all held.
std::string three_starts_leave_it_alone(const std::string &dir, const std::string &state)
{
    std::vector<std::pair<std::string, std::string>> before, after;
    for (const std::string &name : store::files_in(dir)) before.emplace_back(name, what_is_at(dir + "/" + name));
    std::vector<int> slots;
    const std::string err = said_by([&] { slots = puzzle_starts(state, 3); });
    for (const std::string &name : store::files_in(dir)) after.emplace_back(name, what_is_at(dir + "/" + name));
    std::string wrong;
    if (slots != std::vector<int>{1, 2, 3}) wrong += "slots " + slots_text(slots) + "; ";
    if (lines_with(err, "puzzle position") != 1 || lines_with(err, "cannot save the puzzle position") != 1 ||
        lines_with(err, "not a regular file") != 1)
        wrong += "said: " + err + "; ";
    if (after != before) {
        wrong += "the folder changed:";
        for (const auto &e : after) wrong += " " + e.first + " (" + e.second + ")";
    }
    return wrong;
}

}  // namespace

// A FIFO, a socket or a folder in the state file's place, or at the end of
// its links: nothing is written to it and nothing replaces it; the position
// is not saved, said once.
TEST(StoreFaults, WhatIsNotARegularFileIsNeverWrittenOrReplaced)
{
    drv::Driver drv;
    drv.load_game();
    struct Case {
        const char *what;
        std::function<bool(const Folder &)> make;   // quorvelin.bmp and what it leads to
    };
    auto link_to = [](const Folder &f, const std::string &to) {
        return symlink(to.c_str(), f.at("quorvelin.bmp").c_str()) == 0;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const Folder &f) { return mkfifo(f.at("quorvelin.bmp").c_str(), 0644) == 0; }},
        {"a folder", [](const Folder &f) {
             return mkdir(f.at("quorvelin.bmp").c_str(), 0755) == 0 &&
                    bool(std::ofstream(f.at("quorvelin.bmp/inside")) << "kept");
         }},
        {"a link to a FIFO", [&](const Folder &f) { return mkfifo(f.at("pipe").c_str(), 0644) == 0 && link_to(f, "pipe"); }},
        {"a link to a socket", [&](const Folder &f) { return make_socket(f.at("sock")) && link_to(f, f.at("sock")); }},
        {"a link to a folder", [&](const Folder &f) { return mkdir(f.at("saves").c_str(), 0755) == 0 && link_to(f, "saves"); }},
        {"a link to a link to a FIFO", [&](const Folder &f) {
             return mkfifo(f.at("pipe").c_str(), 0644) == 0 && symlink("pipe", f.at("middle").c_str()) == 0 &&
                    link_to(f, "middle");
         }},
        {"a loop of links", [&](const Folder &f) {
             return symlink("quorvelin.bmp", f.at("other").c_str()) == 0 && link_to(f, "other");
         }},
    };
    for (const Case &c : cases) {
        Folder f;
        ASSERT_TRUE(c.make(f)) << c.what;
        EXPECT_EQ(three_starts_leave_it_alone(f.dir, f.at("quorvelin.bmp")), "") << c.what;
    }
}

// Run as root, a link to a device (the common "/dev/null" that stops a
// program saving) leaves the device as it was: seen in a private mount
// namespace with a /dev of its own, so that no real device is at stake.
TEST(StoreFaults, ALinkToADeviceLeavesTheDeviceAlone)
{
    if (getuid() != 0) GTEST_SKIP() << "a device node of the test's own needs root";
    drv::Driver drv;
    drv.load_game();
    Folder f;
    const std::string said = drv::in_child([&f]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return std::string("SKIP: no private mount namespace: ") + std::strerror(errno);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") != 0)
            return std::string("SKIP: cannot mount a /dev of the test's own: ") + std::strerror(errno);
        if (mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0)
            return std::string("SKIP: cannot make a device node: ") + std::strerror(errno);
        if (symlink("/dev/null", f.at("quorvelin.bmp").c_str()) != 0) return "cannot make the link";
        std::string wrong = three_starts_leave_it_alone(f.dir, f.at("quorvelin.bmp"));
        if (what_is_at("/dev/null") != "character device 1,3") wrong += "/dev/null is now " + what_is_at("/dev/null") + "; ";
        if (store::files_in("/dev") != std::vector<std::string>{"null"}) wrong += "/dev holds more than null; ";
        return wrong;
    });
    if (said.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << said.substr(6);
    EXPECT_EQ(said, "");
}
