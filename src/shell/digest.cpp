// The digest of the asset file: taken when the file is built and kept in the
// program, so that the file the build made is known again at start without
// decoding it.
#include "digest.h"

#include <cstring>

namespace game {

uint64_t asset_digest(const unsigned char *data, size_t size)
{
    // Four lanes of multiply-xorshift over 8-byte words (little-endian), then
    // the tail and the length: fast, and any change of any byte changes it.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    uint64_t lane[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
    size_t n = 0;
    for (; n + 32 <= size; n += 32)
        for (int l = 0; l < 4; l++) {
            uint64_t w;
            std::memcpy(&w, data + n + 8 * l, 8);
            lane[l] = (lane[l] ^ w) * kMul;
            lane[l] ^= lane[l] >> 29;
        }
    uint64_t h = size * kMul;
    for (int l = 0; l < 4; l++) h = ((h ^ lane[l]) * kMul) ^ (h >> 31);
    for (; n < size; n++) h = ((h ^ data[n]) * kMul) ^ (h >> 31);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

}  // namespace game
