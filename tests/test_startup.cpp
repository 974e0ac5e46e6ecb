// SPDX-License-Identifier: MIT
// Start-up when the asset file cannot serve: one clear line and an exit
// status that says so, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sys/stat.h>

#include "as_player.h"
#include "assets.h"
#include "headless.h"
#include "quorv.h"

using namespace game;

namespace {

// A datafile of `objects` empty... no: a datafile with no objects at all,
// packed with the given password.
void write_empty_datafile(const std::string &path, const char *password)
{
    packfile_password(password);
    PACKFILE *f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(0, f);
    pack_fclose(f);
    packfile_password(nullptr);
}

int start_with(const std::string &exe, std::string &err)
{
    std::string arg0 = exe;
    char *argv[] = {arg0.data(), nullptr};
    testing::internal::CaptureStderr();
    int status = game_main(1, argv);
    err = testing::internal::GetCapturedStderr();
    return status;
}

}  // namespace

// Each kind of trouble is told in its own words, in the one line.
TEST(StartUp, AnAssetFileThatCannotServeEndsWithOneLine)
{
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
        const char *words;   // in brackets after the file's name
    };
    const char *foreign = "(made with another password, or not an asset file)";
    const std::vector<Case> cases = {
        {"missing", [](const std::string &p) { std::filesystem::remove(p); }, "(not found)"},
        {"a folder", [](const std::string &p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }, "(not a regular file)"},
        {"a FIFO", [](const std::string &p) {
             std::filesystem::remove(p);
             mkfifo(p.c_str(), 0600);
         }, "(not a regular file)"},
        {"empty", [](const std::string &p) {
             std::filesystem::remove(p);
             std::ofstream(p) << "";
         }, "(too short: it ends before its last object)"},
        {"not a datafile", [](const std::string &p) {
             std::filesystem::remove(p);
             std::ofstream(p) << "this is not an asset file";
         }, foreign},
        {"another password", [](const std::string &p) {
             std::filesystem::remove(p);
             write_empty_datafile(p, "1111222233334444");
         }, foreign},
        {"too few objects", [](const std::string &p) {
             std::filesystem::remove(p);
             write_empty_datafile(p, asset_password());
         }, "(damaged)"},
        {"cut short", [](const std::string &p) {
             std::string full = drv::Driver::built_dat();
             std::filesystem::remove(p);
             std::ifstream in(full, std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             std::ofstream(p, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         }, "(too short: it ends before its last object)"},
    };
    for (const Case &c : cases) {
        drv::Driver drv;
        drv::GameDir gd;
        c.make(gd.dir + "/quorv.dat");
        std::string err;
        int status = start_with(gd.exe(), err);
        EXPECT_NE(status, 0) << c.what;
        EXPECT_NE(err.find("quorv.dat " + std::string(c.words) + "\n"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(datafile, nullptr) << c.what;
        EXPECT_EQ(drv.presents, 0) << c.what << ": nothing is shown";
    }
}

// A file the player may not read is told as such (run as an ordinary
// player: root reads it whatever its mode).
TEST(StartUp, AnAssetFileThePlayerMayNotReadIsToldSo)
{
    drv::Driver drv;
    drv::GameDir gd;
    const std::string path = gd.dir + "/locked.dat";
    std::filesystem::copy_file(drv::Driver::built_dat(), path);
    chmod(path.c_str(), 0000);
    chmod(gd.dir.c_str(), 0755);
    drv::player_owns(path);
    const std::string said = drv::as_player([&path]() -> std::string {
        AssetTrouble trouble = AssetTrouble::none;
        DATAFILE *dat = load_assets(path, &trouble);
        if (dat) return "loaded";
        return asset_trouble_words(trouble);
    });
    EXPECT_EQ(said, "permission denied");
}

TEST(StartUp, ADamagedAssetFileIsRefusedWithoutACrash)
{
    drv::Driver drv;
    drv::GameDir gd;
    std::ifstream in(drv::Driver::built_dat(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = gd.dir + "/damaged.dat";
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int refused = 0;
    for (int round = 0; round < 48; round++) {
        std::string damaged = bytes;
        if (round % 2 == 0) {
            damaged.resize(8 + next() % (bytes.size() - 8));             // cut short
        } else {
            for (int flips = 0; flips < 4; flips++) damaged[8 + next() % (bytes.size() - 8)] ^= 0x5a;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        DATAFILE *dat = load_assets(path);
        if (dat) {
            EXPECT_TRUE(assets_look_right(dat)) << "round " << round;
            unload_datafile(dat);
        } else {
            refused++;
        }
    }
    EXPECT_GE(refused, 24) << "every file cut short must be refused";
}

// The work bitmaps are blank when they are made: the hover passes read the
// work bitmap where no hit map was drawn yet, which must be the blank colour
// and not whatever the memory held before.
TEST(StartUp, TheScreenBitmapsStartBlank)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv.on_present([](drv::Input &in) { in.keys.insert(KEY_ESC); }, "Escape at the first screen");
    mallopt(M_PERTURB, 0x5a);   // fresh memory is filled with 0xa5, not left as it came
    std::string err;
    start_with(gd.exe(), err);
    mallopt(M_PERTURB, 0);
    for (BITMAP *b : {bmp, bmpyyy, bmpyyyy}) {
        ASSERT_NE(b, nullptr);
        long dirty = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) dirty += getpixel(b, x, y) != 0;
        EXPECT_EQ(dirty, 0) << (b == bmp ? "bmp" : b == bmpyyy ? "bmpyyy" : "bmpyyyy");
    }
}
