// SPDX-License-Identifier: MIT
// quorv: the file store: a small 8-bit picture kept in a player's file.
//
// Only a regular file is ever read, written or replaced: a device, a FIFO, a
// socket or a folder in its place (or at the end of its links) is left alone.
// A file is read whole (at most 1 MB) with an open that never blocks, and
// counts only when it is a complete, uncompressed 8-bit BMP of at most
// 640x480.  It is replaced whole (a temporary file beside it, synced, renamed
// over it), through a link in its place to the file the link names, readable
// and writable by its owner; in a folder the player may not write, a file they
// may write is written over in place.  The temporary files carry a mark of the
// game's own in their names ("quorvelin.bmp.quorv-tmp-AbC123"); leftovers of
// earlier runs that carry it are removed, and nothing else beside the file is
// touched.
#ifndef QUORV_FILE_STORE_H
#define QUORV_FILE_STORE_H

#include <allegro.h>
#include <csignal>
#include <string>
#include <vector>

namespace game {

// How reading a file went.
enum class FileRead { ok, missing, unreadable, damaged, not_regular };

// The picture at path with its palette, or nullptr and how reading went (why
// holds the system's words when it was unreadable).
BITMAP *read_picture_file(const std::string &path, RGB *palette, FileRead &how, std::string &why);

// The picture written to path so that the file is always either the old one
// or the new one, whole.  False with the reason when it cannot be done; the
// old file is then untouched.
bool write_picture_file(const std::string &path, BITMAP *pic, const RGB *palette, std::string &why);

// Any small file of the player's, read and replaced the same way: the whole
// of the regular file at path, of at most MAX_SMALL_FILE bytes (why says why
// when it is unreadable; a FIFO in its place is refused, not waited on) ...
constexpr long MAX_SMALL_FILE = 1L << 20;
enum class WholeRead { ok, missing, unreadable, not_a_file, too_large };
WholeRead read_bytes(const std::string &path, std::vector<unsigned char> &bytes, std::string &why);
// ... and the file at path replaced whole by bytes (a link in its place is
// followed); false with the reason when it cannot be, the old file untouched.
bool write_bytes(const std::string &path, const std::vector<unsigned char> &bytes, std::string &why);

// A copy of the picture that could not be written, kept for this run and
// read back in its file's place; one at a time.
void keep_picture_in_memory(const std::string &path, BITMAP *pic, const RGB *palette);
void forget_picture_in_memory();
BITMAP *picture_in_memory(const std::string &path, RGB *palette);  // a new copy, or nullptr

// While one lives, a write past the file-size limit fails (EFBIG) instead of
// ending the program with SIGXFSZ: the state file's own, and the warnings
// about it on a standard error that goes to a file as full as the limit.
struct NoFileSizeSignal {
    struct sigaction old {};
    NoFileSizeSignal()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &old);
    }
    ~NoFileSizeSignal() { sigaction(SIGXFSZ, &old, nullptr); }
    NoFileSizeSignal(const NoFileSizeSignal &) = delete;
    NoFileSizeSignal &operator=(const NoFileSizeSignal &) = delete;
};

}  // namespace game

#endif
