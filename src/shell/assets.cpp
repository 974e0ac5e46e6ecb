// The asset data file: where it is, loading it, and checking what it holds.
#include "assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "digest.h"
#include "quorv.h"

#ifndef QUORV_DAT_PASSWORD
#error "QUORV_DAT_PASSWORD is a build setting"
#endif

namespace game {

const char *asset_password() { return QUORV_DAT_PASSWORD; }

KnownAssets built_assets;

char asset_kind(int n)
{
    if (n == 0) return 'P';
    if (n == 51 || n == 52) return 'F';
    if ((n >= 71 && n <= 87) || (n >= 154 && n <= 157) || n == 173 || n == 177 || n == 179 ||
        n == 180 || n == 219)
        return 'S';
    return 'B';
}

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
        if (dat[n].type == DAT_BITMAP && bitmap_color_depth(static_cast<BITMAP *>(dat[n].dat)) != 8)
            return false;
    }
    return true;
}

namespace {

// Reads n bytes from a packfile; false when the file ends first.
bool skip_bytes(PACKFILE *f, long n)
{
    char scratch[4096];
    while (n > 0) {
        long part = n < static_cast<long>(sizeof scratch) ? n : static_cast<long>(sizeof scratch);
        if (pack_fread(scratch, part, f) != part) return false;
        n -= part;
    }
    return true;
}

// The content of one object, checked against what its kind may hold.
bool object_sound(PACKFILE *c, int type)
{
    switch (type) {
    case DAT_PALETTE:
        return skip_bytes(c, 256 * 4);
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
            if ((mono != 0 && mono != 1 && mono != 8) || first < 0 || last < first || last - first > 1024)
                return false;
            for (long ch = first; ch <= last; ch++) {
                int w = pack_mgetw(c), h = pack_mgetw(c);
                if (w < 0 || h < 0 || w > 64 || h > 64) return false;
                long size = mono == 1 ? ((w + 7) / 8) * h : static_cast<long>(w) * h;
                if (!skip_bytes(c, size)) return false;
            }
        }
        return true;
    }
    default:
        return false;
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
        struct stat st;
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) return;
        size_ = st.st_size;
        name_ = "/proc/self/fd/" + std::to_string(fd_);
        if (access(name_.c_str(), R_OK) != 0) name_ = path;   // no /proc: the path itself
    }
    ~OpenedFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    bool ok() const { return fd_ >= 0; }
    long long size() const { return size_; }
    const char *name() const { return name_.c_str(); }
    // The whole file; false when it cannot be read in full.
    bool read_all(std::vector<unsigned char> &out) const
    {
        out.resize(static_cast<size_t>(size_));
        size_t done = 0;
        while (done < out.size()) {
            ssize_t got = pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_ = -1;
    long long size_ = 0;
    std::string name_;
};

// The object-by-object walk of an opened file.
bool walk_is_sound(const char *name)
{
    // The library's own loader trusts the file; a file cut short or damaged
    // can crash it.  This walk reads every object header and checks every
    // size against what the file really holds before the loader sees it.
    packfile_password(asset_password());
    PACKFILE *f = pack_fopen(name, F_READ_PACKED);
    if (!f) return false;
    bool ok = pack_mgetl(f) == DAT_MAGIC;
    long count = ok ? pack_mgetl(f) : 0;
    ok = ok && count >= ASSET_COUNT && count < 100000;
    for (long n = 0; ok && n < count; n++) {
        long type = pack_mgetl(f);
        while (ok && type == DAT_PROPERTY) {
            pack_mgetl(f);   // the property's own type
            long size = pack_mgetl(f);
            ok = size >= 0 && size < 65536 && skip_bytes(f, size) && !pack_feof(f);
            type = pack_mgetl(f);
        }
        if (!ok || pack_feof(f)) {
            ok = false;
            break;
        }
        PACKFILE *c = pack_fopen_chunk(f, FALSE);
        if (!c) {
            ok = false;
            break;
        }
        ok = object_sound(c, static_cast<int>(type)) && !pack_ferror(c);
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
    std::vector<unsigned char> data;
    return file.read_all(data) && asset_digest(data.data(), data.size()) == built_assets.digest;
}

}  // namespace

bool asset_file_sound(const std::string &path)
{
    OpenedFile file(path);
    return file.ok() && walk_is_sound(file.name());
}

DATAFILE *load_assets(const std::string &path)
{
    OpenedFile file(path);
    if (!file.ok()) return nullptr;
    if (!is_built_file(file) && !walk_is_sound(file.name())) return nullptr;
    packfile_password(asset_password());
    DATAFILE *dat = load_datafile(file.name());
    if (dat && !assets_look_right(dat)) {
        unload_datafile(dat);
        dat = nullptr;
    }
    return dat;
}

}  // namespace game
