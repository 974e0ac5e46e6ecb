// SPDX-License-Identifier: MIT
// The puzzle rotation: 40 puzzles and an interlude, and the store
// "quorvelin.bmp" that remembers which slot comes next.
//
// The store is a small 8-bit picture.  Row 1, columns 1..41, holds one pixel
// in the marker colour (key colour 3); its column is the slot that comes next.
// Every read moves the marker on by one and writes the picture back at once,
// so a puzzle that was started is not offered again on the next run.
//
// A store that is missing, unreadable or damaged (anything but a complete,
// uncompressed 8-bit BMP of at most 640x480), one without a marker, and one
// whose background is the marker colour start the rotation at slot 1 with a
// fresh store; all but a missing one are told once on standard error.  A
// picture of another size is read clipped or padded with 0.
//
// The file is replaced whole (temporary file, sync, rename), through a link
// in its place to the file the link names, readable and writable by its
// owner.  Only a regular file is ever read, written or replaced: a device, a
// FIFO, a socket or a folder in its place (or at the end of its links) is
// left alone and the position is not saved.  The temporary files carry a
// mark of the game's own in their names; leftovers of earlier runs that
// carry it are removed, and nothing else beside the state file is touched
// (a player's copies such as "quorvelin.bmp.backup" stay).  In a folder the
// player may not write, a state file they may write is written over in
// place.  When it cannot be written at all (a full disk, a file-size limit,
// no permission, not a regular file) the run goes on with the store kept in
// memory, and says so once.
//
// The file handling is the platform's file store (file_store.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "file_store.h"
#include "pack.h"
#include "paths.h"
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int STORE_W = 42, STORE_H = 32;  // the picture as written
constexpr int WORK_W = 43, WORK_H = 32;    // the working copy it is read into
constexpr int MARKER_ROW = 1;
constexpr int FIRST_SLOT = 1, LAST_SLOT = 41;
constexpr int FRESH_BACKGROUND = 0;  // background of a store made afresh

constexpr int INTERLUDE_PIC = asset::INTERLUDE, INTERLUDE_X = asset::INTERLUDE_X, INTERLUDE_Y = asset::INTERLUDE_Y,
              INTERLUDE_W = asset::INTERLUDE_W, INTERLUDE_H = asset::INTERLUDE_H;

// The store kept in memory when it cannot be written: said once per file.
void keep_unsaved(const std::string &path, BITMAP *pic, const RGB *palette, const std::string &why)
{
    static std::string warned;  // the store already reported as unwritable
    keep_picture_in_memory(path, pic, palette);
    if (warned != path) {
        warned = path;
        std::fprintf(stderr, "quorv: cannot save the puzzle position in %s (%s); this run goes on with it in memory\n",
                     path.c_str(), why.c_str());
    }
}

/* ------------------------------------------------------------------ */

// A store that could not be read or says nothing usable, told once a run:
// the rotation starts again at the first puzzle.  A missing one is not told
// (the first run of a player who has none yet).
void say_unread(const std::string &path, FileRead how, const std::string &why)
{
    static std::vector<std::string> told;
    // (Not a regular file: nothing was read, and the write that follows
    // says once that the position is not saved.)
    if (how != FileRead::unreadable && how != FileRead::damaged) return;
    for (const std::string &t : told)
        if (t == path) return;
    told.push_back(path);
    if (how == FileRead::unreadable)
        std::fprintf(stderr,
                     "quorv: cannot read the puzzle position in %s (%s); the puzzles start again at the first\n",
                     path.c_str(), why.c_str());
    else
        std::fprintf(stderr, "quorv: the puzzle position in %s is damaged; the puzzles start again at the first\n",
                     path.c_str());
}

// The first marker of the marker row, or 0 when there is none.
int find_marker()
{
    for (int x = FIRST_SLOT; x <= LAST_SLOT; x++)
        if (getpixel(soup2, x, MARKER_ROW) == hidd[3]) return x;
    return 0;
}

// A store made afresh: the game palette, the background, the marker at slot 1.
void fresh_store()
{
    if (datafile)
        std::memcpy(pal, datafile[0].dat, sizeof(PALETTE));
    else
        get_palette(pal);
    set_palette(pal);
    clear_to_color(soup2, FRESH_BACKGROUND);
    putpixel(soup2, FIRST_SLOT, MARKER_ROW, hidd[3]);
}

void interlude()
{
    hide_pointer();
    get_palette(pal);
    remake(bmp777, INTERLUDE_W, INTERLUDE_H);
    blit(buffer, bmp777, INTERLUDE_X, INTERLUDE_Y, 0, 0, 640, 480);
    draw(buffer, INTERLUDE_PIC, INTERLUDE_X, INTERLUDE_Y);
    present(buffer);
    pause_ms(10000);
    blit(bmp777, screen, 0, 0, INTERLUDE_X, INTERLUDE_Y, 640, 480);
    blit(bmp777, buffer, 0, 0, INTERLUDE_X, INTERLUDE_Y, 640, 480);
}

}  // namespace

int pik()
{
    // The store is read and written at one path, the state file (see
    // paths.h); until it first exists it is read from the shipped copy.
    if (bufff.empty()) {
        const Places places = find_places(nullptr);
        bufff = places.state;
        state_seed = places.state_seed;
    }
    name = bufff;

    NoFileSizeSignal no_signal;  // through the reads, the write and what is said of them
    packfile_password(nullptr);
    if (soup) destroy_bitmap(soup);
    soup = picture_in_memory(name, pal);
    FileRead how = FileRead::ok;
    std::string read_from = bufff, why_not;
    if (!soup) soup = read_picture_file(bufff, pal, how, why_not);
    if (!soup && how == FileRead::missing && !state_seed.empty()) {
        read_from = state_seed;
        soup = read_picture_file(state_seed, pal, how, why_not);
    }

    if (!soup2 || soup2->w != WORK_W || soup2->h != WORK_H) remake(soup2, WORK_W, WORK_H);
    if (!soup2) return 0;

    bool fresh = soup == nullptr;
    if (!fresh) {
        clear_to_color(soup2, 0);
        set_palette(pal);
        blit(soup, soup2, 0, 0, 0, 0, 640, 480);
        gkg = getpixel(soup2, 0, 0);
        // No marker, or a background in the marker colour (which would fill
        // the marker row with markers): the store cannot say where it stood.
        fresh = gkg == hidd[3] || find_marker() == 0;
        if (fresh) how = FileRead::damaged;
    }
    if (fresh) {
        say_unread(read_from, how, why_not);
        fresh_store();
        gkg = getpixel(soup2, 0, 0);
    }

    int slot = find_marker();
    if (slot != 0) {
        n = slot;
        line(soup2, 0, MARKER_ROW, LAST_SLOT, MARKER_ROW, gkg);
        putpixel(soup2, slot == LAST_SLOT ? FIRST_SLOT : slot + 1, MARKER_ROW, hidd[3]);
    }

    if (bmp842) destroy_bitmap(bmp842);
    bmp842 = create_sub_bitmap(soup2, 0, 0, STORE_W, STORE_H);
    get_palette(pal);
    if (!bmp842) return 0;
    std::string why;
    if (write_picture_file(name, bmp842, pal, why))
        forget_picture_in_memory();
    else
        keep_unsaved(name, bmp842, pal, why);
    return 0;
}

int num2()
{
    if (quitting()) return 0;
    x8 = 0;
    for (int flag = 1; flag <= 27; flag++)
        if (flag != 13) r[flag] = 0;
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);
    pause_ms(2500);
    if (quitting()) return 0;

    for (;;) {
        // A puzzle pack in play has a rotation of its own, the built-in
        // store is left alone.
        const bool packed = pack_in_play();
        if (packed)
            pack_pik();
        else
            pik();
        const int last = packed ? pack_size() : PUZZLES;
        if (n >= 1 && n <= last) {
            rectfill(bmp, 0, 0, 500, 100, 0);
            textout_ex(bmp, fnt(asset::PUZZLE_FONT), packed ? pack_puzzle(n).cells.c_str() : catalogue[n].text, 5, 5,
                       -1, -1);
            o = packed ? pack_puzzle(n).letters : catalogue[n].letters;
            return 0;
        }
        if (n != last + 1) return 0;
        interlude();
        if (quitting()) return 0;
    }
}

}  // namespace game
