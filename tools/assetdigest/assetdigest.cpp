// SPDX-License-Identifier: MIT
// Writes the C source that keeps the built asset file's digest and size in
// the program:  assetdigest quorv.dat > quorv_digest.c
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "digest.h"

int main(int argc, char **argv)
{
    if (argc != 2) return 2;
    FILE *f = std::fopen(argv[1], "rb");
    if (!f) return 1;
    std::vector<unsigned char> data;
    unsigned char part[65536];
    size_t got;
    while ((got = std::fread(part, 1, sizeof part, f)) > 0) data.insert(data.end(), part, part + got);
    std::fclose(f);
    std::printf("/* The digest of the quorv.dat built with this program, made by assetdigest. */\n");
    std::printf("const unsigned long long quorv_asset_digest = 0x%016" PRIx64 "ULL;\n",
                game::asset_digest(data.data(), data.size()));
    std::printf("const long long quorv_asset_size = %zuLL;\n", data.size());
    return 0;
}
