// SPDX-License-Identifier: MIT
// The digest of the asset file: taken when the file is built and kept in the
// program, so that the file the build made is known again at start without
// decoding it.
#include "digest.h"

#include <cstring>

namespace game {

namespace {

constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;

// One 32-byte block into the four lanes (8-byte words, little-endian).
void mix_block(uint64_t lane[4], const unsigned char *block)
{
    for (int l = 0; l < 4; l++) {
        uint64_t w;
        std::memcpy(&w, block + 8 * l, 8);
        lane[l] = (lane[l] ^ w) * kMul;
        lane[l] ^= lane[l] >> 29;
    }
}

}  // namespace

// Four lanes of multiply-xorshift over the whole 32-byte blocks, then the
// lanes, the tail and the length: fast, and any change of any byte changes it.
void AssetDigest::add(const unsigned char *data, size_t size)
{
    total_ += size;
    if (held_size_ > 0) {
        const size_t take = size < 32 - held_size_ ? size : 32 - held_size_;
        if (take > 0) std::memcpy(held_ + held_size_, data, take);
        held_size_ += take;
        data += take;
        size -= take;
        if (held_size_ < 32) return;
        mix_block(lane_, held_);
        held_size_ = 0;
    }
    for (; size >= 32; data += 32, size -= 32) mix_block(lane_, data);
    if (size > 0) std::memcpy(held_, data, size);
    held_size_ = size;
}

uint64_t AssetDigest::result() const
{
    uint64_t h = total_ * kMul;
    for (int l = 0; l < 4; l++) h = ((h ^ lane_[l]) * kMul) ^ (h >> 31);
    for (size_t n = 0; n < held_size_; n++) h = ((h ^ held_[n]) * kMul) ^ (h >> 31);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

uint64_t asset_digest(const unsigned char *data, size_t size)
{
    AssetDigest digest;
    digest.add(data, size);
    return digest.result();
}

}  // namespace game
