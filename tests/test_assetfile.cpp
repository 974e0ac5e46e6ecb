// SPDX-License-Identifier: MIT
// Opening and checking the asset file: what is not a regular file is refused
// at once (never waited on), and the file the build made is known by its
// digest while any other file gets the whole check.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "assets.h"
#include "digest.h"
#include "headless.h"

using namespace game;

namespace {

std::string file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint64_t digest_of(const std::string &bytes)
{
    return asset_digest(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// The built file's size and digest as the program keeps them, for one test.
struct KnownBuiltFile {
    KnownBuiltFile()
    {
        const std::string bytes = file_bytes(drv::Driver::built_dat());
        built_assets = {static_cast<long long>(bytes.size()), digest_of(bytes)};
    }
    ~KnownBuiltFile() { built_assets = {}; }
};

}  // namespace

// The program takes the digest piece by piece as it reads the file; the
// builder takes it of the whole file at once.
TEST(AssetFile, TheDigestTakenPieceByPieceIsTheDigestOfTheWhole)
{
    std::vector<unsigned char> bytes(1000);
    uint32_t x = 12345;
    for (unsigned char &b : bytes) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
    for (size_t size : {0, 1, 31, 32, 33, 95, 1000}) {
        const uint64_t whole = asset_digest(bytes.data(), size);
        for (size_t piece : {1, 3, 31, 32, 33, 64, 500}) {
            AssetDigest sum;
            for (size_t at = 0; at < size; at += piece) sum.add(bytes.data() + at, std::min(piece, size - at));
            EXPECT_EQ(sum.result(), whole) << size << " bytes in pieces of " << piece;
        }
        if (size > 0) {
            bytes[size - 1] ^= 1;
            EXPECT_NE(asset_digest(bytes.data(), size), whole) << "last of " << size << " bytes changed";
            bytes[size - 1] ^= 1;
        }
    }
}

TEST(AssetFile, WhatIsNotARegularFileIsRefusedAtOnce)
{
    drv::Driver drv;
    drv::GameDir gd;
    const std::string fifo = gd.dir + "/fifo.dat", folder = gd.dir + "/folder.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string cases[] = {fifo, folder, "/dev/null", gd.dir + "/missing.dat"};
    for (const std::string &path : cases) {
        auto check = std::async(std::launch::async, [&path] {
            return std::make_pair(asset_file_sound(path), load_assets(path) != nullptr);
        });
        if (check.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // a writer lets a reader blocked on the FIFO go, so the test ends
            int unblock = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << path << ": the check waits on it";
            check.wait();
            if (unblock >= 0) close(unblock);
            continue;
        }
        auto [sound, loaded] = check.get();
        EXPECT_FALSE(sound) << path;
        EXPECT_FALSE(loaded) << path;
    }
    // a link to the real file is a regular file
    const std::string link = gd.dir + "/link.dat";
    ASSERT_EQ(symlink(drv::Driver::built_dat().c_str(), link.c_str()), 0);
    DATAFILE *dat = load_assets(link);
    EXPECT_NE(dat, nullptr);
    if (dat) unload_datafile(dat);
}

TEST(AssetFile, TheBuiltFileIsKnownByItsDigestAndAnyOtherFileIsWalked)
{
    drv::Driver drv;
    drv::GameDir gd;
    KnownBuiltFile known;
    DATAFILE *dat = load_assets(drv::Driver::built_dat());
    ASSERT_NE(dat, nullptr);
    EXPECT_TRUE(assets_look_right(dat));
    unload_datafile(dat);

    // Of the same size, but with an object's sizes damaged: the digest does
    // not match, the walk runs and refuses it before the loader sees it.
    const std::string bytes = file_bytes(drv::Driver::built_dat());
    std::string damaged = bytes;
    for (int n = 40; n < 52; n++) damaged[n] = static_cast<char>(damaged[n] ^ 0x7f);
    const std::string path = gd.dir + "/damaged.dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(load_assets(path), nullptr);

    // One byte changed anywhere, or one more byte, changes the digest.
    const uint64_t whole = digest_of(bytes);
    const size_t places[] = {0, 1, 7, 31, 32, 33, bytes.size() / 2, bytes.size() - 33, bytes.size() - 1};
    for (size_t at : places) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        EXPECT_NE(digest_of(changed), whole) << "byte " << at;
    }
    EXPECT_NE(digest_of(bytes + '\0'), whole);
    EXPECT_NE(digest_of(bytes.substr(0, bytes.size() - 1)), whole);
}

namespace {

// A copy of the built file written back through the library: the whole file
// compressed, or only its first object (its chunk packed), the rest as built.
void write_compressed_copy(const std::string &to, bool whole_file)
{
    packfile_password(asset_password());
    PACKFILE *in = pack_fopen(drv::Driver::built_dat().c_str(), F_READ_PACKED);
    PACKFILE *out = pack_fopen(to.c_str(), whole_file ? F_WRITE_PACKED : F_WRITE_NOPACK);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    pack_mputl(pack_mgetl(in), out);              // the datafile's mark
    const long count = pack_mgetl(in);
    pack_mputl(count, out);
    std::vector<char> data;
    for (long n = 0; n < count; n++) {
        long type = pack_mgetl(in);
        while (type == DAT_PROPERTY) {
            pack_mputl(type, out);
            pack_mputl(pack_mgetl(in), out);      // the property's type
            const long size = pack_mgetl(in);
            pack_mputl(size, out);
            data.resize(static_cast<size_t>(size));
            if (size) pack_fread(data.data(), size, in), pack_fwrite(data.data(), size, out);
            type = pack_mgetl(in);
        }
        pack_mputl(type, out);
        PACKFILE *from = pack_fopen_chunk(in, FALSE);
        PACKFILE *into = pack_fopen_chunk(out, !whole_file && n == 0);
        char piece[4096];
        for (long got; (got = pack_fread(piece, sizeof piece, from)) > 0;) pack_fwrite(piece, got, into);
        in = pack_fclose_chunk(from);
        out = pack_fclose_chunk(into);
    }
    pack_fclose(in);
    pack_fclose(out);
}

}  // namespace

// The builder never compresses, and the library cannot be trusted to unpack a
// compressed file the same way twice (its unpacker's window starts as
// uninitialised memory): a compressed file or object is refused, while the
// same objects uncompressed are loaded.
TEST(AssetFile, ACompressedFileOrObjectIsRefused)
{
    drv::Driver drv;
    drv::GameDir gd;
    struct Case {
        const char *what;
        bool whole_file;
    } cases[] = {{"the whole file compressed", true}, {"its first object compressed", false}};
    for (const Case &c : cases) {
        const std::string path = gd.dir + "/compressed.dat";
        write_compressed_copy(path, c.whole_file);
        EXPECT_FALSE(asset_file_sound(path)) << c.what;
        EXPECT_EQ(load_assets(path), nullptr) << c.what;
        // the library itself reads the same objects from it
        packfile_password(asset_password());
        DATAFILE *dat = load_datafile(path.c_str());
        EXPECT_NE(dat, nullptr) << c.what << ": the copy is not a datafile the library reads";
        if (dat) {
            EXPECT_TRUE(assets_look_right(dat)) << c.what;
            unload_datafile(dat);
        }
        packfile_password(nullptr);
    }
}
