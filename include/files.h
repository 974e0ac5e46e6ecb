// SPDX-License-Identifier: MIT
// quorv: small files of the player's, read and written the way the puzzle
// position "quorvelin.bmp" is: read whole without ever blocking (a FIFO in a
// file's place is refused, not waited on), and replaced whole (a temporary
// file beside it, synced, renamed over it), so that a file is always either
// the old one or the new one.
#ifndef QUORV_FILES_H
#define QUORV_FILES_H

#include <string>
#include <vector>

namespace game {

// The largest file read_bytes reads: 1 MB.
constexpr long MAX_SMALL_FILE = 1L << 20;

enum class WholeRead { ok, missing, unreadable, not_a_file, too_large };

// The whole of the regular file at path, of at most MAX_SMALL_FILE bytes.
// why says why when it is unreadable.
WholeRead read_bytes(const std::string &path, std::vector<unsigned char> &bytes, std::string &why);

// The file at path replaced whole by bytes (a link in its place is followed);
// false with the reason when it cannot be, and the old file is then untouched.
bool write_bytes(const std::string &path, const std::vector<unsigned char> &bytes, std::string &why);

}  // namespace game

#endif
