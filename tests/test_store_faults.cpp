// SPDX-License-Identifier: MIT
// The state file under faults: what a killed write leaves behind, a file-size
// limit, modes that shut its owner out, a folder the player may not write,
// files that cannot be read, and a link in its place.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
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

// A write killed before its rename leaves its temporary file; the next write
// removes every such leftover, and nothing else: not a write in progress (it
// holds its file locked), not one just begun, not other names, not a link.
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
        {"quorvelin.bmp.AbC123", 60, false, false, false},
        {"quorvelin.bmp.zz9999", 3, false, false, false},
        {"quorvelin.bmp.Busy01", 60, true, false, true},
        {"quorvelin.bmp.New001", 0, false, false, true},
        {"quorvelin.bmp.Lnk123", 60, false, true, true},
        {"quorvelin.bmp.bak", 60, false, false, true},
        {"quorvelin.bmp.1234567", 60, false, false, true},
        {"other.bmp.AbC123", 60, false, false, true},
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
    EXPECT_EQ(store::bytes_of(f.at("elsewhere.bmp")), "another file");
    EXPECT_EQ(store::markers_of(f.at("quorvelin.bmp")), std::vector<int>{6});
    for (int fd : locks) close(fd);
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
        {"a FIFO", [](const std::string &p) { mkfifo(p.c_str(), 0644); }, "is damaged"},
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
