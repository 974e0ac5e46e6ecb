// SPDX-License-Identifier: MIT
// The asset data file: checking what it holds and loading it (where it is
// found is paths.cpp's).
#include "assets.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "digest.h"

#ifndef QUORV_DAT_PASSWORD
#error "QUORV_DAT_PASSWORD is a build setting"
#endif

namespace game {

const char *asset_password() { return QUORV_DAT_PASSWORD; }

KnownAssets built_assets;

char asset_kind(int n) { return n >= 0 && n < asset::COUNT ? asset::KINDS[n] : 'B'; }

static int kind_type(char kind)
{
    switch (kind) {
    case 'P': return DAT_PALETTE;
    case 'F': return DAT_FONT;
    case 'S': return DAT_SAMPLE;
    default: return DAT_BITMAP;
    }
}

bool assets_look_right(DATAFILE *dat)
{
    if (!dat) return false;
    int count = 0;
    while (dat[count].type != DAT_END && count <= ASSET_COUNT) count++;
    if (count < ASSET_COUNT) return false;
    for (int n = 0; n < ASSET_COUNT; n++) {
        if (dat[n].type != kind_type(asset_kind(n)) || !dat[n].dat) return false;
        if (dat[n].type == DAT_BITMAP && bitmap_color_depth(static_cast<BITMAP *>(dat[n].dat)) != 8) return false;
    }
    return true;
}

namespace {

// Set when a walk of the file met its end before the objects ended.
bool ran_out = false;

// Reads n bytes from a packfile; false when the file ends first.
bool skip_bytes(PACKFILE *f, long n)
{
    char scratch[4096];
    while (n > 0) {
        long part = n < static_cast<long>(sizeof scratch) ? n : static_cast<long>(sizeof scratch);
        if (pack_fread(scratch, part, f) != part) {
            ran_out = true;
            return false;
        }
        n -= part;
    }
    return true;
}

// The content of one object, checked against what its kind may hold.
bool object_sound(PACKFILE *c, int type)
{
    switch (type) {
    case DAT_PALETTE: return skip_bytes(c, 256 * 4);
    case DAT_BITMAP: {
        int bits = static_cast<short>(pack_mgetw(c));
        int w = pack_mgetw(c), h = pack_mgetw(c);
        if (bits != 8 || w < 1 || h < 1 || w > 640 || h > 480) return false;
        return skip_bytes(c, static_cast<long>(w) * h);
    }
    case DAT_SAMPLE: {
        int bits = static_cast<short>(pack_mgetw(c));
        int freq = pack_mgetw(c);
        long len = pack_mgetl(c);
        int bytes = (bits == 8 || bits == -8) ? 1 : (bits == 16 || bits == -16) ? 2 : 0;
        if (bytes == 0 || freq < 1000 || len < 1 || len > 8 * 1024 * 1024) return false;
        return skip_bytes(c, len * bytes * (bits < 0 ? 2 : 1));
    }
    case DAT_FONT: {
        if (pack_mgetw(c) != 0) return false;
        int ranges = pack_mgetw(c);
        if (ranges < 1 || ranges > 64) return false;
        for (int r = 0; r < ranges; r++) {
            int mono = pack_getc(c);
            long first = pack_mgetl(c), last = pack_mgetl(c);
            if ((mono != 0 && mono != 1 && mono != 8) || first < 0 || last < first || last - first > 1024) return false;
            for (long ch = first; ch <= last; ch++) {
                int w = pack_mgetw(c), h = pack_mgetw(c);
                if (w < 0 || h < 0 || w > 64 || h > 64) return false;
                long size = mono == 1 ? ((w + 7) / 8) * h : static_cast<long>(w) * h;
                if (!skip_bytes(c, size)) return false;
            }
        }
        return true;
    }
    default: return false;
    }
}

// The asset file opened without blocking (a FIFO or a device in its place
// would hang an ordinary open) and only when it is a regular file; the
// library then reads this very file through its descriptor's name.
class OpenedFile {
public:
    explicit OpenedFile(const std::string &path)
    {
        fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            trouble_ = errno == ENOENT                     ? AssetTrouble::not_found
                       : errno == EACCES || errno == EPERM ? AssetTrouble::permission_denied
                       : errno == ENXIO || errno == EISDIR ? AssetTrouble::not_regular
                                                           : AssetTrouble::unreadable;
        struct stat st;
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            trouble_ = AssetTrouble::not_regular;
            close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) return;
        size_ = st.st_size;
        name_ = "/proc/self/fd/" + std::to_string(fd_);
        if (access(name_.c_str(), R_OK) != 0) name_ = path;  // no /proc: the path itself
    }
    ~OpenedFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    bool ok() const { return fd_ >= 0; }
    AssetTrouble trouble() const { return trouble_; }  // why it could not be opened
    long long size() const { return size_; }
    const char *name() const { return name_.c_str(); }
    // The first n bytes; false when the file is shorter.
    bool read_start(unsigned char *out, size_t n) const
    {
        size_t done = 0;
        while (done < n) {
            ssize_t got = pread(fd_, out + done, n - done, static_cast<off_t>(done));
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }
    // The digest of the whole file, read piece by piece through one small
    // buffer (no copy of the whole file is made); false when it cannot be
    // read in full.
    bool digest(uint64_t &out) const
    {
        std::vector<unsigned char> piece(256 * 1024);
        AssetDigest sum;
        long long done = 0;
        while (done < size_) {
            const size_t want =
                static_cast<size_t>(std::min<long long>(size_ - done, static_cast<long long>(piece.size())));
            ssize_t got = pread(fd_, piece.data(), want, static_cast<off_t>(done));
            if (got <= 0) return false;
            sum.add(piece.data(), static_cast<size_t>(got));
            done += got;
        }
        out = sum.result();
        return true;
    }

private:
    int fd_ = -1;
    AssetTrouble trouble_ = AssetTrouble::none;
    long long size_ = 0;
    std::string name_;
};

// What the library's packfile code computes from a password to mark a file's
// kind in its first four bytes: new_format for the files made today, the
// other for files of old library versions.
uint32_t packfile_id(uint32_t magic, const char *password, bool new_format)
{
    uint32_t mask = 0;
    if (password[0]) {
        for (int i = 0; password[i]; i++)
            mask ^= static_cast<uint32_t>(static_cast<unsigned char>(password[i])) << ((i & 3) * 8);
        for (int i = 0, pos = 0; i < 4; i++) {
            mask ^= static_cast<uint32_t>(static_cast<unsigned char>(password[pos++])) << (24 - i * 8);
            if (!password[pos]) pos = 0;
        }
        if (new_format) mask ^= 42;
    }
    return magic ^ mask;
}

// The file's first four bytes say it is a packfile of today's format made
// with the game's password.  Anything else is refused before the library
// opens it: a file in the old format (which the game's builder never makes)
// sends the library down a path that loses memory on every open.
bool header_is_current(const OpenedFile &file)
{
    unsigned char raw[4];
    if (!file.read_start(raw, sizeof raw)) return false;
    const char *password = asset_password();
    uint32_t header = 0;
    for (int i = 0, pos = 0; i < 4; i++) {
        unsigned char key = 0;
        if (password[0]) {
            key = static_cast<unsigned char>(password[pos++]);
            if (!password[pos]) pos = 0;
        }
        header = (header << 8) | static_cast<unsigned char>(raw[i] ^ key);
    }
    return header == packfile_id(F_PACK_MAGIC, password, true) || header == packfile_id(F_NOPACK_MAGIC, password, true);
}

// Whether what is read through f is unpacked on the way.
bool is_compressed(const PACKFILE *f) { return f->is_normal_packfile && (f->normal.flags & PACKFILE_FLAG_PACK); }

bool walk_objects(const OpenedFile &file);

// The object-by-object walk of an opened file: none when it is sound, else
// what is wrong with it.
AssetTrouble walk_trouble(const OpenedFile &file)
{
    if (file.size() < 8) return AssetTrouble::too_short;
    if (!header_is_current(file)) return AssetTrouble::wrong_password;
    ran_out = false;
    bool ok = walk_objects(file);
    if (ok) return AssetTrouble::none;
    return ran_out ? AssetTrouble::too_short : AssetTrouble::damaged;
}

// Every object of the file read and checked; false at the first that fails.
bool walk_objects(const OpenedFile &file)
{
    const char *name = file.name();
    // The library's own loader trusts the file; a file cut short or damaged
    // can crash it.  This walk reads every object header and checks every
    // size against what the file really holds before the loader sees it.
    packfile_password(asset_password());
    PACKFILE *f = pack_fopen(name, F_READ_PACKED);
    if (!f) return false;
    // The game's builder never compresses, and a compressed file cannot be
    // trusted to read the same twice: the library's unpacker starts from a
    // window of uninitialised memory, so a stream that refers back into it
    // reads whatever was there.  The walk could pass what the load then
    // fails on, and the library's way out of a failed load frees memory
    // twice.  So a compressed file, or a compressed object, is refused.
    bool ok = !is_compressed(f) && pack_mgetl(f) == DAT_MAGIC;
    long count = ok ? pack_mgetl(f) : 0;
    ok = ok && count >= ASSET_COUNT && count < 100000;
    for (long n = 0; ok && n < count; n++) {
        long type = pack_mgetl(f);
        while (ok && type == DAT_PROPERTY) {
            pack_mgetl(f);  // the property's own type
            long size = pack_mgetl(f);
            ok = size >= 0 && size < 65536 && skip_bytes(f, size) && !pack_feof(f);
            type = pack_mgetl(f);
        }
        if (!ok || pack_feof(f)) {
            if (pack_feof(f)) ran_out = true;
            ok = false;
            break;
        }
        PACKFILE *c = pack_fopen_chunk(f, FALSE);
        if (!c) {
            ok = false;
            break;
        }
        ok = !is_compressed(c) && object_sound(c, static_cast<int>(type)) && !pack_ferror(c);
        if (!ok && pack_feof(c)) ran_out = true;
        f = pack_fclose_chunk(c);
        if (!f) return false;
    }
    pack_fclose(f);
    return ok;
}

// True when the file is, byte for byte, the one the build made.
bool is_built_file(const OpenedFile &file)
{
    if (built_assets.size <= 0 || file.size() != built_assets.size) return false;
    uint64_t digest = 0;
    return file.digest(digest) && digest == built_assets.digest;
}

// A sample object read as the library reads it, but its data in one read
// instead of one call per 16-bit value (three quarters of the load's time
// went there).  The library's own clean-up frees it: malloc'd like its own.
void *load_sample_at_once(PACKFILE *f, long)
{
    const short bits = static_cast<short>(pack_mgetw(f));
    SAMPLE *s = static_cast<SAMPLE *>(std::calloc(1, sizeof(SAMPLE)));
    if (!s) return nullptr;
    s->stereo = bits < 0;
    s->bits = bits < 0 ? -bits : bits;
    s->freq = pack_mgetw(f);
    s->len = static_cast<unsigned long>(pack_mgetl(f));
    s->priority = 128;
    s->loop_start = 0;
    s->loop_end = s->len;
    s->param = 0;
    const size_t values = static_cast<size_t>(s->len) * (s->stereo ? 2 : 1);
    const size_t bytes = values * (s->bits == 8 ? 1 : 2);
    // The walk above has read these values from this very chunk, so they are
    // there; what the chunk's header says of its size is not what bounds them
    // (a compressed chunk that says less than it holds reads on), and it is
    // not looked at, as the library's own loader does not.  A sample is
    // refused (nullptr) only when its bits are neither 8 nor 16, which the walk
    // has turned away already, or when there is no memory for its data: the
    // library's way out of a datafile with an object that failed to load frees
    // memory twice, so nothing else is refused here.
    if (s->bits != 8 && s->bits != 16) {
        std::free(s);
        return nullptr;
    }
    s->data = std::malloc(bytes ? bytes : 1);
    bool ok =
        s->data && pack_fread(s->data, static_cast<long>(bytes), f) == static_cast<long>(bytes) && !pack_ferror(f);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    if (ok && s->bits != 8) {
        // 16-bit values are stored low byte first.
        auto *raw = static_cast<unsigned char *>(s->data);
        auto *out = static_cast<unsigned short *>(s->data);
        for (size_t i = 0; i < values; i++) out[i] = static_cast<unsigned short>(raw[2 * i] | (raw[2 * i + 1] << 8));
    }
#endif
    if (!ok) {
        std::free(s->data);
        std::free(s);
        return nullptr;
    }
    return s;
}

}  // namespace

const char *asset_trouble_words(AssetTrouble t)
{
    switch (t) {
    case AssetTrouble::none: return "no trouble";
    case AssetTrouble::not_found: return "not found";
    case AssetTrouble::not_regular: return "not a regular file";
    case AssetTrouble::permission_denied: return "permission denied";
    case AssetTrouble::unreadable: return "cannot be read";
    case AssetTrouble::too_short: return "too short: it ends before its last object";
    case AssetTrouble::wrong_password: return "made with another password, or not an asset file";
    case AssetTrouble::damaged: return "damaged";
    }
    return "damaged";
}

bool asset_file_sound(const std::string &path)
{
    OpenedFile file(path);
    return file.ok() && walk_trouble(file) == AssetTrouble::none;
}

DATAFILE *load_assets(const std::string &path, AssetTrouble *trouble)
{
    AssetTrouble ignored;
    AssetTrouble &why = trouble ? *trouble : ignored;
    why = AssetTrouble::none;
    OpenedFile file(path);
    if (!file.ok()) {
        why = file.trouble();
        return nullptr;
    }
    if (!is_built_file(file) && (why = walk_trouble(file)) != AssetTrouble::none) return nullptr;
    register_datafile_object(DAT_SAMPLE, load_sample_at_once, nullptr);  // the library's clean-up stays
    packfile_password(asset_password());
    DATAFILE *dat = load_datafile(file.name());
    if (dat && !assets_look_right(dat)) {
        unload_datafile(dat);
        dat = nullptr;
    }
    if (!dat) why = AssetTrouble::damaged;
    return dat;
}

}  // namespace game
