// SPDX-License-Identifier: MIT
// The file store: a small picture file read and written with the care a
// player's file deserves (see file_store.h).  Allegro's BMP reader and writer
// work on the bytes in memory; the file itself is read whole with one open
// that never blocks, and replaced whole.
#include "file_store.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "paths.h"

namespace game {

namespace {

// Anything larger is not a picture of the store.
constexpr int MAX_W = 640, MAX_H = 480;
constexpr long MAX_FILE_BYTES = 1L << 20;

/* ------------------------------------------------------------------ */
/* Bytes in memory as a PACKFILE, for Allegro's BMP reader and writer  */
/* ------------------------------------------------------------------ */

struct MemFile {
    const unsigned char *data = nullptr;  // reading
    size_t size = 0, pos = 0;
    std::vector<unsigned char> *out = nullptr;  // writing
};

int mem_fclose(void *) { return 0; }

int mem_getc(void *u)
{
    auto *m = static_cast<MemFile *>(u);
    if (!m->data || m->pos >= m->size) return EOF;
    return m->data[m->pos++];
}

int mem_ungetc(int c, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    if (m->pos == 0) return EOF;
    m->pos--;
    return c;
}

long mem_fread(void *p, long count, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    if (!m->data || count <= 0) return 0;
    size_t left = m->size - m->pos;
    size_t take = static_cast<size_t>(count) < left ? static_cast<size_t>(count) : left;
    std::memcpy(p, m->data + m->pos, take);
    m->pos += take;
    return static_cast<long>(take);
}

int mem_putc(int c, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    if (!m->out) return EOF;
    m->out->push_back(static_cast<unsigned char>(c));
    return c;
}

long mem_fwrite(const void *p, long count, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    if (!m->out || count <= 0) return 0;
    auto *bytes = static_cast<const unsigned char *>(p);
    m->out->insert(m->out->end(), bytes, bytes + count);
    return count;
}

int mem_fseek(void *u, int offset)
{
    auto *m = static_cast<MemFile *>(u);
    if (offset < 0 || static_cast<size_t>(offset) > m->size - m->pos) {
        m->pos = m->size;
        return -1;
    }
    m->pos += static_cast<size_t>(offset);
    return 0;
}

int mem_feof(void *u)
{
    auto *m = static_cast<MemFile *>(u);
    return m->pos >= m->size;
}

int mem_ferror(void *) { return 0; }

PACKFILE_VTABLE mem_vtable = {mem_fclose, mem_getc,  mem_ungetc, mem_fread, mem_putc,
                              mem_fwrite, mem_fseek, mem_feof,   mem_ferror};

/* ------------------------------------------------------------------ */
/* Reading the store                                                   */
/* ------------------------------------------------------------------ */

uint32_t le16(const unsigned char *p) { return p[0] | (p[1] << 8); }
uint32_t le32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// What stands at path when it is there and is not a regular file, in words
// ("a FIFO"); "" for a regular file or nothing at all.  Links are followed.
std::string not_regular_kind(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP) return "a loop of links";
        return "";
    }
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a file";
}

// The whole of a regular file of at most MAX_FILE_BYTES.  A file that is not
// there is missing; one that cannot be opened or read is unreadable (why says
// why); anything but a regular file is not_regular (and left unopened), and a
// file too large is damaged.
FileRead read_whole(const std::string &path, std::vector<unsigned char> &bytes, std::string &why)
{
    if (!not_regular_kind(path).empty()) return FileRead::not_regular;
    // Non-blocking, so that a FIFO put in the file's place meanwhile cannot
    // stop the game.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::missing;
        why = std::strerror(errno);
        return FileRead::unreadable;
    }
    struct stat st;
    FileRead result = FileRead::ok;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_FILE_BYTES) result = FileRead::damaged;
    bytes.clear();
    unsigned char chunk[4096];
    while (result == FileRead::ok) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::strerror(errno);
            result = FileRead::unreadable;
        }
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (static_cast<long>(bytes.size()) > MAX_FILE_BYTES) result = FileRead::damaged;
    }
    close(fd);
    return result;
}

// A complete, uncompressed 8-bit Windows BMP of at most 640x480: the only
// kind of picture the store can be.  Anything else counts as damaged.
bool looks_like_store(const std::vector<unsigned char> &b)
{
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = le32(&b[10]);
    const uint32_t info_size = le32(&b[14]);
    const int32_t w = static_cast<int32_t>(le32(&b[18]));
    const int32_t h = static_cast<int32_t>(le32(&b[22]));
    const uint32_t depth = le16(&b[28]);
    const uint32_t compression = le32(&b[30]);
    const uint32_t colours = le32(&b[46]);
    if (info_size != 40 || depth != 8 || compression != 0 || colours > 256) return false;
    if (w < 1 || w > MAX_W || h < 1 || h > MAX_H) return false;  // also top-down pictures (h < 0)
    const uint64_t row = (static_cast<uint64_t>(w) + 3) & ~static_cast<uint64_t>(3);
    if (offset < 54 || offset > b.size()) return false;
    return b.size() - offset >= row * static_cast<uint64_t>(h);
}

}  // namespace

// The picture at path with its palette, or nullptr (and how reading
// went) when the file is missing, unreadable or damaged.
BITMAP *read_picture_file(const std::string &path, RGB *palette, FileRead &how, std::string &why)
{
    std::vector<unsigned char> bytes;
    how = read_whole(path, bytes, why);
    if (how != FileRead::ok) return nullptr;
    how = FileRead::damaged;
    if (!looks_like_store(bytes)) return nullptr;
    const int w = static_cast<int>(le32(&bytes[18])), h = static_cast<int>(le32(&bytes[22]));

    packfile_password(nullptr);  // the store is a plain file
    MemFile m;
    m.data = bytes.data();
    m.size = bytes.size();
    PACKFILE *f = pack_fopen_vtable(&mem_vtable, &m);
    if (!f) return nullptr;
    BITMAP *pic = load_bmp_pf(f, palette);
    pack_fclose(f);
    if (pic && (bitmap_color_depth(pic) != 8 || pic->w != w || pic->h != h)) {
        destroy_bitmap(pic);
        pic = nullptr;
    }
    if (pic) how = FileRead::ok;
    return pic;
}

namespace {

/* ------------------------------------------------------------------ */
/* Writing the store                                                   */
/* ------------------------------------------------------------------ */

// The same bytes at the start of an open file, whatever was there.
bool write_all_at_start(int fd, const std::vector<unsigned char> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string base_name(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file path names in the end: symbolic links followed (a relative link
// from the link's own folder), so that the file a link names is the one
// updated and the link stays.  A loop of links is left to fail when written.
std::string link_target(const std::string &path)
{
    std::string at = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> link(256);
        ssize_t got;
        while ((got = readlink(at.c_str(), link.data(), link.size())) >= static_cast<ssize_t>(link.size()))
            link.resize(link.size() * 2);
        if (got <= 0) return at;
        std::string target(link.data(), static_cast<size_t>(got));
        at = target[0] == '/' ? target : folder_of(at) + "/" + target;
    }
    return at;
}

// The temporary files are the state file's name and the game's own mark
// followed by six letters or digits (mkstemp): "quorvelin.bmp.quorv-tmp-AbC123".
// No other program makes such names, so no file a player keeps beside the
// state file ("quorvelin.bmp.backup", "quorvelin.bmp.2026v1") is ever taken
// for one.  One is a leftover of a write that never finished (the program was
// killed or crashed before the rename) when it is a regular file of this
// user's, no writer holds it locked and it has not changed for a moment.
constexpr char TEMP_MARK[] = ".quorv-tmp-";
constexpr char TEMP_RANDOM[] = "XXXXXX";
constexpr size_t TEMP_MARK_LEN = sizeof TEMP_MARK - 1, TEMP_RANDOM_LEN = sizeof TEMP_RANDOM - 1;
constexpr time_t LEFTOVER_AGE_S = 2;

bool temp_name_of(const char *name, const std::string &base)
{
    const size_t len = std::strlen(name);
    if (len != base.size() + TEMP_MARK_LEN + TEMP_RANDOM_LEN || base.compare(0, base.size(), name, base.size()) != 0 ||
        std::strncmp(name + base.size(), TEMP_MARK, TEMP_MARK_LEN) != 0)
        return false;
    for (size_t i = base.size() + TEMP_MARK_LEN; i < len; i++)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The template mkstemp fills in: target, the mark, six Xs, a zero.
std::vector<char> temp_template(const std::string &target)
{
    std::vector<char> temp(target.begin(), target.end());
    temp.insert(temp.end(), TEMP_MARK, TEMP_MARK + TEMP_MARK_LEN);
    temp.insert(temp.end(), TEMP_RANDOM, TEMP_RANDOM + sizeof TEMP_RANDOM);  // with its terminating zero
    return temp;
}

bool is_leftover(int fd, time_t now)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
           now - st.st_mtime >= LEFTOVER_AGE_S && flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void remove_leftovers(const std::string &folder, const std::string &base)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (const dirent *e = readdir(dir)) {
        if (!temp_name_of(e->d_name, base)) continue;
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        if (is_leftover(fd, now)) unlinkat(dirfd(dir), e->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// The file written over where it is, for a folder the player may not write
// that holds a state file they may.  The picture is shorter than a page and
// goes to the start of the file in one write, so a kill leaves the old bytes
// or the new ones.
bool write_in_place(const std::string &target, const std::vector<unsigned char> &bytes, mode_t mode, int &err)
{
    int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) errno = EINVAL;
    if (ok && st.st_uid == geteuid()) fchmod(fd, mode);  // another player's file keeps its mode
    ok = ok && write_all_at_start(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
    err = errno;
    close(fd);
    return ok;
}

}  // namespace

// Write the picture to path so that the file is always either the old one or
// the new one, whole: a temporary file beside it, synced, renamed over it.
// A link in path's place is followed: the file it names is replaced.  The new
// file is readable and writable by its owner whatever the old one's mode.
// False with the reason when it cannot be done; the old file is then untouched.
bool write_picture_file(const std::string &path, BITMAP *pic, const RGB *palette, std::string &why)
{
    std::vector<unsigned char> bytes;
    packfile_password(nullptr);  // the store is a plain file
    MemFile m;
    m.out = &bytes;
    PACKFILE *f = pack_fopen_vtable(&mem_vtable, &m);
    if (!f) {
        why = "out of memory";
        return false;
    }
    int saved = save_bmp_pf(f, pic, const_cast<RGB *>(palette));
    pack_fclose(f);
    if (saved != 0 || bytes.size() < 54) {
        why = "the picture could not be encoded";
        return false;
    }
    return write_bytes(path, bytes, why);
}

bool write_bytes(const std::string &path, const std::vector<unsigned char> &bytes, std::string &why)
{
    const std::string target = link_target(path);
    const std::string folder = folder_of(target);
    const std::string kind = not_regular_kind(target);
    if (!kind.empty()) {
        why = (target == path ? "it is " : "it leads to " + target + ", ") + kind + ", not a regular file";
        return false;
    }

    struct stat old;
    mode_t mode;
    const bool old_file = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (old_file) {
        mode = (old.st_mode & 0777) | S_IRUSR | S_IWUSR;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = (0666 & ~mask) | S_IRUSR | S_IWUSR;
    }

    remove_leftovers(folder, base_name(target));
    std::vector<char> temp = temp_template(target);
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        int err = errno;
        if (old_file && (err == EACCES || err == EPERM) && write_in_place(target, bytes, mode, err)) return true;
        why = std::strerror(err);
        return false;
    }
    const std::string temp_path(temp.data());
    flock(fd, LOCK_EX);  // a write in progress, not a leftover

    bool ok = fchmod(fd, mode) == 0 && write_all_at_start(fd, bytes) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temp_path.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temp_path.c_str());
        why = std::strerror(err);
        return false;
    }
    // The rename itself on disk.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

WholeRead read_bytes(const std::string &path, std::vector<unsigned char> &bytes, std::string &why)
{
    static_assert(MAX_SMALL_FILE == MAX_FILE_BYTES, "the limit told is the one read");
    switch (read_whole(path, bytes, why)) {
    case FileRead::ok: return WholeRead::ok;
    case FileRead::missing: return WholeRead::missing;
    case FileRead::unreadable: return WholeRead::unreadable;
    case FileRead::not_regular: return WholeRead::not_a_file;
    case FileRead::damaged: break;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? WholeRead::too_large : WholeRead::not_a_file;
}

/* ------------------------------------------------------------------ */
/* The picture kept in memory when it cannot be written                */
/* ------------------------------------------------------------------ */

namespace {

struct Unsaved {
    std::string path;       // the file this stands for
    BITMAP *pic = nullptr;  // what should have been written
    PALETTE palette;
};
Unsaved unsaved;

}  // namespace

void forget_picture_in_memory()
{
    if (unsaved.pic) destroy_bitmap(unsaved.pic);
    unsaved.pic = nullptr;
    unsaved.path.clear();
}

void keep_picture_in_memory(const std::string &path, BITMAP *pic, const RGB *palette)
{
    forget_picture_in_memory();
    unsaved.pic = create_bitmap_ex(8, pic->w, pic->h);
    if (unsaved.pic) {
        blit(pic, unsaved.pic, 0, 0, 0, 0, pic->w, pic->h);
        std::memcpy(unsaved.palette, palette, sizeof(PALETTE));
        unsaved.path = path;
    }
}

BITMAP *picture_in_memory(const std::string &path, RGB *palette)
{
    if (!unsaved.pic || unsaved.path != path) return nullptr;
    BITMAP *copy = create_bitmap_ex(8, unsaved.pic->w, unsaved.pic->h);
    if (!copy) return nullptr;
    blit(unsaved.pic, copy, 0, 0, 0, 0, copy->w, copy->h);
    std::memcpy(palette, unsaved.palette, sizeof(PALETTE));
    return copy;
}

}  // namespace game
