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
// owner; temporary files that earlier runs left behind are removed.  In a
// folder the player may not write, a state file they may write is written
// over in place.  When it cannot be written at all (a full disk, a file-size
// limit, no permission) the run goes on with the store kept in memory, and
// says so once.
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

#include "catalogue.h"
#include "files.h"
#include "pack.h"
#include "paths.h"
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int STORE_W = 42, STORE_H = 32;     // the picture as written
constexpr int WORK_W = 43, WORK_H = 32;       // the working copy it is read into
constexpr int MARKER_ROW = 1;
constexpr int FIRST_SLOT = 1, LAST_SLOT = 41;
constexpr int FRESH_BACKGROUND = 0;           // background of a store made afresh

// Anything larger is not a state picture.
constexpr int MAX_W = 640, MAX_H = 480;
constexpr long MAX_FILE_BYTES = 1L << 20;

constexpr int INTERLUDE_PIC = asset::INTERLUDE, INTERLUDE_X = asset::INTERLUDE_X, INTERLUDE_Y = asset::INTERLUDE_Y, INTERLUDE_W = asset::INTERLUDE_W, INTERLUDE_H = asset::INTERLUDE_H;

/* ------------------------------------------------------------------ */
/* Bytes in memory as a PACKFILE, for Allegro's BMP reader and writer  */
/* ------------------------------------------------------------------ */

struct MemFile {
    const unsigned char *data = nullptr;   // reading
    size_t size = 0, pos = 0;
    std::vector<unsigned char> *out = nullptr;   // writing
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

PACKFILE_VTABLE mem_vtable = {mem_fclose, mem_getc, mem_ungetc, mem_fread, mem_putc,
                              mem_fwrite, mem_fseek,  mem_feof,   mem_ferror};

/* ------------------------------------------------------------------ */
/* Reading the store                                                   */
/* ------------------------------------------------------------------ */

uint32_t le16(const unsigned char *p) { return p[0] | (p[1] << 8); }
uint32_t le32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// How reading the store went.
enum class Read { ok, missing, unreadable, damaged };

// The whole of a regular file of at most MAX_FILE_BYTES.  A file that is not
// there is missing; one that cannot be opened or read is unreadable (why says
// why); anything but a regular file, and a file too large, is damaged.
Read read_whole(const std::string &path, std::vector<unsigned char> &bytes, std::string &why)
{
    // Non-blocking, so that a FIFO in the file's place cannot stop the game.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return Read::missing;
        why = std::strerror(errno);
        return Read::unreadable;
    }
    struct stat st;
    Read result = Read::ok;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_FILE_BYTES) result = Read::damaged;
    bytes.clear();
    unsigned char chunk[4096];
    while (result == Read::ok) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::strerror(errno);
            result = Read::unreadable;
        }
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (static_cast<long>(bytes.size()) > MAX_FILE_BYTES) result = Read::damaged;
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
    if (w < 1 || w > MAX_W || h < 1 || h > MAX_H) return false;   // also top-down pictures (h < 0)
    const uint64_t row = (static_cast<uint64_t>(w) + 3) & ~static_cast<uint64_t>(3);
    if (offset < 54 || offset > b.size()) return false;
    return b.size() - offset >= row * static_cast<uint64_t>(h);
}

// The store picture at path with its palette, or nullptr (and how reading
// went) when the file is missing, unreadable or damaged.
BITMAP *read_store(const std::string &path, RGB *palette, Read &how, std::string &why)
{
    std::vector<unsigned char> bytes;
    how = read_whole(path, bytes, why);
    if (how != Read::ok) return nullptr;
    how = Read::damaged;
    if (!looks_like_store(bytes)) return nullptr;
    const int w = static_cast<int>(le32(&bytes[18])), h = static_cast<int>(le32(&bytes[22]));

    packfile_password(nullptr);   // the store is a plain file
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
    if (pic) how = Read::ok;
    return pic;
}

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

std::string directory_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
        at = target[0] == '/' ? target : directory_of(at) + "/" + target;
    }
    return at;
}

// The temporary files are the state file's name, a dot and six letters or
// digits (mkstemp).  One is a leftover of a write that never finished (the
// program was killed or crashed before the rename) when no writer holds it
// locked and it has not changed for a moment.
constexpr char TEMP_SUFFIX[] = ".XXXXXX";
constexpr int TEMP_SUFFIX_LEN = sizeof TEMP_SUFFIX - 1;
constexpr time_t LEFTOVER_AGE_S = 2;

bool temp_name_of(const char *name, const std::string &base)
{
    const size_t len = std::strlen(name);
    if (len != base.size() + TEMP_SUFFIX_LEN || base.compare(0, base.size(), name, base.size()) != 0 ||
        name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < len; i++)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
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
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= LEFTOVER_AGE_S &&
            flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(dir), e->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// While one lives, a write past the file-size limit fails (EFBIG) instead of
// ending the program with SIGXFSZ.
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
    if (ok && st.st_uid == geteuid()) fchmod(fd, mode);   // another player's file keeps its mode
    ok = ok && write_all_at_start(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
         fsync(fd) == 0;
    err = errno;
    close(fd);
    return ok;
}

// Write the picture to path so that the file is always either the old one or
// the new one, whole: a temporary file beside it, synced, renamed over it.
// A link in path's place is followed: the file it names is replaced.  The new
// file is readable and writable by its owner whatever the old one's mode.
// False with the reason when it cannot be done; the old file is then untouched.
bool write_store(const std::string &path, BITMAP *pic, const RGB *palette, std::string &why)
{
    std::vector<unsigned char> bytes;
    packfile_password(nullptr);   // the store is a plain file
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

}  // namespace

// The bytes written to path whole, the way the store is (see write_store).
bool write_bytes(const std::string &path, const std::vector<unsigned char> &bytes, std::string &why)
{
    const std::string target = link_target(path);
    const std::string folder = directory_of(target);
    NoFileSizeSignal no_signal;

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
    std::vector<char> temp(target.begin(), target.end());
    temp.insert(temp.end(), TEMP_SUFFIX, TEMP_SUFFIX + sizeof TEMP_SUFFIX);   // with its terminating zero
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        int err = errno;
        if (old_file && (err == EACCES || err == EPERM) && write_in_place(target, bytes, mode, err)) return true;
        why = std::strerror(err);
        return false;
    }
    const std::string temp_path(temp.data());
    flock(fd, LOCK_EX);   // a write in progress, not a leftover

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

// A small file read whole (at most 1 MB), the way the store is read.
WholeRead read_bytes(const std::string &path, std::vector<unsigned char> &bytes, std::string &why)
{
    static_assert(MAX_SMALL_FILE == MAX_FILE_BYTES, "the limit told is the one read");
    switch (read_whole(path, bytes, why)) {
    case Read::ok: return WholeRead::ok;
    case Read::missing: return WholeRead::missing;
    case Read::unreadable: return WholeRead::unreadable;
    case Read::damaged: break;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? WholeRead::too_large : WholeRead::not_a_file;
}

namespace {

/* ------------------------------------------------------------------ */
/* The store kept in memory when it cannot be written                  */
/* ------------------------------------------------------------------ */

struct Unsaved {
    std::string path;              // the store this stands for
    BITMAP *pic = nullptr;         // what should have been written
    PALETTE palette;
    std::string warned;            // the store already reported as unwritable
};
Unsaved unsaved;

void forget_unsaved()
{
    if (unsaved.pic) destroy_bitmap(unsaved.pic);
    unsaved.pic = nullptr;
    unsaved.path.clear();
}

void keep_unsaved(const std::string &path, BITMAP *pic, const RGB *palette, const std::string &why)
{
    forget_unsaved();
    unsaved.pic = create_bitmap_ex(8, pic->w, pic->h);
    if (unsaved.pic) {
        blit(pic, unsaved.pic, 0, 0, 0, 0, pic->w, pic->h);
        std::memcpy(unsaved.palette, palette, sizeof(PALETTE));
        unsaved.path = path;
    }
    if (unsaved.warned != path) {
        unsaved.warned = path;
        std::fprintf(stderr, "quorv: cannot save the puzzle position in %s (%s); this run goes on with it in memory\n",
                     path.c_str(), why.c_str());
    }
}

// The state as last left by this run when the file could not take it.
BITMAP *unsaved_store(const std::string &path, RGB *palette)
{
    if (!unsaved.pic || unsaved.path != path) return nullptr;
    BITMAP *copy = create_bitmap_ex(8, unsaved.pic->w, unsaved.pic->h);
    if (!copy) return nullptr;
    blit(unsaved.pic, copy, 0, 0, 0, 0, copy->w, copy->h);
    std::memcpy(palette, unsaved.palette, sizeof(PALETTE));
    return copy;
}

/* ------------------------------------------------------------------ */

// A store that could not be read or says nothing usable, told once a run:
// the rotation starts again at the first puzzle.  A missing one is not told
// (the first run of a player who has none yet).
void say_unread(const std::string &path, Read how, const std::string &why)
{
    static std::vector<std::string> told;
    if (how != Read::unreadable && how != Read::damaged) return;
    for (const std::string &t : told)
        if (t == path) return;
    told.push_back(path);
    if (how == Read::unreadable)
        std::fprintf(stderr, "quorv: cannot read the puzzle position in %s (%s); the puzzles start again at the first\n",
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
    if (datafile) std::memcpy(pal, datafile[0].dat, sizeof(PALETTE));
    else get_palette(pal);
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

    packfile_password(nullptr);
    if (soup) destroy_bitmap(soup);
    soup = unsaved_store(name, pal);
    Read how = Read::ok;
    std::string read_from = bufff, why_not;
    if (!soup) soup = read_store(bufff, pal, how, why_not);
    if (!soup && how == Read::missing && !state_seed.empty()) {
        read_from = state_seed;
        soup = read_store(state_seed, pal, how, why_not);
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
        if (fresh) how = Read::damaged;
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
    if (write_store(name, bmp842, pal, why)) forget_unsaved();
    else keep_unsaved(name, bmp842, pal, why);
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
        if (packed) pack_pik();
        else pik();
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
