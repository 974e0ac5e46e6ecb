// SPDX-License-Identifier: MIT
// Where the game finds its files: the program's real folder however it was
// started, the installed data folder, and the player's own state folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "as_player.h"
#include "headless.h"
#include "paths.h"
#include "quorv.h"
#include "store_files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A scratch folder reachable by every user, removed at the end.
struct Tree {
    std::string root;
    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "quorv-places-XXXXXX").string();
        root = mkdtemp(pattern.data());
        chmod(root.c_str(), 0755);
    }
    ~Tree()
    {
        std::error_code ignored;
        for (const auto &e : fs::recursive_directory_iterator(root, ignored))
            if (e.is_directory(ignored)) chmod(e.path().c_str(), 0755);
        fs::remove_all(root, ignored);
    }
    std::string at(const std::string &rel) const { return root + "/" + rel; }
    std::string file(const std::string &rel, const std::string &content = "x") const
    {
        fs::create_directories(fs::path(at(rel)).parent_path());
        std::ofstream(at(rel)) << content;
        return at(rel);
    }
    std::string link(const std::string &rel, const std::string &target) const
    {
        fs::create_directories(fs::path(at(rel)).parent_path());
        fs::create_symlink(target, at(rel));
        return at(rel);
    }
    // A game's own folder (a build folder) at rel.
    void own_folder(const std::string &rel) const
    {
        file(rel + "/quorv");
        file(rel + "/quorv.dat");
        file(rel + "/quorvelin.bmp", "shipped");
    }
    // An installed prefix at rel: the program in games, its files where the
    // build puts them.
    std::string installed(const std::string &rel) const
    {
        file(rel + "/games/quorv");
        const std::string data = rel + "/games/" QUORV_DATA_FROM_BIN;
        file(data + "/quorv.dat");
        file(data + "/quorvelin.bmp", "shipped");
        return fs::canonical(at(data)).string();
    }
};

// Sets environment variables for one test, and puts them back.
struct Env {
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset_before;
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv need not survive setenv. A null value removes the variable.
    void set(const char *name, const char *value)
    {
        const char *old = std::getenv(name);
        // A variable that is set but empty counts as saved and comes back empty; one that did not
        // exist is removed again by the destructor.
        if (old) saved.emplace_back(name, old);
        else unset_before.push_back(name);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Env()
    {
        for (const auto &s : saved) setenv(s.first.c_str(), s.second.c_str(), 1);
        for (const auto &n : unset_before) unsetenv(n.c_str());
    }
};

std::string real(const std::string &path) { return fs::canonical(path).string(); }

}  // namespace

// Each case pairs a way of starting the program with a working folder. Links have to be followed
// to the end, and a path that leads nowhere keeps its folder as written, which is why that
// expectation uses at() and not real().
TEST(Places, TheProgramFolderIsWhereTheProgramReallyIs)
{
    Tree t;
    t.own_folder("game");
    t.link("links/quorv", t.at("game/quorv"));
    t.link("more/quorv", "../links/quorv");   // a relative link to a link
    // The temporary folder may itself be reached through a link, so the expectation is resolved as
    // well.
    const std::string game = real(t.at("game"));
    const std::string cwd = fs::current_path().string();
    struct Case {
        const char *what;
        std::string argv0, working_folder, expected;
    };
    const std::vector<Case> cases = {
        {"a full path", t.at("game/quorv"), cwd, game},
        {"a link in another folder", t.at("links/quorv"), cwd, game},
        {"a relative link to a link", t.at("more/quorv"), cwd, game},
        {"a relative path from another working folder", "../links/quorv", t.at("more"), game},
        {"a path that names nothing: its folder as given", t.at("gone/quorv"), cwd, t.at("gone")},
        {"a bare name, found on PATH: the running program", "quorv", cwd, real(QUORV_BUILD_DIR "/tests")},
    };
    for (const Case &c : cases) {
        // A relative argv0 only makes sense from the working folder: "../links/quorv" seen from
        // "more" reaches links/quorv, and that link leads on to game/quorv.
        fs::current_path(c.working_folder);
        EXPECT_EQ(program_folder(c.argv0.c_str()), c.expected) << c.what;
        // The folder is put back within the loop, so nothing later runs inside the scratch tree
        // that the destructor removes.
        fs::current_path(cwd);
    }
}

// One helper names the folder of a path for every caller: the file store
// follows a relative link from it and looks beside the state file in it, so a
// bare name is in the working folder, never "" (which would make "/link").
TEST(Places, TheFolderOfAPath)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/quorvelin.bmp", "a/b"}, {"/games/quorv", "/games"}, {"/quorvelin.bmp", "/"},
        {"quorvelin.bmp", "."},       {"", "."},                  {"./quorv", "."},
        {"a/b/", "a/b"},
    };
    for (const auto &c : cases) EXPECT_EQ(folder_of(c.first), c.second) << "the folder of \"" << c.first << "\"";
}

// The one PATH search (for the browser the splash opens, and for a program
// started by a bare name): the first executable regular file, in PATH's order.
TEST(Places, APathSearchFindsTheFirstExecutableFile)
{
    Tree t;
    fs::create_directories(t.at("folder/prog"));         // a folder of that name
    t.file("plain/prog");                                  // not executable
    chmod(t.at("plain/prog").c_str(), 0644);
    t.file("first/prog");
    chmod(t.at("first/prog").c_str(), 0755);
    t.file("second/prog");
    chmod(t.at("second/prog").c_str(), 0755);
    const std::string cwd = fs::current_path().string();
    const std::string folder = t.at("folder"), plain = t.at("plain"), first = t.at("first"), second = t.at("second");
    struct Case {
        const char *what;
        bool has_path;
        std::string path, working_folder, expected;
    };
    const std::vector<Case> cases = {
        {"a folder and a plain file passed over", true, folder + ":" + plain + ":" + first + ":" + second, cwd,
         t.at("first/prog")},
        {"the earlier of two", true, second + ":" + first, cwd, t.at("second/prog")},
        {"an empty entry is the working folder", true, folder + "::" + second, first, "./prog"},
        {"none there", true, folder + ":" + plain, cwd, ""},
        {"no PATH at all", false, "", cwd, ""},
    };
    for (const Case &c : cases) {
        Env env;
        env.set("PATH", c.has_path ? c.path.c_str() : nullptr);
        fs::current_path(c.working_folder);
        EXPECT_EQ(find_on_path("prog"), c.expected) << c.what;
        fs::current_path(cwd);
    }
}

TEST(Places, OwnFolderOrInstalledPrefix)
{
    Tree t;
    t.own_folder("build");
    const std::string data = t.installed("usr");
    t.link("links/quorv", t.at("usr/games/quorv"));
    const std::string unset = "(unset)";
    struct Case {
        const char *what;
        std::string argv0, xdg, home;
        Places expected;
        std::string made;   // the player's state folder, made private
    };
    const std::vector<Case> cases = {
        {"a build folder keeps everything beside the program", t.at("build/quorv"), unset, t.at("home"),
         {t.at("build/quorv.dat"), t.at("build/quorvelin.bmp"), ""}, ""},
        {"installed, with XDG_STATE_HOME", t.at("usr/games/quorv"), t.at("xdg"), t.at("home"),
         {data + "/quorv.dat", t.at("xdg/quorv/quorvelin.bmp"), data + "/quorvelin.bmp"}, t.at("xdg/quorv")},
        {"installed, without XDG_STATE_HOME", t.at("usr/games/quorv"), unset, t.at("home"),
         {data + "/quorv.dat", t.at("home/.local/state/quorv/quorvelin.bmp"), data + "/quorvelin.bmp"},
         t.at("home/.local/state/quorv")},
        {"installed, a relative XDG_STATE_HOME is ignored", t.at("usr/games/quorv"), "state", t.at("home2") + "/",
         {data + "/quorv.dat", t.at("home2/.local/state/quorv/quorvelin.bmp"), data + "/quorvelin.bmp"},
         t.at("home2/.local/state/quorv")},
        {"installed, started through a link", t.at("links/quorv"), t.at("xdg3"), t.at("home"),
         {data + "/quorv.dat", t.at("xdg3/quorv/quorvelin.bmp"), data + "/quorvelin.bmp"}, t.at("xdg3/quorv")},
    };
    for (const Case &c : cases) {
        Env env;
        env.set("XDG_STATE_HOME", c.xdg == unset ? nullptr : c.xdg.c_str());
        env.set("HOME", c.home.c_str());
        const Places p = find_places(c.argv0.c_str());
        EXPECT_EQ(p.assets, c.expected.assets) << c.what;
        EXPECT_EQ(p.state, c.expected.state) << c.what;
        EXPECT_EQ(p.state_seed, c.expected.state_seed) << c.what;
        if (!c.made.empty()) {
            struct stat st;
            ASSERT_EQ(stat(c.made.c_str(), &st), 0) << c.what << ": " << c.made << " not made";
            EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
        }
    }
    EXPECT_FALSE(fs::exists(t.at("home/.local/state/quorv/quorvelin.bmp"))) << "only the game writes the state file";
}

// A game folder of its own that the player may not write: the rotation goes to
// the player's state folder, unless the state file there is theirs to write.
TEST(Places, AFolderThePlayerMayNotWrite)
{
    Tree t;
    t.own_folder("shared");
    t.own_folder("open");
    fs::create_directories(t.at("player"));
    drv::player_owns(t.at("player"));
    // The two folders differ only in the mode of this file: 0444 in one and 0666 in the other. The
    // folders are closed to 0555 last, once their contents exist.
    chmod(t.at("shared/quorvelin.bmp").c_str(), 0444);
    chmod(t.at("open/quorvelin.bmp").c_str(), 0666);
    chmod(t.at("shared").c_str(), 0555);
    chmod(t.at("open").c_str(), 0555);
    // The checks run as the player gather what is wrong as text. An empty string means that
    // everything matched, and the comparison at the end judges it.
    const std::string said = drv::as_player([&t]() -> std::string {
        if (access(t.at("shared").c_str(), W_OK) == 0) return "the player may write the folder: nothing to test";
        setenv("XDG_STATE_HOME", t.at("player/state").c_str(), 1);
        std::string wrong;
        Places p = find_places(t.at("shared/quorv").c_str());
        if (p.assets != t.at("shared/quorv.dat")) wrong += " assets " + p.assets + ";";
        if (p.state != t.at("player/state/quorv/quorvelin.bmp")) wrong += " state " + p.state + ";";
        if (p.state_seed != t.at("shared/quorvelin.bmp")) wrong += " seed " + p.state_seed + ";";
        // The writable state file is used where it lies, and with nothing to copy from, the seed
        // has to be empty.
        p = find_places(t.at("open/quorv").c_str());
        if (p.state != t.at("open/quorvelin.bmp") || !p.state_seed.empty())
            wrong += " a state file the player may write is not used in place: " + p.state + ";";
        return wrong;
    });
    EXPECT_EQ(said, "");
}

/* ------------------------------------------------------------------ */
/* The rotation in the player's own state file                         */
/* ------------------------------------------------------------------ */

// Two players of one installed game: each starts from the shipped copy, and
// each goes on from where they left.
TEST(Places, EachPlayerKeepsTheirOwnRotation)
{
    drv::Driver drv;
    drv.load_game();
    Tree t;
    const std::string shipped = t.at("shipped.bmp");
    ASSERT_TRUE(store::store_at(shipped, 5));
    const std::string shipped_bytes = store::bytes_of(shipped);
    const std::string ann = t.at("ann/quorv/quorvelin.bmp"), bob = t.at("bob/quorv/quorvelin.bmp");
    // Only the folders are made. The first turn of each player finds no state file there and has
    // to start from the shipped copy.
    fs::create_directories(t.at("ann/quorv"));
    fs::create_directories(t.at("bob/quorv"));
    struct Step {
        std::string player;
        int slot;   // the puzzle it gets
    };
    // Bob's first turn gives 5 although Ann has already been through 5 and 6, and Ann then goes on
    // with 7, so neither file affects the other.
    const std::vector<Step> steps = {{ann, 5}, {ann, 6}, {bob, 5}, {ann, 7}, {bob, 6}};
    for (const Step &s : steps) {
        bufff = s.player;
        state_seed = shipped;
        // Cleared so that a slot left by the step before cannot pass for this one's result.
        n = 0;
        num2();
        EXPECT_EQ(n, s.slot) << s.player;
        // The file must hold one marker, at the slot after the one just given: after Ann's 5 it
        // stands at 6, which is what her next turn gets.
        EXPECT_EQ(store::markers_of(s.player), std::vector<int>{s.slot + 1}) << s.player;
    }
    EXPECT_EQ(store::bytes_of(shipped), shipped_bytes) << "the shipped copy is only read";
    // This is a global that outlives the test, while the file it names goes with the tree.
    state_seed.clear();
}
