// quorv: the digest of the asset file.
#ifndef QUORV_DIGEST_H
#define QUORV_DIGEST_H

#include <cstddef>
#include <cstdint>

namespace game {

uint64_t asset_digest(const unsigned char *data, size_t size);

}  // namespace game

#endif
