// SPDX-License-Identifier: MIT
// quorv: the digest of the asset file.
#ifndef QUORV_DIGEST_H
#define QUORV_DIGEST_H

#include <cstddef>
#include <cstdint>

namespace game {

// The digest taken piece by piece, as a file is read: the pieces may be of
// any sizes, and the result is the digest of all of them end to end.
class AssetDigest {
public:
    void add(const unsigned char *data, size_t size);
    uint64_t result() const;

private:
    uint64_t lane_[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
    unsigned char held_[32];  // the start of a block not yet whole
    size_t held_size_ = 0;
    uint64_t total_ = 0;
};

uint64_t asset_digest(const unsigned char *data, size_t size);

}  // namespace game

#endif
