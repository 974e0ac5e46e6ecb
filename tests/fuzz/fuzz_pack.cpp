// SPDX-License-Identifier: MIT
// Fuzz target: any bytes as a puzzle pack.
//
// Each input is read as a pack from memory and from a file of its own.  The
// reader must not crash or hang; both readings must agree; a pack it takes
// holds only boards a player can play (33 cells of A to Z and blanks, at
// least 2 letters, each row a run of whole words, centred), and every one of
// them, written back as a line with its rows split by |, is read again as
// the same board.  Every error names the file, and a line error a line that
// the input has.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "pack.h"

namespace {

std::string sandbox, pack_path;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_pack: %s\n", what);
    std::abort();
}

void clean_up()
{
    unlink(pack_path.c_str());
    rmdir(sandbox.c_str());
}

void start()
{
    if (!sandbox.empty()) return;
    const char *base = std::getenv("QUORV_FUZZ_DIR");
    if (!base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/quorv-fuzz-pack-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot make a directory to play in");
    sandbox = pattern;
    pack_path = sandbox + "/pack.txt";
    std::atexit(clean_up);
}

// The board's rows, each as it stands: its words and the blanks around them.
void check_board(const game::PackPuzzle &p)
{
    if (p.cells.size() != 33) fail("a board not of 33 cells");
    int letters = 0, rows_used = 0, first_used = -1;
    std::string line;
    for (int r = 0; r < 3; r++) {
        const std::string row = p.cells.substr(r * 11, 11);
        for (char ch : row) {
            if (ch != ' ' && (ch < 'A' || ch > 'Z')) fail("a cell that is neither a letter nor blank");
            if (ch != ' ') letters++;
        }
        const size_t from = row.find_first_not_of(' ');
        if (from == std::string::npos) continue;
        const size_t to = row.find_last_not_of(' ') + 1;
        if (row.substr(from, to - from).find("  ") != std::string::npos) fail("two blanks between words");
        if (from != (11 - (to - from)) / 2) fail("a row not centred");
        if (first_used < 0) first_used = r;
        rows_used++;
        line += (line.empty() ? "" : "|") + row.substr(from, to - from);
    }
    if (letters != p.letters) fail("the letter count is not the board's");
    if (letters < 2) fail("a puzzle of fewer than 2 letters");
    if (rows_used == 1 && first_used != 1) fail("a one-row puzzle off the middle row");
    if (rows_used > 1 && first_used != 0) fail("a puzzle of several rows that does not start at the top");
    for (int r = first_used; r < first_used + rows_used; r++)
        if (p.cells.substr(r * 11, 11).find_first_not_of(' ') == std::string::npos) fail("an empty row between rows");
    // written back with its rows, it stands the same
    std::string again, why;
    int again_letters = 0;
    if (!game::lay_out(line, again, again_letters, why)) fail("a board written back is refused");
    if (again != p.cells || again_letters != p.letters) fail("a board written back stands otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    start();
    const game::Pack pack = game::read_pack(pack_path, data, size);

    FILE *f = std::fopen(pack_path.c_str(), "wb");
    if (!f) fail("cannot write the input");
    if (size && std::fwrite(data, 1, size, f) != size) fail("cannot write the input");
    std::fclose(f);
    const game::Pack loaded = game::load_pack(pack_path);
    if (loaded.errors != pack.errors || loaded.puzzles.size() != pack.puzzles.size() || loaded.key != pack.key)
        fail("the file reads otherwise than its bytes");

    const long lines = 1 + std::count(data, data + size, '\n');
    for (const std::string &e : pack.errors) {
        if (e.compare(0, pack_path.size() + 1, pack_path + ":") != 0) fail("an error that does not name the file");
        const char *at = e.c_str() + pack_path.size() + 1;
        if (*at >= '0' && *at <= '9') {
            const long line = std::strtol(at, nullptr, 10);
            if (line < 1 || line > lines) fail("an error on a line the input does not have");
        }
    }
    if (pack.puzzles.size() > static_cast<size_t>(game::MAX_PACK_PUZZLES)) fail("more puzzles than a pack holds");
    int last_line = 0;
    for (size_t i = 0; i < pack.puzzles.size(); i++) {
        const game::PackPuzzle &p = pack.puzzles[i];
        if (p.line <= last_line || p.line > lines) fail("puzzles out of the order of their lines");
        last_line = p.line;
        if (p.cells != loaded.puzzles[i].cells) fail("the file reads otherwise than its bytes");
        check_board(p);
    }
    return 0;
}
