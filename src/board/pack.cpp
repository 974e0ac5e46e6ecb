// SPDX-License-Identifier: MIT
// Puzzle packs: reading and checking a pack, laying its puzzles out on the
// board, the pack in play and where it stands (see pack.h).
#include "pack.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "digest.h"
#include "file_store.h"
#include "paths.h"
#include "quorv.h"

namespace game {

namespace {

/* ------------------------------------------------------------------ */
/* Laying a line out                                                   */
/* ------------------------------------------------------------------ */

// A word or a row as a message shows it: cut short when it is very long.
std::string shown(const std::string &text)
{
    constexpr size_t MOST = 24;
    // A word of 30 letters becomes its first 21 and "...", 24 characters in all.
    return text.size() <= MOST ? text : text.substr(0, MOST - 3) + "...";
}

// The length of the UTF-8 sequence starting at s[i] and its code point; 0
// when the bytes there are not UTF-8.
size_t utf8_at(const std::string &s, size_t i, uint32_t &code)
{
    // The caller keeps i below s.size(). code may already be changed when 0 comes back, so it
    // counts only with a length above 0.
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t least;
    if (b < 0x80) {
        code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2, code = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, code = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, code = b & 0x07, least = 0x10000;
    } else {
        // A continuation byte with no lead, 0xC0 and 0xC1, which could only start overlong forms,
        // and 0xF5 upwards, which would pass U+10FFFF.
        return 0;
    }
    // A sequence cut off by the end of the line; without this test the loop below would read past
    // the text.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; k++) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Six bits come from each following byte: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
        // U+00E9.
        code = (code << 6) | (c & 0x3F);
    }
    // Refuses a code point written in more bytes than it needs (E0 80 80 gives 0, below 0x800),
    // one past the Unicode range, and the UTF-16 surrogates.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

// The words of one row's text, upper case; false with the reason at the
// first character that is not a letter, a space or '|'.
bool words_of(const std::string &line, std::vector<std::vector<std::string>> &rows, std::string &why)
{
    // There is one row from the start, so rows.back() is valid and a text without '|' gives
    // exactly one row.
    rows.assign(1, {});
    std::string word;
    size_t column = 0;
    auto end_word = [&] {
        // Runs of spaces, and spaces at either end or beside a '|', add no empty words.
        if (!word.empty()) rows.back().push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < line.size();) {
        // Counts characters, not bytes, so the column in a message matches what an editor shows
        // after a multi-byte character.
        column++;
        uint32_t code;
        const size_t len = utf8_at(line, i, code);
        char text[96];
        if (len == 0) {
            std::snprintf(text, sizeof text, "column %zu: not UTF-8 text (a byte 0x%02X)", column,
                          static_cast<unsigned char>(line[i]));
            why = text;
            return false;
        }
        if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
            word += static_cast<char>(code >= 'a' ? code - 'a' + 'A' : code);
        } else if (code == ' ') {
            end_word();
        } else if (code == '|') {
            end_word();
            // Nothing is checked here: "A||B" gives three rows with the middle one empty, which
            // lay_out refuses.
            rows.emplace_back();
        } else {
            const std::string at = "column " + std::to_string(column) + ": ";
            if (code == '\t') {
                why = at + "a tab; only letters A to Z, spaces and | may stand in a puzzle";
            } else if (code < 0x20 || code == 0x7F) {
                std::snprintf(text, sizeof text, "a control character (0x%02X)", static_cast<unsigned>(code));
                why = at + text + "; only letters A to Z, spaces and | may stand in a puzzle";
            } else {
                std::snprintf(text, sizeof text, " (U+%04" PRIX32 ")", code);
                // A character outside ASCII is shown with its code point as well, since it may
                // look just like a plain letter.
                why = at + "'" + line.substr(i, len) + "'" + (code < 0x80 ? "" : text) +
                      " is not a letter A to Z, a space or |";
            }
            return false;
        }
        i += len;
    }
    // The last word has no space or '|' after it to close it.
    end_word();
    return true;
}

// One space between words, however many the pack's line had; no words give an empty string, which
// lay_out takes as an empty row.
std::string joined(const std::vector<std::string> &words)
{
    std::string row;
    for (const std::string &w : words) row += (row.empty() ? "" : " ") + w;
    return row;
}

// A number and its noun, "1 letter", "3 letters".
std::string count(size_t n, const char *noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

}  // namespace

// Splits the line into words, settles the rows, then centres them on a blank board. cells and
// letters are written only after the last check, so on false they keep their old values and why
// holds the reason.
bool lay_out(const std::string &line, std::string &cells, int &letters, std::string &why)
{
    std::vector<std::vector<std::string>> given;
    if (!words_of(line, given, why)) return false;
    // A single '|' anywhere means that the line sets its own rows and nothing is wrapped. A '|' at
    // the end counts too: it opens an empty last row, which is refused.
    const bool own_rows = given.size() > 1;

    size_t total = 0;
    for (const auto &row : given)
        for (const std::string &w : row) total += w.size();
    if (total < 2) {
        why = count(total, "letter") + "; a puzzle needs at least 2";
        return false;
    }
    // Must come before the wrapping below, which would put an overlong word on a row of its own;
    // the centring would then subtract a larger unsigned size from 11 and wrap round.
    for (const auto &row : given)
        for (const std::string &w : row)
            if (w.size() > PACK_COLUMNS) {
                why = "the word " + shown(w) + " has " + count(w.size(), "letter") + "; a row holds 11";
                return false;
            }

    std::vector<std::string> rows;
    if (own_rows) {
        if (given.size() > PACK_ROWS) {
            why = count(given.size(), "row") + "; the board has 3";
            return false;
        }
        for (size_t row_no = 0; row_no < given.size(); row_no++) {
            const std::string row = joined(given[row_no]);
            if (row.empty()) {
                why = "row " + std::to_string(row_no + 1) + " is empty";
                return false;
            }
            if (row.size() > PACK_COLUMNS) {
                why = "row " + std::to_string(row_no + 1) + " (" + shown(row) + ") is " + count(row.size(), "cell") +
                      " long; a row holds 11";
                return false;
            }
            rows.push_back(row);
        }
    } else {
        // As many words on a row as fit: the fewest rows there can be.
        for (const std::string &w : given[0]) {
            // The 1 is the space between words. In "TO BE OR NOT TO BE" the row "TO BE OR" has 8
            // cells, and 8 + 1 + 3 is 12, so NOT starts the second row.
            if (!rows.empty() && rows.back().size() + 1 + w.size() <= PACK_COLUMNS)
                rows.back() += " " + w;
            else
                rows.push_back(w);
        }
        if (rows.size() > PACK_ROWS) {
            why = "needs " + count(rows.size(), "row") + " of 11 cells; the board has 3";
            return false;
        }
    }

    // The rows lie end to end in one string, so a cell's index is its row times 11 plus its
    // column; cells without a letter stay spaces.
    cells.assign(PACK_CELLS, ' ');
    // Two rows take the top and middle rows, three fill the board.
    const size_t first = rows.size() == 1 ? 1 : 0;  // one row on the middle row
    for (size_t row_no = 0; row_no < rows.size(); row_no++) {
        // An odd spare cell goes to the right: "TO BE OR" leaves 3 cells, 1 before it and 2 after.
        const size_t left = (PACK_COLUMNS - rows[row_no].size()) / 2;
        // Replaces as many cells as it puts in, so the string keeps its length and later rows
        // their places.
        cells.replace((first + row_no) * PACK_COLUMNS + left, rows[row_no].size(), rows[row_no]);
    }
    letters = static_cast<int>(total);
    return true;
}

// Shows the spaces as dots, so that the place of each word can be seen; cells must be a full board
// as lay_out makes it.
std::string board_rows(const std::string &cells)
{
    std::string out;
    for (int row_no = 0; row_no < PACK_ROWS; row_no++) {
        std::string row = cells.substr(static_cast<size_t>(row_no) * PACK_COLUMNS, PACK_COLUMNS);
        for (char &ch : row)
            if (ch == ' ') ch = '.';
        out += "  [" + row + "]\n";
    }
    return out;
}

/* ------------------------------------------------------------------ */
/* Reading a pack                                                      */
/* ------------------------------------------------------------------ */

Pack read_pack(const std::string &file, const unsigned char *data, size_t size)
{
    Pack pack;
    pack.file = file;
    // Taken over the whole file, comments included. The rotation file is named by this key, so an
    // edited pack starts a rotation of its own, while a renamed or moved one keeps its place.
    pack.key = asset_digest(data, size);
    if (size > static_cast<size_t>(MAX_SMALL_FILE)) {
        pack.errors.push_back(file + ": too large for a puzzle pack (over 1 MB)");
        return pack;
    }
    // Text has no control characters but tabs and line ends.
    int line = 1;
    // Done for the whole file before any line is parsed, so a binary file gives one error and not
    // one for each line. Bytes from 0x80 up pass here and are judged as UTF-8 by words_of.
    for (size_t at_byte = 0; at_byte < size; at_byte++) {
        const unsigned char b = data[at_byte];
        if (b == '\n') line++;
        if ((b < 0x20 && b != '\n' && b != '\r' && b != '\t') || b == 0x7F) {
            char text[64];
            std::snprintf(text, sizeof text, ": not a text file (a byte 0x%02X on line %d)", b, line);
            pack.errors.push_back(file + text);
            return pack;
        }
    }

    size_t at = 0;
    // Left in, the mark would be refused as a character of the first line, and would hide a '#'
    // there.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) at = 3;  // a byte order mark
    line = 0;
    size_t puzzles = 0;
    while (at < size) {
        const unsigned char *end = static_cast<const unsigned char *>(std::memchr(data + at, '\n', size - at));
        // The last line may lack its line end; at then becomes size + 1, which ends the loop as
        // well.
        const size_t stop = end ? static_cast<size_t>(end - data) : size;
        std::string text(reinterpret_cast<const char *>(data) + at, stop - at);
        at = stop + 1;
        line++;
        // Takes the '\r' of a CRLF line end; one elsewhere in a puzzle is refused as a control
        // character.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t lead = text.find_first_not_of(" \t");
        if (lead == std::string::npos || text[lead] == '#') continue;  // blank, or a comment
        // Refused lines count as well, which also bounds the list of errors. This error replaces
        // those gathered so far.
        if (++puzzles > MAX_PACK_PUZZLES) {
            pack.puzzles.clear();
            pack.errors.assign(1, file + ": more than 10000 puzzles; a pack holds at most 10000");
            return pack;
        }
        PackPuzzle puzzle{line, "", 0};
        std::string why;
        // A refused line does not stop the reading, so one run tells the errors of all lines.
        if (lay_out(text, puzzle.cells, puzzle.letters, why))
            pack.puzzles.push_back(std::move(puzzle));
        else
            pack.errors.push_back(file + ":" + std::to_string(line) + ": " + why);
    }
    // Tests the lines counted, not the puzzles accepted: a pack whose lines were all refused has
    // its errors already.
    if (puzzles == 0) pack.errors.push_back(file + ": no puzzles (every line is blank or a comment)");
    return pack;
}

// A file that cannot be read gives a pack without puzzles and with one error, so callers handle it
// like a pack with bad lines.
Pack load_pack(const std::string &path)
{
    std::vector<unsigned char> bytes;
    std::string why;
    const WholeRead how = read_bytes(path, bytes, why);
    if (how == WholeRead::ok) return read_pack(path, bytes.data(), bytes.size());
    Pack pack;
    pack.file = path;
    switch (how) {
    case WholeRead::missing: why = "no such file"; break;
    case WholeRead::unreadable: why = "cannot be read (" + why + ")"; break;
    case WholeRead::not_a_file: why = "not a regular file (a folder, a FIFO or a device)"; break;
    case WholeRead::too_large: why = "too large for a puzzle pack (over 1 MB)"; break;
    case WholeRead::ok: break;
    }
    pack.errors.push_back(path + ": " + why);
    return pack;
}

// The path as given comes first, then the shipped folder, with and without ".txt". A name with a
// slash is not looked for there. An empty result means that nothing was found.
std::string find_pack(const std::string &arg, const std::string &shipped)
{
    if (arg.empty()) return "";
    struct stat st;
    // lstat also finds a link whose target is gone; its path is returned so that load_pack reports
    // that very file.
    if (stat(arg.c_str(), &st) == 0 || lstat(arg.c_str(), &st) == 0) return arg;
    if (arg.find('/') != std::string::npos || shipped.empty()) return "";
    for (const std::string &file_name : {arg, arg + ".txt"}) {
        const std::string path = shipped + "/" + file_name;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return "";
}

/* ------------------------------------------------------------------ */
/* The pack in play and its rotation                                   */
/* ------------------------------------------------------------------ */

namespace {

Pack in_play;
bool playing = false;

// Where the rotation stands when its file cannot be written: this run goes
// on with it in memory, and says so once.
struct Unsaved {
    // The pack that next and told belong to; play_pack clears both when another key comes into
    // play.
    uint64_t key = 0;
    int next = 0;  // 0: nothing kept
    bool told = false;
} unsaved;

}  // namespace

// Keeps a copy, so the caller's pack may go. Choosing the same pack again keeps a position held in
// memory, as the key is unchanged.
void play_pack(const Pack &pack)
{
    in_play = pack;
    playing = !in_play.puzzles.empty();
    if (unsaved.key != in_play.key) unsaved = Unsaved{in_play.key, 0, false};
}

void forget_pack()
{
    in_play = Pack{};
    playing = false;
    unsaved = Unsaved{};
}

bool pack_in_play() { return playing; }
int pack_size() { return playing ? static_cast<int>(in_play.puzzles.size()) : 0; }
// Slots count from 1. A slot outside 1 to pack_size() makes at() throw, slot 0 too, as it wraps to
// a huge index; num2 checks n first.
const PackPuzzle &pack_puzzle(int slot) { return in_play.puzzles.at(static_cast<size_t>(slot - 1)); }

// The key as 16 hex digits makes the name, so each pack has its own file. Empty when there is no
// state folder.
std::string pack_rotation_file(uint64_t key, bool make)
{
    const std::string folder = user_state_folder(make);
    if (folder.empty()) return "";
    char file_name[48];
    std::snprintf(file_name, sizeof file_name, "/pack-%016" PRIx64 ".txt", key);
    return folder + file_name;
}

// Gives a slot from 1 to size + 1, where size + 1 is the interlude. Whatever cannot be used gives
// 1; damaged is set unless the file is missing or unreadable.
int read_pack_rotation(const std::string &path, int size, bool &damaged)
{
    damaged = false;
    std::vector<unsigned char> bytes;
    std::string why;
    const WholeRead how = path.empty() ? WholeRead::missing : read_bytes(path, bytes, why);
    // (one that cannot be read is told when it cannot be written either)
    if (how == WholeRead::missing || how == WholeRead::unreadable) return 1;
    // One number, the slot that comes next, and a line end.
    long slot = 0;
    size_t digits = 0;
    while (how == WholeRead::ok && digits < bytes.size() && digits < 12 && std::isdigit(bytes[digits]))
        slot = slot * 10 + (bytes[digits++] - '0');
    // "7" and "7" with a line end pass; a leading space, a "\r\n" or a second line does not.
    // Twelve digits are refused, as the loop stops there and more may follow.
    const bool whole = how == WholeRead::ok && digits > 0 && digits < 12 &&
                       (digits == bytes.size() || (digits + 1 == bytes.size() && bytes[digits] == '\n'));
    // A path that is too large or not a regular file ends here too, as no digits were read from
    // it.
    if (!whole || slot < 1 || slot > size + 1) {
        damaged = true;
        return 1;
    }
    return static_cast<int>(slot);
}

// Sets n to the slot due now and saves the one after it at once, so a puzzle that was started is
// not offered again on the next run. With no pack in play n is left alone.
int pack_pik()
{
    const int size = pack_size();
    if (size == 0) return 0;
    std::string path = pack_rotation_file(in_play.key, true);
    if (path.empty()) path = pack_rotation_file(in_play.key, false);  // a folder that cannot be made: told below
    // A slot kept in memory goes before the file, which could not be written and so still holds an
    // older one.
    int slot = unsaved.next;
    if (slot == 0) {
        bool damaged = false;
        slot = read_pack_rotation(path, size, damaged);
        static std::string told;
        if (damaged && told != path) {
            told = path;
            std::fprintf(
                stderr,
                "quorv: where the puzzle pack stands, in %s, is damaged; its puzzles start again at the first\n",
                path.c_str());
        }
    }
    n = slot;
    // With 3 puzzles, slot 3 is followed by 4, the interlude, and 4 by 1.
    const int next = slot == size + 1 ? 1 : slot + 1;
    const std::string text = std::to_string(next) + "\n";
    // This reason stands when path is empty, since write_bytes is then not called.
    std::string why = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
    if (!path.empty() && write_bytes(path, std::vector<unsigned char>(text.begin(), text.end()), why)) {
        // The file is up to date again, so the next call reads it. The write is tried on each
        // call, even after earlier ones failed.
        unsaved.next = 0;
        return 0;
    }
    unsaved.next = next;
    if (!unsaved.told) {
        unsaved.told = true;
        std::fprintf(stderr,
                     "quorv: cannot save where the puzzle pack stands%s%s (%s); this run goes on with it in memory\n",
                     path.empty() ? "" : " in ", path.c_str(), why.c_str());
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* The command line                                                    */
/* ------------------------------------------------------------------ */

namespace {

// The puzzles folder beside the asset file: "data/quorv.dat" gives "data/puzzles", and a bare file
// name gives "./puzzles".
std::string shipped_packs(const char *argv0)
{
    const std::string assets = find_places(argv0).assets;
    const size_t slash = assets.rfind('/');
    return (slash == std::string::npos ? std::string(".") : assets.substr(0, slash)) + "/puzzles";
}

// The pack an argument names, read; an error of its own when it names none.
Pack named_pack(const std::string &arg, const char *argv0)
{
    const std::string shipped = shipped_packs(argv0);
    const std::string path = find_pack(arg, shipped);
    if (!path.empty()) return load_pack(path);
    Pack none;
    none.file = arg;
    // The shipped folder is named only if find_pack could have looked there, that is, for an
    // argument without a slash.
    none.errors.push_back(arg + ": no such file" +
                          (arg.find('/') == std::string::npos ? ", and no pack of that name in " + shipped : ""));
    return none;
}

void tell_errors(const Pack &pack)
{
    for (const std::string &e : pack.errors) std::fprintf(stderr, "%s\n", e.c_str());
}

}  // namespace

// Prints each puzzle as the board will show it and the slot that comes next, without putting the
// pack in play or moving its rotation on. Returns 0, or 1 for a refused pack or failed output.
int check_pack_command(const std::string &arg, const char *argv0)
{
    const Pack pack = named_pack(arg, argv0);
    if (!pack.ok()) {
        tell_errors(pack);
        std::fprintf(stderr, "quorv: the puzzle pack %s is refused (%s)\n", pack.file.c_str(),
                     count(pack.errors.size(), "error").c_str());
        return 1;
    }
    int number = 0;
    for (const PackPuzzle &puzzle : pack.puzzles) {
        std::printf("%s:%d: puzzle %d, %s\n%s", pack.file.c_str(), puzzle.line, ++number,
                    count(puzzle.letters, "letter").c_str(), board_rows(puzzle.cells).c_str());
    }
    const std::string keeper = pack_rotation_file(pack.key, false);
    // Not told here: a damaged file shows puzzle 1 as next, which is where pack_pik would start.
    bool damaged = false;
    const int next = read_pack_rotation(keeper, static_cast<int>(pack.puzzles.size()), damaged);
    std::printf("%s: %s, every one fits the board; ", pack.file.c_str(), count(pack.puzzles.size(), "puzzle").c_str());
    if (next > static_cast<int>(pack.puzzles.size()))
        std::printf("the interlude comes next");
    else
        std::printf("puzzle %d comes next", next);
    std::printf(" (kept in %s)\n", keeper.empty() ? "memory only: there is no state folder" : keeper.c_str());
    // Output is buffered, so a full disk may show only at the flush; the status then tells a
    // script that the listing is incomplete.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Returns -1 once the pack is in play, or 1 when it is refused and the game is not to start. from
// says where the pack was named, for the message, and may be null.
int choose_pack(const std::string &arg, const char *argv0, const char *from)
{
    const Pack pack = named_pack(arg, argv0);
    if (!pack.ok()) {
        tell_errors(pack);
        std::fprintf(stderr, "quorv: the puzzle pack %s%s%s is refused (%s); the game does not start\n",
                     pack.file.c_str(), from ? " named in " : "", from ? from : "",
                     count(pack.errors.size(), "error").c_str());
        return 1;
    }
    play_pack(pack);
    return -1;
}

}  // namespace game
