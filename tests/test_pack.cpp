// SPDX-License-Identifier: MIT
// Puzzle packs: how a line is laid out on the board, what is refused and how
// it is told, the pack on the board through the same cells as a built-in
// puzzle, its rotation in a file of its own, and the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "pack.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The three rows of a layout as "row / row / row", '.' for a blank cell.
std::string rows_of(const std::string &cells)
{
    std::string out;
    for (int r = 0; r < 3; r++) {
        std::string row = cells.substr(r * 11, 11);
        for (char &ch : row)
            if (ch == ' ') ch = '.';
        out += (r ? " / " : "") + row;
    }
    return out;
}

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

Pack pack_of(const std::string &text, const std::string &name = "p.txt")
{
    return read_pack(name, reinterpret_cast<const unsigned char *>(text.data()), text.size());
}

// Environment variables set for one test and put back after it.
struct Env {
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset_before;
    void set(const char *name, const char *value)
    {
        const char *old = std::getenv(name);
        if (old) saved.emplace_back(name, old);
        else unset_before.push_back(name);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Env()
    {
        for (const auto &s : saved) setenv(s.first.c_str(), s.second.c_str(), 1);
        for (const auto &u : unset_before) unsetenv(u.c_str());
    }
};

// A game folder (the program, its asset file and state file) and a private
// state folder of the player's, for the pack's rotation.
struct PackPlace {
    drv::GameDir gd;
    Env env;
    std::string state_home;
    PackPlace()
    {
        state_home = gd.dir + "/player-state";
        env.set("XDG_STATE_HOME", state_home.c_str());
        env.set("QUORV_PUZZLES", nullptr);
    }
    std::string pack(const std::string &name, const std::string &text) const
    {
        const std::string path = gd.dir + "/" + name;
        write_file(path, text);
        return path;
    }
    // The pack rotation files in the player's state folder.
    std::vector<std::string> rotation_files() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto &e : fs::directory_iterator(state_home + "/quorv", ignored))
            names.push_back(e.path().filename().string());
        return names;
    }
};

struct Answer {
    int status;
    std::string out, err;
};

Answer run(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = game_main(static_cast<int>(args.size()), argv.data());
    return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

int lines_in(const std::string &s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

/* ------------------------------------------------------------------ */
/* Laying out                                                          */
/* ------------------------------------------------------------------ */

TEST(PackLayout, LinesAndTheBoardsTheyMake)
{
    struct Case {
        const char *line;
        const char *rows;
        int letters;
    };
    const Case cases[] = {
        // one row: the middle row, centred (an odd cell over goes to the right)
        {"zz", "........... / ....ZZ..... / ...........", 2},
        {"ABCD", "........... / ...ABCD.... / ...........", 4},
        {"kangaroo", "........... / .KANGAROO.. / ...........", 8},
        {"abracadabra", "........... / ABRACADABRA / ...........", 11},
        {"top secret", "........... / TOP.SECRET. / ...........", 9},
        // two rows: the top two; words are never split
        {"hot dog stand", "..HOT.DOG.. / ...STAND... / ...........", 11},
        {"razzle dazzle", "..RAZZLE... / ..DAZZLE... / ...........", 12},
        {"  Lock   stock and barrel  ", "LOCK.STOCK. / AND.BARREL. / ...........", 18},
        // three rows, as many words on a row as fit
        {"may your troubles be little ones", ".MAY.YOUR.. / TROUBLES.BE / LITTLE.ONES", 27},
        {"a b c d e f g h i j k l m n o p q r", "A.B.C.D.E.F / G.H.I.J.K.L / M.N.O.P.Q.R", 18},
        // rows of the line's own
        {"one for all|and|all for one", "ONE.FOR.ALL / ....AND.... / ALL.FOR.ONE", 21},
        {" top | middle ", "....TOP.... / ..MIDDLE... / ...........", 9},
        {"big|cat", "....BIG.... / ....CAT.... / ...........", 6},
        {"ab|cd|ef", "....AB..... / ....CD..... / ....EF.....", 6},
    };
    for (const Case &c : cases) {
        std::string cells, why;
        int letters = -1;
        ASSERT_TRUE(lay_out(c.line, cells, letters, why)) << c.line << ": " << why;
        EXPECT_EQ(cells.size(), 33u) << c.line;
        EXPECT_EQ(rows_of(cells), c.rows) << c.line;
        EXPECT_EQ(letters, c.letters) << c.line;
    }
}

TEST(PackLayout, BadLinesAndWhatIsSaid)
{
    struct Case {
        std::string line;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"a", "1 letter; a puzzle needs at least 2"},
        {" x | ", "1 letter; a puzzle needs at least 2"},
        {"|", "0 letters; a puzzle needs at least 2"},
        {"flabbergasted", "the word FLABBERGASTED has 13 letters; a row holds 11"},
        {"hello supercalifragilistic", "the word SUPERCALIFRAGILISTIC has 20 letters; a row holds 11"},
        {std::string(40, 'q'), "the word QQQQQQQQQQQQQQQQQQQQQ... has 40 letters; a row holds 11"},
        {"the quick brown fox jumps over the lazy dog", "needs 5 rows of 11 cells; the board has 3"},
        {"every cloud has a silver lining", "needs 4 rows of 11 cells; the board has 3"},
        {"a|b|c|d", "4 rows; the board has 3"},
        {"ab||cd", "row 2 is empty"},
        {"ab|cd|", "row 3 is empty"},
        {"slow and steady|wins", "row 1 (SLOW AND STEADY) is 15 cells long; a row holds 11"},
        {"route 66", "column 7: '6' is not a letter A to Z, a space or |"},
        {"rock'n roll", "column 5: ''' is not a letter A to Z, a space or |"},
        {"bird-watching", "column 5: '-' is not a letter A to Z, a space or |"},
        {"well, well", "column 5: ',' is not a letter A to Z, a space or |"},
        {"caf\xc3\xa9 au lait", "column 4: '\xc3\xa9' (U+00E9) is not a letter A to Z, a space or |"},
        {"\xe2\x98\x85 star", "column 1: '\xe2\x98\x85' (U+2605) is not a letter A to Z, a space or |"},
        {"tab\there", "column 4: a tab; only letters A to Z, spaces and | may stand in a puzzle"},
        {"bad \xff byte", "column 5: not UTF-8 text (a byte 0xFF)"},
        {"cut \xc3", "column 5: not UTF-8 text (a byte 0xC3)"},
        {"over\xc0\xaflong", "column 5: not UTF-8 text (a byte 0xC0)"},
    };
    for (const Case &c : cases) {
        std::string cells = "untouched", why;
        int letters = -1;
        EXPECT_FALSE(lay_out(c.line, cells, letters, why)) << c.line;
        EXPECT_EQ(why, c.why) << c.line;
    }
}

/* ------------------------------------------------------------------ */
/* Reading a pack                                                      */
/* ------------------------------------------------------------------ */

// Every bad line is told with its file and line, in order; the good lines,
// blank lines and comments are not; one bad line refuses the pack.
TEST(PackFile, EveryBadLineIsToldAndRefusesThePack)
{
    const Pack p = pack_of("# my pack\n"
                           "\n"
                           "good puzzle\n"
                           "   # an indented comment\n"
                           "route 66\n"
                           "\t  \n"
                           "another good one\n"
                           "flabbergasted\n"
                           "a\n",
                           "family.txt");
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.errors, (std::vector<std::string>{
                            "family.txt:5: column 7: '6' is not a letter A to Z, a space or |",
                            "family.txt:8: the word FLABBERGASTED has 13 letters; a row holds 11",
                            "family.txt:9: 1 letter; a puzzle needs at least 2",
                        }));
    ASSERT_EQ(p.puzzles.size(), 2u);
    EXPECT_EQ(p.puzzles[0].line, 3);
    EXPECT_EQ(p.puzzles[1].line, 7);
}

TEST(PackFile, LineEndsByteOrderMarkAndOrder)
{
    const Pack p = pack_of("\xef\xbb\xbfzz top\r\n# note\r\nhot dog stand\r\nlast line without an end");
    ASSERT_TRUE(p.ok()) << (p.errors.empty() ? "" : p.errors[0]);
    ASSERT_EQ(p.puzzles.size(), 3u);
    EXPECT_EQ(rows_of(p.puzzles[0].cells), "........... / ..ZZ.TOP... / ...........");
    EXPECT_EQ(p.puzzles[1].line, 3);
    EXPECT_EQ(rows_of(p.puzzles[2].cells), ".LAST.LINE. / WITHOUT.AN. / ....END....");
    // the key follows the contents
    EXPECT_EQ(p.key, pack_of("\xef\xbb\xbfzz top\r\n# note\r\nhot dog stand\r\nlast line without an end").key);
    EXPECT_NE(p.key, pack_of("\xef\xbb\xbfzz top\r\n# note\r\nhot dog stand\r\nlast line without an End").key);
}

// A file that is no pack gets one line, whatever it is; none hangs.
TEST(PackFile, WhatIsNoPackGetsOneClearLine)
{
    drv::GameDir gd;
    const std::string d = gd.dir;
    write_file(d + "/binary.txt", std::string("GOOD LINE\nPNG\0\x1a", 14));
    write_file(d + "/empty.txt", "");
    write_file(d + "/comments.txt", "# only\n\n   \n# comments\n");
    write_file(d + "/large.txt", std::string(1048577, 'A'));
    std::string many;
    for (int i = 0; i <= MAX_PACK_PUZZLES; i++) many += "zz\n";
    write_file(d + "/many.txt", many);
    write_file(d + "/notes", "x");
    ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
    fs::create_directory(d + "/folder");

    struct Case {
        std::string path, says;
    };
    const std::vector<Case> cases = {
        {d + "/binary.txt", d + "/binary.txt: not a text file (a byte 0x00 on line 2)"},
        {d + "/empty.txt", d + "/empty.txt: no puzzles (every line is blank or a comment)"},
        {d + "/comments.txt", d + "/comments.txt: no puzzles (every line is blank or a comment)"},
        {d + "/large.txt", d + "/large.txt: too large for a puzzle pack (over 1 MB)"},
        {d + "/many.txt", d + "/many.txt: more than 10000 puzzles; a pack holds at most 10000"},
        {d + "/missing.txt", d + "/missing.txt: no such file"},
        {d + "/notes/x.txt", d + "/notes/x.txt: cannot be read (Not a directory)"},
        {d + "/fifo", d + "/fifo: not a regular file (a folder, a FIFO or a device)"},
        {d + "/folder", d + "/folder: not a regular file (a folder, a FIFO or a device)"},
    };
    for (const Case &c : cases) {
        const Pack p = load_pack(c.path);
        EXPECT_FALSE(p.ok()) << c.path;
        EXPECT_EQ(p.errors, std::vector<std::string>{c.says}) << c.path;
        EXPECT_TRUE(p.puzzles.empty()) << c.path;
    }
    // exactly 10000 is a pack
    many.erase(many.size() - 3);
    write_file(d + "/enough.txt", many);
    EXPECT_EQ(load_pack(d + "/enough.txt").puzzles.size(), 10000u);
}

// The pack that comes with the game: every line fits, over two hundred
// puzzles, none twice, none of them one of the built-in forty.
TEST(PackFile, TheShippedPackIsWholeAndNew)
{
    const std::string path = std::string(QUORV_BUILD_DIR) + "/puzzles/everyday.txt";
    const Pack p = load_pack(path);
    for (const std::string &e : p.errors) ADD_FAILURE() << e;
    EXPECT_GE(p.puzzles.size(), 200u);
    // the words of a puzzle, whatever their layout
    auto words = [](const std::string &text) {
        std::string w, out;
        for (char ch : text + " ") {
            if (ch == ' ' || ch == '|') {
                if (!w.empty()) out += (out.empty() ? "" : " ") + w;
                w.clear();
            } else {
                w += ch;
            }
        }
        return out;
    };
    std::set<std::string> built_in, seen;
    for (int slot = 1; slot <= PUZZLES; slot++) built_in.insert(words(catalogue[slot].text));
    for (const PackPuzzle &q : p.puzzles) {
        const std::string w = words(q.cells);
        EXPECT_TRUE(seen.insert(w).second) << path << ":" << q.line << ": " << w << " again";
        EXPECT_EQ(built_in.count(w), 0u) << path << ":" << q.line << ": " << w << " is a built-in puzzle";
    }
}

/* ------------------------------------------------------------------ */
/* On the board, and the rotation                                      */
/* ------------------------------------------------------------------ */

class PackBoard : public ::testing::Test {
protected:
    drv::Driver drv;
    PackPlace place;
    std::string store_before;
    void SetUp() override
    {
        drv.load_game();
        bufff = place.gd.state();
        store_before = contents(place.gd.state());
        ASSERT_FALSE(store_before.empty());
    }
    void play(const std::string &text)
    {
        const Pack p = pack_of(text);
        ASSERT_TRUE(p.ok());
        play_pack(p);
    }
    std::string rotation_text()
    {
        const auto files = place.rotation_files();
        return files.size() == 1 ? contents(place.state_home + "/quorv/" + files[0]) : "(" + std::to_string(files.size()) + " files)";
    }
};

// A pack's puzzle that stands as a built-in one does gives the very same
// board: the same cells read from bmp, the same letter count, the same
// tiles drawn.
TEST_F(PackBoard, APuzzleOfAPackMakesTheSameBoardAsTheBuiltInOne)
{
    const struct {
        const char *line;
        int slot;
    } twins[] = {{"lock stock and barrel", 1}, {"razzle dazzle", 5}, {"kangaroo", 9},
                 {"may your troubles be little ones", 32}, {"abracadabra", 37}};
    for (const auto &t : twins) {
        SCOPED_TRACE(t.line);
        play(t.line);
        num2();
        ASSERT_EQ(n, 1);
        const int pack_o = o;
        num3();
        num4();
        int pack_cells[35];
        std::copy(c, c + 35, pack_cells);
        BITMAP *pack_board = pix::copy_of(buffer);

        forget_pack();
        // the built-in puzzle by the same road: its text in bmp, then the board
        rectfill(bmp, 0, 0, 500, 100, 0);
        textout_ex(bmp, fnt(asset::PUZZLE_FONT), catalogue[t.slot].text, 5, 5, -1, -1);
        num3();
        num4();
        EXPECT_EQ(pack_o, catalogue[t.slot].letters);
        for (int j = 0; j < 33; j++) EXPECT_EQ(pack_cells[cell_number(j)], c[cell_number(j)]) << "cell " << j;
        int differ = 0;
        for (int y = BOARD_Y; y < BOARD_Y + BOARD_H; y++)
            for (int x = BOARD_X; x < BOARD_X + BOARD_W; x++)
                if (getpixel(pack_board, x, y) != getpixel(buffer, x, y)) differ++;
        EXPECT_EQ(differ, 0) << "pixels of the board";
        destroy_bitmap(pack_board);
    }
}

// The pack's puzzles come in its order, each on the board, then the
// interlude, then the first again; its file says what comes next, and the
// built-in store is not written, nor even read.
TEST_F(PackBoard, ThePackRotatesInItsOwnFileAndTheStoreStaysAsItWas)
{
    play("zz\nhot dog stand\none for all|and|all for one\n");
    const char *boards[] = {"........... / ....ZZ..... / ...........", "..HOT.DOG.. / ...STAND... / ...........",
                            "ONE.FOR.ALL / ....AND.... / ALL.FOR.ONE"};
    for (int round = 0; round < 2; round++) {
        for (int slot = 1; slot <= 3; slot++) {
            SCOPED_TRACE("round " + std::to_string(round) + ", slot " + std::to_string(slot));
            drv.waits.clear();
            num2();
            // the interlude before the first puzzle of the second round
            const std::vector<int> waits = round == 1 && slot == 1 ? std::vector<int>{2500, 10000} : std::vector<int>{2500};
            EXPECT_EQ(drv.waits, waits);
            ASSERT_EQ(n, slot);
            num3();
            std::string seen(33, ' ');
            for (int j = 0; j < 33; j++) {
                const int colour = c[cell_number(j)];
                for (int letter = 0; letter < 26; letter++)
                    if (colour == hidd[17 + letter]) seen[j] = static_cast<char>('A' + letter);
                if (colour != hidd[43] && seen[j] == ' ') seen[j] = '?';
            }
            EXPECT_EQ(rows_of(seen), boards[slot - 1]);
            EXPECT_EQ(rotation_text(), slot == 3 ? "4\n" : std::to_string(slot + 1) + "\n");
        }
    }
    EXPECT_EQ(contents(place.gd.state()), store_before) << "the built-in store";
    EXPECT_EQ(place.rotation_files().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat((place.state_home + "/quorv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the state folder is the player's own";
}

// Each pack has a file of its own, by its contents; a damaged file starts
// that pack at its first puzzle again, and says so once.
TEST_F(PackBoard, EachPackHasItsOwnPlaceAndADamagedOneStartsAgain)
{
    play("aa\nbb\ncc\n");
    num2();
    num2();
    EXPECT_EQ(n, 2);
    play("dd\nee\n");
    num2();
    EXPECT_EQ(n, 1) << "another pack starts at its own first puzzle";
    EXPECT_EQ(place.rotation_files().size(), 2u);
    play("aa\nbb\ncc\n");
    num2();
    EXPECT_EQ(n, 3) << "the first pack goes on where it stood";

    bool first = true;
    for (const char *damage : {"", "x\n", "0\n", "5\n", "2 3\n", "99999999999999999999\n", "\n2\n"}) {
        SCOPED_TRACE(std::string("file: '") + damage + "'");
        play("ff\ngg\nhh\n");
        const std::string path = pack_rotation_file(pack_of("ff\ngg\nhh\n").key, false);
        write_file(path, damage);
        testing::internal::CaptureStderr();
        num2();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(n, 1);
        EXPECT_EQ(contents(path), "2\n");
        if (first) EXPECT_NE(err.find(path + ", is damaged"), std::string::npos) << err;
        else EXPECT_EQ(err, "") << "told once";
        first = false;
    }
    write_file(pack_rotation_file(pack_of("ff\ngg\nhh\n").key, false), "4\n");
    num2();
    EXPECT_EQ(n, 1) << "4 of a pack of 3 is its interlude";
    EXPECT_EQ(contents(place.gd.state()), store_before) << "the built-in store";
}

// A state folder that cannot be written: the run goes on with the rotation
// in memory and says so once.
TEST_F(PackBoard, AnUnwritableStateFolderKeepsTheRotationInMemory)
{
    place.env.set("XDG_STATE_HOME", (place.gd.dir + "/quorv.dat/nowhere").c_str());   // under a file
    play("aa\nbb\ncc\n");
    testing::internal::CaptureStderr();
    for (int slot : {1, 2, 3, 1, 2}) {   // (the interlude comes before the second 1)
        num2();
        EXPECT_EQ(n, slot);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_in(err), 1) << err;
    EXPECT_NE(err.find("this run goes on with it in memory"), std::string::npos) << err;
    EXPECT_EQ(contents(place.gd.state()), store_before);
}

/* ------------------------------------------------------------------ */
/* The command line                                                    */
/* ------------------------------------------------------------------ */

TEST(PackOptions, CheckPuzzlesShowsEachPuzzleAsItWillStand)
{
    drv::Driver drv;
    PackPlace place;
    const std::string path = place.pack("mine.txt", "# mine\nzz\n\nhot dog stand\n");
    const Answer a = run({place.gd.exe(), "--check-puzzles", path});
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.err, "");
    const std::string keeper = pack_rotation_file(load_pack(path).key, false);
    EXPECT_EQ(a.out, path + ":2: puzzle 1, 2 letters\n"
                            "  [...........]\n"
                            "  [....ZZ.....]\n"
                            "  [...........]\n" +
                         path + ":4: puzzle 2, 11 letters\n"
                                "  [..HOT.DOG..]\n"
                                "  [...STAND...]\n"
                                "  [...........]\n" +
                         path + ": 2 puzzles, every one fits the board; puzzle 1 comes next (kept in " + keeper + ")\n");
    EXPECT_EQ(drv.presents, 0);
    EXPECT_EQ(datafile, nullptr) << "nothing of the game starts";
    EXPECT_TRUE(place.rotation_files().empty()) << "a check writes nothing";
}

// A pack with bad lines, named on the command line, in the environment, or
// to be checked: every error told on standard error, a non-zero status, no
// window, the built-in store as it was.
TEST(PackOptions, ABadPackIsRefusedBeforeAWindowOpens)
{
    PackPlace place;
    const std::string bad = place.pack("bad.txt", "good one\nroute 66\nfine\nwhat? no\n");
    const std::string store = contents(place.gd.state());
    const std::string errors = bad + ":2: column 7: '6' is not a letter A to Z, a space or |\n" + bad +
                               ":4: column 5: '?' is not a letter A to Z, a space or |\n";
    struct Case {
        std::vector<std::string> args;
        const char *env;
        std::string last;
    };
    const std::vector<Case> cases = {
        {{"--puzzles", bad}, nullptr, "quorv: the puzzle pack " + bad + " is refused (2 errors); the game does not start\n"},
        {{"--puzzles=" + bad}, nullptr, "quorv: the puzzle pack " + bad + " is refused (2 errors); the game does not start\n"},
        {{}, bad.c_str(), "quorv: the puzzle pack " + bad + " named in QUORV_PUZZLES is refused (2 errors); the game does not start\n"},
        {{"--check-puzzles", bad}, nullptr, "quorv: the puzzle pack " + bad + " is refused (2 errors)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "QUORV_PUZZLES" : c.args[0]);
        drv::Driver d;
        place.env.set("QUORV_PUZZLES", c.env);
        std::vector<std::string> args = {place.gd.exe()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Answer a = run(args);
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err, errors + c.last);
        EXPECT_EQ(d.presents, 0) << "no window";
        EXPECT_EQ(datafile, nullptr);
        EXPECT_FALSE(pack_in_play());
        EXPECT_EQ(contents(place.gd.state()), store);
        EXPECT_TRUE(place.rotation_files().empty());
    }
    place.env.set("QUORV_PUZZLES", nullptr);
    // a pack named that is nowhere, and an option without its pack
    drv::Driver drv;
    Answer a = run({place.gd.exe(), "--puzzles", "nosuchpack"});
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err.substr(0, a.err.find('\n')),
              "nosuchpack: no such file, and no pack of that name in " + place.gd.dir + "/puzzles");
    for (const char *option : {"--puzzles", "--check-puzzles", "--puzzles="}) {
        a = run({place.gd.exe(), option});
        EXPECT_EQ(a.status, 2) << option;
        EXPECT_EQ(lines_in(a.err), 1) << a.err;
        EXPECT_NE(a.err.find(std::string(option) + " needs a puzzle pack"), std::string::npos) << a.err;
    }
}

// --puzzles finds a pack that comes with the game by its name (with or
// without .txt) in the puzzles folder beside the asset file; a file of that
// name in the working folder, or a path, comes first.
TEST(PackOptions, APackIsFoundByItsName)
{
    PackPlace place;
    const std::string shipped = place.gd.dir + "/puzzles";
    fs::create_directory(shipped);
    write_file(shipped + "/party.txt", "zz\n");
    EXPECT_EQ(find_pack("party", shipped), shipped + "/party.txt");
    EXPECT_EQ(find_pack("party.txt", shipped), shipped + "/party.txt");
    EXPECT_EQ(find_pack("nothing", shipped), "");
    EXPECT_EQ(find_pack("sub/party", shipped), "") << "a path is a path";
    const std::string own = place.pack("party", "aa\n");
    EXPECT_EQ(find_pack(own, shipped), own);

    drv::Driver drv;
    const Answer a = run({place.gd.exe(), "--check-puzzles", "party"});
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')), shipped + "/party.txt:1: puzzle 1, 2 letters");
}
